/*
 * Passes the parent on to QScrollArea and adds no behaviour.
 */
#include "scroll_area.h"

CScrollArea::CScrollArea(QWidget* parent) : QScrollArea(parent) {}
