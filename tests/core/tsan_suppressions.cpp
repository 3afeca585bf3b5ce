// Under ThreadSanitizer: Debian's QtCore is not built with the sanitizer, so the hand-overs that
// happen inside it are invisible and show up as races on memory that only Qt touches across
// threads: QThread's own finish condition (woken by the ending thread, destroyed with the QThread)
// and the events and argument copies of queued signals (made by the emitting thread, read and
// freed by the receiving one).
extern "C" const char* __tsan_default_suppressions() {
  return "race:QWaitCondition::~QWaitCondition\n"
         "race:QMetaCallEvent::QMetaCallEvent\n"
         "race:QMetaCallEvent::~QMetaCallEvent\n"
         "race:QMetaType::create\n";
}
