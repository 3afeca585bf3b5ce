#pragma once
// The scroll area of the photo strip.
#include <QScrollArea>

class CScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  explicit CScrollArea(QWidget* parent);
};
