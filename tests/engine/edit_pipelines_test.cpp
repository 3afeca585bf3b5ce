// The edit projects as the workers use them: the preview matches what is saved, the tone curve,
// blend, the effect, enhancement and the stage codes.
#include "edit_test_support.h"

#include "edit/adjustment_steps.h"
#include "image_entity.h"
#include "objects/effect_image_loader.h"
#include "support/photographs.h"
#include "support/test_images.h"

#include "faldrex/effects.h"

#include <gtest/gtest.h>

#include <QPolygon>
#include <QVector4D>

namespace zal_testing {
namespace {

using namespace Zal;

QPolygon polygon(std::initializer_list<QPoint> points) { return QPolygon(QVector<QPoint>(points)); }

// One value set for the post-processing and the save project (whose names lack "#0").
void applyValues(const InstalledInstance& base, const QString& suffix) {
  // Each call builds a temporary string that lives until the end of its statement, so the c_str()
  // pointer is good for the setValues call it is passed to, but must not be kept.
  auto name = [&](const char* object) { return (QString(object) + suffix).toStdString(); };
  // The values here and below are off their neutral points, temperature and tint included (5200
  // and 500 against 4500 and 550), so a step that the two projects handle differently would show.
  setValues<CAlgorithmGlobalBrightness>(base, name("AlgorithmGlobal_Brightness").c_str(), [](auto& o) { o.setValue(20); });
  setValues<CAlgorithmGlobalContrast>(base, name("AlgorithmGlobal_Contrast").c_str(), [](auto& o) { o.setValue(15); });
  setValues<CAlgorithmGlobalSaturation>(base, name("AlgorithmGlobal_Saturation").c_str(), [](auto& o) { o.setValue(25); });
  setValues<CAlgorithmExposure>(base, name("AlgorithmGlobal_Exposure").c_str(), [](auto& o) { o.setExposureValue(-10); });
  setValues<CAlgorithmLightDark>(base, name("AlgorithmGlobal_LightDark").c_str(), [](auto& o) {
    o.setLightValue(-20);
    o.setDarkValue(30);
  });
  setValues<CAlgorithmColor>(base, name("AlgorithmColor").c_str(), [](auto& o) {
    o.setTempValue(5200);
    o.setTintValue(500);
  });
  setValues<CAlgorithmLensCorrection>(base, name("Algorithm_LensCorrection").c_str(), [](auto& o) { o.setAmountValue(-30); });
  setValues<CAlgorithmSmoothAndSharp>(base, name("Algorithm_SmoonthSharp").c_str(), [](auto& o) {
    o.setRadiusValue(150.0);
    o.setAmountValue(40);
  });
  setValues<CRotate>(base, name("Rotate").c_str(), [](auto& o) { o.setValue(90); });
}

// The maker and entity names are arguments because the projects differ: the preview cuts into
// CutResultImageEntity, the save project into CutImageEntity. Giving the entity the region's size
// keeps the crop unscaled.
void cropTo(const InstalledInstance& base, const char* maker, const char* entity, const QVector4D& region) {
  setValues<CImageEntity>(base, entity, [&](CImageEntity& e) {
    e.setWidth(int(region.z()));
    e.setHeight(int(region.w()));
  });
  setValues<CROIMaker>(base, maker, [&](CROIMaker& o) {
    o.setROI(region);
    o.needSetRoI(true);
  });
}

// Gives both projects the same photograph, settings and crop, runs each from its noise object and
// demands equal pixels. An adjustment that is added to one project alone, or placed elsewhere in
// its order, would break what the user sees against what is saved.
TEST(EditPipelines, PreviewAndSaveRenderTheSamePictureAtTheSameSize) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  const QVector4D crop(30, 20, 500, 360);
  InstalledInstance post = installedInstance("postprocess.cfg");
  putImage(post, "LDRCacheImageEntity", photo());
  applyValues(post, "#0");
  cropTo(post, "CutROIMaker", "CutResultImageEntity", crop);
  // The full-size worker's crop command shows the whole crop at its own size.
  cropTo(post, "MainROIMaker", "WorkingImageEntity", {0, 0, crop.z(), crop.w()});
  ASSERT_EQ(findObject<CBaseObject>(post, "Algorithm_Noise#0")->execute(true), 0);

  InstalledInstance save = installedInstance("save.cfg");
  // The save project takes the photograph in another entity than the preview does, and its object
  // names have no suffix.
  putImage(save, "ToneMappedImageEntity", photo());
  applyValues(save, "");
  cropTo(save, "CutROIMaker", "CutImageEntity", crop);
  // The test reads the picture from the output entity, so the saving object is switched off before
  // the run.
  findObject<CBaseObject>(save, "Algorithm_Save")->setEnabled(false);
  ASSERT_EQ(findObject<CBaseObject>(save, "Algorithm_Noise")->execute(true), 0);

  const cv::Mat preview = imageOf(post, "OutputImageEntity"), saved = imageOf(save, "OutputImageEntity");
  // The 500 by 360 crop turned by 90 degrees is 360 wide and 500 high.
  ASSERT_EQ(preview.size(), cv::Size(360, 500));
  ASSERT_EQ(saved.size(), preview.size());
  EXPECT_EQ(cv::norm(preview, saved, cv::NORM_INF), 0);
  // Two untouched pictures would match as well, so the result must also differ from the source.
  // Transposing gives the crop the size that cv::norm needs; total() counts pixels, so 5.0 is the
  // difference summed over the three channels.
  EXPECT_GT(cv::norm(preview, photo()(cv::Rect(30, 20, 500, 360)).t(), cv::NORM_L1) / preview.total(), 5.0);
}

TEST(EditPipelines, ToneCurvePointsAreRepairedAndTheIdentityIsExact) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  // Editor pixels, y downwards, the editor's size last.
  const QPolygon brighter = polygon({QPoint(0, 192), QPoint(96, 60), QPoint(192, 0), QPoint(192, 192)});
  // The same curve with its middle point moved to the front. The size stays last, since it is no
  // point of the curve. In both, (96, 60) lifts the middle input from 96 to 192 - 60 = 132.
  const QPolygon unsorted = polygon({QPoint(96, 60), QPoint(192, 0), QPoint(0, 192), QPoint(192, 192)});
  InstalledInstance post = installedInstance("postprocess.cfg");
  putImage(post, "LDRCacheImageEntity", photo());
  // Stores a curve and runs the project again on the same source, so the curves do not add up.
  auto render = [&](const QPolygon& curve) {
    setValues<CAlgorithmCurve>(post, "AlgorithmGlobal_Curve#0", [&](auto& o) { o.setCurveValue(curve); });
    EXPECT_EQ(findObject<CBaseObject>(post, "Algorithm_Noise#0")->execute(true), 0);
    const cv::Mat rendered = imageOf(post, "OutputImageEntity");
    EXPECT_FALSE(rendered.empty());
    return rendered;
  };
  EXPECT_GT(meanLuma(render(brighter)), meanLuma(photo()) + 10);
  // Equal pixels show that the order in which the points arrive does not matter.
  EXPECT_EQ(cv::norm(render(unsorted), render(brighter), cv::NORM_INF), 0);
  // A straight line from bottom left to top right maps each level to itself, as long as both ends
  // agree with the size of 192.
  const QPolygon identity = polygon({QPoint(0, 192), QPoint(192, 0), QPoint(192, 192)});
  // Besides the straight line, three inputs that give no usable curve: no points, a single point
  // before the size, and a size of 0 by 0. They must leave the picture exactly as it is instead of
  // failing the run.
  for (const QPolygon& neutral : {identity, QPolygon(), polygon({QPoint(40, 40), QPoint(192, 192)}), polygon({QPoint(0, 192), QPoint(96, 60), QPoint(0, 0)})})
    EXPECT_EQ(cv::norm(render(neutral), photo(), cv::NORM_INF), 0) << neutral.size() << " points";
}

TEST(EditPipelines, SliderValuesOutsideTheirRangesCountAsTheNearerEnd) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  // A neutral value yields no step at all, which is how the picture can stay exact.
  EXPECT_FALSE(Zal::detail::brightnessStep(0));
  InstalledInstance post = installedInstance("postprocess.cfg");
  putImage(post, "LDRCacheImageEntity", photo());
  auto render = [&](int brightness, int contrast) {
    setValues<CAlgorithmGlobalBrightness>(post, "AlgorithmGlobal_Brightness#0", [&](auto& o) { o.setValue(brightness); });
    setValues<CAlgorithmGlobalContrast>(post, "AlgorithmGlobal_Contrast#0", [&](auto& o) { o.setValue(contrast); });
    EXPECT_EQ(findObject<CBaseObject>(post, "Algorithm_Noise#0")->execute(true), 0);
    const cv::Mat rendered = imageOf(post, "OutputImageEntity");
    EXPECT_FALSE(rendered.empty());
    return rendered;
  };
  // Each line pushes one slider over its top and the other under its bottom, so the two lines
  // cover all four ends: 900 counts as 150 and -500 as -100, then the reverse.
  EXPECT_EQ(cv::norm(render(900, -500), render(150, -100), cv::NORM_INF), 0);
  EXPECT_EQ(cv::norm(render(-900, 500), render(-150, 100), cv::NORM_INF), 0);
}

TEST(EditPipelines, EffectDrawsTheScriptOfItsIndexWithTheProgramFolderImages) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  InstalledInstance effect = installedInstance("effect.cfg");
  putImage(effect, "SourceImageEntity#0", photo());
  // Type and index are both set for each render, so nothing remains from the render before.
  auto render = [&](int type, int index) {
    setValues<CAlgorithmGlobalEffect>(effect, "AlgorithmGlobal_Effect#0", [&](auto& o) {
      o.setEffecttype(type);
      o.setIndex(index);
    });
    EXPECT_EQ(findObject<CBaseObject>(effect, "AlgorithmGlobal_Effect#0")->execute(true), 0);
    return imageOf(effect, "ResultImageEntity#0");
  };
  // The same as the library draws with the engine's loader; a script with a texture included.
  Zal::detail::EffectImageFolder folder{tarnwick::testing::programPath("effects")};
  for (const int index : {12, 44, 121}) {
    cv::Mat expected = photo().clone();
    // The header shares its pixels with `expected`, and fx gets it as source and target, so it
    // draws in place. That is why the photograph is cloned first.
    IplImage header = cvIplImage(expected);
    fx(&header, &header, index, nullptr, nullptr, Zal::detail::loadEffectImage, nullptr, &folder);
    // Makes sure the script visibly changes the picture; otherwise the comparison below would also
    // hold for an effect that was never drawn.
    ASSERT_GT(cv::norm(expected, photo(), cv::NORM_L1) / expected.total(), 3.0) << index;
    EXPECT_EQ(cv::norm(render(1, index), expected, cv::NORM_INF), 0) << index;
  }
  // Without a script the picture passes as it is, and the source keeps its pixels.
  for (const auto& [type, index] : {std::pair{0, 12}, {2, 12}, {1, -1}, {1, 153}})
    EXPECT_EQ(cv::norm(render(type, index), photo(), cv::NORM_INF), 0) << type << " " << index;
  // Read after all the renders, so it covers the scripts that draw as well as the settings that
  // pass the picture through.
  EXPECT_EQ(cv::norm(imageOf(effect, "SourceImageEntity#0"), photo(), cv::NORM_INF), 0);
}

TEST(EditPipelines, BlendMixesTheEffectWithThePictureUnderIt) {
  // The order after in= matters: the first entity is the effect, the second the picture under it.
  TestInstance instance(
      "entity Effect\nentity Under\nentity Out\n"
      "object Blend CAlgorithmImageBlend in=Effect,Under out=Out\n");
  const cv::Mat effect = uniformImage(8, 6, 200), under = uniformImage(8, 6, 100);
  instance.entity("Effect").replaceImages(imageSet({effect}));
  instance.entity("Under").replaceImages(imageSet({under}));
  auto* blend = dynamic_cast<CAlgorithmImageBlend*>(&instance.node("Blend").object());
  // The value is the share of the lower picture in percent: 50 gives 200 + (100 - 200) * 50 / 100
  // = 150. Values outside 0 to 100 count as the nearer end, so -20 gives 200 and 250 gives 100.
  for (const auto& [value, level] : {std::pair{0, 200}, {100, 100}, {50, 150}, {-20, 200}, {250, 100}}) {
    blend->setValue(value);
    ASSERT_EQ(blend->execute(false), 0);
    EXPECT_EQ(uniformValue(instance.entity("Out").getQImage(0)), level) << "blend " << value;
  }
}

TEST(EditPipelines, EnhancementAndStagesAreReported) {
  TARNWICK_NEEDS_PHOTOGRAPHS();
  InstalledInstance ie = installedInstance("ie.cfg");
  LogCollector log;
  ie->getLog()->addListener(&log);
  putImage(ie, "InputImageEntity", photo());
  auto* enhance = findObject<CAlgorithmImageEnhance>(ie, "Algorithm_ImageEnhance");
  // Zero must pass the picture through exactly, and still as a successful run that fills the
  // output.
  enhance->setValue(0);
  ASSERT_EQ(enhance->execute(true), 0);
  EXPECT_EQ(cv::norm(imageOf(ie, "OutputImageEntity"), photo(), cv::NORM_INF), 0);
  enhance->setValue(80);
  ASSERT_EQ(enhance->execute(true), 0);
  const cv::Mat enhanced = imageOf(ie, "OutputImageEntity");
  ASSERT_EQ(enhanced.size(), photo().size());
  EXPECT_GT(cv::norm(enhanced, photo(), cv::NORM_L1) / enhanced.total(), 3.0);
  ASSERT_FALSE(log.messages().empty());
  // The last message of the run carries the code 5; messages before it are left open.
  EXPECT_EQ(log.messages().back().code, 5);
  // The collector is destroyed before the instance, so it leaves the log while both still exist.
  ie->getLog()->removeListener(&log);

  InstalledInstance post = installedInstance("postprocess.cfg");
  LogCollector stages;
  post->getLog()->addListener(&stages);
  putImage(post, "LDRCacheImageEntity", photo());
  // Noise reduction and the crop are both switched on, so the list of codes below belongs to a run
  // with these two at work.
  setValues<CAlgorithmNoise>(post, "Algorithm_Noise#0", [](auto& o) { o.setValue(30); });
  cropTo(post, "CutROIMaker", "CutResultImageEntity", {0, 0, 100, 100});
  ASSERT_EQ(findObject<CBaseObject>(post, "Algorithm_Noise#0")->execute(true), 0);
  std::vector<int> codes;
  // Code 0 marks messages without a stage, and those are left out. The comparison is strict on
  // number and order, so a stage reported twice or out of turn fails.
  for (const auto& m : stages.messages())
    if (m.code != 0) codes.push_back(m.code);
  EXPECT_EQ(codes, (std::vector<int>{4, 12, 10, 11}));
  post->getLog()->removeListener(&stages);
}

}  // namespace
}  // namespace zal_testing
