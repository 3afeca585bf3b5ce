#pragma once

#include <QString>

namespace tarnwick {

// The style rules of the panels' vertical scroll bar (the adjustment panel and the batch settings),
// for the scroll area named `scrollArea`: an 18-pixel bar with 20-pixel arrow buttons.
QString panelScrollBarStyle();

}  // namespace tarnwick
