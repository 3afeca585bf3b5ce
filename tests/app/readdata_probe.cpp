// Loaded into the running program ahead of everything else: records whether the program's
// exported ReadData can be found by name.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

__attribute__((constructor)) static void probeReadData() {
  const char* out = std::getenv("TARNWICK_PROBE_OUT");
  if (!out) return;
  if (std::FILE* file = std::fopen(out, "w")) {
    std::fputs(dlsym(RTLD_DEFAULT, "ReadData") ? "found" : "missing", file);
    std::fclose(file);
  }
}
