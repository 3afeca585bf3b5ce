#include "batch_output_files.h"

#include "output_placement.h"

#include "zal/io/color_conversion.h"
#include "zal/io/image_encoder.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <opencv2/core/core_c.h>

namespace Zal {

namespace {

constexpr int kOutputDotsPerInch = 300;

// Whether the name ends in one of the written formats, compared case-sensitively; "tiff" counts
// without its point.
bool hasWrittenEnding(const QString& fileName) {
  for (const char* ending : {".jpg", ".jpeg", ".bmp", ".png", ".tif", "tiff"})
    if (fileName.endsWith(QLatin1String(ending))) return true;
  return false;
}

// The source whose metadata the picture carries: the second of a group, else the only one.
QString metadataSource(const QString& sources) {
  const QStringList parts = sources.split(QLatin1Char(';'));
  return parts.size() > 1 ? parts[1] : sources;
}

QString outputPath(const SBatchJob& job, const QString& fileName) { return job.outputFolder + QLatin1Char('/') + fileName; }

// Answers `written`; where it is false, `failure` (when given) gets the writer's reason, or else
// says which file was not written.
bool answer(bool written, const QString& reason, const QString& path, QString* failure) {
  if (!written && failure)
    *failure = !reason.isEmpty() ? reason : QStringLiteral("%1 could not be written.").arg(path);
  return written;
}

}  // namespace

bool saveImageFile(const SBatchEngine& engine, const SBatchJob& job, const QString& fileName, const QString& sources,
                   QString* failure) {
  const QString path = outputPath(job, fileName);
  auto* entity = dynamic_cast<CImageEntity*>(engine.objects[kOutputEntityEntry]);
  if (!entity) {
    const QString missing = QCoreApplication::translate("Zal::CBatchThread", "Can not find image entity %1!")
                                .arg(QStringLiteral("OutputImageEntity"));
    engine.logMessage(missing, LML_Error);
    return answer(false, missing, path, failure);
  }
  const IplImage* image = entity->getImage(0);
  if (!image || !hasWrittenEnding(fileName)) return answer(false, QString(), path, failure);
  const cv::Mat picture = cv::cvarrToMat(image);
  if (picture.type() != CV_8UC3) return answer(false, QString(), path, failure);

  io::SaveOptions options;
  options.quality = job.quality;
  options.colorSpace = job.colorSpace;  // profiles come from the working folder, the program's
  options.metadataSource = QFile::encodeName(metadataSource(sources)).toStdString();
  options.dotsPerInch = kOutputDotsPerInch;
  // The engine renders sRGB; the profile embedded must describe the pixels written. BMP files
  // carry no profile and keep sRGB.
  const cv::Mat pixels =
      fileName.endsWith(QLatin1String(".bmp")) ? picture : io::convertFromSRGB(picture, job.colorSpace, std::string());
  QString reason;
  const bool written = writeOutputFile(path, job.overwrite, [&](const QString& writePath) {
    const io::IoStatus status = io::saveImageFile(QFile::encodeName(writePath).toStdString(), pixels, options);
    if (!status.ok()) reason = QString::fromStdString(status.message);
    return status.ok();
  });
  return answer(written, reason, path, failure);
}

bool saveHdrFile(const SBatchEngine& engine, const SBatchJob& job, const QString& fileName) {
  const QString name = QStringLiteral("Algorithm_Save#0");
  auto* save = engine.manager ? dynamic_cast<CAlgorithmSave*>(engine.manager->getObject(name, 0)) : nullptr;
  if (!save) {
    engine.logMessage(QStringLiteral("Can not find saveAlgoritm:%1").arg(name), LML_Information);
    return false;
  }
  return writeOutputFile(outputPath(job, fileName), job.overwrite, [&](const QString& path) {
    save->setEnabled(false);
    save->setSaveImagePath(path);
    save->setQualityType(ESaveQualityType(job.quality));
    save->setEnabled(true);
    return save->execute(true) == 0;
  });
}

}  // namespace Zal
