#include "preset_shapes.h"

#include "preset_file.h"
#include "preset_format.h"

#include <functional>
#include <iterator>
#include <limits>
#include <utility>

namespace tarnwick::adjust::testing {
namespace {

namespace format = preset_format;

// Just under the size cap, where a stalling file does most harm.
constexpr int kNearCapBytes = int(CPresetFile::kMaxFileBytes) - 4096;

// The document around the presets.
const QByteArray kOpen = "<Tarnwick><AlgParamValue>\n";
const QByteArray kClose = "</AlgParamValue></Tarnwick>\n";
// A document of three nodes (the root, the container, the preset "a") with more beside the container.
const QByteArray kBesideOpen = "<Tarnwick><AlgParamValue><Vexl-a/></AlgParamValue>";
const QByteArray kBesideClose = "</Tarnwick>\n";
constexpr int kBesideNodes = 3;

// The document with `unit` repeated between head and tail up to the cap.
QByteArray upToCap(const QByteArray& head, const QByteArray& unit, const QByteArray& tail) {
  const int room = kNearCapBytes - int(presetsDocument(head + tail).size());
  return presetsDocument(head + unit.repeated(room / unit.size()) + tail);
}

// `count` units between head and tail, unit(pad) being one made at most `pad` bytes longer, with as
// much padding as brings the text up to the cap: the most bytes the parser keeps with as many nodes.
QByteArray paddedToCap(const QByteArray& head, int count, const std::function<QByteArray(int pad)>& unit,
                       const QByteArray& tail) {
  const int pad = int((kNearCapBytes - head.size() - tail.size() - qsizetype(count) * unit(0).size()) / count);
  return head + unit(pad).repeated(count) + tail;
}

// As many elements beside the container, or in the preset "a", as the node budget takes (`extra`
// more to go beyond it), with the longest names that fit.
QByteArray elementsAtTheNodeBudget(bool inPreset, int extra = 0) {
  const auto element = [](int pad) { return "<a" + QByteArray(pad, 'a') + "/>"; };
  const int count = CPresetFile::kMaxNodes - kBesideNodes + extra;
  return inPreset ? paddedToCap(kOpen + "<Vexl-a>", count, element, "</Vexl-a>" + kClose)
                  : paddedToCap(kBesideOpen, count, element, kBesideClose);
}

// `count` attributes, with `pad` bytes of values in all.
QByteArray attributes(int count, int pad) {
  QByteArray text;
  for (int i = 0; i < count; ++i)
    text += " a" + QByteArray::number(i).rightJustified(7, '0') + "=\"" + QByteArray(pad / count, 'v') + "\"";
  return text;
}

// The preset "a" with `count` attributes, their values filling the cap.
QByteArray attributesOnOneElement(int count) {
  return paddedToCap(kOpen + "<Vexl-a", 1, [count](int pad) { return attributes(count, pad); }, "/>" + kClose);
}

// Elements beside the container with as many attributes as one may hold, as many as the node budget
// takes, their values filling the cap.
QByteArray attributesOverElementsAtTheNodeBudget() {
  constexpr int kNodes = 1 + CPresetFile::kMaxAttributes * CPresetFile::kAttributeNodes;
  return paddedToCap(kBesideOpen, (CPresetFile::kMaxNodes - kBesideNodes) / kNodes,
                     [](int pad) { return "<a" + attributes(CPresetFile::kMaxAttributes, pad) + "/>"; },
                     kBesideClose);
}

// Chains of elements nested as deep as the limit lets them below the preset "a", as many as the node
// budget takes, with the longest names that fit.
QByteArray nestedAtTheDepthBound() {
  constexpr int kLevels = CPresetFile::kMaxDepth - kBesideNodes;
  return paddedToCap(kOpen + "<Vexl-a>", (CPresetFile::kMaxNodes - kBesideNodes) / kLevels,
                     [](int pad) {
                       const QByteArray name = "n" + QByteArray(pad / (2 * kLevels + 1), 'n');
                       return ("<" + name + ">").repeated(kLevels) + ("</" + name + ">").repeated(kLevels);
                     },
                     "</Vexl-a>" + kClose);
}

// As many comments beside the container as the node budget takes, filling the cap.
QByteArray commentsAtTheNodeBudget() {
  return paddedToCap(kBesideOpen, CPresetFile::kMaxNodes - kBesideNodes,
                     [](int pad) { return "<!--" + QByteArray(pad, 'c') + "-->"; }, kBesideClose);
}

// One text in the root, filling the cap.
QByteArray textInTheRoot() {
  return paddedToCap(kBesideOpen, 1, [](int pad) { return QByteArray(1 + pad, 't'); }, kBesideClose);
}

// `depth` elements nested below the preset "a".
QByteArray nested(int depth) {
  return presetsDocument("<Vexl-a>" + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) +
                         "</Vexl-a>");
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
    body += "<" + name + ">" + values + curveOf(k == 0 ? kEditorCurvePoints : 4) + "</" + name + ">\n";
  }
  return presetsDocument(body);
}

// How a preset's values and points are written: indented as the program writes them, with the
// numbers it stores or with one digit each (its shortest); with no white space and one digit each,
// each empty, or empty with a letter after each, which pack more nodes into the cap than the
// program ever writes.
enum class ELayout { Written, WrittenShortest, Digits, Empty, TextBeside };

QByteArray line(ELayout layout, int level, const QByteArray& text) {
  const bool indented = layout == ELayout::Written || layout == ELayout::WrittenShortest;
  return indented ? QByteArray(3 * level, ' ') + text + "\n" : text;
}

QByteArray leaf(ELayout layout, int level, const QByteArray& name, int value) {
  if (layout == ELayout::Empty) return line(layout, level, "<" + name + "/>");
  if (layout == ELayout::TextBeside) return line(layout, level, "<" + name + "/>x");
  return line(layout, level,
              "<" + name + ">" + QByteArray::number(layout == ELayout::Written ? value : value % 10) + "</" + name + ">");
}

// A preset's curve of `points` points, laid out so.
QByteArray curveText(ELayout layout, int points) {
  if (points == 0) return line(layout, 3, "<CurvePoint/>");
  QByteArray curve = line(layout, 3, "<CurvePoint>");
  for (int i = 0; i < points; ++i) {
    curve += leaf(layout, 4, "curvePoint_" + QByteArray::number(i) + "_X", i);
    curve += leaf(layout, 4, "curvePoint_" + QByteArray::number(i) + "_Y", 191 - i);
  }
  return curve + line(layout, 3, "</CurvePoint>");
}

// A preset with every value and `points` curve points, laid out so.
QByteArray presetText(ELayout layout, const QByteArray& name, int points) {
  const QByteArray tag = "Vexl-" + name;
  QByteArray preset = line(layout, 2, "<" + tag + ">");
  for (const format::SValueElement& v : format::kValueElements)
    preset += leaf(layout, 3, QByteArray(v.name.data(), int(v.name.size())), v.id);
  return preset + curveText(layout, points) + line(layout, 2, "</" + tag + ">");
}

int roomForPresets() { return kNearCapBytes - int(presetsDocument("").size()); }

// As many presets named p0, p1... as fit under the cap, each with every value and the longest curve
// the editor makes.
QByteArray fullCurvesUpToCap(ELayout layout) {
  QByteArray presets;
  for (int k = 0; k < CPresetFile::kMaxPresets; ++k) {
    const QByteArray preset = presetText(layout, "p" + QByteArray::number(k), kEditorCurvePoints);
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

// The most nodes the program's own writing puts under the cap, or as many as `maxNodes`: as many
// presets as a file holds, with the shortest names and values, the first with the longest curve the
// editor makes and the others taking curve points in turn while they fit.
QByteArray densestWritten(int maxNodes) {
  // The root and the container, then each preset: itself, its values with their texts and its curve.
  constexpr ELayout kLayout = ELayout::WrittenShortest;
  const auto nodesOf = [](int points) { return 1 + 2 * int(std::size(format::kValueElements)) + 1 + 4 * points; };
  // The size of a curve by its number of points, as far as they are needed.
  std::vector<int> curveSizes;
  const auto curveSize = [&](int points) {
    while (int(curveSizes.size()) <= points) curveSizes.push_back(int(curveText(kLayout, int(curveSizes.size())).size()));
    return curveSizes[points];
  };
  std::vector<int> points(CPresetFile::kMaxPresets, 0);
  points[0] = kEditorCurvePoints;
  int size = 0, nodes = 2;
  for (int k = 0; k < CPresetFile::kMaxPresets; ++k) {
    size += int(presetText(kLayout, shortestName(k), points[k]).size());
    nodes += nodesOf(points[k]);
  }
  // A point costs the same in each preset of a round, so the first that does not fit ends the filling.
  for (int k = 1;; k = k % (CPresetFile::kMaxPresets - 1) + 1) {
    size += curveSize(points[k] + 1) - curveSize(points[k]);
    nodes += nodesOf(1) - nodesOf(0);
    if (size > roomForPresets() || nodes > maxNodes) break;
    ++points[k];
  }
  QByteArray all;
  all.reserve(size);
  for (int k = 0; k < CPresetFile::kMaxPresets; ++k) all += presetText(kLayout, shortestName(k), points[k]);
  return presetsDocument(all);
}

// One preset whose start tag holds distinct attributes up to the cap.
QByteArray attributesUpToCap() {
  QByteArray tag = "<Vexl-A";
  const int room = kNearCapBytes - int(presetsDocument("<Vexl-A/>").size());
  for (int i = 0; tag.size() + 12 <= room; ++i) tag += " a" + QByteArray::number(i).rightJustified(7, '0') + "=\"\"";
  return presetsDocument(tag + "/>");
}

QByteArray oneCurveUpToCap() {
  const auto withCurveOf = [](int points) { return presetsDocument("<Vexl-a>" + curveOf(points) + "</Vexl-a>"); };
  // A point takes at most 88 bytes while its number has five digits or fewer.
  return withCurveOf(kNearCapBytes / 88);
}

}  // namespace

QByteArray presetsDocument(const QByteArray& presets) { return kOpen + presets + kClose; }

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
      {"as many presets as a file holds", mostPresets, true, "p0", kEditorCurvePoints},
      {"as written, budget", [] { return densestWritten(CPresetFile::kMaxNodes); }, true, "a", kEditorCurvePoints},
      {"unknown beside the container, budget", [] { return elementsAtTheNodeBudget(false); }, true, "a"},
      {"unknown in a preset, budget", [] { return elementsAtTheNodeBudget(true); }, true, "a"},
      {"attributes on one element, bound",
       [] { return attributesOnOneElement(CPresetFile::kMaxAttributes); }, true, "a"},
      {"attributes over elements, budget", attributesOverElementsAtTheNodeBudget, true, "a"},
      {"nested to the depth bound, budget", nestedAtTheDepthBound, true, "a"},
      {"comments filling 8 MiB, budget", commentsAtTheNodeBudget, true, "a"},
      {"text filling 8 MiB in the root", textInTheRoot, true, "a"},
      {"unknown beside the container, budget + 1", [] { return elementsAtTheNodeBudget(false, 1); }, false, "a"},
      {"full curves as written", [] { return fullCurvesUpToCap(ELayout::Written); }, false, "p0"},
      {"densest as written", [] { return densestWritten(std::numeric_limits<int>::max()); }, false, "a"},
      {"full curves, compact", [] { return fullCurvesUpToCap(ELayout::Digits); }, false, "p0"},
      {"full curves, empty", [] { return fullCurvesUpToCap(ELayout::Empty); }, false, "p0"},
      {"full curves, text beside", [] { return fullCurvesUpToCap(ELayout::TextBeside); }, false, "p0"},
      {"attributes in one preset", attributesUpToCap, false, "A"},
      {"100,000 attributes on one element", [] { return attributesOnOneElement(100000); }, false, "a"},
      {"attributes over elements", [] { return upToCap("<Vexl-a/>", "<a b='' c=''/>", ""); }, false, "a"},
      {"unknown beside presets", [] { return upToCap("<Vexl-a/>", "<a/>", ""); }, false, "a"},
      {"unknown beside the container",
       [] { return kBesideOpen + QByteArray("<a/>").repeated((kNearCapBytes - 100) / 4) + kBesideClose; }, false,
       "a"},
      {"unknown in a preset", [] { return upToCap("<Vexl-a>", "<a/>", "</Vexl-a>"); }, false, "a"},
      {"deep nesting", [] { return nested((kNearCapBytes - 100) / 7); }, false, "a"},
      {"500,000 nested elements", [] { return nested(500000); }, false, "a"},
      {"empty presets", [] { return upToCap("", "<Vexl-a/>", ""); }, false, "a"},
      {"one curve, compact", oneCurveUpToCap, false, "a"},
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
