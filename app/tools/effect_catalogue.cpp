/*
 * Holds two fixed tables, one from effect id to source-language name and one from category number
 * to an ordered list of ids, and answers lookups in them. The grid takes a category's ids from
 * categoryEffects and then asks effectName for each tile's caption, so the id is the only link
 * between the tables. Both tables are function-local statics, built at the first call and
 * unchanged afterwards. Unknown ids and categories give empty results instead of errors.
 */
#include "effect_catalogue.h"

#include <QCoreApplication>
#include <QHash>

namespace tarnwick::effects {
namespace {

// The table holds untranslated text: QT_TRANSLATE_NOOP only marks a string for the translation
// tools and leaves it as it is. Its context must stay the same as the one effectName passes to
// translate, or the lookup finds no translation. The ids have gaps (5 and 7 to 10 are absent, for
// example), which is why this is a hash and not an array. Having a name does not put an effect in
// the grid: 19 and 148 are named here but are in no category list.
const QHash<int, const char*>& names() {
  static const QHash<int, const char*> table{
      {0, QT_TRANSLATE_NOOP("CEffectTab", "Cool Summer")},
      {1, QT_TRANSLATE_NOOP("CEffectTab", "Angel's Kiss")},
      {2, QT_TRANSLATE_NOOP("CEffectTab", "Walden")},
      {3, QT_TRANSLATE_NOOP("CEffectTab", "Sparta")},
      {4, QT_TRANSLATE_NOOP("CEffectTab", "Sepia Glow")},
      {6, QT_TRANSLATE_NOOP("CEffectTab", "Lomo-Brightness")},
      {11, QT_TRANSLATE_NOOP("CEffectTab", "Pittsburgh")},
      {12, QT_TRANSLATE_NOOP("CEffectTab", "Lomo-Warm")},
      {14, QT_TRANSLATE_NOOP("CEffectTab", "Spot Light")},
      {15, QT_TRANSLATE_NOOP("CEffectTab", "Precious Time")},
      {16, QT_TRANSLATE_NOOP("CEffectTab", "Ostrelle")},
      {17, QT_TRANSLATE_NOOP("CEffectTab", "Monochromatic-Purple")},
      {19, QT_TRANSLATE_NOOP("CEffectTab", "Maldives")},
      {20, QT_TRANSLATE_NOOP("CEffectTab", "Warm Green")},
      {22, QT_TRANSLATE_NOOP("CEffectTab", "Sutro Fx")},
      {23, QT_TRANSLATE_NOOP("CEffectTab", "Analog-Flaxen")},
      {26, QT_TRANSLATE_NOOP("CEffectTab", "Toffee")},
      {27, QT_TRANSLATE_NOOP("CEffectTab", "Straight Ink")},
      {28, QT_TRANSLATE_NOOP("CEffectTab", "Gray Popper")},
      {29, QT_TRANSLATE_NOOP("CEffectTab", "B&W Comics")},
      {30, QT_TRANSLATE_NOOP("CEffectTab", "B&W01")},
      {31, QT_TRANSLATE_NOOP("CEffectTab", "Grainy Grey")},
      {32, QT_TRANSLATE_NOOP("CEffectTab", "Comic Book")},
      {35, QT_TRANSLATE_NOOP("CEffectTab", "Texturize-Thin Scratch")},
      {36, QT_TRANSLATE_NOOP("CEffectTab", "Wall Scratch02")},
      {37, QT_TRANSLATE_NOOP("CEffectTab", "Rusty Metal Wall")},
      {38, QT_TRANSLATE_NOOP("CEffectTab", "Vintage")},
      {39, QT_TRANSLATE_NOOP("CEffectTab", "70's")},
      {40, QT_TRANSLATE_NOOP("CEffectTab", "Analog-Ocean")},
      {41, QT_TRANSLATE_NOOP("CEffectTab", "Monochromatic-Yellow")},
      {42, QT_TRANSLATE_NOOP("CEffectTab", "Texturize-Wrinkled Paper")},
      {44, QT_TRANSLATE_NOOP("CEffectTab", "Overlay-Explosion")},
      {45, QT_TRANSLATE_NOOP("CEffectTab", "White Wall")},
      {49, QT_TRANSLATE_NOOP("CEffectTab", "Overlay-Silk")},
      {50, QT_TRANSLATE_NOOP("CEffectTab", "Rusty")},
      {51, QT_TRANSLATE_NOOP("CEffectTab", "Texturize-Old Wall 2")},
      {56, QT_TRANSLATE_NOOP("CEffectTab", "Texturize-Wrinkled Paper 2")},
      {57, QT_TRANSLATE_NOOP("CEffectTab", "Mask Melon")},
      {63, QT_TRANSLATE_NOOP("CEffectTab", "Kraft Paper")},
      {64, QT_TRANSLATE_NOOP("CEffectTab", "Neon-Dynamic Light")},
      {73, QT_TRANSLATE_NOOP("CEffectTab", "Mini-Oven")},
      {74, QT_TRANSLATE_NOOP("CEffectTab", "Dawn Light")},
      {75, QT_TRANSLATE_NOOP("CEffectTab", "Real-Illusion")},
      {76, QT_TRANSLATE_NOOP("CEffectTab", "Nostalgic")},
      {78, QT_TRANSLATE_NOOP("CEffectTab", "Hot Fudge")},
      {79, QT_TRANSLATE_NOOP("CEffectTab", "Old Glow")},
      {80, QT_TRANSLATE_NOOP("CEffectTab", "Red Wash")},
      {82, QT_TRANSLATE_NOOP("CEffectTab", "Texturize-Old Wall")},
      {89, QT_TRANSLATE_NOOP("CEffectTab", "Art-Embossed")},
      {91, QT_TRANSLATE_NOOP("CEffectTab", "Relief")},
      {92, QT_TRANSLATE_NOOP("CEffectTab", "Art-Halftone")},
      {93, QT_TRANSLATE_NOOP("CEffectTab", "Green Glow")},
      {94, QT_TRANSLATE_NOOP("CEffectTab", "Green Light")},
      {95, QT_TRANSLATE_NOOP("CEffectTab", "Monochromatic-Rose")},
      {100, QT_TRANSLATE_NOOP("CEffectTab", "B&W-Contrast")},
      {102, QT_TRANSLATE_NOOP("CEffectTab", "Lomo-Blue Green")},
      {105, QT_TRANSLATE_NOOP("CEffectTab", "Lomo-Coffee")},
      {106, QT_TRANSLATE_NOOP("CEffectTab", "Lomo-Indian Summer")},
      {108, QT_TRANSLATE_NOOP("CEffectTab", "Lomo-Blue")},
      {111, QT_TRANSLATE_NOOP("CEffectTab", "B&W-Crayscale")},
      {113, QT_TRANSLATE_NOOP("CEffectTab", "Texturize-Explosion")},
      {115, QT_TRANSLATE_NOOP("CEffectTab", "Texturize-Old Wall 3")},
      {116, QT_TRANSLATE_NOOP("CEffectTab", "Texturize-Retro")},
      {118, QT_TRANSLATE_NOOP("CEffectTab", "Monochromatic-Sepia")},
      {120, QT_TRANSLATE_NOOP("CEffectTab", "Analog-Palm")},
      {122, QT_TRANSLATE_NOOP("CEffectTab", "Overlay-Time Machine")},
      {124, QT_TRANSLATE_NOOP("CEffectTab", "Analog-Lime")},
      {125, QT_TRANSLATE_NOOP("CEffectTab", "Analog-Blue")},
      {129, QT_TRANSLATE_NOOP("CEffectTab", "Analog-Time Machine")},
      {131, QT_TRANSLATE_NOOP("CEffectTab", "Old Picture-Noise")},
      {132, QT_TRANSLATE_NOOP("CEffectTab", "Moss")},
      {133, QT_TRANSLATE_NOOP("CEffectTab", "Lemon Tea")},
      {134, QT_TRANSLATE_NOOP("CEffectTab", "Grotto")},
      {137, QT_TRANSLATE_NOOP("CEffectTab", "Analog-Amaro")},
      {138, QT_TRANSLATE_NOOP("CEffectTab", "B&W-Dynamic Contrast")},
      {139, QT_TRANSLATE_NOOP("CEffectTab", "Hare")},
      {140, QT_TRANSLATE_NOOP("CEffectTab", "Twilight")},
      {141, QT_TRANSLATE_NOOP("CEffectTab", "B&W-Soft")},
      {142, QT_TRANSLATE_NOOP("CEffectTab", "Soft Focus-Classic")},
      {143, QT_TRANSLATE_NOOP("CEffectTab", "Bleach-Classic")},
      {144, QT_TRANSLATE_NOOP("CEffectTab", "Bleach-Strong")},
      {145, QT_TRANSLATE_NOOP("CEffectTab", "High Key-Washed")},
      {146, QT_TRANSLATE_NOOP("CEffectTab", "Film-Soft Warm")},
      {147, QT_TRANSLATE_NOOP("CEffectTab", "Film-Toy Camera")},
      {148, QT_TRANSLATE_NOOP("CEffectTab", "Film-Yellow")},
  };
  return table;
}

}  // namespace

// This is also the bounds check for the array in categoryEffects, so it relies on the Category
// values running without a gap from kFullList to kArt. A category added at the end needs both this
// upper limit and a new list there.
bool isCategory(int category) { return category >= kFullList && category <= kArt; }

// The category number is the index into the array, so the lists must stand in the order of the
// enum: 0 is the full list, 3 is black and white. The full list is not the union of the others: 78
// and 91, for example, appear only under a button, while 108 appears only in the full list. No id
// stands in two of the button lists, so an id leads to at most one button, and none repeats within
// a list, which lets the grid find a tile by its id. The returned reference stays valid because
// the lists are static.
const QVector<int>& categoryEffects(int category) {
  static const QVector<int> all[] = {
      {75, 74, 73,  76, 11,  80,  14,  27,  15, 79, 3,   0,   1,   108, 2,   102, 6,   106, 12,  4,  105,
       22, 23, 26,  125, 40, 132, 124, 133, 137, 120, 129, 16, 17,  41,  95,  118, 32,  31,  111, 29, 100,
       30, 35, 37,  38,  39,  56,  82,  51,  115, 113, 50, 116, 44,  49,  122, 131, 134, 93,  94,  64},
      {11, 14, 15, 78, 73, 74, 75, 76, 79, 80},
      {0, 1, 2, 3, 4, 91, 93, 94},
      {27, 28, 29, 30, 31, 32, 139, 140},
      {36, 37, 38, 39, 45, 50, 57, 63},
  };
  // A static empty list gives the reference something lasting to refer to; a number such as -1 or
  // 5 ends here.
  static const QVector<int> none;
  return isCategory(category) ? all[category] : none;
}

// The translation is looked up at each call, not when the table is built, so a translator
// installed later takes effect at the next call. Without a translation the source text comes back:
// id 2 gives "Walden". An id missing from the table, such as 5 or -1, gives a null name and so an
// empty string.
QString effectName(int id) {
  const char* name = names().value(id, nullptr);
  return name ? QCoreApplication::translate("CEffectTab", name) : QString();
}

}  // namespace tarnwick::effects
