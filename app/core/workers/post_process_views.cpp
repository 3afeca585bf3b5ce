// What the post-processing worker renders for the image view: the visible region, the crop, the
// full picture, and the white balance it measured.
#include "post_process_thread.h"

#include "post_process_names.h"
#include "preview_geometry.h"

#include <QVector4D>

namespace Zal {

using namespace post_process;

namespace {

// The preview request: doubles {output width, output height, region left, top, width, height,
// source width, source height, scale, zoom}, ints {pid, rotation}.
enum EPreviewValue { OutputWidth, OutputHeight, Left, Top, Width, Height, SourceWidth, SourceHeight, Scale, Zoom, PreviewValues };
// The crop: doubles {left, top, width, height, output width, output height}.
enum ECropValue { CropLeft, CropTop, CropWidth, CropHeight, CropOutputWidth, CropOutputHeight, CropValues };

}  // namespace

CPostProcessThread::SAnswer CPostProcessThread::preview(const SPipelineParam& param) {
  if (small_) return {-1, QStringLiteral("Can not doing GetPreview in small mode!")};
  if (auto refusal = shortList(EPA_GET_PREVIEW, "double", param.doubles.size(), PreviewValues)) return *refusal;
  if (auto refusal = shortList(EPA_GET_PREVIEW, "int", param.ints.size(), 2)) return *refusal;
  const QVector<double>& d = param.doubles;
  if (!(d[Zoom] > 0)) return {-1, QStringLiteral("the preview's zoom %1 is not above 0").arg(d[Zoom])};
  auto* cutResult = findObject<CImageEntity>(kCutResult);
  auto* graphEnd = findObject<CAlgorithmGlobalEnd>(kGraphEnd);
  auto* working = findObject<CImageEntity>(kWorking);
  auto* rotation = entry<CRotate>(kRotationEntry);
  if (!cutResult) return missing(kCutResult);
  if (!graphEnd) return missing(kGraphEnd);
  if (!working) return missing(kWorking);
  if (!mainRegion_) return missing(kMainRegion);
  if (!rotation) return missing(entryName(kRotationEntry));

  const QRectF region(d[Left], d[Top], d[Width], d[Height]);
  const int angle = param.ints[1];
  const QRect frame =
      previewFrame(region, d[Zoom], d[Scale], angle, QSize(cutResult->getWidth(), cutResult->getHeight()));
  graphEnd->createTransformParam(frame.x(), frame.y(), frame.width(), frame.height());
  changeBracketed(*working, [&](CImageEntity& e) {
    e.setWidth(previewSide(d[OutputWidth]));
    e.setHeight(previewSide(d[OutputHeight]));
  });
  changeBracketed(*mainRegion_, [&](CROIMaker& maker) {
    maker.setROI(QVector4D(d[Left], d[Top], d[Width], d[Height]));
    maker.needSetRoI(true);
  });
  changeBracketed(*rotation, [&](CRotate& r) { r.setValue(angle); });
  return run(*mainRegion_, *mainRegion_);
}

CPostProcessThread::SAnswer CPostProcessThread::crop(const SPipelineParam& param) {
  if (auto refusal = shortList(EPA_CROP, "double", param.doubles.size(), CropValues)) return *refusal;
  const QVector<double>& d = param.doubles;
  const double w = d[CropWidth], h = d[CropHeight];
  // A NaN counts as a size.
  const bool present = w != 0 && h != 0;
  // The small worker shows the whole cut picture; the full-size one draws the cut at the output size.
  const bool drawsCut = present && !small_;
  auto* cutRegion = findObject<CROIMaker>(kCutRegion);
  auto* cutResult = findObject<CImageEntity>(kCutResult);
  auto* working = findObject<CImageEntity>(kWorking);
  if (!mainRegion_) return missing(kMainRegion);
  if (!cutRegion) return missing(kCutRegion);
  if (present && !cutResult) return missing(kCutResult);
  if (drawsCut && !working) return missing(kWorking);

  if (drawsCut) {
    changeBracketed(*mainRegion_, [&](CROIMaker& maker) {
      maker.setROI(QVector4D(0, 0, w, h));
      maker.needSetRoI(true);
    });
    const int outputWidth = truncatedToInt(d[CropOutputWidth]), outputHeight = truncatedToInt(d[CropOutputHeight]);
    changeBracketed(*working, [&](CImageEntity& e) {
      if (e.getWidth() != outputWidth) e.setWidth(outputWidth);
      if (e.getHeight() != outputHeight) e.setHeight(outputHeight);
    });
  } else {
    changeBracketed(*mainRegion_, [](CROIMaker& maker) { maker.needSetRoI(false); });
  }
  if (present) {
    changeBracketed(*cutResult, [&](CImageEntity& e) {
      if (double(e.getWidth()) != w) e.setWidth(truncatedToInt(w));
      if (double(e.getHeight()) != h) e.setHeight(truncatedToInt(h));
    });
    changeBracketed(*cutRegion, [&](CROIMaker& maker) { maker.setROI(QVector4D(d[CropLeft], d[CropTop], w, h)); });
  }
  changeBracketed(*cutRegion, [&](CROIMaker& maker) { maker.needSetRoI(present); });
  reportStage(EPS_CROPPING);
  return run(*cutRegion, *cutRegion);
}

CPostProcessThread::SAnswer CPostProcessThread::fullImage() {
  auto* working = findObject<CImageEntity>(kWorking);
  auto* blendResult = findObject<CImageEntity>(kBlendResult);
  CBaseObject* rotation = entry(kRotationEntry);
  if (!working) return missing(kWorking);
  if (!blendResult) return missing(kBlendResult);
  if (!rotation) return missing(entryName(kRotationEntry));
  // The rotation draws the whole blended picture, not the view's region of it.
  working->setShareImageEntity(blendResult);
  SAnswer answer;
  if (rotation->isEnabled()) {
    reportStage(EPS_RETRIEVING_IMAGE);
    answer = run(*rotation, *rotation);
  }
  working->setShareImageEntity(nullptr);
  return answer;
}

CPostProcessThread::SAnswer CPostProcessThread::reportWhiteBalance() {
  if (small_) return {0, QString(), EReply::Silent};
  auto* whiteBalance = entry<CAlgorithmAutoWhiteBalance>(EPA_AUTO_WHITE_BALANCE);
  if (!whiteBalance) return missing(entryName(EPA_AUTO_WHITE_BALANCE));
  // The values of the graph's last run; the image view reads them from the stage report.
  reportStage(EPS_PROCESSING,
              QStringLiteral("%1,%2").arg(whiteBalance->getTempValue()).arg(whiteBalance->getTintValue()));
  return {0, QString(), EReply::Silent};
}

}  // namespace Zal
