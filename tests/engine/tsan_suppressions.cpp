// Under ThreadSanitizer: OpenCV hands its parallel loops to TBB's thread pool, which is not built
// with the sanitizer; its own synchronisation is invisible to it and shows up as races.
extern "C" const char* __tsan_default_suppressions() { return "race:libtbb.so\n"; }
