#pragma once
// An engine instance made from an installed configuration file in the program folder, with its
// project loaded, and its objects found by name; failures throw std::runtime_error.
#include "zal/zal.h"

#include <QString>

#include <memory>
#include <stdexcept>

namespace tarnwick::bench {

struct ReleaseBase {
  void operator()(Zal::CBase* base) const { Zal_ReleaseBase(base); }
};
using Instance = std::unique_ptr<Zal::CBase, ReleaseBase>;

Instance instance(const char* config);

template <class T>
T& object(const Instance& base, const QString& name) {
  auto* found = dynamic_cast<T*>(base->getObjectManager()->getObject(name, 0));
  if (!found) throw std::runtime_error("no object " + name.toStdString());
  return *found;
}

}  // namespace tarnwick::bench
