// Linked into every test program marked SINGLE_THREADED. The thread sanitizer's run leaves those
// programs out, so a thread one of their tests started would go unwatched. The program's own
// pthread_create takes the place of the C library's for every caller in the process (our code, the
// C++ library, Qt, OpenCV, TBB): each thread started fails the test that was running, even one
// that ends before the test does.
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using CreateThread = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

CreateThread libraryCreateThread() {
  static const auto create = reinterpret_cast<CreateThread>(dlsym(RTLD_NEXT, "pthread_create"));
  return create;
}

// Where the thread was started from, as far as the symbols of the libraries tell.
std::string starter() {
  void* frames[24];
  const int count = backtrace(frames, 24);
  char** names = backtrace_symbols(frames, count);
  std::ostringstream text;
  for (int i = 1; names && i < count; ++i) text << "\n  " << names[i];
  std::free(names);
  return text.str();
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) noexcept {
  // The first thread of a test tells where it came from; the threads it starts in turn say nothing new.
  static std::atomic<const ::testing::TestInfo*> reported{nullptr};
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (reported.exchange(test) != test || test == nullptr)
    ADD_FAILURE() << "A thread was started in a test program marked SINGLE_THREADED, which the thread "
                   "sanitizer never runs: move this test to a program without the mark. Started from:"
                << starter();
  return libraryCreateThread()(thread, attributes, start, argument);
}
