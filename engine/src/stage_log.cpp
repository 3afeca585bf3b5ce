/*
 * Logs a stage as one information message, reading its text as Latin-1.
 */
#include "stage_log.h"

#include "engine_log.h"

namespace Zal::detail {

void logStage(EngineLog& log, const Stage& stage) { log.logMessage(QString::fromLatin1(stage.text), LML_Information, stage.code, {}); }

}  // namespace Zal::detail
