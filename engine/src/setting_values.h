#pragma once
// Values of settings in project files: numbers and flags written as text.
#include "status.h"

#include <QString>

namespace Zal::detail {

bool parseInteger(const QString& text, int* value);
bool parseReal(const QString& text, double* value);
// true/false, yes/no, on/off or 1/0, in any case.
bool parseFlag(const QString& text, bool* value);
Status invalidValue(const QString& key, const QString& value);

}  // namespace Zal::detail
