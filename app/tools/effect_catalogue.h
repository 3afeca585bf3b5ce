#pragma once
// The effects the effect window offers: their display names and the categories the grid shows.
// An effect's id is the index of its script in the effects library's preset table.
#include <QString>
#include <QVector>

namespace tarnwick::effects {

// The grid's lists, numbered as its category buttons; the full list has no button.
enum Category : int { kFullList = 0, kClassic = 1, kVintage = 2, kBlackAndWhite = 3, kArt = 4 };

bool isCategory(int category);
// The ids of a category in display order (left to right, top to bottom); empty for a number that
// names none.
const QVector<int>& categoryEffects(int category);
// The translated display name of an effect; empty for an id that has none.
QString effectName(int id);

}  // namespace tarnwick::effects
