#pragma once
// What the crop canvas needs of the dialog that holds it: the navigator's size, which bounds the
// thumbnail the canvas makes, and the two size edits, which follow the crop while no mouse button
// is down. The crop dialog implements it.
#include <QSize>

class QLineEdit;

class ICutViewHost {
 public:
  virtual ~ICutViewHost() = default;

  virtual QSize getMinviewSize() const = 0;
  virtual QLineEdit* cutWidthEdit() const = 0;
  virtual QLineEdit* cutHeightEdit() const = 0;
};
