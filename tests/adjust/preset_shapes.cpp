#include "preset_shapes.h"

#include "preset_file.h"
#include "preset_format.h"

#include <cmath>
#include <functional>
#include <iterator>

namespace tarnwick::adjust::testing {
namespace {

namespace format = preset_format;

// The document around the presets.
const QByteArray kOpen = "<Tarnwick><AlgParamValue>\n";
const QByteArray kClose = "</AlgParamValue></Tarnwick>\n";
// A document of three nodes (the root, the container, the preset "a") with more beside the container.
const QByteArray kBesideOpen = "<Tarnwick><AlgParamValue><Vexl-a/></AlgParamValue>";
const QByteArray kBesideClose = "</Tarnwick>\n";

// The document with `unit` repeated between head and tail up to `bytes`.
QByteArray upTo(int bytes, const QByteArray& head, const QByteArray& unit, const QByteArray& tail) {
  const int room = bytes - int(presetsDocument(head + tail).size());
  return presetsDocument(head + unit.repeated(room / unit.size()) + tail);
}

QByteArray upToCap(const QByteArray& head, const QByteArray& unit, const QByteArray& tail) {
  return upTo(kNearCapBytes, head, unit, tail);
}

// `count` units between head and tail, unit(pad) being one made at most `pad` bytes longer, with as
// much padding as brings the text up to the cap: the most bytes the parser keeps with as many nodes.
QByteArray paddedToCap(const QByteArray& head, int count, const std::function<QByteArray(int pad)>& unit,
                       const QByteArray& tail) {
  const int pad = int((kNearCapBytes - head.size() - tail.size() - qsizetype(count) * unit(0).size()) / count);
  return head + unit(pad).repeated(count) + tail;
}

// `chars` bytes spread over `parts` names, texts or values, the first ones taking the odd bytes.
int share(int chars, int parts, int part) { return chars / parts + (part < chars % parts); }

// `count` attributes with names of eight bytes, their values holding `chars` bytes in all.
QByteArray attributes(int count, int chars) {
  QByteArray text;
  for (int i = 0; i < count; ++i)
    text +=
        " a" + QByteArray::number(i).rightJustified(7, '0') + "=\"" + QByteArray(share(chars, count, i), 'v') + "\"";
  return text;
}

// The preset "a" with `count` attributes, their values filling the cap.
QByteArray attributesOnOneElement(int count) {
  return paddedToCap(kOpen + "<Vexl-a", 1, [count](int pad) { return attributes(count, pad); }, "/>" + kClose);
}

// What the parser keeps for a node holding `bytes` bytes of names, text or values.
constexpr qint64 nodeWeight(std::size_t bytes) {
  return CPresetFile::kNodeBytes + qint64(CPresetFile::kCharacterBytes) * qint64(bytes);
}

// What the parser keeps for the root, the container and the preset "a" of the files at the budget.
constexpr qint64 kFrameWeight =
    nodeWeight(format::kRoot.size()) + nodeWeight(format::kContainer.size()) + nodeWeight(std::size("Vexl-a") - 1);

// A part repeated in the files at the budget.
struct SUnit {
  const char* what;
  std::function<QByteArray(int chars)> make;  // one holding `chars` more bytes of names, text or values
  qint64 weight;                              // what the parser keeps for one holding none more
  bool inPreset = false;                      // in the preset "a", or else beside the container
};

// An empty element named with three letters and `chars` more.
QByteArray emptyElement(int chars) { return "<" + QByteArray(3 + chars, 'a') + "/>"; }

// Names of three letters are the costliest for what they weigh: the parser keeps each in a buffer
// of the size it takes for eighteen.
const SUnit kUnits[] = {
    {"elements beside the container", emptyElement, nodeWeight(3)},
    {"elements in a preset", emptyElement, nodeWeight(3), true},
    {"texts", [](int chars) { return "<a>" + QByteArray(3 + chars, 't') + "</a>"; }, nodeWeight(1) + nodeWeight(3)},
    {"comments", [](int chars) { return "<!--" + QByteArray(3 + chars, 'c') + "-->"; }, nodeWeight(3)},
    {"attributes over elements",
     [](int chars) { return "<a" + attributes(CPresetFile::kMaxAttributes, chars) + "/>"; },
     nodeWeight(1) + CPresetFile::kMaxAttributes * (CPresetFile::kAttributeBytes + CPresetFile::kCharacterBytes * 8)},
    // Chains as deep as the limit lets them below the preset "a".
    {"nesting to the depth bound",
     [](int chars) {
       constexpr int kLevels = CPresetFile::kMaxDepth - 3;
       QByteArray open, close;
       for (int level = 0; level < kLevels; ++level) {
         const QByteArray name(3 + share(chars, kLevels, level), 'n');
         open += "<" + name + ">";
         close.prepend("</" + name + ">");
       }
       return open + close;
     },
     (CPresetFile::kMaxDepth - 3) * nodeWeight(3), true},
};

// A file the parser keeps exactly the budget for, or `extra` bytes more than it holds past it: the
// root, the container and the preset "a" with units beside the container or in the preset, as many
// as the budget takes holding no more (short) or as few as with what they hold fill the size cap
// too (long), and a comment after the root for the budget's last node.
QByteArray atTheBudget(const SUnit& unit, bool longest, int extra) {
  const QByteArray head = unit.inPreset ? kOpen + "<Vexl-a>" : kBesideOpen;
  const QByteArray tail =
      (unit.inPreset ? "</Vexl-a>" + kClose : kBesideClose) + "<!--" + QByteArray(extra, 'c') + "-->";
  const qint64 weight = CPresetFile::kMaxParsedBytes - kFrameWeight - nodeWeight(0);
  const qint64 room = kNearCapBytes - head.size() - tail.size(), size = unit.make(0).size();
  // Bytes of the file for each byte a unit holds more.
  const double bytesPerChar = (unit.make(1000).size() - size) / 1000.0;
  const qint64 count =
      longest ? qint64(std::ceil((bytesPerChar * weight - CPresetFile::kCharacterBytes * room) /
                                 (bytesPerChar * unit.weight - CPresetFile::kCharacterBytes * size)))
              : weight / unit.weight;
  const qint64 chars = (weight - count * unit.weight) / CPresetFile::kCharacterBytes;
  const QByteArray more = unit.make(int(chars / count) + 1), fewer = unit.make(int(chars / count));
  return head + more.repeated(int(chars % count)) + fewer.repeated(int(count - chars % count)) + tail;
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

// The most the program's own writing makes the parser keep under the cap: as many presets as a
// file holds, with the shortest names and values, the first with the longest curve the editor makes
// and the others taking curve points in turn while they fit.
QByteArray densestWritten() {
  constexpr ELayout kLayout = ELayout::WrittenShortest;
  // The size of a curve by its number of points, as far as they are needed.
  std::vector<int> curveSizes;
  const auto curveSize = [&](int points) {
    while (int(curveSizes.size()) <= points) curveSizes.push_back(int(curveText(kLayout, int(curveSizes.size())).size()));
    return curveSizes[points];
  };
  std::vector<int> points(CPresetFile::kMaxPresets, 0);
  points[0] = kEditorCurvePoints;
  int size = 0;
  for (int k = 0; k < CPresetFile::kMaxPresets; ++k)
    size += int(presetText(kLayout, shortestName(k), points[k]).size());
  // A point costs the same in each preset of a round, so the first that does not fit ends the filling.
  for (int k = 1;; k = k % (CPresetFile::kMaxPresets - 1) + 1) {
    size += curveSize(points[k] + 1) - curveSize(points[k]);
    if (size > roomForPresets()) break;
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

// The markup in UTF-7 in the root, every character written in base64 (UTF-16 big-endian), under a
// declaration naming UTF-7: the parser meets its elements; the bytes as they are hold one text.
QByteArray inUtf7(const QByteArray& markup) {
  QByteArray utf16(2 * markup.size(), '\0');
  for (int i = 0; i < markup.size(); ++i) utf16[2 * i + 1] = markup[i];
  return "<?xml version=\"1.0\" encoding=\"UTF-7\"?><Tarnwick>+" +
         utf16.toBase64(QByteArray::OmitTrailingEquals) + "-</Tarnwick>\n";
}

// The container in UTF-7 holding the preset "a" and as many units as fit under the cap.
QByteArray utf7UpToCap(const QByteArray& unit) {
  const QByteArray head = "<AlgParamValue><Vexl-a/>", tail = "</AlgParamValue>";
  // Base64 writes three bytes, a character and a half, in four.
  const int room = (kNearCapBytes - int(inUtf7(head + tail).size())) * 3 / 8;
  return inUtf7(head + unit.repeated(room / unit.size()) + tail);
}

// `count` elements nested below the preset "a" in UTF-7, never closed.
QByteArray utf7Nested(int count) {
  return inUtf7("<AlgParamValue><Vexl-a>" + QByteArray("<a>").repeated(count));
}

QByteArray utf7Presets(int count) {
  QByteArray presets;
  for (int k = 0; k < count; ++k) presets += "<Vexl-p" + QByteArray::number(k) + "/>";
  return inUtf7("<AlgParamValue>" + presets + "</AlgParamValue>");
}

// Chains of elements as deep as the limit (from the container's children down) up to `bytes`, at
// most as many as the budget takes, beside the preset "a": written back with each element on a line
// of its own, indented by its depth, they would take a hundred times their size.
QByteArray deepChains(int bytes) {
  constexpr int kLevels = CPresetFile::kMaxDepth - 2;
  const QByteArray chain = QByteArray("<n>").repeated(kLevels) + QByteArray("</n>").repeated(kLevels);
  const qint64 budget = (CPresetFile::kMaxParsedBytes - kFrameWeight) / (kLevels * nodeWeight(1));
  return presetsDocument("<Vexl-a/>" + chain.repeated(int(qMin<qint64>(budget, bytes / chain.size()))));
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
  static const std::vector<SPresetShape> shapes = [] {
    std::vector<SPresetShape> all = {
        {"as many presets as a file holds", mostPresets, true, "p0", kEditorCurvePoints},
        {"full curves as written", [] { return fullCurvesUpToCap(ELayout::Written); }, true, "p0", kEditorCurvePoints},
        {"densest as written", densestWritten, true, "a", kEditorCurvePoints},
        {"attributes on one element, bound",
         [] { return attributesOnOneElement(CPresetFile::kMaxAttributes); }, true, "a"},
        {"text filling 8 MiB in the root", textInTheRoot, true, "a"},
    };
    // Each unit at the budget, and one byte past it.
    for (const SUnit& unit : kUnits)
      for (const bool longest : {false, true})
        for (const int extra : {0, 1})
          all.push_back(
              {std::string(unit.what) + (longest ? ", long" : ", short") + (extra ? ", budget + 1" : ", budget"),
               [&unit, longest, extra] { return atTheBudget(unit, longest, extra); }, extra == 0, "a"});
    const std::vector<SPresetShape> refused = {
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
        {"undeclared entities", [] { return upToCap("<Vexl-a><EPA_BLEND>", "&a;", "</EPA_BLEND></Vexl-a>"); },
         false, "a"},
        {"CDATA sections",
         [] { return upToCap("<Vexl-a><EPA_BLEND>", "<![CDATA[]]>", "</EPA_BLEND></Vexl-a>"); }, false, "a"},
        // Markup only the declared encoding shows.
        {"UTF-7, 25,000 nested elements", [] { return utf7Nested(25000); }, false, "a"},
        {"UTF-7, nests 20,000 deep filling 8 MiB",
         [] { return utf7UpToCap(QByteArray("<a>").repeated(20000) + QByteArray("</a>").repeated(20000)); }, false,
         "a"},
        {"UTF-7, elements filling 8 MiB", [] { return utf7UpToCap("<a/>"); }, false, "a"},
        {"UTF-7, 20,000 presets", [] { return utf7Presets(20000); }, false, "p0"},
    };
    all.insert(all.end(), refused.begin(), refused.end());
    return all;
  }();
  return shapes;
}

std::vector<SPresetShape> rewriteShapes(int bytes) {
  return {
      // Room is left for a preset more.
      {"&amp; in a text", [bytes] { return upTo(bytes, "<Vexl-a/><Note>", "&amp;", "</Note>"); }, true, "a", 0, true},
      {"&amp; in an attribute's value", [bytes] { return upTo(bytes, "<Vexl-a/><Note v='", "&amp;", "'/>"); }, true,
       "a", 0, true},
      {"chains as deep as the limit", [bytes] { return deepChains(bytes); }, true, "a"},
      {"a control character by reference", [] { return presetsDocument("<Vexl-a/><Note>a&#1;b</Note>"); }, true, "a",
       0, true},
  };
}

}  // namespace tarnwick::adjust::testing
