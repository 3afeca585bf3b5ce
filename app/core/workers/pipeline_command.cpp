/*
 * Compares command parameters by value and gives progress stages their translated text.
 */
#include "pipeline_command.h"

#include <QCoreApplication>

#include <algorithm>

bool operator==(const SPipelineParam& a, const SPipelineParam& b) {
  // QVector's own comparison may accept lists that share their data without looking at the
  // elements, so a copied {NaN} would equal its source; std::equal looks at each element and also
  // rejects lists of different length.
  return a.value == b.value && a.ints == b.ints &&
         std::equal(a.doubles.begin(), a.doubles.end(), b.doubles.begin(), b.doubles.end()) &&
         a.points == b.points && a.quiet == b.quiet;
}

QString pipelineStageText(int stage) {
  // Indexed by the stage number, so the order must follow EPipelineStage; stages 2 and 3 share a
  // text.
  static const char* const texts[] = {
      QT_TRANSLATE_NOOP("EPipelineStage", "Rendering & Saving..."),
      QT_TRANSLATE_NOOP("EPipelineStage", "Loading image..."),
      QT_TRANSLATE_NOOP("EPipelineStage", "Tone Mapping..."),
      QT_TRANSLATE_NOOP("EPipelineStage", "Tone Mapping..."),
      QT_TRANSLATE_NOOP("EPipelineStage", "Noise reducing..."),
      QT_TRANSLATE_NOOP("EPipelineStage", "Enhancing the image..."),
      QT_TRANSLATE_NOOP("EPipelineStage", "Saving image..."),
      QT_TRANSLATE_NOOP("EPipelineStage", "Please wait..."),
      QT_TRANSLATE_NOOP("EPipelineStage", "Deghosting..."),
      QT_TRANSLATE_NOOP("EPipelineStage", "Aligning images..."),
      QT_TRANSLATE_NOOP("EPipelineStage", "Processing..."),
      QT_TRANSLATE_NOOP("EPipelineStage", "Retrieving image..."),
      QT_TRANSLATE_NOOP("EPipelineStage", "Cropping..."),
  };
  // With 13 texts, 12 is the last valid stage; -1 and 13 give a null string.
  if (stage < 0 || stage >= int(std::size(texts))) return QString();
  return QCoreApplication::translate("EPipelineStage", texts[stage]);
}
