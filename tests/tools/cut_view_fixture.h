#pragma once
// The crop canvas in a stand-in of its dialog: a 174 x 106 navigator and the two size edits.
#include "cut_input.h"
#include "cut_view.h"
#include "cut_view_host.h"
#include "gui_test_app.h"

#include <QLineEdit>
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

class CutViewTest : public tarnwick::test::GuiTest {
 protected:
  void SetUp() override;
  // Gives the canvas a picture of width x height and lays it out, as its first paint does.
  void show(int width, int height);

  std::unique_ptr<CutHost> host_;
  CCutView* view_ = nullptr;
};

}  // namespace crop_testing
