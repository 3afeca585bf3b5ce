/*
 * Serialises the dialog's choices into the XML text that parseBatchDescription reads back. A
 * single QXmlStreamWriter passes through all the parts, which append in call order: folder
 * settings, the mode with its tone mapping nested inside, then two fine-tuning elements. Each part
 * closes the elements it opens, so the root stays open for the next one. Tag names and param ids
 * must match what the reader compares against, since it skips unknown tags silently.
 */
#include "batch_description_writer.h"

#include "pipeline_command.h"

#include <initializer_list>
#include <utility>

namespace Zal {

namespace {

// Indexed by the mode number, so the order must follow SBatchChoices::mode. The reader goes by
// mode_type, not by this name.
const char* const kModeNames[] = {"RAW", "LDR", "HDR", "COMPOSE"};

// A folder path as the reader gets it back, unchanged: the writer escapes what XML text must have
// escaped ("<", "&"); control characters, which XML text cannot hold as they are, go as character
// references.
void writeFolder(QXmlStreamWriter& xml, const QString& name, const QString& folder) {
  xml.writeStartElement(name);
  // Start of the text not yet written. For "a", a tab and "b", the loop writes "a" and then &#9;,
  // moves this to 2, and the "b" follows after the loop.
  int from = 0;
  for (int i = 0; i < folder.size(); ++i) {
    if (folder[i].unicode() >= 0x20) continue;
    xml.writeCharacters(folder.mid(from, i - from));
    xml.writeEntityReference(QStringLiteral("#%1").arg(folder[i].unicode()));
    from = i + 1;
  }
  // The rest after the last control character, or the whole path if it has none.
  xml.writeCharacters(folder.mid(from));
  xml.writeEndElement();
}

// The reader tests overWrite for exactly 1 but alignment and Antighost for anything other than 0;
// these two texts suit both tests.
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The id decides which engine object gets the value; the name is a label for people reading the
// XML.
struct SParam {
  int algorithm;
  const char* name;
  int value;
};

void writeParams(QXmlStreamWriter& xml, std::initializer_list<SParam> params) {
  for (const SParam& p : params) {
    xml.writeStartElement(QStringLiteral("param"));
    xml.writeAttribute(QStringLiteral("algorithm"), QString::number(p.algorithm));
    xml.writeAttribute(QStringLiteral("name"), QString::fromLatin1(p.name));
    xml.writeCharacters(QString::number(p.value));
    xml.writeEndElement();
  }
}

// May be called several times for one job: the reader applies the params of each such element as
// it meets it.
void writeFineTunningElement(QXmlStreamWriter& xml, std::initializer_list<SParam> params) {
  xml.writeStartElement(QStringLiteral("fineTunning"));
  writeParams(xml, params);
  xml.writeEndElement();
}

}  // namespace

// The stream writer fills the local string directly, so the text is complete once the end of the
// document is written. Formatting is set up first because it affects only what is written
// afterwards.
QString writeBatchDescription(const SBatchChoices& choices) {
  QString text;
  QXmlStreamWriter xml(&text);
  xml.setAutoFormatting(true);
  xml.setAutoFormattingIndent(4);
  xml.writeStartDocument();
  xml.writeDTD(QStringLiteral("<!DOCTYPE xml>"));
  xml.writeStartElement(QStringLiteral("batch"));
  writeFolderSettings(xml, choices);
  writeMode(xml, choices);
  writeFineTuning(xml, choices);
  xml.writeEndElement();
  xml.writeEndDocument();
  return text;
}

void writeFolderSettings(QXmlStreamWriter& xml, const SBatchChoices& choices) {
  writeFolder(xml, QStringLiteral("imageInputPath"), choices.inputFolder);
  writeFolder(xml, QStringLiteral("imageOutputPath"), choices.outputFolder);
  xml.writeTextElement(QStringLiteral("overWrite"), flag(choices.overwrite));
  xml.writeTextElement(QStringLiteral("ColorSpace"), QString::number(choices.colorSpace));
  xml.writeTextElement(QStringLiteral("Intent"), QString::number(choices.intent));
  xml.writeTextElement(QStringLiteral("quality"), QString::number(choices.quality));
  // One element per chosen format, so up to two; with neither chosen the description names no
  // format.
  if (choices.saveJpeg) xml.writeTextElement(QStringLiteral("OutputFormat"), QStringLiteral("JPG"));
  if (choices.saveHdr) xml.writeTextElement(QStringLiteral("OutputFormat"), QStringLiteral("HDR"));
}

void writeMode(QXmlStreamWriter& xml, const SBatchChoices& choices) {
  xml.writeStartElement(QStringLiteral("mode"));
  xml.writeAttribute(QStringLiteral("mode_type"), QString::number(choices.mode));
  // Modes 0 to 3 have a name. Another number, such as 4, is still written as mode_type but with an
  // empty name, which keeps the array access in range.
  const bool named = choices.mode >= 0 && choices.mode < int(std::size(kModeNames));
  xml.writeAttribute(QStringLiteral("name"), named ? QString::fromLatin1(kModeNames[choices.mode]) : QString());
  xml.writeTextElement(QStringLiteral("compose_number"), choices.composeNumber);
  xml.writeTextElement(QStringLiteral("alignment"), flag(choices.alignment));
  xml.writeTextElement(QStringLiteral("Antighost"), flag(choices.antiGhost));
  writeToneMapping(xml, choices);
  xml.writeEndElement();
}

// Both early returns come before the element is opened, so mode 1 or a method other than 1 to 3
// leaves no trace in the XML and the reader then sets no tone-mapping type.
void writeToneMapping(QXmlStreamWriter& xml, const SBatchChoices& choices) {
  if (choices.mode == 1) return;  // 8-bit files by themselves are not tone-mapped
  const char* name = nullptr;
  switch (choices.toneMapping) {
    case 1: name = "LTB"; break;
    case 2: name = "LTE"; break;
    case 3: name = "FTC"; break;
    default: return;
  }
  xml.writeStartElement(QStringLiteral("tonemapping"));
  xml.writeAttribute(QStringLiteral("type"), QString::number(choices.toneMapping));
  xml.writeAttribute(QStringLiteral("name"), QString::fromLatin1(name));
  // Only the chosen method's sliders are written; the values of the other two are left out. Method
  // 2, for example, gives type "2", name "LTE" and the two LTE params.
  if (choices.toneMapping == 1)
    writeParams(xml, {{EPA_LTB_STRENGTH, "LTB_Strength", choices.ltbStrength},
                      {EPA_LTB_LOCAL_LIGHTING, "LTB_Local_Lighting", choices.ltbLocalLighting}});
  else if (choices.toneMapping == 2)
    writeParams(xml, {{EPA_LTE_STRENGTH, "LTE_Strength", choices.lteStrength},
                      {EPA_LTE_FILL_LIGHT, "LTE_Fill_Light", choices.lteFillLight}});
  else
    writeParams(xml, {{EPA_FTC_STRENGTH, "FTC_Strength", choices.ftcStrength}});
  xml.writeEndElement();
}

void writeFineTuning(QXmlStreamWriter& xml, const SBatchChoices& choices) {
  writeTemperatureTint(xml, choices);
  writeAdjustments(xml, choices);
}

// Kept in an element of its own ahead of the other adjustments, so these two values reach the
// engine first.
void writeTemperatureTint(QXmlStreamWriter& xml, const SBatchChoices& choices) {
  writeFineTunningElement(xml, {{EPA_TEMP, "temp", choices.temperature}, {EPA_TINT, "tint", choices.tint}});
}

// Slider values go out raw, without scaling, and zeros are written too, so each of these
// adjustments is handed over explicitly for every job.
void writeAdjustments(QXmlStreamWriter& xml, const SBatchChoices& choices) {
  writeFineTunningElement(xml, {{EPA_BRIGHTNESS, "brightness", choices.brightness},
                                {EPA_CONTRAST, "contrast", choices.contrast},
                                {EPA_SATURATION, "saturation", choices.saturation},
                                {EPA_WHITE_POINT, "white_point", choices.whitePoint},
                                {EPA_BLACK_POINT, "black_point", choices.blackPoint},
                                {EPA_NOISE_STRENGTH, "noise_strength", choices.noise}});
}

}  // namespace Zal
