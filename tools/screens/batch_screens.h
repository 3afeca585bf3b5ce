#pragma once

#include <QStringList>

class CMainWindow;
class QDir;

namespace tarnwick::screens {

// The batch window over the main window, on the exposures as one set: before Start, while the job
// runs and at its end with the completion message; PNGs named batch_N_*.png in out. False when a
// step fails.
bool photographBatchWindow(CMainWindow& window, const QStringList& exposures, const QDir& out);

}  // namespace tarnwick::screens
