#pragma once
// Evaluating one node at one pixel outside a run loop.
#include "pixel/core/region.h"

namespace faldrex::testing {

// Begins a node and evaluates it at one pixel of a 64 x 64 picture, as the run loop does.
template <class Node, class Args>
typename Node::Value evalAt(Args& args, int col, int row, Node node = {}) {
  const PixelCursor cursor{col, row, 0, 0, 64, 64, col, row};
  node.begin(args, cursor);
  node.beginRow(args, cursor);
  typename Node::Value out;
  node.eval(out, args, cursor);
  return out;
}

}  // namespace faldrex::testing
