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

}  // namespace Zal
