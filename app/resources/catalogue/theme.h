#pragma once

#include <QColor>
#include <QFont>

// The one visual language of the program's pictures: neutral dark greys around the image view's
// grey, one warm accent, and a single sans-serif family for every word drawn into a picture.
namespace tarnwick::theme {

inline const QColor kWindow{30, 30, 30};         // title bands, deepest background
inline const QColor kPanel{40, 40, 40};          // bars and dialog faces
inline const QColor kRaised{54, 54, 54};         // fields and secondary buttons
inline const QColor kHover{66, 66, 66};          // a control under the pointer
inline const QColor kSunken{24, 24, 24};         // a pressed control
inline const QColor kView{87, 87, 87};           // the image view's background
inline const QColor kEdge{72, 72, 72};           // hairlines between areas
inline const QColor kShadow{16, 16, 16};         // dark hairlines
inline const QColor kText{222, 222, 222};
inline const QColor kTextDim{150, 150, 150};
inline const QColor kDisabled{92, 92, 92};
inline const QColor kAccent{240, 156, 52};       // the only colour of the interface
inline const QColor kAccentHover{255, 183, 92};
inline const QColor kAccentPressed{196, 118, 30};
inline const QColor kOnAccent{30, 24, 16};
inline const QColor kSuccess{96, 186, 112};      // ticks of finished work
inline const QColor kFailure{222, 86, 76};       // crosses of failed work

// The family of every word in a picture, at a pixel size.
QFont font(int pixelSize, QFont::Weight weight = QFont::Normal);

}  // namespace tarnwick::theme
