// The exported entry points: an instance is made and freed only here.
#include "engine.h"
#include "objects/object_factory.h"

#include "zal/zal.h"

extern "C" {

Zal::CBase* Zal_CreateBase(const QString& configFile, const QVariantMap& options, const QString& /*dumpFile*/) {
  try {
    return new Zal::detail::Engine(configFile, Zal::detail::ObjectFactory::standard(), options);
  } catch (...) {
    return nullptr;  // only when memory runs out
  }
}

void Zal_ReleaseBase(Zal::CBase* base) { delete dynamic_cast<Zal::detail::Engine*>(base); }

}
