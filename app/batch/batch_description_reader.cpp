/*
 * Turns a batch description into a running setup in one walk over the XML tree. Folders, formats
 * and other plain settings land in the SBatchJob, while the tone-mapping type and the param values
 * go to the engine objects during the walk, so document order is the order in which the engine
 * receives them. The root's own name is not checked, and elements with unknown names are skipped.
 */
#include "batch_description_reader.h"

#include "pipeline_command.h"

#include <QDomDocument>

namespace Zal {

namespace {

// Decimal integers; text that does not parse reads as 0.
int number(const QString& text) { return text.toInt(); }

// Visits direct children only, skipping text and comments between them; deeper levels need a call
// of their own, as readMode makes for the tone-mapping element.
template <class Visit>
void forEachChildElement(const QDomElement& parent, Visit visit) {
  for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) visit(child);
}

void applyParams(const QDomElement& parent, const SBatchEngine& engine) {
  forEachChildElement(parent, [&](const QDomElement& child) {
    if (child.tagName() == QLatin1String("param")) setAlgorithmParam(readParam(child), engine);
  });
}

// The type is set before the params are applied, so the strengths reach an object already switched
// to its method. A missing type attribute reads as 0.
void readToneMapping(const QDomElement& element, SBatchJob& job, const SBatchEngine& engine) {
  job.toneMappingType = number(element.attribute(QStringLiteral("type")));
  // The cast gives null for a missing object or one of another class; the job still records the
  // type.
  if (auto* toneMapping = dynamic_cast<CAlgorithmToneMapping*>(engine.objects[EPA_TONEMAPPING])) {
    toneMapping->setEnabled(false);
    toneMapping->setTMOType(EToneMappingType(job.toneMappingType));
    toneMapping->setEnabled(true);
  }
  applyParams(element, engine);
}

void readMode(const QDomElement& mode, SBatchJob& job, const SBatchEngine& engine) {
  job.mode = number(mode.attribute(QStringLiteral("mode_type"), QStringLiteral("0")));
  forEachChildElement(mode, [&](const QDomElement& child) {
    const QString name = child.tagName();
    if (name == QLatin1String("tonemapping")) readToneMapping(child, job, engine);
    else if (name == QLatin1String("compose_number")) job.composeNumber = number(child.text());
    else if (name == QLatin1String("alignment")) job.alignment = number(child.text()) != 0;
    else if (name == QLatin1String("Antighost")) job.antiGhost = number(child.text()) != 0;
    else if (name == QLatin1String("param")) setAlgorithmParam(readParam(child), engine);
  });
}

}  // namespace

void parseBatchDescription(const QString& xml, SBatchJob& job, const SBatchEngine& engine) {
  QDomDocument document;
  // A text that does not parse holds no job, not even the part before the fault.
  if (!document.setContent(xml)) return;
  forEachChildElement(document.documentElement(), [&](const QDomElement& element) {
    const QString name = element.tagName();
    if (name == QLatin1String("mode")) readMode(element, job, engine);
    else if (name == QLatin1String("tonemapping")) readToneMapping(element, job, engine);
    else if (name == QLatin1String("fineTunning")) applyParams(element, engine);
    else if (name == QLatin1String("imageInputPath")) job.inputFolder = element.text();
    else if (name == QLatin1String("imageOutputPath")) job.outputFolder = element.text();
    else if (name == QLatin1String("OutputFormat")) {
      // An element only switches its flag on, so a format left out keeps the flag the job came
      // with. Both formats need two elements.
      if (element.text() == QLatin1String("JPG")) job.saveJpeg = true;
      else if (element.text() == QLatin1String("HDR")) job.saveHdr = true;
    } else if (name == QLatin1String("ColorSpace")) job.colorSpace = number(element.text());
    else if (name == QLatin1String("Intent")) job.intent = number(element.text());
    else if (name == QLatin1String("quality")) job.quality = number(element.text());
    else if (name == QLatin1String("overWrite")) job.overwrite = number(element.text()) == 1;
  });
}

// Only the id attribute and the text count; the name attribute the writer adds is not read.
BatchAlgorithmParam readParam(const QDomElement& param) {
  BatchAlgorithmParam record;
  record.algorithm = number(param.attribute(QStringLiteral("algorithm")));
  if (record.algorithm != EPA_CURVE) {
    record.value = number(param.text());
    return record;
  }
  // Items pair up as x,y: "0,0,128,140" gives (0,0) and (128,140), while "10,20,30" gives one
  // point and drops the 30.
  const QStringList items = param.text().split(QLatin1Char(','));
  // An empty text splits into one empty item, which makes no point either.
  record.points.resize(items.size() / 2);
  for (int k = 0; k < record.points.size(); ++k)
    record.points[k] = QPoint(number(items[2 * k]), number(items[2 * k + 1]));
  return record;
}

}  // namespace Zal
