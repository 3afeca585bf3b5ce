// Loading configuration and project files: good files, and every kind of broken input.
#include "engine_test_support.h"
#include "image_entity.h"
#include "objects/adjustment_objects.h"
#include "objects/hdr_objects.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using namespace zal_testing;

// A project text that must be refused, with the error expected for it.
struct BrokenProject {
  const char* what;
  const char* text;
  int line;  // 0: the message names the file without a line
  // Needs only to occur within the logged text, so it may be just the start of the reason.
  const char* message;
};

// The test below looks up the names A, B, R, S and X to see that nothing was left behind. A case
// that declares another name needs it added to that list.
const BrokenProject kBrokenProjects[] = {
    {"unknown keyword", "thing X\n", 1, "unknown keyword 'thing'"},
    {"entity without name", "entity\n", 1, "expected: entity <name>"},
    {"entity with a second name", "entity A B\n", 1, "expected: entity <name>"},
    {"object without class", "entity A\nobject B\n", 2, "expected: object <name> <class>"},
    {"object with an extra word", "entity A\nobject R CRotate extra in=A\n", 2, "expected: object <name> <class>"},
    {"unknown class", "entity A\n# comment\n\nobject B CNope in=A\n", 4, "unknown class 'CNope'"},
    {"entity as object class", "object B CImageEntity\n", 1, "unknown class 'CImageEntity'"},
    {"duplicated entity", "entity A\nentity A\n", 2, "duplicated name 'A' (first declared on line 1)"},
    {"object named like an entity", "entity A\nobject A CRotate in=A\n", 2, "duplicated name 'A' (first declared on line 1)"},
    {"undeclared input", "object R CRotate in=Missing\n", 1, "'Missing' is not an image entity declared above"},
    {"entity declared below its reader", "object R CRotate in=A\nentity A\n", 1, "'A' is not an image entity declared above"},
    {"object used as entity", "entity A\nobject R CRotate in=A\nobject S CRotate in=R\n", 3, "'R' is not an image entity declared above"},
    {"empty input list", "entity A\nobject R CRotate in=\n", 2, "'' is not an image entity declared above"},
    {"undeclared side input", "entity A\nobject R CRotate in=A side=B\n", 2, "'B' is not an image entity declared above"},
    {"reads and writes one entity", "entity A\nobject R CRotate in=A out=A\n", 2, "'R' reads and writes 'A'"},
    {"writes below a reader", "entity A\nentity B\nobject R CRotate in=B\nobject S CRotate in=A out=B\n", 4,
     "'S' writes 'B', which 'R' on line 3 reads before"},
    {"writes below a side reader", "entity A\nentity B\nobject R CRotate side=B\nobject S CRotate in=A out=B\n", 4,
     "'S' writes 'B', which 'R' on line 3 reads before"},
    {"unknown entity setting", "entity A Colour=3\n", 1, "unknown setting 'Colour' for CImageEntity"},
    {"setting of another class", "entity A\nobject R CRotate in=A TMOType=1\n", 2, "unknown setting 'TMOType' for CRotate"},
    {"text for a number", "entity A Width=wide\n", 1, "'wide' is not a valid value for Width"},
    {"fraction for a whole number", "entity A Height=1.5\n", 1, "'1.5' is not a valid value for Height"},
    {"bad flag", "entity A\nobject R CRotate in=A Enabled=maybe\n", 2, "'maybe' is not a valid value for Enabled"},
    {"bad real number", "entity A\nobject S CAlgorithmSmoothAndSharp in=A RadiusValue=nan\n", 2, "'nan' is not a valid value for RadiusValue"},
    {"setting without a word before", "Width=3\n", 1, "a line must start with entity or object"},
    {"binary garbage", "\x01\x02\x7f\xff garbage\n", 1, "unknown keyword"},
    {"only comments", "# nothing here\n\n   # indented comment\n", 0, "the project declares no objects"},
    {"empty file", "", 0, "the project declares no objects"},
};

TEST(ProjectLoading, EveryBrokenProjectFailsWithFileLineAndReasonAndLeavesNoObjects) {
  for (const BrokenProject& broken : kBrokenProjects) {
    SCOPED_TRACE(broken.what);
    TestInstance instance(broken.text);
    LogCollector log;
    instance.engine().getLog()->addListener(&log);
    // The instance has already loaded this text once, before the listener was attached, so it is
    // loaded again to catch the message. The result -2 stands for a project that was read but
    // refused, while a file that cannot be opened gives -1.
    const int result = instance.engine().objects().loadProject("test.pipeline", 0);
    EXPECT_EQ(result, -2);
    const auto messages = log.messages();
    // A failed load reports one error only, even where the text could be faulted on several
    // counts.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].level, Zal::LML_Error);
    EXPECT_EQ(messages[0].code, 0);
    const QString place = broken.line > 0 ? QStringLiteral("test.pipeline:%1: ").arg(broken.line) : QStringLiteral("test.pipeline: ");
    EXPECT_TRUE(messages[0].text.contains(place)) << messages[0].text.toStdString();
    EXPECT_TRUE(messages[0].text.contains(QString::fromLatin1(broken.message))) << messages[0].text.toStdString();
    for (const char* name : {"A", "B", "R", "S", "X"}) EXPECT_EQ(instance.engine().objects().getObject(name, 0), nullptr);
    instance.engine().getLog()->removeListener(&log);
  }
}

TEST(ProjectLoading, GoodProjectGivesObjectsOfItsClassesWithPresetValues) {
  // The carriage returns, the leading tab and the runs of spaces are part of the test: none of
  // them may end up in a name or a value. Flags are given both as yes and as false.
  TestInstance instance(
      "# a comment\r\n"
      "entity In   Width=512 Height=340 ColorSpace=2\r\n"
      "\tentity Out\r\n"
      "object Tone CAlgorithmToneMapping in=In out=Out TMOType=3 LTEStrengthValue=-7 ResizeNone=yes Enabled=false\r\n"
      "object Color CAlgorithmColor side=Out\r\n");
  ASSERT_EQ(instance.loadResult(), 1);
  auto& in = instance.entity("In");
  EXPECT_EQ(in.getWidth(), 512);
  EXPECT_EQ(in.getHeight(), 340);
  EXPECT_EQ(in.colorSpace(), 2);
  // A cast to a reference throws when the object is of another class, which fails the test without
  // a null check.
  auto& tone = dynamic_cast<Zal::detail::ToneMappingObject&>(instance.node("Tone"));
  EXPECT_EQ(tone.params().type, Zal::TMO_Compressor);
  EXPECT_EQ(tone.params().lteStrength, -7);
  EXPECT_TRUE(tone.params().resizeNone);
  EXPECT_FALSE(tone.isEnabled());
  auto* color = dynamic_cast<Zal::CAlgorithmColor*>(instance.engine().objects().getObject("Color", 0));
  ASSERT_NE(color, nullptr);
  // The project sets none of these for Color, so they are the values the object starts with.
  EXPECT_EQ(color->getTempValue(), 4500);
  EXPECT_EQ(color->getTintValue(), 550);
  EXPECT_TRUE(color->isEnabled());
}

TEST(ProjectLoading, UnknownNamesAndClosedProjectsGiveNull) {
  TestInstance instance("entity A\n");
  ASSERT_EQ(instance.loadResult(), 1);
  auto& objects = instance.engine().objects();
  EXPECT_NE(objects.getObject("A", 0), nullptr);
  // Names match exactly: neither another case nor a trailing space finds A.
  for (const char* name : {"", "a", "A ", "B"}) EXPECT_EQ(objects.getObject(name, 0), nullptr) << name;
  objects.closeProject();
  EXPECT_EQ(objects.getObject("A", 0), nullptr);
  objects.closeProject();  // closing twice is harmless
}

TEST(ProjectLoading, FailedLoadClosesTheProjectOpenBefore) {
  TestInstance instance("entity A\n");
  auto& objects = instance.engine().objects();
  // The failed load must drop A even though the new file was never opened, and the manager must
  // still be able to load the first project again afterwards.
  EXPECT_EQ(objects.loadProject("missing.pipeline", 0), -1);
  EXPECT_EQ(objects.getObject("A", 0), nullptr);
  EXPECT_EQ(objects.loadProject("test.pipeline", 0), 1);
  EXPECT_NE(objects.getObject("A", 0), nullptr);
}

TEST(ProjectLoading, ProjectsThatCannotBeReadFailNamingTheFile) {
  TestInstance instance("entity A\n");
  auto& objects = instance.engine().objects();
  LogCollector log;
  instance.engine().getLog()->addListener(&log);
  EXPECT_EQ(objects.loadProject("missing.pipeline", 0), -1);
  // A folder exists but is no project file, so it must give the same result and message as a
  // missing file. Only the end of the message is compared, as the way the path is written is left
  // open.
  EXPECT_EQ(objects.loadProject(".", 0), -1);  // a folder
  const QStringList texts = log.texts();
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0].contains("missing.pipeline: cannot open project file")) << texts[0].toStdString();
  EXPECT_TRUE(texts[1].contains(": cannot open project file")) << texts[1].toStdString();
  instance.engine().getLog()->removeListener(&log);
}

TEST(ProjectLoading, ProjectPathIsTakenFromTheConfigurationFolderNotTheWorkingFolder) {
  // TestInstance's configuration lies in a temporary folder; the working folder is elsewhere.
  ASSERT_NE(QDir::currentPath(), QDir::tempPath());
  TestInstance instance("entity A\n");
  EXPECT_EQ(instance.loadResult(), 1);
}

// A configuration text and the message expected for it. Where a line is to blame the message
// carries its number, again counting comments: the line without = comes third, after the group and
// a comment.
struct BrokenConfig {
  const char* what;
  const char* text;  // null: no file at all
  const char* message;
};

TEST(ProjectLoading, MissingOrBrokenConfigurationMakesTheLoadFailNamingTheFile) {
  const BrokenConfig cases[] = {
      {"missing file", nullptr, "broken.cfg: cannot open configuration file"},
      {"key outside a group", "PipelineFile=x.pipeline\n", "broken.cfg:1: expected [Group] or key=value"},
      {"line without =", "[Project]\n; comment\nPipelineFile\n", "broken.cfg:3: expected [Group] or key=value"},
      {"no project key", "[Project]\nOther=1\n", "broken.cfg names no PipelineFile in group Project"},
  };
  QTemporaryDir folder;
  for (const BrokenConfig& broken : cases) {
    SCOPED_TRACE(broken.what);
    const QString path = folder.filePath("broken.cfg");
    // All cases share one path, so the file of the case before is removed; otherwise a case with
    // no text would find that file instead of none.
    QFile::remove(path);
    if (broken.text) {
      // The file lives only in this block, so its destructor closes it and writes it out before
      // the engine below reads it.
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(broken.text);
    }
    Engine engine(path, testFactory());
    engine.getLog()->enableDefaultOutput(false);
    LogCollector log;
    // The listener can only be attached once the engine exists, so the test needs the
    // configuration error to be logged at a lookup and not during construction.
    engine.getLog()->addListener(&log);
    const QVariant project = engine.getConfigValue("Project", "PipelineFile", QVariant());
    EXPECT_FALSE(project.isValid());
    // With a configuration that cannot be used, a lookup gives back the default passed in.
    EXPECT_EQ(engine.getConfigValue("Zal", "Console", QVariant(false)).toBool(), false);
    // The invalid value turns into an empty path, which fails like a file that cannot be opened.
    EXPECT_EQ(engine.getObjectManager()->loadProject(project.toString(), 0), -1);
    // Two lookups and a failed load together log one message: the configuration error is not
    // repeated, and the load adds none of its own.
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(log.texts()[0].contains(QString::fromLatin1(broken.message))) << log.texts()[0].toStdString();
  }
}

TEST(ProjectLoading, ConfigurationValuesAreTrimmedTextAndGroupsAreSeparate) {
  QTemporaryDir folder;
  QFile file(folder.filePath("values.cfg"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("# comment\n[Project]\n  PipelineFile = some file.pipeline  \n[Zal]\nConsole=true\n[Other]\nConsole=false\n");
  // Closed by hand because the file object outlives the reading below, and text still in its
  // buffer would be missed.
  file.close();
  Engine engine(file.fileName(), testFactory());
  // The spaces around the key and the value are dropped, while the one inside "some file.pipeline"
  // stays.
  EXPECT_EQ(engine.getConfigValue("Project", "PipelineFile", {}).toString(), "some file.pipeline");
  EXPECT_TRUE(engine.getConfigValue("Zal", "Console", {}).toBool());
  // The same key stands in two groups with opposite values, so a lookup that ignored the group
  // would fail here or above.
  EXPECT_FALSE(engine.getConfigValue("Other", "Console", {}).toBool());
  EXPECT_EQ(engine.getConfigValue("Zal", "Missing", 42).toInt(), 42);
}

}  // namespace
