#include "preset_shapes.h"

#include "preset_file.h"
#include "preset_format.h"

namespace tarnwick::adjust::testing {
namespace {

namespace format = preset_format;

// Just under the size cap, where a stalling file does most harm.
constexpr int kNearCapBytes = (8 << 20) - 4096;

// The document with `unit` repeated between head and tail up to the cap.
QByteArray upToCap(const QByteArray& head, const QByteArray& unit, const QByteArray& tail) {
  const int room = kNearCapBytes - int(presetsDocument(head + tail).size());
  return presetsDocument(head + unit.repeated(room / unit.size()) + tail);
}

// As many presets as a file holds, each with ten values and a four-point curve, the first with the
// longest curve the editor makes.
QByteArray mostPresets() {
  QByteArray values;
  for (const char* name : {"EPA_BRIGHTNESS", "EPA_CONTRAST", "EPA_SATURATION", "EPA_EXPOSURE", "EPA_SHADOWS",
                           "EPA_HIGHLIGHTS", "EPA_WHITE_POINT", "EPA_BLACK_POINT", "EPA_TEMP", "EPA_TINT"})
    values += QByteArray("<") + name + ">12</" + name + ">";
  QByteArray body;
  for (int k = 0; k < CPresetFile::kMaxPresets; ++k) {
    const QByteArray name = "Vexl-p" + QByteArray::number(k);
    body += "<" + name + ">" + values + curveOf(k == 0 ? CPresetFile::kMaxCurvePoints : 4) + "</" + name + ">\n";
  }
  return presetsDocument(body);
}

// As many presets as fit under the cap, each with every value and the longest curve the editor
// makes: indented as the program writes them; with no white space and one digit in each value and
// point, or each empty, which gives the parser the most nodes the limits let through; or empty with a
// letter after each, which the format has no place for.
enum class ELayout { Written, Digits, Empty, TextBeside };

QByteArray fullCurvesUpToCap(ELayout layout) {
  const bool indented = layout == ELayout::Written;
  const auto line = [&](int level, const QByteArray& text) {
    return indented ? QByteArray(3 * level, ' ') + text + "\n" : text;
  };
  const auto leaf = [&](int level, const QByteArray& name, int value) {
    if (layout == ELayout::Empty) return line(level, "<" + name + "/>");
    if (layout == ELayout::TextBeside) return line(level, "<" + name + "/>x");
    return line(level, "<" + name + ">" + QByteArray::number(indented ? value : value % 10) + "</" + name + ">");
  };
  const int room = kNearCapBytes - int(presetsDocument("").size());
  QByteArray presets;
  for (int k = 0; k < CPresetFile::kMaxPresets; ++k) {
    const QByteArray name = "Vexl-p" + QByteArray::number(k);
    QByteArray preset = line(2, "<" + name + ">");
    for (const format::SValueElement& v : format::kValueElements)
      preset += leaf(3, QByteArray(v.name.data(), int(v.name.size())), v.id);
    preset += line(3, "<CurvePoint>");
    for (int i = 0; i < CPresetFile::kMaxCurvePoints; ++i) {
      preset += leaf(4, "curvePoint_" + QByteArray::number(i) + "_X", i);
      preset += leaf(4, "curvePoint_" + QByteArray::number(i) + "_Y", 191 - i);
    }
    preset += line(3, "</CurvePoint>") + line(2, "</" + name + ">");
    if (presets.size() + preset.size() > room) break;
    presets += preset;
  }
  return presetsDocument(presets);
}

// One preset whose start tag holds distinct attributes up to the cap.
QByteArray attributesUpToCap() {
  QByteArray tag = "<Vexl-A";
  const int room = kNearCapBytes - int(presetsDocument("<Vexl-A/>").size());
  for (int i = 0; tag.size() + 12 <= room; ++i) tag += " a" + QByteArray::number(i).rightJustified(7, '0') + "=\"\"";
  return presetsDocument(tag + "/>");
}

QByteArray deepNestingUpToCap() {
  const int depth = (kNearCapBytes - 100) / 7;
  return presetsDocument("<Vexl-a>" + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) +
                         "</Vexl-a>");
}

QByteArray oneCurveUpToCap() {
  const auto withCurveOf = [](int points) { return presetsDocument("<Vexl-a>" + curveOf(points) + "</Vexl-a>"); };
  // A point takes at most 88 bytes while its number has five digits or fewer.
  return withCurveOf(kNearCapBytes / 88);
}

}  // namespace

QByteArray presetsDocument(const QByteArray& presets) {
  return "<Tarnwick><AlgParamValue>\n" + presets + "</AlgParamValue></Tarnwick>\n";
}

QByteArray curveOf(int points) {
  QByteArray curve = "<CurvePoint>";
  for (int i = 0; i < points; ++i) {
    const QByteArray x = "curvePoint_" + QByteArray::number(i) + "_X", y = "curvePoint_" + QByteArray::number(i) + "_Y";
    curve += "<" + x + ">" + QByteArray::number(i) + "</" + x + "><" + y + ">" + QByteArray::number(i % 7) + "</" + y + ">";
  }
  return curve + "</CurvePoint>";
}

const std::vector<SPresetShape>& presetShapes() {
  static const std::vector<SPresetShape> shapes = {
      {"as many presets as a file holds", mostPresets, true, "p0"},
      {"full curves as written", [] { return fullCurvesUpToCap(ELayout::Written); }, true, "p0"},
      {"full curves, compact", [] { return fullCurvesUpToCap(ELayout::Digits); }, true, "p0"},
      {"full curves, empty", [] { return fullCurvesUpToCap(ELayout::Empty); }, true, "p0"},
      {"full curves, text beside", [] { return fullCurvesUpToCap(ELayout::TextBeside); }, false, "p0"},
      {"attributes in one preset", attributesUpToCap, false, "A"},
      {"unknown beside presets", [] { return upToCap("<Vexl-a/>", "<a/>", ""); }, false, "a"},
      {"unknown in a preset", [] { return upToCap("<Vexl-a>", "<a/>", "</Vexl-a>"); }, false, "a"},
      {"deep nesting", deepNestingUpToCap, false, "a"},
      {"empty presets", [] { return upToCap("", "<Vexl-a/>", ""); }, false, "a"},
      {"one curve beyond its points", oneCurveUpToCap, false, "a"},
      {"comments", [] { return upToCap("<Vexl-a/>", "<!---->", ""); }, false, "a"},
      {"instructions", [] { return upToCap("<Vexl-a/>", "<?a?>", ""); }, false, "a"},
      {"undeclared entities", [] { return upToCap("<Vexl-a><EPA_BLEND>", "&a;", "</EPA_BLEND></Vexl-a>"); }, false,
       "a"},
      {"CDATA sections", [] { return upToCap("<Vexl-a><EPA_BLEND>", "<![CDATA[]]>", "</EPA_BLEND></Vexl-a>"); }, false,
       "a"},
  };
  return shapes;
}

}  // namespace tarnwick::adjust::testing
