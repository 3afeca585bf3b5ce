#pragma once
// The engine's side of the call recorder: objects report their calls here.
#include <QString>
#include <QVariantList>

namespace Zal::detail {

// Cheap check that lets callers skip building the arguments when nobody records.
bool recording();
void recordCall(const QString& instance, const QString& object, const char* method, const QVariantList& arguments);

}  // namespace Zal::detail
