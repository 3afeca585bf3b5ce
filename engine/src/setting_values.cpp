/*
 * Parses setting text into numbers and flags, with success as the return value, and words the
 * message for a rejected value.
 */
#include "setting_values.h"

#include <QStringList>

#include <cmath>

namespace Zal::detail {

bool parseInteger(const QString& text, int* value) {
  bool ok = false;
  *value = text.toInt(&ok);
  return ok;
}

bool parseReal(const QString& text, double* value) {
  bool ok = false;
  *value = text.toDouble(&ok);
  // Text such as "inf" or "nan" converts successfully, so it is rejected here.
  return ok && std::isfinite(*value);
}

bool parseFlag(const QString& text, bool* value) {
  static const QStringList yes{"true", "yes", "on", "1"};
  static const QStringList no{"false", "no", "off", "0"};
  const QString word = text.toLower();
  // Unlike the number parsers, an unknown word leaves *value untouched.
  if (yes.contains(word)) *value = true;
  else if (no.contains(word)) *value = false;
  else return false;
  return true;
}

Status invalidValue(const QString& key, const QString& value) {
  return Status::failure(QStringLiteral("'%1' is not a valid value for %2").arg(value, key));
}

}  // namespace Zal::detail
