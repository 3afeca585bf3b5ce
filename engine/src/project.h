#pragma once
// The objects of a loaded project in their declared order, and the order a run follows.
#include "node.h"

#include <QHash>

#include <memory>
#include <vector>

namespace Zal::detail {

class Project {
 public:
  void add(std::unique_ptr<Node> node);
  Node* find(const QString& name) const { return byName_.value(name, nullptr); }
  const std::vector<std::unique_ptr<Node>>& nodes() const { return nodes_; }

  // The objects a run started at `root` processes, in run order: the root itself unless it is an
  // entity, then (when following the graph) every later object with an input that the run has
  // written so far, or that is the root entity.
  std::vector<Node*> plan(Node& root, bool followGraph) const;

 private:
  std::vector<std::unique_ptr<Node>> nodes_;
  QHash<QString, Node*> byName_;
};

}  // namespace Zal::detail
