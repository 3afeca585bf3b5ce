#pragma once
// No exception may cross the C boundary: every export runs its body through one of these.
#include <utility>

namespace faldrex {

// The body's result, or failure when it throws.
template <class Result, class Body>
Result guarded(Result failure, Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (...) {
    return failure;
  }
}

// For exports without a result: a throwing body simply ends the call.
template <class Body>
void guarded(Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
  } catch (...) {
  }
}

}  // namespace faldrex
