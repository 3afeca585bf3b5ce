// A child program for the leak-checker tests: it shows a window, as the program's windows do, and
// in some modes leaks memory of its own where the suppressions must not hide it.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include <cstring>

namespace {

// An object of ours the program forgets to delete.
[[gnu::noinline]] void leakAnObject() {
  auto* timer = new QTimer;
  timer->setObjectName("planted");
}

// A copy Qt allocates for our code, which our code forgets to free.
[[gnu::noinline]] void leakAQtAllocation() {
  char* copy = qstrdup("planted");
  copy[0] = 'P';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  QApplication application(argc, argv);
  QLabel label("A window with text");
  label.show();
  label.grab();
  const char* mode = argv[1];
  if (std::strcmp(mode, "object") == 0)
    leakAnObject();
  else if (std::strcmp(mode, "qt-allocation") == 0)
    leakAQtAllocation();
  else if (std::strcmp(mode, "window") != 0)
    return 2;
  return 0;
}
