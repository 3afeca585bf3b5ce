#pragma once
// Makes the object of a class named in a project file.
#include "node.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace Zal::detail {

class ObjectFactory {
 public:
  using Maker = std::function<std::unique_ptr<Node>(Engine& engine, const QString& name, const QString& className)>;

  // Every class a project file of this engine may name.
  static const ObjectFactory& standard();

  void add(const QString& className, Maker maker);
  // Null for a class it does not know.
  std::unique_ptr<Node> make(const QString& className, Engine& engine, const QString& name) const;

  template <class T>
  static Maker maker() {
    return [](Engine& engine, const QString& name, const QString& className) {
      return std::make_unique<T>(engine, name, className);
    };
  }

 private:
  QHash<QString, Maker> makers_;
};

}  // namespace Zal::detail
