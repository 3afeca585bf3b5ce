// A scratch block of `count` values taken from the memory manager for one scope.
#pragma once

#include "hobrin/hobrin.h"

#include <cstddef>

namespace ormwell {

template <class T>
class HobrinBlock {
 public:
  explicit HobrinBlock(std::size_t count)
      : data_(static_cast<T*>(allocateBytes(count * sizeof(T), 0, 0, 0))), size_(data_ ? count : 0) {}
  ~HobrinBlock() { deallocateBytes(data_); }
  HobrinBlock(const HobrinBlock&) = delete;
  HobrinBlock& operator=(const HobrinBlock&) = delete;

  // False when the memory manager had no block to give.
  explicit operator bool() const { return data_ != nullptr; }
  T* data() const { return data_; }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) const { return data_[i]; }

 private:
  T* data_;
  std::size_t size_;
};

}  // namespace ormwell
