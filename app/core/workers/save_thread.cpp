/*
 * Loads a worker's own engine project with the file options, tone mapping, crop and edits of a
 * document, then executes it so that the save step writes the picture. setSaveInfo must run before
 * the thread starts: it sets up the engine around the shared source and, when filled, the merge
 * result, and only then changes the engine's objects, which the helpers find by name. executeJob
 * later executes the merge and, unless that fails, the noise step with what follows it.
 */
#include "save_thread.h"

#include "pipeline_command.h"
#include "tone_mapping_values.h"

#include <QPolygon>
#include <QVector4D>

namespace Zal {

namespace {

bool savesHdr(const QString& outputPath) {
  // Only the end of the path counts: "a.HDR" qualifies, "a.hdr.jpg" does not.
  return outputPath.endsWith(".hdr", Qt::CaseInsensitive) || outputPath.endsWith(".exr", Qt::CaseInsensitive);
}

}  // namespace

CSaveThread::CSaveThread(QObject* parent) : CObjectChanges(workerProfile(EWorkerKind::Save), parent) {}

// Tears down while the object is still a CSaveThread; in a base class destructor the executeJob
// override would no longer be reachable.
CSaveThread::~CSaveThread() { tearDown(); }

bool CSaveThread::setSaveInfo(const QString& outputPath, const QString& sourcePaths, CImageEntity* source,
                              CImageEntity* merged, const AlgorithmValues& values, QVector<QPoint> curve,
                              const QVector<double>& cutRect, int colorSpace, int quality, bool tiff16,
                              int requestId) {
  setRequestId(requestId);
  // An empty merge result stays unshared: the worker's project merges the sources itself.
  if (merged && merged->getImageCount() > 0)
    setUpEngine({source, merged});
  else
    setUpEngine({source});
  setFileOptions(outputPath, sourcePaths, colorSpace, quality, tiff16);
  setToneMapping(sourcePaths, values);
  setCrop(cutRect);
  setEdits(values, curve);
  return true;
}

void CSaveThread::setFileOptions(const QString& outputPath, const QString& sourcePaths, int colorSpace, int quality,
                                 bool tiff16) {
  change<CAlgorithmSave>("Algorithm_Save", [&](CAlgorithmSave& save) {
    save.setSaveImagePath(outputPath);
    save.setLoadFileName(sourcePaths);
    save.setQualityType(ESaveQualityType(quality));
    save.setIsTif16(tiff16);
  });
  change<CImageEntity>("OutputImageEntity", [&](CImageEntity& output) { output.setColorSpace(colorSpace); });
  // Otherwise the merge's HDR switch stays as the project sets it.
  if (savesHdr(outputPath)) change<CAlgorithmMerge>("AlgorithmMerge", [](CAlgorithmMerge& merge) { merge.setIsSaveHDR(true); });
}

void CSaveThread::setToneMapping(const QString& sourcePaths, const AlgorithmValues& values) {
  change<CAlgorithmToneMapping>("AlgorithmToneMapping", [&](CAlgorithmToneMapping& toneMapping) {
    toneMapping.setSourceFileName(sourcePaths);
    // The tone-mapping worker fills its object through the same function, so both take the values
    // over alike; the resize switches it also sets are left alone here.
    setToneMappingValues(toneMapping, values);
  });
}

void CSaveThread::setCrop(const QVector<double>& cutRect) {
  // A rectangle with missing entries counts them as 0: no crop applied.
  const double x = cutRect.value(0), y = cutRect.value(1), width = cutRect.value(2), height = cutRect.value(3);
  const bool applied = cutRect.value(4) != 0;
  if (auto* cut = requireObject<CImageEntity>("CutImageEntity")) {
    // Compared as doubles but stored truncated: a width of 800.6 differs from a stored 800, so the
    // setter runs and stores 800. When neither side differs, the entity is not touched at all.
    const bool newWidth = cut->getWidth() != width;
    const bool newHeight = cut->getHeight() != height;
    if (newWidth || newHeight)
      changeObject(cut, [&](CImageEntity& entity) {
        if (newWidth) entity.setWidth(int(width));
        if (newHeight) entity.setHeight(int(height));
      });
  }
  auto* roi = requireObject<CROIMaker>("CutROIMaker");
  changeObject(roi, [&](CROIMaker& maker) { maker.setROI(QVector4D(x, y, width, height)); });
  // The rectangle is stored even for a crop that is off; only this switch tells the two apart. A
  // list of four entries turns it off, because the absent fifth reads as 0.
  changeObject(roi, [&](CROIMaker& maker) { maker.needSetRoI(applied); });
}

// Values are looked up by the pipeline id of their adjustment, and those belonging to one object
// go in within a single change. The curve arrives separately because it is a list of points, not
// one number.
void CSaveThread::setEdits(const AlgorithmValues& v, const QVector<QPoint>& curve) {
  change<CAlgorithmGlobalBrightness>("AlgorithmGlobal_Brightness", [&](auto& o) { o.setValue(v[EPA_BRIGHTNESS]); });
  change<CAlgorithmGlobalContrast>("AlgorithmGlobal_Contrast", [&](auto& o) { o.setValue(v[EPA_CONTRAST]); });
  change<CAlgorithmGlobalSaturation>("AlgorithmGlobal_Saturation", [&](auto& o) { o.setValue(v[EPA_SATURATION]); });
  change<CAlgorithmExposure>("AlgorithmGlobal_Exposure", [&](auto& o) { o.setExposureValue(v[EPA_EXPOSURE]); });
  change<CAlgorithmColor>("AlgorithmColor", [&](auto& o) {
    o.setTempValue(v[EPA_TEMP]);
    o.setTintValue(v[EPA_TINT]);
  });
  change<CAlgorithmLightDark>("AlgorithmGlobal_LightDark", [&](auto& o) {
    o.setDarkValue(v[EPA_SHADOWS]);
    o.setLightValue(v[EPA_HIGHLIGHTS]);
  });
  change<CAlgorithmAberration>("Algorithm_Aberration", [&](auto& o) {
    o.setBlueValue(v[EPA_ABERRATION_BLUE]);
    o.setRedValue(v[EPA_ABERRATION_RED]);
  });
  change<CAlgorithmLensCorrection>("Algorithm_LensCorrection", [&](auto& o) {
    o.setAmountValue(v[EPA_LENS_AMOUNT]);
    o.setMidpointValue(v[EPA_LENS_MIDPOINT]);
  });
  change<CAlgorithmWhiteBlackPoint>("AlgorithmGlobal_WhiteBlackPoint", [&](auto& o) {
    o.setBlackValue(v[EPA_BLACK_POINT]);
    o.setWhiteValue(v[EPA_WHITE_POINT]);
  });
  // The list is handed over whole, including its last point, which holds the curve editor's size
  // and must not be dropped.
  change<CAlgorithmCurve>("AlgorithmGlobal_Curve", [&](auto& o) { o.setCurveValue(QPolygon(curve)); });
  change<CAlgorithmSmoothAndSharp>("Algorithm_SmoonthSharp", [&](auto& o) {
    o.setAmountValue(v[EPA_SMOOTHSHARP_AMOUNT]);
    o.setRadiusValue(double(v[EPA_SMOOTHSHARP_RADIUS]));
    o.setThresholdValue(v[EPA_SMOOTHSHARP_THRESHOLD]);
  });
  change<CAlgorithmNoise>("Algorithm_Noise", [&](auto& o) { o.setValue(v[EPA_NOISE_STRENGTH]); });
  // The rotation has no pipeline command, so its value sits under an index of its own.
  change<CRotate>("Rotate", [&](auto& o) { o.setValue(v[kRotationValue]); });
  change<CAlgorithmGlobalEffect>("AlgorithmGlobal_Effect", [&](auto& o) {
    o.setEffecttype(1);
    // The effect type is the same for every save; the chosen effect enters through the index
    // alone.
    o.setIndex(v[EPA_EFFECT]);
  });
  change<CAlgorithmImageBlend>("AlgorithmImage_Blend", [&](auto& o) { o.setValue(v[EPA_BLEND]); });
  // Set on every save, whatever the user's values are.
  change<CAlgorithmGlobalEnd>("AlgorithmGlobalEnd", [](auto& o) { o.setIsSavethread(true); });
}

int CSaveThread::executeJob(QString* message) {
  const int code = executeObject("AlgorithmMerge", message);
  // Only a negative code ends the job here, and the merge's code and message are then the job's
  // answer; otherwise the second execution decides both.
  if (code < 0) return code;
  // The rest of the chain, up to the file written by the save step.
  return executeObject("Algorithm_Noise", message);
}

}  // namespace Zal
