#pragma once
// How the workers change the values of their engine objects: each object's setters form one change
// between setEnabled(false) and setEnabled(true), so the engine never sees half of it.
#include "engine_worker.h"

#include <utility>

namespace Zal {

template <class Worker>
class CObjectChanges : public Worker {
 protected:
  using Worker::Worker;

  // The named object of the worker's project; null, and logged, when the project lacks it.
  template <class T>
  T* requireObject(const QString& name) {
    T* object = this->template findObject<T>(name);
    if (!object) this->reportMissing(name);
    return object;
  }

  // Runs `setters` on the named object as one change; skipped (and logged) when it is missing.
  template <class T, class Setters>
  T* change(const QString& name, Setters&& setters) {
    return changeObject(requireObject<T>(name), std::forward<Setters>(setters));
  }

  template <class T, class Setters>
  static T* changeObject(T* object, Setters&& setters) {
    if (!object) return nullptr;
    object->setEnabled(false);
    setters(*object);
    object->setEnabled(true);
    return object;
  }
};

}  // namespace Zal
