// The presets file: what is written, what reads back, and what survives failures.
#include "pipeline_command.h"
#include "preset_file.h"
#include "preset_shapes.h"
#include "support/write_seam.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

using tarnwick::adjust::CPresetFile;
using tarnwick::adjust::SPreset;
using tarnwick::adjust::testing::curveOf;
using tarnwick::adjust::testing::presetsDocument;
using Outcome = CPresetFile::Outcome;

namespace {

const QByteArray kSeed = "<Tarnwick>\n   <AlgParamValue/>\n</Tarnwick>\n";

class PresetFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  QString path() const { return dir_.filePath(QStringLiteral("parameterValues.xml")); }
  void put(const QByteArray& text) {
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QByteArray text() const {
    QFile f(path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static SPreset sample(int seed) {
    SPreset p;
    // Every stored id gets its own value, negative ones included.
    for (int id : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 25, 26, 27, 28, 29, 30,
                   31, 32})
      p.values[id] = seed * 100 + id * (id % 2 ? -1 : 1);
    p.curve = {{0, 191}, {96, 80 + seed}, {191, 0}, {192, 192}};
    return p;
  }
  // Every operation finds the file unreadable, and it keeps every byte.
  void expectUnreadableAndKept(const QByteArray& content) {
    put(content);
    QStringList names;
    EXPECT_EQ(presets().readNames(names), Outcome::Unreadable);
    EXPECT_FALSE(presets().read(QStringLiteral("p")).has_value());
    EXPECT_EQ(presets().add(QStringLiteral("q"), sample(1)), Outcome::Unreadable);
    EXPECT_EQ(presets().remove(QStringLiteral("p")), Outcome::Unreadable);
    EXPECT_EQ(presets().removeAll(), Outcome::Unreadable);
    EXPECT_TRUE(text() == content);
  }
  QTemporaryDir dir_;
  CPresetFile presets() const { return CPresetFile(path()); }
};

// A file of `presets` presets named p0, p1..., the first with a curve of `points` entries.
QByteArray fileOf(int presets, int points) {
  QByteArray body;
  for (int k = 0; k < presets; ++k) {
    const QByteArray name = "Vexl-p" + QByteArray::number(k);
    body += "<" + name + ">" + (k == 0 ? curveOf(points) : QByteArray()) + "</" + name + ">\n";
  }
  return presetsDocument(body);
}

TEST_F(PresetFileTest, SavedPresetsReadBackInOrderAndTheFileIsIndentedUtf8) {
  put(kSeed);
  const CPresetFile f = presets();
  ASSERT_EQ(f.add("Warm_1", sample(1)), Outcome::Done);
  ASSERT_EQ(f.add("7", sample(2)), Outcome::Done);
  EXPECT_EQ(f.names(), (QStringList{"Warm_1", "7"}));
  const std::optional<SPreset> back = f.read("Warm_1");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->values, sample(1).values);
  EXPECT_EQ(back->curve, sample(1).curve);
  // Ids the file does not keep read as 0.
  SPreset withUnstored = sample(3);
  withUnstored.values[6] = withUnstored.values[17] = withUnstored.values[33] = 9;
  ASSERT_EQ(f.add("x", withUnstored), Outcome::Done);
  EXPECT_EQ(f.read("x")->values, sample(3).values);

  const QString written = QString::fromUtf8(text());
  EXPECT_TRUE(written.contains("\n   <AlgParamValue>\n      <Vexl-Warm_1>\n         <EPA_TONEMAPPING>100</EPA_TONEMAPPING>\n"
                               "         <EPA_LTB_STRENGTH>99</EPA_LTB_STRENGTH>\n"));
  EXPECT_TRUE(written.contains("         <CurvePoint>\n            <curvePoint_0_X>0</curvePoint_0_X>\n"
                               "            <curvePoint_0_Y>191</curvePoint_0_Y>\n"));
  EXPECT_TRUE(written.contains("<curvePoint_3_Y>192</curvePoint_3_Y>"));
}

TEST_F(PresetFileTest, NamesFollowTheRule) {
  put(kSeed);
  const struct {
    QString name;
    bool valid;
  } cases[] = {
      {"7", true},
      {"_", true},
      {QString(51, 'a'), true},
      {QString(52, 'a'), false},
      {"", false},
      {"two words", false},
      {"a-b", false},
      {QString::fromUtf8("caf\xc3\xa9"), false},
      {"a\nb", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    EXPECT_EQ(CPresetFile::isValidName(c.name), c.valid);
    const QByteArray before = text();
    EXPECT_EQ(presets().add(c.name, sample(1)) == Outcome::InvalidName, !c.valid);
    if (!c.valid) EXPECT_EQ(text(), before);
  }
}

TEST_F(PresetFileTest, ReadsAreTolerantAndTheFirstOfTwoNamesWins) {
  put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tarnwick><AlgParamValue>"
      "<!-- kept --><?keep this?>"
      "<Vexl-a><EPA_BRIGHTNESS> -12 </EPA_BRIGHTNESS><EPA_CONTRAST>12abc</EPA_CONTRAST>"
      "<EPA_SATURATION></EPA_SATURATION><EPA_EXPOSURE><!-- x --></EPA_EXPOSURE><EPA_SHADOWS>&#45;&#x37;</EPA_SHADOWS>"
      "<CurvePoint><curvePoint_0_X>1</curvePoint_0_X><curvePoint_0_Y>2</curvePoint_0_Y>"
      "<curvePoint_1_X>3</curvePoint_1_X><!-- c --><curvePoint_2_X>9</curvePoint_2_X></CurvePoint></Vexl-a>"
      "<Vexl-a><EPA_BRIGHTNESS>99</EPA_BRIGHTNESS></Vexl-a>"
      "</AlgParamValue></Tarnwick>");
  const CPresetFile f = presets();
  // Comments and instructions are no presets.
  EXPECT_EQ(f.names(), (QStringList{"a", "a"}));
  const std::optional<SPreset> p = f.read("a");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->values[EPA_BRIGHTNESS], -12);
  EXPECT_EQ(p->values[EPA_CONTRAST], 0);
  EXPECT_EQ(p->values[EPA_SATURATION], 0);
  EXPECT_EQ(p->values[EPA_EXPOSURE], 0);
  EXPECT_EQ(p->values[EPA_SHADOWS], -7);  // references are the characters they name
  EXPECT_EQ(p->values[EPA_TONEMAPPING], 0);
  // Five children give two points; point 1 has no Y.
  EXPECT_EQ(p->curve, (QVector<QPoint>{{1, 2}, {3, 0}}));
  EXPECT_FALSE(f.read("b"));

  // Removing takes the first; the comment and the instruction stay.
  ASSERT_EQ(f.remove("a"), Outcome::Done);
  EXPECT_EQ(f.read("a")->values[EPA_BRIGHTNESS], 99);
  EXPECT_TRUE(text().contains("<!-- kept -->"));
  EXPECT_TRUE(text().contains("<?keep this?>"));
  EXPECT_TRUE(text().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

// What a presets file may hold besides its elements passes the check of its text before the parse:
// a byte order mark, the declaration, notes anywhere, white space of every kind in and between tags,
// empty elements, references and other scripts in values, the longest name and curve; and so does
// a file as the program writes it.
TEST_F(PresetFileTest, EveryFormOfAPresetsFileReads) {
  put(kSeed);
  SPreset longest = sample(1);
  for (int i = longest.curve.size(); i < CPresetFile::kMaxCurvePoints; ++i) longest.curve << QPoint(i, i);
  ASSERT_EQ(presets().add("w", longest), Outcome::Done);
  const QByteArray written = text();
  const QByteArray longName(51, 'n');
  const struct {
    const char* what;
    QByteArray content;
    QStringList names;
  } cases[] = {
      {"a byte order mark and a declaration", "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + kSeed, {}},
      {"as the program writes it", written, {"w"}},
      {"white space in tags, tabs and CRLF lines",
       "<Tarnwick >\r\n\t<AlgParamValue\n>\r\n<Vexl-a\t/>\r\n</AlgParamValue\t></Tarnwick\n>\r\n", {"a"}},
      {"notes before, in and after",
       "<?a b?><!-- c -->\n<Tarnwick><!----><AlgParamValue><Vexl-a><?p?><EPA_R>1<!-- x --></EPA_R><CurvePoint>"
       "<!-- y --><curvePoint_0_Y>5</curvePoint_0_Y></CurvePoint></Vexl-a></AlgParamValue></Tarnwick><!-- z -->\n",
       {"a"}},
      {"references and other scripts in values",
       presetsDocument("<Vexl-p><EPA_R>&lt;&gt;&amp;&apos;&quot;&#65;&#x42;</EPA_R><EPA_G>\xc3\xa9\xe6\xbc\xa2</EPA_G>"
                       "<EPA_B/></Vexl-p>"),
       {"p"}},
      {"the longest name", presetsDocument("<Vexl-" + longName + "/>"), {QString::fromLatin1(longName)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.content);
    const int parses = CPresetFile::parseCount();
    EXPECT_EQ(presets().names(), c.names);
    EXPECT_EQ(CPresetFile::parseCount(), parses + 1);
  }
}

TEST_F(PresetFileTest, EachOperationAgainstEachKindOfFile) {
  const QByteArray one = "<Tarnwick><AlgParamValue><Vexl-p/></AlgParamValue></Tarnwick>";
  const struct {
    const char* what;
    std::optional<QByteArray> content;  // none: no file
    Outcome add, remove, removeAll;
  } cases[] = {
      {"missing", std::nullopt, Outcome::CannotOpen, Outcome::CannotOpen, Outcome::CannotOpen},
      {"not xml", QByteArray("<Tarnwick><AlgParamValue>"), Outcome::Unreadable, Outcome::Unreadable,
       Outcome::Unreadable},
      {"foreign", QByteArray("<Other/>"), Outcome::Unreadable, Outcome::Unreadable, Outcome::Unreadable},
      {"empty", kSeed, Outcome::Done, Outcome::NoPresets, Outcome::Done},
      {"other name", one, Outcome::Done, Outcome::NotFound, Outcome::Done},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto reset = [&] {
      QFile::remove(path());
      if (c.content) put(*c.content);
    };
    reset();
    EXPECT_EQ(presets().add("q", sample(1)), c.add);
    if (c.add != Outcome::Done) EXPECT_EQ(QFile::exists(path()), bool(c.content));  // never created
    reset();
    EXPECT_EQ(presets().remove("q"), c.remove);
    if (c.content) EXPECT_EQ(text(), *c.content);  // nothing removed, nothing written
    reset();
    EXPECT_EQ(presets().removeAll(), c.removeAll);
    if (c.removeAll == Outcome::Done) {
      EXPECT_TRUE(presets().names().isEmpty());
      EXPECT_TRUE(text().contains("   <AlgParamValue/>\n"));
    }
  }
}

// Crafted files: nesting thousands deep, an entity that expands a billion times, any document type,
// a file larger than any presets file, more presets than a file holds, a curve longer than the
// panel's editor makes, and anything the program does not write: attributes, elements the format does
// not name or where it does not place them, a part twice, text outside the values, sections and
// entities, more notes than a file holds. Each is unreadable for every operation at once, and kept.
TEST_F(PresetFileTest, HostileFilesAreUnreadableAtOnceAndKept) {
  const auto inPreset = [](const QByteArray& parts) { return presetsDocument("<Vexl-p>" + parts + "</Vexl-p>"); };
  const auto inCurve = [&](const QByteArray& points) { return inPreset("<CurvePoint>" + points + "</CurvePoint>"); };
  const auto nested = [&](int depth) {
    return inPreset(QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth));
  };
  QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE Tarnwick [\n<!ENTITY e0 \"laugh\">\n";
  for (int i = 1; i <= 9; ++i)
    laughs += "<!ENTITY e" + QByteArray::number(i) + " \"" + ("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
  laughs += "]>\n<Tarnwick><AlgParamValue><Vexl-p><EPA_BRIGHTNESS>&e9;</EPA_BRIGHTNESS></Vexl-p></AlgParamValue></Tarnwick>";
  const QByteArray huge = kSeed + "<!--" + QByteArray(17 << 20, 'x') + "-->";
  const struct {
    const char* what;
    QByteArray content;
  } cases[] = {
      {"8,000 deep", nested(8000)},
      {"40,000 deep", nested(40000)},
      {"entity blow-up", laughs},
      {"a document type", "<!DOCTYPE Tarnwick>" + kSeed},
      {"larger than a presets file", huge},
      {"more presets than a file holds", fileOf(CPresetFile::kMaxPresets + 1, 3)},
      {"a curve longer than the editor makes", fileOf(1, CPresetFile::kMaxCurvePoints + 1)},
      {"an attribute on the root", "<Tarnwick a=\"\"><AlgParamValue/></Tarnwick>"},
      {"an attribute on a preset", presetsDocument("<Vexl-p a=''/>")},
      {"an attribute on a value", inPreset("<EPA_BLEND a=\"\">5</EPA_BLEND>")},
      {"an element beside the presets", presetsDocument("<Vexl-p/><Other/>")},
      {"an element beside the container", "<Tarnwick><AlgParamValue/><Other/></Tarnwick>"},
      {"a second container", "<Tarnwick><AlgParamValue/><AlgParamValue/></Tarnwick>"},
      {"an element in a preset", inPreset("<Extra>5</Extra>")},
      {"an element in a value", inPreset("<EPA_EXPOSURE><x/></EPA_EXPOSURE>")},
      {"a point outside a curve", inPreset("<curvePoint_0_X>1</curvePoint_0_X>")},
      {"a value in a curve", inCurve("<EPA_BLEND/>")},
      {"a point of another axis", inCurve("<curvePoint_0_Z/>")},
      {"a point beyond the editor's",
       inCurve("<curvePoint_" + QByteArray::number(CPresetFile::kMaxCurvePoints) + "_X/>")},
      {"a point numbered with a leading zero", inCurve("<curvePoint_01_X/>")},
      {"a point with no number", inCurve("<curvePoint__X/>")},
      {"a value twice", inPreset("<EPA_BLEND>1</EPA_BLEND><EPA_BLEND>2</EPA_BLEND>")},
      {"a curve twice", inPreset("<CurvePoint/><CurvePoint/>")},
      {"a point twice", inCurve("<curvePoint_4_Y/><curvePoint_4_Y/>")},
      {"a name the rule refuses", presetsDocument("<Vexl-a.b/>")},
      {"no name", presetsDocument("<Vexl-/>")},
      {"a name too long", presetsDocument("<Vexl-" + QByteArray(52, 'n') + "/>")},
      {"text beside the presets", presetsDocument("x<Vexl-p/>")},
      {"text outside the root", kSeed + "x"},
      {"a CDATA section", inPreset("<EPA_BLEND><![CDATA[5]]></EPA_BLEND>")},
      {"an entity no one declared", inPreset("<EPA_BLEND>&e;</EPA_BLEND>")},
      {"a reference in no value", presetsDocument("&#32;<Vexl-p/>")},
      {"a control character", inPreset("<EPA_BLEND>\x01</EPA_BLEND>")},
      {"a comment holding --", presetsDocument("<Vexl-p/><!-- a -- b -->")},
      {"more notes than a file holds", presetsDocument("<Vexl-p/>" + QByteArray("<!----><?a?>").repeated(1501))},
      {"an unclosed root", "<Tarnwick><AlgParamValue/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectUnreadableAndKept(c.content);
  }
}

// Every shape just under the size cap made to hold the window (attributes, elements the format does
// not name beside the presets or in one, nesting, notes, entities, sections, more presets or points
// than the limits, more elements and values than the program writes in as many bytes) is unreadable
// and kept; the largest files the limits let through, the program's densest among them, read whole.
TEST_F(PresetFileTest, FilesUpToTheSizeCapAreReadOrRefusedWhole) {
  for (const auto& shape : tarnwick::adjust::testing::presetShapes()) {
    SCOPED_TRACE(shape.what);
    const QByteArray content = shape.make();
    ASSERT_LE(content.size(), CPresetFile::kMaxFileBytes);
    if (!shape.readable) {
      expectUnreadableAndKept(content);
      continue;
    }
    put(content);
    EXPECT_TRUE(presets().names().contains(shape.preset));
    const std::optional<SPreset> preset = presets().read(shape.preset);
    ASSERT_TRUE(preset.has_value());
    EXPECT_EQ(preset->curve.size(), CPresetFile::kMaxCurvePoints);
  }
}

// A file at the limits (as many presets as a file holds, the longest curve the panel's editor makes)
// reads whole. It takes no further preset and no longer curve, and a refused change leaves the
// file and what later reads find as they were; a replaced preset still fits.
TEST_F(PresetFileTest, AFileAtTheLimitsReadsWholeAndTakesNothingBeyondThem) {
  put(fileOf(CPresetFile::kMaxPresets, CPresetFile::kMaxCurvePoints));
  const CPresetFile f = presets();
  const QStringList names = f.names();
  ASSERT_EQ(names.size(), CPresetFile::kMaxPresets);
  const std::optional<SPreset> first = f.read(QStringLiteral("p0"));
  ASSERT_TRUE(first.has_value());
  ASSERT_EQ(first->curve.size(), CPresetFile::kMaxCurvePoints);
  EXPECT_EQ(first->curve.last(), QPoint(CPresetFile::kMaxCurvePoints - 1, (CPresetFile::kMaxCurvePoints - 1) % 7));

  const QByteArray before = text();
  SPreset tooLong = sample(2);
  tooLong.curve.resize(CPresetFile::kMaxCurvePoints + 1);
  EXPECT_EQ(f.add(QStringLiteral("q"), sample(1)), Outcome::TooLarge);
  EXPECT_EQ(f.add(QStringLiteral("p0"), tooLong, true), Outcome::TooLarge);
  EXPECT_EQ(text(), before);
  EXPECT_EQ(f.names(), names);
  EXPECT_EQ(f.read(QStringLiteral("p0"))->curve, first->curve);

  ASSERT_EQ(f.add(QStringLiteral("p0"), sample(1), true), Outcome::Done);
  EXPECT_EQ(f.names().size(), CPresetFile::kMaxPresets);
  EXPECT_EQ(f.names().last(), QStringLiteral("p0"));
}

// Filling the list, reading a preset and the checks before a change parse the file once per change
// of its text, whoever made the change; a damaged file too.
TEST_F(PresetFileTest, TheFileIsParsedOncePerChange) {
  put(kSeed);
  const CPresetFile f = presets();
  const CPresetFile other(dir_.filePath(QStringLiteral("other.xml")));
  ASSERT_TRUE(QFile::copy(path(), other.path()));
  const int start = CPresetFile::parseCount();
  QStringList names;
  const struct {
    const char* what;
    std::function<void()> act;
    int parses;  // since the start
  } steps[] = {
      {"the names", [&] { f.names(); }, 1},
      {"the names again", [&] { f.readNames(names); }, 1},
      {"adding", [&] { ASSERT_EQ(f.add("a", sample(1)), Outcome::Done); }, 1},
      {"the names and the new preset", [&] { f.names(), f.read("a"); }, 1},
      {"replacing and removing",
       [&] {
         ASSERT_EQ(f.add("b", sample(2)), Outcome::Done);
         ASSERT_EQ(f.add("a", sample(3), true), Outcome::Done);
         ASSERT_EQ(f.remove("b"), Outcome::Done);
         EXPECT_EQ(f.names(), QStringList{"a"});
       },
       1},
      {"a change by another program", [&] { put(kSeed); EXPECT_TRUE(f.names().isEmpty()); f.read("a"); }, 2},
      {"a damaged file", [&] { put("<Tarnwick>"); f.readNames(names); f.read("a"); f.removeAll(); }, 3},
      {"another file and back", [&] { put(kSeed); f.names(); other.names(); f.names(); }, 6},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(CPresetFile::parseCount() - start, step.parses);
  }
}

TEST_F(PresetFileTest, ReplacingMovesThePresetToTheEndInOneWrite) {
  put(kSeed);
  const CPresetFile f = presets();
  ASSERT_EQ(f.add("a", sample(1)), Outcome::Done);
  ASSERT_EQ(f.add("b", sample(2)), Outcome::Done);
  ASSERT_EQ(f.add("a", sample(3), true), Outcome::Done);
  EXPECT_EQ(f.names(), (QStringList{"b", "a"}));
  EXPECT_EQ(f.read("a")->curve, sample(3).curve);
}

// A disk that fills while the file is rewritten, at any point: the change fails and the file keeps
// every byte of its 60 presets.
TEST_F(PresetFileTest, AFullDiskFailsEveryChangeAndLeavesTheFileAsItWas) {
  put(kSeed);
  for (int i = 0; i < 60; ++i) ASSERT_EQ(presets().add(QStringLiteral("preset_%1").arg(i), sample(i)), Outcome::Done);
  const QByteArray old = text();
  const struct {
    const char* what;
    std::size_t bytesLeft;
    bool syncFails;
  } disks[] = {
      {"full", 0, false},
      {"8 KiB free", 8192, false},
      {"one byte short", std::size_t(old.size()), false},
      {"full when flushed", std::size_t(old.size()) * 2, true},
  };
  const CPresetFile f = presets();
  for (const auto& disk : disks) {
    SCOPED_TRACE(disk.what);
    tarnwick::testing::FullDisk full(disk.bytesLeft, disk.syncFails);
    EXPECT_EQ(f.add("one_more", sample(61)), Outcome::WriteFailed);
    EXPECT_EQ(f.add("preset_3", sample(62), true), Outcome::WriteFailed);
    EXPECT_EQ(f.remove("preset_7"), Outcome::WriteFailed);
    EXPECT_EQ(f.removeAll(), Outcome::WriteFailed);
    EXPECT_EQ(text(), old);
  }
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"parameterValues.xml"});
  EXPECT_EQ(f.names().size(), 60);
}

// A presets file with a second hard link, or a name at the folder's limit, is rewritten as itself.
TEST_F(PresetFileTest, ALinkedOrLongNamedFileIsRewrittenAsItself) {
  put(kSeed);
  const QString linked = dir_.filePath("presets-backup.xml");
  ASSERT_EQ(::link(QFile::encodeName(path()), QFile::encodeName(linked)), 0);
  ASSERT_EQ(presets().add("a", sample(1)), Outcome::Done);
  EXPECT_EQ(CPresetFile(linked).names(), QStringList{"a"});
  const QString longPath = dir_.filePath(QString(251, 'p'));
  QFile::copy(path(), longPath);
  ASSERT_EQ(CPresetFile(longPath).add("b", sample(2)), Outcome::Done);
  EXPECT_EQ(CPresetFile(longPath).names(), (QStringList{"a", "b"}));
}

// Seeding on a full disk leaves no half file for the user: the next start seeds again.
TEST_F(PresetFileTest, SeedingOnAFullDiskLeavesNoFile) {
  put(kSeed);
  const QString user = dir_.filePath("data/parameterValues.xml");
  {
    tarnwick::testing::FullDisk full(10);
    EXPECT_FALSE(CPresetFile::seed(path(), user));
  }
  EXPECT_FALSE(QFile::exists(user));
  EXPECT_TRUE(CPresetFile::seed(path(), user));
  EXPECT_TRUE(CPresetFile(user).names().isEmpty());
}

TEST_F(PresetFileTest, AUserWithoutPresetsStartsFromTheShippedFile) {
  const QString shipped = dir_.filePath("program/parameterValues.xml");
  const QString user = dir_.filePath("data/of/user/parameterValues.xml");
  EXPECT_FALSE(CPresetFile::seed(shipped, user));  // nothing shipped
  EXPECT_FALSE(QFile::exists(user));

  ASSERT_TRUE(QDir().mkpath(dir_.filePath("program")));
  {
    QFile f(shipped);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kSeed);
  }
  ASSERT_TRUE(CPresetFile::seed(shipped, user));
  const CPresetFile mine(user);
  EXPECT_TRUE(mine.names().isEmpty());
  ASSERT_EQ(mine.add("kept", sample(1)), Outcome::Done);
  // The user's own file is never replaced by the shipped one.
  ASSERT_TRUE(CPresetFile::seed(shipped, user));
  EXPECT_EQ(mine.names(), QStringList{"kept"});
}

}  // namespace
