#pragma once

class CMainWindow;
class QDir;

namespace tarnwick::screens {

// The effects window over the main window's picture: open with the grid's thumbnails and the
// preview, an effect picked at 60 %, the main window after Apply and after Undo; PNGs named
// effect_N_*.png in out. False when a step fails.
bool photographEffectWindow(CMainWindow& window, const QDir& out);

}  // namespace tarnwick::screens
