#pragma once
// The check of a presets file's text before the XML parser sees it. The parser keeps a node of a
// few hundred bytes for every element, attribute, text, comment and instruction, and writing a
// document back recurses into its elements, so a small crafted file could take gigabytes or the
// whole stack before any count of ours was reached. This check reads the text once, front to back,
// holding a few counters, so that the parser only meets texts whose cost is bounded.
#include <QStringView>

#include <string_view>

namespace tarnwick::adjust {

// True when the text stays within what the parser is given (CPresetFile's limits): what the parser
// will keep for its nodes of every kind and what they hold within kMaxParsedBytes, each element
// with at most kMaxAttributes attributes and at most kMaxDepth deep, and at most kMaxPresets
// presets in the container. False too for a document type (so no entity is ever declared, let
// alone expanded), an entity other than XML's five, text or a CDATA section outside the root, and a
// control character. Whether the rest is well-formed is the parser's to say.
//
// The text is the one the parser reads (see parsedPresetText): its characters in UTF-16, or its
// bytes when the parser reads them in UTF-8, as the program writes them.
bool isPresetMarkup(QStringView text);
bool isPresetMarkup(std::string_view utf8);

}  // namespace tarnwick::adjust
