#pragma once
// Objects of the post-processing workers' project that are not in their objects table.
#include <QString>

namespace Zal::post_process {

inline const QString kMainRegion = QStringLiteral("MainROIMaker");
inline const QString kCutRegion = QStringLiteral("CutROIMaker");
inline const QString kCutResult = QStringLiteral("CutResultImageEntity");
inline const QString kWorking = QStringLiteral("WorkingImageEntity");
inline const QString kBlendResult = QStringLiteral("BlendResultImageEntity");
inline const QString kGraphEnd = QStringLiteral("AlgorithmGlobalEnd");

}  // namespace Zal::post_process
