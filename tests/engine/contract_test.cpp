// Every object the program looks up, in the installed configuration and project files, with the
// class the program casts it to.
#include "engine_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using namespace Zal;
using zal_testing::installedInstance;
using zal_testing::InstalledInstance;

using ClassCheck = bool (*)(CBaseObject*);

// Tells whether an object is a T or derives from it; a null object gives false. Each instantiation
// has the same plain signature, so its address fits a ClassCheck field and one table can hold
// checks for many classes.
template <class T>
bool is(CBaseObject* object) {
  return dynamic_cast<T*>(object) != nullptr;
}

// One object the program needs: the configuration file whose project must hold it, the name it is
// looked up by, and the class it must be. The strings are literals, so the pointers stay valid for
// the whole run.
struct Entry {
  const char* config;
  const char* name;
  // Serves the failure message alone; the verdict comes from `check`.
  const char* className;
  ClassCheck check;
};

// Builds the class text and the check from the same T, so a row cannot name one class and test
// another. ENTRY("save.cfg", "Rotate", CRotate) becomes {"save.cfg", "Rotate", "CRotate",
// &is<CRotate>}.
#define ENTRY(config, name, T) {config, name, #T, &is<T>}

// Names must be written exactly as the lookup uses them, odd spellings such as "Smoonth" and the
// "#0" ending included: the post-processing project has "Rotate#0" where the save project has
// "Rotate". A name may recur under several files, because each file gets its own instance. A row
// that asks for CBaseObject, as "AlgorithmGlobalBegin#0" does, demands no more than that the
// object exists. When the program starts to look up another object, or casts one to another class,
// the row here has to follow.
const Entry kContract[] = {
    // The engine client.
    ENTRY("client.cfg", "SourceImageEntity", CImageEntity),
    ENTRY("client.cfg", "SourceImageEntitySmall", CImageEntity),
    ENTRY("client.cfg", "MergeResultImageEntity", CImageEntity),
    ENTRY("client.cfg", "MergeResultImageEntitySmall", CImageEntity),
    ENTRY("client.cfg", "LDRCacheImageEntity", CImageEntity),
    ENTRY("client.cfg", "LDRCacheImageEntitySmall", CImageEntity),
    ENTRY("client.cfg", "ResultImageEntity", CImageEntity),
    ENTRY("client.cfg", "ResultImageEntitySmall", CImageEntity),
    ENTRY("client.cfg", "IEResultImageEntity", CImageEntity),
    ENTRY("client.cfg", "IEResultImageEntitySmall", CImageEntity),
    ENTRY("client.cfg", "IconImageEntity", CImageEntity),
    ENTRY("client.cfg", "HDRIconImageEntity", CImageEntity),
    ENTRY("client.cfg", "EffectImageEntity", CImageEntity),
    ENTRY("client.cfg", "EffectThumbnailSourceImageEntity", CImageEntity),
    // Import worker.
    ENTRY("import.cfg", "InputImageEntity", CImageEntity),
    ENTRY("import.cfg", "OutputImageEntity", CImageEntity),
    ENTRY("import.cfg", "ImageImporter", CImageImporter),
    ENTRY("import.cfg", "ImageImporterIcon", CImageImporter),
    // Tone-mapping worker.
    ENTRY("tmo.cfg", "MergeResultImageEntity", CImageEntity),
    ENTRY("tmo.cfg", "SourceImageEntity", CImageEntity),
    ENTRY("tmo.cfg", "OutputImageEntity", CImageEntity),
    ENTRY("tmo.cfg", "AlgorithmMerge", CAlgorithmMerge),
    ENTRY("tmo.cfg", "AlgorithmToneMapping", CAlgorithmToneMapping),
    // Image-enhancement worker.
    ENTRY("ie.cfg", "InputImageEntity", CImageEntity),
    ENTRY("ie.cfg", "OutputImageEntity", CImageEntity),
    ENTRY("ie.cfg", "Algorithm_ImageEnhance", CAlgorithmImageEnhance),
    // Effect-thumbnail worker.
    ENTRY("effect.cfg", "SourceImageEntity#0", CImageEntity),
    ENTRY("effect.cfg", "ResultImageEntity#0", CImageEntity),
    ENTRY("effect.cfg", "AlgorithmGlobal_Effect#0", CAlgorithmGlobalEffect),
    // Effect preview worker.
    ENTRY("importeffect.cfg", "SourceImageEntity#0", CImageEntity),
    ENTRY("importeffect.cfg", "OutputImageEntity#0", CImageEntity),
    ENTRY("importeffect.cfg", "ThumbnailSourceImageEntity#0", CImageEntity),
    ENTRY("importeffect.cfg", "AlgorithmGlobal_Brightness#0", CAlgorithmGlobalBrightness),
    ENTRY("importeffect.cfg", "AlgorithmGlobal_Saturation#0", CAlgorithmGlobalSaturation),
    ENTRY("importeffect.cfg", "AlgorithmGlobal_Contrast#0", CAlgorithmGlobalContrast),
    ENTRY("importeffect.cfg", "AlgorithmColor#0", CAlgorithmColor),
    ENTRY("importeffect.cfg", "AlgorithmGlobal_Exposure#0", CAlgorithmExposure),
    ENTRY("importeffect.cfg", "AlgorithmGlobal_LightDark#0", CAlgorithmLightDark),
    ENTRY("importeffect.cfg", "Algorithm_Aberration#0", CAlgorithmAberration),
    ENTRY("importeffect.cfg", "Algorithm_LensCorrection#0", CAlgorithmLensCorrection),
    ENTRY("importeffect.cfg", "AlgorithmGlobal_WhiteBlackPoint#0", CAlgorithmWhiteBlackPoint),
    ENTRY("importeffect.cfg", "AlgorithmGlobal_Curve#0", CAlgorithmCurve),
    ENTRY("importeffect.cfg", "Algorithm_SmoonthSharp#0", CAlgorithmSmoothAndSharp),
    ENTRY("importeffect.cfg", "AlgorithmGlobal_Effect#0", CAlgorithmGlobalEffect),
    ENTRY("importeffect.cfg", "AlgorithmImage_Blend#0", CAlgorithmImageBlend),
    ENTRY("importeffect.cfg", "Rotate#0", CRotate),
    // Post-processing workers.
    ENTRY("postprocess.cfg", "LDRCacheImageEntity", CImageEntity),
    ENTRY("postprocess.cfg", "OutputImageEntity", CImageEntity),
    ENTRY("postprocess.cfg", "CutResultImageEntity", CImageEntity),
    ENTRY("postprocess.cfg", "WorkingImageEntity", CImageEntity),
    ENTRY("postprocess.cfg", "BlendResultImageEntity", CImageEntity),
    ENTRY("postprocess.cfg", "AlgorithmImage_Blend#0", CAlgorithmImageBlend),
    ENTRY("postprocess.cfg", "AlgorithmGlobal_Brightness#0", CAlgorithmGlobalBrightness),
    ENTRY("postprocess.cfg", "AlgorithmGlobal_Contrast#0", CAlgorithmGlobalContrast),
    ENTRY("postprocess.cfg", "AlgorithmGlobal_Saturation#0", CAlgorithmGlobalSaturation),
    ENTRY("postprocess.cfg", "AlgorithmGlobal_Exposure#0", CAlgorithmExposure),
    ENTRY("postprocess.cfg", "AlgorithmGlobal_LightDark#0", CAlgorithmLightDark),
    ENTRY("postprocess.cfg", "AlgorithmGlobal_WhiteBlackPoint#0", CAlgorithmWhiteBlackPoint),
    ENTRY("postprocess.cfg", "AlgorithmGlobal_Curve#0", CAlgorithmCurve),
    ENTRY("postprocess.cfg", "AlgorithmColor#0", CAlgorithmColor),
    ENTRY("postprocess.cfg", "AlgorithmAuto_WhiteBalance#0", CAlgorithmAutoWhiteBalance),
    ENTRY("postprocess.cfg", "Algorithm_SmoonthSharp#0", CAlgorithmSmoothAndSharp),
    ENTRY("postprocess.cfg", "Algorithm_Aberration#0", CAlgorithmAberration),
    ENTRY("postprocess.cfg", "Algorithm_LensCorrection#0", CAlgorithmLensCorrection),
    ENTRY("postprocess.cfg", "Algorithm_Noise#0", CAlgorithmNoise),
    ENTRY("postprocess.cfg", "Rotate#0", CRotate),
    ENTRY("postprocess.cfg", "AlgorithmGlobalBegin#0", CBaseObject),
    ENTRY("postprocess.cfg", "AlgorithmGlobal_Effect#0", CAlgorithmGlobalEffect),
    ENTRY("postprocess.cfg", "MainROIMaker", CROIMaker),
    ENTRY("postprocess.cfg", "CutROIMaker", CROIMaker),
    ENTRY("postprocess.cfg", "AlgorithmGlobalEnd", CAlgorithmGlobalEnd),
    // Save worker.
    ENTRY("save.cfg", "SourceImageEntity", CImageEntity),
    ENTRY("save.cfg", "MergeResultImageEntity", CImageEntity),
    ENTRY("save.cfg", "OutputImageEntity", CImageEntity),
    ENTRY("save.cfg", "CutImageEntity", CImageEntity),
    ENTRY("save.cfg", "AlgorithmMerge", CAlgorithmMerge),
    ENTRY("save.cfg", "AlgorithmToneMapping", CAlgorithmToneMapping),
    ENTRY("save.cfg", "CutROIMaker", CROIMaker),
    ENTRY("save.cfg", "AlgorithmGlobal_Brightness", CAlgorithmGlobalBrightness),
    ENTRY("save.cfg", "AlgorithmGlobal_Contrast", CAlgorithmGlobalContrast),
    ENTRY("save.cfg", "AlgorithmGlobal_Saturation", CAlgorithmGlobalSaturation),
    ENTRY("save.cfg", "AlgorithmGlobal_Exposure", CAlgorithmExposure),
    ENTRY("save.cfg", "AlgorithmColor", CAlgorithmColor),
    ENTRY("save.cfg", "AlgorithmGlobal_LightDark", CAlgorithmLightDark),
    ENTRY("save.cfg", "Algorithm_Aberration", CAlgorithmAberration),
    ENTRY("save.cfg", "Algorithm_LensCorrection", CAlgorithmLensCorrection),
    ENTRY("save.cfg", "AlgorithmGlobal_WhiteBlackPoint", CAlgorithmWhiteBlackPoint),
    ENTRY("save.cfg", "AlgorithmGlobal_Curve", CAlgorithmCurve),
    ENTRY("save.cfg", "Algorithm_SmoonthSharp", CAlgorithmSmoothAndSharp),
    ENTRY("save.cfg", "Algorithm_Noise", CAlgorithmNoise),
    ENTRY("save.cfg", "Rotate", CRotate),
    ENTRY("save.cfg", "AlgorithmGlobal_Effect", CAlgorithmGlobalEffect),
    ENTRY("save.cfg", "AlgorithmImage_Blend", CAlgorithmImageBlend),
    ENTRY("save.cfg", "AlgorithmGlobalEnd", CAlgorithmGlobalEnd),
    ENTRY("save.cfg", "Algorithm_Save", CAlgorithmSave),
    // Batch worker.
    ENTRY("batch.cfg", "ImageImporter#0", CImageImporter),
    ENTRY("batch.cfg", "AlgorithmMerge", CAlgorithmMerge),
    ENTRY("batch.cfg", "AlgorithmToneMapping", CAlgorithmToneMapping),
    ENTRY("batch.cfg", "AlgorithmGlobal_Brightness#0", CAlgorithmGlobalBrightness),
    ENTRY("batch.cfg", "AlgorithmGlobal_Contrast#0", CAlgorithmGlobalContrast),
    ENTRY("batch.cfg", "AlgorithmGlobal_Saturation#0", CAlgorithmGlobalSaturation),
    ENTRY("batch.cfg", "AlgorithmGlobal_WhiteBlackPoint#0", CAlgorithmWhiteBlackPoint),
    ENTRY("batch.cfg", "AlgorithmColor#0", CAlgorithmColor),
    ENTRY("batch.cfg", "Algorithm_Noise#0", CAlgorithmNoise),
    ENTRY("batch.cfg", "Algorithm_Save#0", CAlgorithmSave),
    ENTRY("batch.cfg", "OutputImageEntity", CImageEntity),
    ENTRY("batch.cfg", "MergeResultImageEntity", CImageEntity),
    ENTRY("batch.cfg", "InputImageEntity", CImageEntity),
    ENTRY("batch.cfg", "LDRCacheImageEntity", CImageEntity),
    ENTRY("batch.cfg", "WorkingImageEntity", CImageEntity),
};

#undef ENTRY

// Walks the table row by row, looks the object up in the instance of its configuration and tests
// presence, class and enabled state. Nothing is executed, so the state seen is the one that
// loading the project left behind.
TEST(EngineContract, EveryObjectTheProgramLooksUpExistsInItsProjectWithItsClass) {
  // Keeps one loaded instance per configuration file, so the many rows of a file share a single
  // load. The key is a std::string, so rows are matched by the text of the file name and not by
  // the address of the literal.
  std::map<std::string, InstalledInstance> instances;
  for (const Entry& entry : kContract) {
    // Adds the file and object name to a failure inside this pass; without it the report would
    // show the same source line for whichever row failed.
    SCOPED_TRACE(std::string(entry.config) + " " + entry.name);
    // The map creates an empty entry on the first use of a file name, which the next line then
    // fills. Holding a reference matters: the new instance has to land in the map, or the next row
    // would load it again.
    auto& instance = instances[entry.config];
    if (!instance) instance = installedInstance(entry.config);
    CBaseObject* object = instance->getObjectManager()->getObject(entry.name, 0);
    // A missing object ends the whole test here, because the isEnabled call below needs a valid
    // pointer. A wrong class or a disabled object is reported with EXPECT instead, so the
    // remaining rows are still checked.
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(entry.check(object)) << "not a " << entry.className;
    // Asks for the state as loaded; nothing in this test enables or disables an object beforehand.
    EXPECT_TRUE(object->isEnabled());
  }
  // Guards the table itself: its rows name nine different files, from client.cfg to batch.cfg.
  // Losing the last row of a file, or misspelling a file name, would change the count, and a new
  // configuration needs this number raised.
  EXPECT_EQ(instances.size(), 9u);
}

// Reads the setting through the same configuration that the installed client uses, so a file with
// the console left on fails here.
TEST(EngineContract, ShippedClientConfigurationKeepsTheConsoleOff) {
  const InstalledInstance client = installedInstance("client.cfg");
  const QVariant console = client->getConfigValue("Zal", "Console", QVariant());
  // An invalid QVariant also converts to false. Without this check an absent setting could pass
  // for one that is switched off.
  ASSERT_TRUE(console.isValid());
  EXPECT_FALSE(console.toBool());
}

// Entities and setters that the workers rely on behaving as plain stores.
TEST(EngineContract, GettersGiveBackWhatSettersStored) {
  const InstalledInstance post = installedInstance("postprocess.cfg");
  // Hands back the base pointer; the callers below cast it to the class that kContract lists for
  // the same name in postprocess.cfg.
  auto find = [&](const char* name) { return post->getObjectManager()->getObject(name, 0); };
  auto* brightness = dynamic_cast<CAlgorithmGlobalBrightness*>(find("AlgorithmGlobal_Brightness#0"));
  // A large negative value must come back unchanged, sign included.
  brightness->setValue(-150);
  EXPECT_EQ(brightness->getValue(), -150);
  auto* light = dynamic_cast<CAlgorithmLightDark*>(find("AlgorithmGlobal_LightDark#0"));
  // One object holds both values. They are stored together before either is read, and they differ,
  // so a setter that wrote the other one's value would be noticed.
  light->setLightValue(12);
  light->setDarkValue(-3);
  EXPECT_EQ(light->getLightValue(), 12);
  EXPECT_EQ(light->getDarkValue(), -3);
  auto* sharp = dynamic_cast<CAlgorithmSmoothAndSharp*>(find("Algorithm_SmoonthSharp#0"));
  // 1000.0 has an exact double representation, so comparing with == is sound as long as the value
  // is stored without conversion to something narrower or scaled.
  sharp->setRadiusValue(1000.0);
  sharp->setAmountValue(25);
  sharp->setThresholdValue(7);
  EXPECT_EQ(sharp->getRadiusValue(), 1000.0);
  EXPECT_EQ(sharp->getAmountValue(), 25);
  EXPECT_EQ(sharp->getThresholdValue(), 7);
  auto* curve = dynamic_cast<CAlgorithmCurve*>(find("AlgorithmGlobal_Curve#0"));
  // Equality of polygons compares number, order and coordinates of the points, so a setter that
  // sorted, dropped or rescaled points would fail. Repairing a curve is a matter for the run, not
  // for the store.
  const QPolygon points(QVector<QPoint>{QPoint(0, 0), QPoint(128, 140), QPoint(255, 255)});
  curve->setCurveValue(points);
  EXPECT_EQ(curve->getCurveValue(), points);
  auto* color = dynamic_cast<CAlgorithmColor*>(find("AlgorithmColor#0"));
  // Tint goes in first and is read last, which shows that storing the temperature leaves an
  // earlier tint alone.
  color->setTintValue(120);
  color->setTempValue(6500);
  EXPECT_EQ(color->getTempValue(), 6500);
  EXPECT_EQ(color->getTintValue(), 120);
  auto* lens = dynamic_cast<CAlgorithmLensCorrection*>(find("Algorithm_LensCorrection#0"));
  lens->setAmountValue(-40);
  lens->setMidpointValue(60);
  EXPECT_EQ(lens->getAmountValue(), -40);
  EXPECT_EQ(lens->getMidpointValue(), 60);
  auto* aberration = dynamic_cast<CAlgorithmAberration*>(find("Algorithm_Aberration#0"));
  // Opposite signs make a swap of the two channels visible.
  aberration->setRedValue(5);
  aberration->setBlueValue(-5);
  EXPECT_EQ(aberration->getRedValue(), 5);
  EXPECT_EQ(aberration->getBlueValue(), -5);
  auto* points2 = dynamic_cast<CAlgorithmWhiteBlackPoint*>(find("AlgorithmGlobal_WhiteBlackPoint#0"));
  points2->setWhiteValue(127);
  points2->setBlackValue(3);
  EXPECT_EQ(points2->getWhiteValue(), 127);
  EXPECT_EQ(points2->getBlackValue(), 3);
  auto* exposure = dynamic_cast<CAlgorithmExposure*>(find("AlgorithmGlobal_Exposure#0"));
  exposure->setExposureValue(33);
  EXPECT_EQ(exposure->getExposureValue(), 33);
  auto* blend = dynamic_cast<CAlgorithmImageBlend*>(find("AlgorithmImage_Blend#0"));
  blend->setValue(100);
  EXPECT_EQ(blend->getValue(), 100);
  // Nothing ran: setters only store.
  QString message;
  // A run would leave its result in this entity. Still having no image after all the setters shows
  // that none of them started the project.
  EXPECT_EQ(dynamic_cast<CImageEntity*>(find("OutputImageEntity"))->getImageCount(), 0);
  // Zero is the code for no error; the text goes to `message`, which is not examined.
  EXPECT_EQ(brightness->getLastError(&message), 0);
}

}  // namespace
