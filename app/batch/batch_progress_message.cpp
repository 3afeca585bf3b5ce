/*
 * Writes a batch progress record as comma-separated text and reads it back, with the number of
 * fields alone telling the group form from the single-file form.
 */
#include "batch_progress_message.h"

#include <QStringList>

namespace Zal {

QString formatBatchProgress(const SBatchProgress& progress) {
  QString text = QStringLiteral("%1,%2,%3,%4")
                     .arg(progress.index)
                     .arg(progress.count)
                     .arg(progress.paused ? 1 : 0)
                     .arg(progress.stopping ? 1 : 0);
  if (progress.done >= 0) text += QLatin1Char(',') + QString::number(progress.done);
  return text;
}

std::optional<SBatchProgress> parseBatchProgress(const QString& message) {
  const QStringList fields = message.split(QLatin1Char(','));
  if (fields.size() != 4 && fields.size() != 5) return std::nullopt;
  // The fifth entry starts at -1, so "3,10,0,1" gives done = -1. The size check above keeps i
  // inside the array.
  int values[5] = {0, 0, 0, 0, -1};
  for (int i = 0; i < fields.size(); ++i) {
    bool ok = false;
    values[i] = fields[i].toInt(&ok);
    if (!ok) return std::nullopt;
  }
  return SBatchProgress{values[0], values[1], values[2] != 0, values[3] != 0, values[4]};
}

}  // namespace Zal
