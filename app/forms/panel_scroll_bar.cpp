/*
 * Builds the style sheet text for a panel's vertical scroll bar, with pictures taken from the
 * program's resources. Every rule is limited to the scroll area named scrollArea, so other scroll
 * bars keep their look.
 */
#include "panel_scroll_bar.h"

namespace tarnwick {

// A macro and not a constant, because the path must be a literal to join its neighbours inside
// QStringLiteral at compile time.
#define SCROLL_BAR ":/res/tarnwick/Images/Algorightm/ScrollBar/"

QString panelScrollBarStyle()
{
    // The bar's 20-pixel top and bottom margins hold the two arrow buttons, which are placed in
    // the margin and are 20 pixels high; change these numbers together. The page areas have no
    // background, so the bar's own picture shows through.
    return QStringLiteral(
        "QScrollArea#scrollArea QScrollBar:vertical { width: 18px; margin: 20px 0px 20px 0px; padding: 0px 1px;"
        "  background-image: url(" SCROLL_BAR "background.png); }"
        "QScrollArea#scrollArea QScrollBar::handle:vertical { width: 14px; min-height: 30px;"
        "  border: 1px solid rgba(30, 30, 30, 255); border-radius: 8px;"
        "  background-image: url(" SCROLL_BAR "handle_default.png); }"
        "QScrollArea#scrollArea QScrollBar::handle:vertical:hover {"
        "  background-image: url(" SCROLL_BAR "handle_hover.png); }"
        "QScrollArea#scrollArea QScrollBar::handle:vertical:pressed {"
        "  background-image: url(" SCROLL_BAR "handle_pressed.png); }"
        "QScrollArea#scrollArea QScrollBar::up-arrow:vertical { width: 18px; height: 20px;"
        "  border-image: url(" SCROLL_BAR "arrow_up.png); }"
        "QScrollArea#scrollArea QScrollBar::down-arrow:vertical { width: 18px; height: 20px;"
        "  border-image: url(" SCROLL_BAR "arrow_down.png); }"
        "QScrollArea#scrollArea QScrollBar::add-line:vertical { height: 20px; subcontrol-position: bottom;"
        "  subcontrol-origin: margin; border: none; background: none; }"
        "QScrollArea#scrollArea QScrollBar::sub-line:vertical { height: 20px; subcontrol-position: top;"
        "  subcontrol-origin: margin; border: none; background: none; }"
        "QScrollArea#scrollArea QScrollBar::add-page:vertical,"
        "QScrollArea#scrollArea QScrollBar::sub-page:vertical { background: none; }");
}

}  // namespace tarnwick
