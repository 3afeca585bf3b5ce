#pragma once
// The parameter record of one pipeline run: an ordered record of up to ten slots whose types are
// fixed per pipeline. Slot 0 is the source image in every pipeline. Slots are copies of the parts
// the kernel passed in, and scratch slots are written while a pixel is evaluated, so one record
// serves one run at a time.
#include <cstddef>
#include <tuple>
#include <utility>

namespace faldrex {

template <class... Slots>
class NodeArgs {
  static_assert(sizeof...(Slots) >= 1 && sizeof...(Slots) <= 10, "a record holds one to ten slots");

 public:
  explicit NodeArgs(Slots... parts) : slots_(std::move(parts)...) {}

  template <std::size_t I>
  auto& slot() {
    return std::get<I>(slots_);
  }
  template <std::size_t I>
  const auto& slot() const {
    return std::get<I>(slots_);
  }

 private:
  std::tuple<Slots...> slots_;
};

template <class... Parts>
NodeArgs<Parts...> makeNodeArgs(Parts... parts) {
  return NodeArgs<Parts...>(std::move(parts)...);
}

// The address of slot I, for nodes that are generic over the record type.
template <std::size_t I, class Args>
auto& pxSlot(Args& args) {
  return args.template slot<I>();
}

}  // namespace faldrex
