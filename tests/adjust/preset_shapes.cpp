#include "preset_shapes.h"

#include "preset_file.h"
#include "preset_format.h"

#include <utility>

namespace tarnwick::adjust::testing {
namespace {

namespace format = preset_format;

// Just under the size cap, where a stalling file does most harm.
constexpr int kNearCapBytes = int(CPresetFile::kMaxFileBytes) - 4096;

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

// How a preset's values and points are written: indented as the program writes them, with the
// numbers it stores or with one digit each (its shortest); with no white space and one digit each,
// or each empty, which packs more nodes into the cap than the program ever writes; or empty with a
// letter after each, which the format has no place for.
enum class ELayout { Written, WrittenShortest, Digits, Empty, TextBeside };

// A preset with every value and `points` curve points, laid out so.
QByteArray presetText(ELayout layout, const QByteArray& name, int points) {
  const bool indented = layout == ELayout::Written || layout == ELayout::WrittenShortest;
  const auto line = [&](int level, const QByteArray& text) {
    return indented ? QByteArray(3 * level, ' ') + text + "\n" : text;
  };
  const auto leaf = [&](int level, const QByteArray& name, int value) {
    if (layout == ELayout::Empty) return line(level, "<" + name + "/>");
    if (layout == ELayout::TextBeside) return line(level, "<" + name + "/>x");
    return line(level, "<" + name + ">" + QByteArray::number(layout == ELayout::Written ? value : value % 10) + "</" +
                           name + ">");
  };
  const QByteArray tag = "Vexl-" + name;
  QByteArray preset = line(2, "<" + tag + ">");
  for (const format::SValueElement& v : format::kValueElements)
    preset += leaf(3, QByteArray(v.name.data(), int(v.name.size())), v.id);
  if (points == 0) {
    preset += line(3, "<CurvePoint/>");
  } else {
    preset += line(3, "<CurvePoint>");
    for (int i = 0; i < points; ++i) {
      preset += leaf(4, "curvePoint_" + QByteArray::number(i) + "_X", i);
      preset += leaf(4, "curvePoint_" + QByteArray::number(i) + "_Y", 191 - i);
    }
    preset += line(3, "</CurvePoint>");
  }
  return preset + line(2, "</" + tag + ">");
}

int roomForPresets() { return kNearCapBytes - int(presetsDocument("").size()); }

// As many presets named p0, p1... as fit under the cap, each with every value and the longest curve
// the editor makes.
QByteArray fullCurvesUpToCap(ELayout layout) {
  QByteArray presets;
  for (int k = 0; k < CPresetFile::kMaxPresets; ++k) {
    const QByteArray preset = presetText(layout, "p" + QByteArray::number(k), CPresetFile::kMaxCurvePoints);
    if (presets.size() + preset.size() > roomForPresets()) break;
    presets += preset;
  }
  return presetsDocument(presets);
}

// The k-th shortest preset name: a, b, ... _, aa, ba...
QByteArray shortestName(int k) {
  static constexpr char kNameBytes[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";
  constexpr int kCount = int(sizeof kNameBytes) - 1;
  QByteArray name;
  for (++k; k > 0; k = (k - 1) / kCount) name += kNameBytes[(k - 1) % kCount];
  return name;
}

// The most nodes the program's own writing puts under the cap: as many presets as a file holds, with
// the shortest names and values, the first with the longest curve the editor makes and the others
// taking curve points in turn while they fit.
QByteArray densestWrittenUpToCap() {
  std::vector<QByteArray> presets;
  std::vector<int> points(CPresetFile::kMaxPresets, 0);
  points[0] = CPresetFile::kMaxCurvePoints;
  int size = 0;
  for (int k = 0; k < CPresetFile::kMaxPresets; ++k) {
    presets.push_back(presetText(ELayout::WrittenShortest, shortestName(k), points[k]));
    size += int(presets.back().size());
  }
  // A point costs the same in each preset of a round, so the first that does not fit ends the filling.
  for (int k = 1;; k = k % (CPresetFile::kMaxPresets - 1) + 1) {
    QByteArray longer = presetText(ELayout::WrittenShortest, shortestName(k), points[k] + 1);
    size += int(longer.size() - presets[k].size());
    if (size > roomForPresets()) break;
    presets[k] = std::move(longer);
    ++points[k];
  }
  QByteArray all;
  all.reserve(size);
  for (const QByteArray& preset : presets) all += preset;
  return presetsDocument(all);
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
      {"densest as written", densestWrittenUpToCap, true, "a"},
      {"full curves, compact", [] { return fullCurvesUpToCap(ELayout::Digits); }, false, "p0"},
      {"full curves, empty", [] { return fullCurvesUpToCap(ELayout::Empty); }, false, "p0"},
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
