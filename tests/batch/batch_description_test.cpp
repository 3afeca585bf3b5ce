/*
 * Covers the XML that carries a batch job from the dialog to the worker, and the short progress
 * text. SBatchChoices go through writeBatchDescription, and parseBatchDescription fills an
 * SBatchJob from the result while applying the algorithm parameters straight to the engine's
 * objects. Tests therefore check both the job's fields and the recorded setter calls. Hand-written
 * XML then probes the reader's rules for odd input, and the last test takes progress records to
 * text and back.
 */
#include "batch_description_reader.h"
#include "batch_description_writer.h"
#include "batch_progress_message.h"

#include "batch_test_support.h"

#include "zal/testing/call_recorder.h"

#include <gtest/gtest.h>

#include <QDomDocument>

namespace {

using batch_testing::EngineInstance;
using Zal::SBatchChoices;
using Zal::SBatchJob;

TEST(BatchDescriptionWriter, WritesTheDocumentTheWorkerReads) {
  // Fields not set here appear in the expected text with their defaults, such as quality 2,
  // compose number 3, temperature 4500 and tint 550.
  SBatchChoices choices;
  choices.inputFolder = "/photos/my trip";
  choices.outputFolder = "/out";
  choices.colorSpace = 1;
  // JPEG stays on by default, so the document gets two OutputFormat elements, one per format.
  choices.saveHdr = true;
  choices.alignment = true;
  // Only the parameters of the chosen method are written: type 3 yields the FTC element with its
  // one strength and nothing for the other methods.
  choices.toneMapping = 3;
  choices.ftcStrength = 58;
  choices.brightness = -20;
  choices.contrast = 10;
  choices.saturation = 5;
  choices.whitePoint = 127;
  choices.noise = 30;
  const QString expected =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE xml>\n"
      "<batch>\n"
      "    <imageInputPath>/photos/my trip</imageInputPath>\n"
      "    <imageOutputPath>/out</imageOutputPath>\n"
      "    <overWrite>1</overWrite>\n"
      "    <ColorSpace>1</ColorSpace>\n"
      "    <Intent>0</Intent>\n"
      "    <quality>2</quality>\n"
      "    <OutputFormat>JPG</OutputFormat>\n"
      "    <OutputFormat>HDR</OutputFormat>\n"
      "    <mode mode_type=\"3\" name=\"COMPOSE\">\n"
      "        <compose_number>3</compose_number>\n"
      "        <alignment>1</alignment>\n"
      "        <Antighost>0</Antighost>\n"
      "        <tonemapping type=\"3\" name=\"FTC\">\n"
      "            <param algorithm=\"5\" name=\"FTC_Strength\">58</param>\n"
      "        </tonemapping>\n"
      "    </mode>\n"
      "    <fineTunning>\n"
      "        <param algorithm=\"18\" name=\"temp\">4500</param>\n"
      "        <param algorithm=\"19\" name=\"tint\">550</param>\n"
      "    </fineTunning>\n"
      "    <fineTunning>\n"
      "        <param algorithm=\"9\" name=\"brightness\">-20</param>\n"
      "        <param algorithm=\"10\" name=\"contrast\">10</param>\n"
      "        <param algorithm=\"11\" name=\"saturation\">5</param>\n"
      "        <param algorithm=\"15\" name=\"white_point\">127</param>\n"
      "        <param algorithm=\"16\" name=\"black_point\">0</param>\n"
      "        <param algorithm=\"32\" name=\"noise_strength\">30</param>\n"
      "    </fineTunning>\n"
      "</batch>\n";
  EXPECT_EQ(Zal::writeBatchDescription(choices).toStdString(), expected.toStdString());
}

// The value setters a description leads to, without the setEnabled calls around each.
QStringList valueCalls(const Zal::CCallRecorder& recorder) {
  QStringList calls;
  for (const QString& line : recorder.lines("batch.cfg"))
    if (!line.contains(".setEnabled(")) calls << line;
  return calls;
}

TEST(BatchDescription, ReadsBackWhatTheDialogWrote) {
  EngineInstance instance;
  // The order matters because the lists are compared element by element: it follows the param
  // elements in the document, temperature and tint first, then brightness to noise. None of these
  // values equals the default seen in the writer test, so a parameter that got lost would show.
  const QStringList fineTuning{"AlgorithmColor#0.setTempValue(3000)",
                               "AlgorithmColor#0.setTintValue(600)",
                               "AlgorithmGlobal_Brightness#0.setValue(-150)",
                               "AlgorithmGlobal_Contrast#0.setValue(100)",
                               "AlgorithmGlobal_Saturation#0.setValue(-100)",
                               "AlgorithmGlobal_WhiteBlackPoint#0.setWhiteValue(64)",
                               "AlgorithmGlobal_WhiteBlackPoint#0.setBlackValue(3)",
                               "Algorithm_Noise#0.setValue(100)"};
  const auto choicesWith = [](auto change) {
    SBatchChoices c;
    c.temperature = 3000;
    c.tint = 600;
    c.brightness = -150;
    c.contrast = 100;
    c.saturation = -100;
    c.whitePoint = 64;
    c.blackPoint = 3;
    c.noise = 100;
    // Runs last, so a case can override the shared fine-tuning values as well as set fields of its
    // own.
    change(c);
    return c;
  };
  const struct {
    const char* what;
    SBatchChoices choices;
    // The type expected in the job, where -1 stands for no tone mapping. In that case no
    // AlgorithmToneMapping call is expected either.
    int toneMappingType;
    QStringList toneMappingCalls;
  } cases[] = {
      {"blanks in both folders, JPEG, balancer",
       choicesWith([](SBatchChoices& c) {
         // The leading blank and the double blank would be lost if the reader trimmed or collapsed
         // white space.
         c.inputFolder = " /a b/c  d ";
         c.outputFolder = "/out put";
         c.ltbStrength = 70;
         c.ltbLocalLighting = 20;
       }),
       1,
       {"AlgorithmToneMapping.setTMOType(1)", "AlgorithmToneMapping.setLTBStrengthValue(70)",
        "AlgorithmToneMapping.setLTBLocalLightingValue(20)"}},
      {"HDR only, enhancer, no overwriting, anti-ghost",
       choicesWith([](SBatchChoices& c) {
         c.inputFolder = "/in";
         c.saveJpeg = false;
         c.saveHdr = true;
         c.overwrite = false;
         c.antiGhost = true;
         c.toneMapping = 2;
         c.lteStrength = 40;
         c.lteFillLight = 100;
         // The choices hold this number as text and the job as an integer, so the comparison below
         // converts it: "9" must arrive as 9.
         c.composeNumber = "9";
         c.colorSpace = 2;
         c.intent = 3;
         c.quality = 0;
       }),
       2,
       {"AlgorithmToneMapping.setTMOType(2)", "AlgorithmToneMapping.setLTEStrengthValue(40)",
        "AlgorithmToneMapping.setLTEFillLightValue(100)"}},
      {"single 8-bit files are not tone-mapped",
       choicesWith([](SBatchChoices& c) {
         c.inputFolder = "/in";
         // The tone mapping choice keeps its default here, which the first case shows to be 1. The
         // -1 expected below thus comes from the mode alone.
         c.mode = 1;
         c.saveHdr = true;
       }),
       -1,
       {}},
      {"no method chosen", choicesWith([](SBatchChoices& c) {
         c.inputFolder = "/in";
         c.mode = 0;
         c.toneMapping = 0;
       }),
       -1, {}},
  };
  for (const auto& c : cases) {
    // A new recorder for each case keeps the calls apart, although the engine and its objects are
    // shared by all cases.
    Zal::CCallRecorder recorder;
    SBatchJob job;
    Zal::parseBatchDescription(Zal::writeBatchDescription(c.choices), job, instance.engine());
    EXPECT_EQ(job.inputFolder, c.choices.inputFolder) << c.what;
    EXPECT_EQ(job.outputFolder, c.choices.outputFolder) << c.what;
    EXPECT_EQ(job.overwrite, c.choices.overwrite) << c.what;
    EXPECT_EQ(job.colorSpace, c.choices.colorSpace) << c.what;
    EXPECT_EQ(job.intent, c.choices.intent) << c.what;
    EXPECT_EQ(job.quality, c.choices.quality) << c.what;
    EXPECT_EQ(job.saveJpeg, c.choices.saveJpeg) << c.what;
    EXPECT_EQ(job.saveHdr, c.choices.saveHdr) << c.what;
    EXPECT_EQ(job.mode, c.choices.mode) << c.what;
    EXPECT_EQ(job.composeNumber, c.choices.composeNumber.toInt()) << c.what;
    EXPECT_EQ(job.alignment, c.choices.alignment) << c.what;
    EXPECT_EQ(job.antiGhost, c.choices.antiGhost) << c.what;
    EXPECT_EQ(job.toneMappingType, c.toneMappingType) << c.what;
    // Tone mapping is applied before fine tuning, as in the document. Swapping the two in the
    // writer or reader would fail here even with equal values.
    EXPECT_EQ(valueCalls(recorder), c.toneMappingCalls + fineTuning) << c.what;
    EXPECT_TRUE(instance.logLines().isEmpty()) << instance.logLines().join('\n').toStdString();
  }
}

// Linux folder names may hold any character but the slash: each travels to the worker unchanged.
TEST(BatchDescription, FolderNamesTravelUnchanged) {
  EngineInstance instance;
  // Several names need more than plain XML escaping. XML 1.0 does not allow the bell character at
  // all, and a parser turns a raw carriage return into a line feed. The text "&amp;" inside a name
  // has to come back as those five characters and not as a single ampersand.
  for (const QString& folder : {QString("/photos/out<x"), QString("/photos/a&b"), QString(" /lead and trail "),
                                QString("/photos/x;y"), QString::fromUtf8("/Fotos/Übersicht/été"), QString("/a < b &amp; c"),
                                QString("/tab\there/new\nline/cr\rhere/bell\a")}) {
    SBatchChoices choices;
    choices.inputFolder = folder;
    // The suffix makes the two folders differ, so a reader that mixed them up would be caught.
    choices.outputFolder = folder + "/results";
    SBatchJob job;
    Zal::parseBatchDescription(Zal::writeBatchDescription(choices), job, instance.engine());
    EXPECT_EQ(job.inputFolder, choices.inputFolder);
    EXPECT_EQ(job.outputFolder, choices.outputFolder);
  }
}

TEST(BatchDescription, ReaderRules) {
  EngineInstance instance;
  // Each call starts from a new SBatchJob, so values from an earlier text cannot leak into the
  // next check.
  const auto read = [&](const QString& xml) {
    SBatchJob job;
    Zal::parseBatchDescription(xml, job, instance.engine());
    return job;
  };
  // An untouched job to compare with when a text must change nothing.
  const SBatchJob defaults;
  // Integers: only 1 allows overwriting, anything but 0 turns alignment and anti-ghost on.
  SBatchJob job = read(
      "<batch><overWrite>2</overWrite><mode mode_type='3'><alignment>2</alignment><Antighost>2</Antighost>"
      "</mode></batch>");
  EXPECT_FALSE(job.overwrite);
  EXPECT_TRUE(job.alignment);
  EXPECT_TRUE(job.antiGhost);
  // Any root name; elements elsewhere than their place, other texts and other names are ignored.
  job = read(
      "<job><imageInputPath>/x&lt;y z</imageInputPath><OutputFormat>jpg</OutputFormat><OutputFormat>HDR</OutputFormat>"
      "<compose_number>4</compose_number><mode><compose_number>abc</compose_number></mode>"
      "<ColorSpace>x</ColorSpace><unknown>1</unknown></job>");
  EXPECT_EQ(job.inputFolder, "/x<y z");
  // Format names are case-sensitive: "jpg" does not turn JPEG on, while "HDR" is recognised.
  EXPECT_FALSE(job.saveJpeg);
  EXPECT_TRUE(job.saveHdr);
  // The 4 stands outside the mode element and is ignored. The "abc" inside it is read and, not
  // being a number, gives 0.
  EXPECT_EQ(job.composeNumber, 0);
  EXPECT_EQ(job.mode, 0) << "a mode without mode_type";
  EXPECT_EQ(job.colorSpace, 0);
  // Texts that are not well-formed XML, or hold no element, leave every value as it was.
  for (const char* text : {"<batch><imageInputPath>/x</imageInputPath>", "", "plain text", "<?xml version='1.0'?>"}) {
    job = read(text);
    EXPECT_EQ(job.inputFolder, defaults.inputFolder) << text;
    EXPECT_EQ(job.composeNumber, defaults.composeNumber) << text;
    EXPECT_EQ(job.overwrite, defaults.overwrite) << text;
  }
}

TEST(BatchDescription, ParamsAndCurvePoints) {
  QDomDocument document;
  // The element passed to readParam belongs to the shared document, which the next call replaces.
  // The record is returned by value and stays usable.
  const auto param = [&](const QString& algorithm, const QString& text) {
    document.setContent(QStringLiteral("<param algorithm='%1' name='ignored'>%2</param>").arg(algorithm, text));
    return Zal::readParam(document.documentElement());
  };
  // A value that is not wholly a number becomes 0, so "4x" gives 0 and not 4. For id 17 the text
  // is a list of x,y pairs and value stays 0. An odd number at the end is dropped: "1,2,3,4,5"
  // gives (1,2) and (3,4). Unreadable or empty entries count as 0 and keep their place, so
  // "1,x,,4" gives (1,0) and (0,4).
  const struct {
    const char* algorithm;
    const char* text;
    int id;
    int value;
    QVector<QPoint> points;
  } cases[] = {
      {"9", "-40", 9, -40, {}},
      {"9", "4x", 9, 0, {}},
      {"abc", "7", 0, 7, {}},
      {"17", "0,0,128,140,255,255", 17, 0, {{0, 0}, {128, 140}, {255, 255}}},
      {"17", "0,0,5", 17, 0, {{0, 0}}},
      {"17", "1,2,3,4,5", 17, 0, {{1, 2}, {3, 4}}},
      {"17", "1,x,,4", 17, 0, {{1, 0}, {0, 4}}},
      {"17", "", 17, 0, {}},
  };
  for (const auto& c : cases) {
    const Zal::BatchAlgorithmParam record = param(c.algorithm, c.text);
    EXPECT_EQ(record.algorithm, c.id) << c.algorithm << " " << c.text;
    EXPECT_EQ(record.value, c.value) << c.algorithm << " " << c.text;
    EXPECT_EQ(record.points, c.points) << c.algorithm << " " << c.text;
  }
}

TEST(BatchDescription, ATwiceSetValueKeepsTheSecond) {
  EngineInstance instance;
  SBatchJob job;
  Zal::parseBatchDescription(
      "<batch><fineTunning><param algorithm='9'>10</param><param algorithm='9'>-30</param></fineTunning></batch>", job,
      instance.engine());
  // Parameters are applied in document order, first 10 and then -30, so the later one stands.
  EXPECT_EQ(instance.object<Zal::CAlgorithmGlobalBrightness>("AlgorithmGlobal_Brightness#0")->getValue(), -30);
}

TEST(BatchProgressMessage, FormatsAndParsesBothForms) {
  // The fifth field is left out when its value is -1, which gives the four-field form "3,7,0,1".
  // Reading that form puts the -1 back, so each record survives the round trip.
  const struct {
    Zal::SBatchProgress progress;
    const char* text;
  } cases[] = {
      {{0, 4, false, false, 0}, "0,4,0,0,0"},
      {{2, 5, true, true, 1}, "2,5,1,1,1"},
      {{3, 7, false, true, -1}, "3,7,0,1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Zal::formatBatchProgress(c.progress), c.text);
    EXPECT_EQ(Zal::parseBatchProgress(c.text), c.progress) << c.text;
  }
  // Three or six fields are refused, and so is a field that is no number. The last text has a
  // fifth field that is empty, which must not pass for the four-field form.
  for (const char* bad : {"", "1,2,3", "1,2,3,4,5,6", "1,x,0,0", "1,2,0,0,"}) EXPECT_FALSE(Zal::parseBatchProgress(bad)) << bad;
}

}  // namespace
