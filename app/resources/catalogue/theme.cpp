/*
 * Builds the font of the pictures' words, sized in pixels so that screen resolution cannot change
 * its fit.
 */
#include "theme.h"

namespace tarnwick::theme {

QFont font(int pixelSize, QFont::Weight weight)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    f.setStyleStrategy(QFont::PreferAntialias);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

}  // namespace tarnwick::theme
