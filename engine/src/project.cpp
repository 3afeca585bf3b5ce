#include "project.h"

#include "image_entity.h"

#include <algorithm>
#include <unordered_set>

namespace Zal::detail {

void Project::add(std::unique_ptr<Node> node) {
  byName_.insert(node->name(), node.get());
  nodes_.push_back(std::move(node));
}

std::vector<Node*> Project::plan(Node& root, bool followGraph) const {
  std::vector<Node*> order;
  std::unordered_set<const Node*> written;
  if (auto* entity = dynamic_cast<ImageEntity*>(&root)) {
    written.insert(entity);
  } else {
    order.push_back(&root);
    written.insert(root.outputs().begin(), root.outputs().end());
  }
  if (!followGraph) return order;
  const auto start = std::find_if(nodes_.begin(), nodes_.end(), [&](const auto& node) { return node.get() == &root; });
  if (start == nodes_.end()) return order;
  // The loader made the declared order one in which every object comes after the writers of what
  // it reads, so one pass finds everything downstream.
  for (auto it = std::next(start); it != nodes_.end(); ++it) {
    Node& node = **it;
    if (dynamic_cast<ImageEntity*>(&node)) continue;
    const bool reached = std::any_of(node.inputs().begin(), node.inputs().end(), [&](ImageEntity* input) { return written.count(input) > 0; });
    if (!reached) continue;
    order.push_back(&node);
    written.insert(node.outputs().begin(), node.outputs().end());
  }
  return order;
}

}  // namespace Zal::detail
