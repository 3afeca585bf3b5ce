// The presets file: what is written, what reads back, and what survives failures.
#include "pipeline_command.h"
#include "preset_file.h"
#include "preset_shapes.h"
#include "preset_writer.h"
#include "support/write_seam.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

using tarnwick::adjust::CPresetFile;
using tarnwick::adjust::SPreset;
using tarnwick::adjust::testing::curveOf;
using tarnwick::adjust::testing::kEditorCurvePoints;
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
  // The names a parse of the file's text as it is now finds (the file's own reads find what was
  // parsed or written last): what a change wrote reads back.
  QStringList namesReadAgain() const {
    const QString copy = dir_.filePath(QStringLiteral("copy.xml"));
    QFile::remove(copy);
    return QFile::copy(path(), copy) ? CPresetFile(copy).names() : QStringList{"no copy"};
  }
  QTemporaryDir dir_;
  CPresetFile presets() const { return CPresetFile(path()); }
};

// `count` attributes of distinct names.
QByteArray attributes(int count) {
  QByteArray text;
  for (int i = 0; i < count; ++i) text += " a" + QByteArray::number(i) + "=''";
  return text;
}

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

// A file written by the program with the preset "Sunny" (brightness 9), and each extra another
// writer or a hand may have put in it, or a form it may have taken: the presets are listed and
// "Sunny" reads as written; adding a preset and removing it again keep the extra in its place.
TEST_F(PresetFileTest, ExtrasOfOtherWritersAreReadAndKeptInPlace) {
  put(kSeed);
  SPreset sunny;
  sunny.values[EPA_BRIGHTNESS] = 9;
  sunny.curve = {{0, 192}, {192, 0}, {192, 192}};
  ASSERT_EQ(presets().add("Sunny", sunny), Outcome::Done);
  const QByteArray written = text();
  ASSERT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tarnwick>\n"));
  const auto edited = [&](const QByteArray& from, const QByteArray& to) {
    return QByteArray(written).replace(from, to);
  };
  const QByteArray brightness = "<EPA_BRIGHTNESS>9</EPA_BRIGHTNESS>";
  const QByteArray myPreset = "<Vexl-my.preset><EPA_BRIGHTNESS>5</EPA_BRIGHTNESS></Vexl-my.preset>";
  const QByteArray longPreset = "<Vexl-Long>" + curveOf(300) + "</Vexl-Long>";
  const QByteArray widePreset =
      "<Vexl-Wide><CurvePoint><curvePoint_0_X>0</curvePoint_0_X><curvePoint_0_Y>256</curvePoint_0_Y>"
      "<curvePoint_1_X>256</curvePoint_1_X><curvePoint_1_Y>0</curvePoint_1_Y>"
      "<curvePoint_2_X>256</curvePoint_2_X><curvePoint_2_Y>256</curvePoint_2_Y></CurvePoint></Vexl-Wide>";
  const QString widened = QString::fromUtf8(edited("encoding=\"UTF-8\"", "encoding=\"UTF-16\""));
  const QByteArray littleEndian(reinterpret_cast<const char*>(widened.utf16()), widened.size() * 2);
  const QByteArray declared = "encoding=\"UTF-8\"?>\n";
  // The encodings a declaration may name: other children of the root in each.
  const auto encoded = [&](const char* encoding, const QByteArray& child) {
    return edited(declared, "encoding=\"" + QByteArray(encoding) + "\"?>\n")
        .replace("</Tarnwick>", child + "</Tarnwick>");
  };
  QByteArray bigEndian;
  for (const QChar c : QString::fromUtf8(written.mid(written.indexOf('\n') + 1)))
    bigEndian += char(c.unicode() >> 8), bigEndian += char(c.unicode() & 0xFF);
  const struct {
    const char* what;
    QByteArray content;
    QByteArray placed;  // the extra in its place, as written back
    QStringList names = {"Sunny"};
  } cases[] = {
      {"other children of the root after the container",
       edited("</AlgParamValue>\n", "</AlgParamValue>\n<Settings><Theme>dark</Theme></Settings>\n"),
       "   </AlgParamValue>\n   <Settings>\n      <Theme>dark</Theme>\n   </Settings>\n</Tarnwick>"},
      {"another child of the root before the container", edited("<Tarnwick>\n", "<Tarnwick><Meta/>"),
       "<Tarnwick>\n   <Meta/>\n   <AlgParamValue>"},
      {"an element between two presets",
       edited("</Vexl-Sunny>\n",
              "</Vexl-Sunny><Note>kept</Note><Vexl-Dawn><EPA_BRIGHTNESS>-3</EPA_BRIGHTNESS></Vexl-Dawn>"),
       "</Vexl-Sunny>\n      <Note>kept</Note>\n      <Vexl-Dawn>\n", {"Sunny", "Dawn"}},
      {"an element in a preset", edited("<Vexl-Sunny>", "<Vexl-Sunny><Comment>by hand</Comment>"),
       "<Vexl-Sunny>\n         <Comment>by hand</Comment>\n         <EPA_TONEMAPPING>"},
      {"attributes on the root, a preset and a value",
       edited("<Tarnwick>", "<Tarnwick version=\"2\">").replace("<Vexl-Sunny>", "<Vexl-Sunny by='hand'>")
           .replace("<EPA_BLEND>", "<EPA_BLEND unit=\"%\">"),
       "<Tarnwick version=\"2\">\n   <AlgParamValue>\n      <Vexl-Sunny by=\"hand\">"},
      {"a value twice", edited(brightness, brightness + "<EPA_BRIGHTNESS>99</EPA_BRIGHTNESS>"),
       brightness + "\n         <EPA_BRIGHTNESS>99</EPA_BRIGHTNESS>\n"},
      {"a value in a CDATA section", edited(brightness, "<EPA_BRIGHTNESS><![CDATA[9]]></EPA_BRIGHTNESS>"),
       "<EPA_BRIGHTNESS><![CDATA[9]]></EPA_BRIGHTNESS>\n"},
      {"a child of the root named outside ASCII",
       edited("</Tarnwick>", "<R\xc3\xa9glages>\xc3\xa7" "a</R\xc3\xa9glages></Tarnwick>"),
       "   </AlgParamValue>\n   <R\xc3\xa9glages>\xc3\xa7" "a</R\xc3\xa9glages>\n</Tarnwick>"},
      {"text beside the values", edited("<EPA_TONEMAPPING>", "by hand<EPA_TONEMAPPING>"),
       "<Vexl-Sunny>\n         by hand<EPA_TONEMAPPING>"},
      {"text in the curve", edited("<CurvePoint>", "<CurvePoint>by hand"),
       "<CurvePoint>by hand\n            <curvePoint_0_X>"},
      {"a preset named outside the name rule", edited("</AlgParamValue>", myPreset + "</AlgParamValue>"),
       "<Vexl-my.preset>\n         <EPA_BRIGHTNESS>5</EPA_BRIGHTNESS>\n      </Vexl-my.preset>\n",
       {"Sunny", "my.preset"}},
      {"a second container",
       edited("</AlgParamValue>\n", "</AlgParamValue><AlgParamValue><Vexl-Other/></AlgParamValue>"),
       "   </AlgParamValue>\n   <AlgParamValue>\n      <Vexl-Other/>\n   </AlgParamValue>\n"},
      {"a curve of 300 points",
       edited("</AlgParamValue>", longPreset + "</AlgParamValue>"),
       "<curvePoint_299_Y>5</curvePoint_299_Y>\n", {"Sunny", "Long"}},
      {"a curve from an editor of 256 by 256", edited("</AlgParamValue>", widePreset + "</AlgParamValue>"),
       "<curvePoint_2_Y>256</curvePoint_2_Y>\n", {"Sunny", "Wide"}},
      {"elements in a preset nested as deep as the limit",
       edited("<Vexl-Sunny>", "<Vexl-Sunny>" + QByteArray("<n>").repeated(CPresetFile::kMaxDepth - 4) + "<n/>" +
                                  QByteArray("</n>").repeated(CPresetFile::kMaxDepth - 4)),
       "\n" + QByteArray(3 * (CPresetFile::kMaxDepth - 1), ' ') + "<n/>\n"},
      {"the declaration and 3,000 comments", edited("?>\n", "?>\n" + QByteArray("<!-- n -->").repeated(3000)),
       "?>\n" + QByteArray("<!-- n -->\n").repeated(3000) + "<Tarnwick>\n"},
      {"UTF-16 with a byte order mark", "\xFF\xFE" + littleEndian,
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tarnwick>\n"},
      {"UTF-16 declared, little-endian without a byte order mark", littleEndian, "<Vexl-Sunny>\n"},
      {"Latin-1 declared", encoded("ISO-8859-1", "<R\xe9glages>\xe7" "a</R\xe9glages>"),
       "   <R\xc3\xa9glages>\xc3\xa7" "a</R\xc3\xa9glages>\n</Tarnwick>"},
      {"windows-1252 declared", encoded("windows-1252", "<Note>\x80</Note>"), "   <Note>\xe2\x82\xac</Note>\n"},
      // '<' is "+ADw-", '>' "+AD4-" and '\xe9' "+AOk-".
      {"UTF-7 declared, markup in base64", encoded("UTF-7", "+ADw-Note+AD4-+AOk-+ADw-/Note+AD4-"),
       "   <Note>\xc3\xa9</Note>\n"},
      // XML lets no text hold them as they are.
      {"control characters, U+FFFE, U+FFFF and halves of surrogate pairs by reference",
       edited("</Tarnwick>", "<Note v='&#1;&#xD800;'>a&#1;b&#0;&#xFFFE;&#xffff;&#xDC00;</Note></Tarnwick>"),
       "   <Note v=\"&#x1;&#xd800;\">a&#x1;b&#x0;&#xfffe;&#xffff;&#xdc00;</Note>\n"},
      {"UTF-16 without a byte order mark or declaration", bigEndian, "<Vexl-Sunny>\n"},
      {"no declaration", written.mid(written.indexOf('\n') + 1), "<Tarnwick>\n   <AlgParamValue>\n"},
      {"comments", edited("<Vexl-Sunny>", "<!-- by hand --><Vexl-Sunny>"), "<!-- by hand -->\n      <Vexl-Sunny>\n"},
      {"CRLF line ends", edited("\n", "\r\n"), "<Vexl-Sunny>\n"},
      {"a byte order mark", "\xEF\xBB\xBF" + written, "<Vexl-Sunny>\n"},
      {"tabs", edited("   ", "\t"), "<Vexl-Sunny>\n"},
      {"a value with a plus sign and spaces", edited(brightness, "<EPA_BRIGHTNESS> +9 </EPA_BRIGHTNESS>"),
       "<EPA_BRIGHTNESS> +9 </EPA_BRIGHTNESS>\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put(c.content);
    const CPresetFile f = presets();
    EXPECT_EQ(f.names(), c.names);
    const std::optional<SPreset> read = f.read("Sunny");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->values, sunny.values);
    EXPECT_EQ(read->curve, sunny.curve);
    ASSERT_EQ(f.add("Added", sample(1)), Outcome::Done);
    EXPECT_EQ(f.names(), c.names + QStringList{"Added"});
    EXPECT_EQ(namesReadAgain(), c.names + QStringList{"Added"});
    EXPECT_TRUE(text().contains(c.placed)) << text().toStdString();
    ASSERT_EQ(f.remove("Added"), Outcome::Done);
    EXPECT_EQ(f.names(), c.names);
    EXPECT_EQ(namesReadAgain(), c.names);
    EXPECT_TRUE(text().contains(c.placed));
    EXPECT_EQ(f.read("Sunny")->values, sunny.values);
  }
  // The presets among the extras read as written too, and the one named outside the rule is removed
  // by its name.
  put(edited("</AlgParamValue>", myPreset + longPreset + widePreset + "</AlgParamValue>"));
  EXPECT_EQ(presets().read("my.preset")->values[EPA_BRIGHTNESS], 5);
  QVector<QPoint> longCurve;
  for (int i = 0; i < 300; ++i) longCurve << QPoint(i, i % 7);
  EXPECT_EQ(presets().read("Long")->curve, longCurve);
  EXPECT_EQ(presets().read("Wide")->curve, (QVector<QPoint>{{0, 256}, {256, 0}, {256, 256}}));
  EXPECT_EQ(presets().remove("my.preset"), Outcome::Done);
  EXPECT_EQ(presets().names(), (QStringList{"Sunny", "Long", "Wide"}));
  // A name outside the rule is still refused for saving.
  EXPECT_EQ(presets().add("my.preset", sunny), Outcome::InvalidName);
}

// A rewrite writes every node as the program's writing always did, Qt's own: the declaration,
// indentation and lines around elements, comments and instructions, none beside a text or a CDATA
// section, escapes in texts and values, attributes, names and values beyond ASCII.
TEST(PresetWriterTest, WritesADocumentAsQtsWriterDid) {
  const QByteArray documents[] = {
      kSeed,
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?keep this?><!-- top --><Tarnwick v=\"1\" w='2' x='&quot;\"'>"
      "<AlgParamValue><Vexl-a><EPA_R>1</EPA_R><CurvePoint/></Vexl-a><!-- c --><?p?><?q data?></AlgParamValue>"
      "<Settings>text<a/>more<b>in</b><!-- after text -->tail</Settings>"
      "<Mixed><![CDATA[x<y]]><c/><![CDATA[z]]>t<![CDATA[]]></Mixed><Deep><a><b><c/></b></a></Deep></Tarnwick>"
      "<!-- end -->",
      "<Tarnwick><Text>a&lt;b&amp;c&gt;d]]&gt;e\"f'g\r\nh]&gt;i]]]&gt;\tj</Text>"
      "<Value v='a&lt;b&amp;c&gt;d]]&gt;e&quot;f&apos;g&#9;h&#10;i&#13;j\tk\nl'/>"
      "<R\xc3\xa9glages \xc3\xa7='\xe6\xbc\xa2'>\xc3\xa7\xf0\x9f\x98\x80&#xe9;</R\xc3\xa9glages></Tarnwick>",
  };
  for (const QByteArray& text : documents) {
    SCOPED_TRACE(text.toStdString());
    QDomDocument document;
    ASSERT_TRUE(document.setContent(text));
    QByteArray qts;
    QTextStream stream(&qts, QIODevice::WriteOnly);
    stream.setCodec("UTF-8");
    document.save(stream, 3, QDomNode::EncodingFromTextStream);
    stream.flush();
    EXPECT_EQ(tarnwick::adjust::presetDocumentText(document, CPresetFile::kMaxFileBytes), qts);
    // Not a byte more than the limit.
    EXPECT_EQ(tarnwick::adjust::presetDocumentText(document, qts.size() - 1), std::nullopt);
  }
}

// Removing all presets empties the container, of comments and other elements too, and keeps
// whatever the file holds outside it.
TEST_F(PresetFileTest, RemovingAllEmptiesTheContainerOnly) {
  put("<!-- top --><Tarnwick v='1'><Meta/><AlgParamValue><!-- c --><Vexl-a/><Note>x</Note>text<Vexl-b/>"
      "</AlgParamValue><Settings/></Tarnwick>");
  ASSERT_EQ(presets().removeAll(), Outcome::Done);
  EXPECT_TRUE(presets().names().isEmpty());
  EXPECT_EQ(text(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- top -->\n<Tarnwick v=\"1\">\n   <Meta/>\n"
                    "   <AlgParamValue/>\n   <Settings/>\n</Tarnwick>\n");
}

// What a presets file may hold besides its elements passes the check of its text before the parse:
// a byte order mark, the declaration, notes anywhere, white space of every kind in and between tags,
// empty elements, references and other scripts in values, the longest name and curve; and so does
// a file as the program writes it.
TEST_F(PresetFileTest, EveryFormOfAPresetsFileReads) {
  put(kSeed);
  SPreset longest = sample(1);
  for (int i = longest.curve.size(); i < kEditorCurvePoints; ++i) longest.curve << QPoint(i, i);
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

// Crafted files: nesting deeper than the limit, an entity that expands a billion times, any document
// type, a file larger than any presets file, more presets than a file holds, more attributes on one
// element than the limit, entities XML does not define, text outside the root, and what is not XML.
// Each is unreadable for every operation at once, and kept.
TEST_F(PresetFileTest, HostileFilesAreUnreadableAtOnceAndKept) {
  const auto inPreset = [](const QByteArray& parts) { return presetsDocument("<Vexl-p>" + parts + "</Vexl-p>"); };
  // Elements nested below a preset, itself three deep.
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
      {"one deeper than the limit", nested(CPresetFile::kMaxDepth - 3 + 1)},
      {"8,000 deep", nested(8000)},
      {"40,000 deep", nested(40000)},
      {"entity blow-up", laughs},
      {"a document type", "<!DOCTYPE Tarnwick>" + kSeed},
      {"larger than a presets file", huge},
      {"more presets than a file holds", fileOf(CPresetFile::kMaxPresets + 1, 3)},
      {"more attributes on one element than the limit",
       presetsDocument("<Vexl-p" + attributes(CPresetFile::kMaxAttributes + 1) + "/>")},
      {"text outside the root", kSeed + "x"},
      {"a CDATA section outside the root", kSeed + "<![CDATA[5]]>"},
      {"an entity no one declared", inPreset("<EPA_BLEND>&e;</EPA_BLEND>")},
      {"an entity no one declared in an attribute", presetsDocument("<Vexl-p a='&e;'/>")},
      {"a control character", inPreset("<EPA_BLEND>\x01</EPA_BLEND>")},
      {"a comment holding --", presetsDocument("<Vexl-p/><!-- a -- b -->")},
      {"an unclosed root", "<Tarnwick><AlgParamValue/>"},
      {"an attribute without a value", "<Tarnwick a><AlgParamValue/></Tarnwick>"},
      {"an attribute's value holding <", "<Tarnwick a='<'><AlgParamValue/></Tarnwick>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expectUnreadableAndKept(c.content);
  }
}

// Every shape just under the size cap made to hold the window (attributes, elements of other names
// beside the presets, the container or in one, nesting, comments, instructions, entities, sections,
// more presets than the limit, nodes that weigh more than the program's writing in as many bytes,
// markup only the declared encoding shows) is unreadable and kept, and so is each of the costliest
// shapes one byte past the parse budget; the program's densest writing and those shapes at the edge
// of each limit read whole.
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
    EXPECT_EQ(preset->curve.size(), shape.points);
  }
}

// Files that read but cost more to write back (a text or an attribute's value of escaped
// characters, chains as deep as the limit whose indentation would take a hundred times their size,
// a control character by reference) take an added preset, a removal and the removal of all, or
// refuse one as too large and stay as they were; what is written reads back.
TEST_F(PresetFileTest, FilesCostlierToWriteThanToReadAreChangedOrRefusedWhole) {
  // A megabyte: writing the values in place took seconds already.
  for (const auto& shape : tarnwick::adjust::testing::rewriteShapes(1 << 20)) {
    SCOPED_TRACE(shape.what);
    put(shape.make());
    ASSERT_TRUE(presets().names().contains(shape.preset));
    const std::function<Outcome()> changes[] = {
        [&] { return presets().add(QStringLiteral("added"), sample(1)); },
        [&] { return presets().remove(QString::fromLatin1(shape.preset)); },
        [&] { return presets().removeAll(); },
    };
    for (const auto& change : changes) {
      const QByteArray before = text();
      const Outcome outcome = change();
      if (!shape.rewritten && outcome == Outcome::TooLarge) {
        EXPECT_TRUE(text() == before);
        continue;
      }
      EXPECT_EQ(outcome, Outcome::Done);
      EXPECT_EQ(namesReadAgain(), presets().names());
    }
  }
}

// A file of as many presets as a file holds reads whole. It takes no further preset, and a refused
// change leaves the file and what later reads find as they were; a replaced preset still fits, with
// a curve longer than the panel's editor makes too.
TEST_F(PresetFileTest, AFileAtTheLimitsReadsWholeAndTakesNothingBeyondThem) {
  put(fileOf(CPresetFile::kMaxPresets, kEditorCurvePoints));
  const CPresetFile f = presets();
  const QStringList names = f.names();
  ASSERT_EQ(names.size(), CPresetFile::kMaxPresets);
  const std::optional<SPreset> first = f.read(QStringLiteral("p0"));
  ASSERT_TRUE(first.has_value());
  ASSERT_EQ(first->curve.size(), kEditorCurvePoints);
  EXPECT_EQ(first->curve.last(), QPoint(kEditorCurvePoints - 1, (kEditorCurvePoints - 1) % 7));

  const QByteArray before = text();
  EXPECT_EQ(f.add(QStringLiteral("q"), sample(1)), Outcome::TooLarge);
  EXPECT_EQ(text(), before);
  EXPECT_EQ(f.names(), names);
  EXPECT_EQ(f.read(QStringLiteral("p0"))->curve, first->curve);

  SPreset longer = sample(1);
  for (int i = 0; i < 300; ++i) longer.curve << QPoint(i, i % 192);
  ASSERT_EQ(f.add(QStringLiteral("p0"), longer, true), Outcome::Done);
  EXPECT_EQ(f.names().size(), CPresetFile::kMaxPresets);
  EXPECT_EQ(f.names().last(), QStringLiteral("p0"));
  EXPECT_EQ(f.read(QStringLiteral("p0"))->curve, longer.curve);
}

// A change that would take the file past the parse budget (a preset more in a file of other
// elements near the budget) is not written: the program never writes a file it would not read.
TEST_F(PresetFileTest, NoChangeWritesAFileBeyondTheParseBudget) {
  // The declaration, the root, the container and elements up to a few kilobytes short of the budget,
  // well within the size cap also as written back.
  const int elements =
      int((CPresetFile::kMaxParsedBytes - 4096) / (CPresetFile::kNodeBytes + CPresetFile::kCharacterBytes));
  const QByteArray full =
      "<?xml version=\"1.0\"?><Tarnwick><AlgParamValue/>" + QByteArray("<a/>").repeated(elements) + "</Tarnwick>";
  put(full);
  const CPresetFile f = presets();
  ASSERT_EQ(f.names(), QStringList{});
  EXPECT_EQ(f.add(QStringLiteral("q"), sample(1)), Outcome::TooLarge);
  EXPECT_EQ(text(), full);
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
