#pragma once
// The check of a presets file's text before an XML parser sees it. A general parser spends more than
// linear time on some texts (it compares each attribute of a tag with all earlier ones before it
// reports the tag) and keeps a node for each element, comment, instruction and entity reference, so
// a small crafted file could hold the window for minutes or take gigabytes before any count of ours
// was reached. This check reads the bytes once, front to back, holding a few counters.
#include <string_view>

namespace tarnwick::adjust {

// True when the text holds only what a presets file holds: white space, comments and processing
// instructions (the XML declaration among them; 3,000 in all at most), the root "Tarnwick" with one
// "AlgParamValue" container of at most CPresetFile::kMaxPresets presets ("Vexl-" and a name by the
// name rule), in each at most one of each value element and one "CurvePoint", and in that at most
// one "curvePoint_<i>_X" and one "curvePoint_<i>_Y" for each i below CPresetFile::kMaxCurvePoints.
// Only values and points hold text, with character references or the five entities XML defines;
// there are no more elements and texts than the densest file the program writes holds.
// Anything else (a document type, an attribute, a CDATA section, another element, text elsewhere,
// a control character) makes it false at once.
bool isPresetMarkup(std::string_view text);

}  // namespace tarnwick::adjust
