#pragma once
// One state of the crop history, relative to the picture the crop dialog received: the last cut
// and where the picture cut so far starts in it.
#include <QPointF>
#include <QVector>

struct CutRecord {
  // How far the last cut moved the origin (image pixels), and the size of the picture after it.
  QVector<double> info;
  // Where the picture cut so far starts in the received picture (turned by `angle` about its
  // centre); the sum of the cuts' moves.
  QPointF offset;
  // The sum of the turns in force at each cut, in degrees.
  double angle = 0;
};
