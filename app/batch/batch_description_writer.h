#pragma once
// Writing a batch job as its XML description, element by element as the batch worker reads it.
#include "batch_choices.h"

#include <QXmlStreamWriter>

namespace Zal {

// The whole description: declaration without encoding, "<!DOCTYPE xml>", the root "batch" with
// the folder settings, the mode and the fine tuning; four blanks of indentation per level.
QString writeBatchDescription(const SBatchChoices& choices);

// The parts, each written into the open root element.
void writeFolderSettings(QXmlStreamWriter& xml, const SBatchChoices& choices);
void writeMode(QXmlStreamWriter& xml, const SBatchChoices& choices);
void writeToneMapping(QXmlStreamWriter& xml, const SBatchChoices& choices);
void writeFineTuning(QXmlStreamWriter& xml, const SBatchChoices& choices);
void writeTemperatureTint(QXmlStreamWriter& xml, const SBatchChoices& choices);
void writeAdjustments(QXmlStreamWriter& xml, const SBatchChoices& choices);

}  // namespace Zal
