// A hand-over between a parallel loop's caller and its ranges that the thread sanitizer can see.
#pragma once

#include <atomic>

namespace Zal {

// Thread pools of libraries built without the thread sanitizer synchronise where it cannot see,
// so it would take the caller's writes before a loop and the ranges' writes before the loop
// returns for races. Passing the same hand-overs through atomics of ours as well shows them: the
// caller opens before the loop, each range enters before its work and leaves after it, and the
// caller closes once the loop has returned. The pool's own ordering is unchanged.
//
// The two directions go through atomics of their own, so that one range never acquires what
// another released: races between the ranges of a loop stay visible.
class HandOver {
 public:
  void open() {
    left_.store(0, std::memory_order_relaxed);
    opened_.store(true, std::memory_order_release);
  }
  void enter() const { (void)opened_.load(std::memory_order_acquire); }
  void leave() const { left_.fetch_add(1, std::memory_order_release); }
  void close() const { (void)left_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> opened_{false};
  mutable std::atomic<int> left_{0};
};

// A pointer inside a loop object that a pool copies. Pools built without the thread sanitizer
// copy loop objects on one thread and run the copies on another, a hand-over the sanitizer cannot
// see; the pointer is therefore written and read atomically (relaxed: the pool already orders
// them), and what it points to is reached only after the range has entered its HandOver.
template <class T>
class PoolCarriedPointer {
 public:
  explicit PoolCarriedPointer(T* pointer) { set(pointer); }
  PoolCarriedPointer(const PoolCarriedPointer& other) { set(other.get()); }
  PoolCarriedPointer& operator=(const PoolCarriedPointer& other) {
    set(other.get());
    return *this;
  }

  T* get() const { return std::atomic_ref<T*>(pointer_).load(std::memory_order_relaxed); }

 private:
  void set(T* pointer) { std::atomic_ref<T*>(pointer_).store(pointer, std::memory_order_relaxed); }

  // Never written plainly: a plain write here would race with the atomic reads.
  mutable T* pointer_;
};

}  // namespace Zal
