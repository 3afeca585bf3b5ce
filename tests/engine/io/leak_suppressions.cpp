// FreeImage's JPEG encoder leaks its output buffer when a write fails (it jumps out of the
// encoder without freeing it); the failed-write tests provoke exactly that. Read by the leak
// checker of sanitizer builds, unused otherwise.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfreeimage.so\n"; }
