/*
 * Wraps one dlopen handle: a failed load leaves it null and keeps dlerror's text, and the
 * destructor closes a handle that was opened.
 */
#include "support/library_loader.h"

#include <dlfcn.h>

namespace tarnwick::testing {

LoadedLibrary::LoadedLibrary(const std::string& path) {
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) error_ = dlerror();
}

LoadedLibrary::~LoadedLibrary() {
  if (handle_) dlclose(handle_);
}

void* LoadedLibrary::symbol(const std::string& name) const { return handle_ ? dlsym(handle_, name.c_str()) : nullptr; }

}  // namespace tarnwick::testing
