// Per-call working storage of whole planes. Large blocks ask the kernel for huge pages: on these
// machines the first touch of fresh 4 KiB pages costs more than the work on a plane.
#pragma once

#include <cstddef>
#include <new>
#include <type_traits>

namespace trevasc {

// An uninitialised block of `bytes` bytes, released with ScratchDeleter; null when memory is exhausted.
void* allocateScratch(std::size_t bytes);

// Frees blocks from allocateScratch.
struct ScratchDeleter {
  void operator()(void* block) const;
};

// An uninitialised block of bytes; throws std::bad_alloc when memory is exhausted.
class ScratchBlock {
 public:
  explicit ScratchBlock(std::size_t bytes);
  ~ScratchBlock();
  ScratchBlock(const ScratchBlock&) = delete;
  ScratchBlock& operator=(const ScratchBlock&) = delete;

  void* data() const { return data_; }

 private:
  void* data_ = nullptr;
};

// `count` uninitialised elements of a trivial type.
template <class T>
class ScratchArray {
  static_assert(std::is_trivial_v<T>);

 public:
  explicit ScratchArray(std::size_t count) : block_(bytesFor(count)) {}

  T* data() const { return static_cast<T*>(block_.data()); }
  T& operator[](std::size_t i) const { return data()[i]; }

 private:
  static std::size_t bytesFor(std::size_t count) {
    if (count > std::size_t(-1) / sizeof(T)) throw std::bad_alloc();
    return count * sizeof(T);
  }

  ScratchBlock block_;
};

}  // namespace trevasc
