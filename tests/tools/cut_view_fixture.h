#pragma once
// The crop canvas in a stand-in of its dialog (a 174 x 106 navigator and the two size edits), and
// pointer input with fractional positions.
#include "cut_view.h"
#include "cut_view_host.h"
#include "gui_test_app.h"

#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QPointF>
#include <QWidget>

#include <memory>

namespace crop_testing {

class CutHost : public QWidget, public ICutViewHost {
 public:
  QSize getMinviewSize() const override { return QSize(174, 106); }
  QLineEdit* cutWidthEdit() const override { return width_; }
  QLineEdit* cutHeightEdit() const override { return height_; }

 private:
  QLineEdit* width_ = new QLineEdit(this);
  QLineEdit* height_ = new QLineEdit(this);
};

// A picture of flat quarters, so that crops and rebuilds show where they came from.
QImage quarters(int width, int height);
// A picture whose every pixel tells where it lies, so that a crop a pixel off shows.
QImage coordinates(int width, int height);

// Sends a mouse event at `pos` (canvas pixels) with `held` buttons down.
void sendMouse(QWidget& widget, QEvent::Type type, QPointF pos, Qt::MouseButtons held);
// Presses at `from`, moves to `to` and paints while the button is down; does not release.
void pressAndMove(CCutView& view, QPointF from, QPointF to);
// Presses at `from`, moves to `to` and releases there.
void drag(CCutView& view, QPointF from, QPointF to);

class CutViewTest : public tarnwick::test::GuiTest {
 protected:
  void SetUp() override;
  // Gives the canvas a picture of width x height and lays it out, as its first paint does.
  void show(int width, int height);

  std::unique_ptr<CutHost> host_;
  CCutView* view_ = nullptr;
};

}  // namespace crop_testing
