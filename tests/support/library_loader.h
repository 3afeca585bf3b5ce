#pragma once
// Loads a built shared library the way an outside host does: by path, symbols by plain name.
#include <string>

namespace tarnwick::testing {

class LoadedLibrary {
 public:
  explicit LoadedLibrary(const std::string& path);
  ~LoadedLibrary();
  LoadedLibrary(const LoadedLibrary&) = delete;
  LoadedLibrary& operator=(const LoadedLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  const std::string& error() const { return error_; }
  // The address of an exported symbol, or null.
  void* symbol(const std::string& name) const;

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace tarnwick::testing
