/*
 * Creates the canvas on a fresh host for each test; show hands it a picture and paints at once.
 */
#include "cut_view_fixture.h"

namespace crop_testing {

void CutViewTest::SetUp() {
  GuiTest::SetUp();
  host_ = std::make_unique<CutHost>();
  view_ = new CCutView(host_.get(), host_.get());
}

void CutViewTest::show(int width, int height) {
  view_->setImage(quarters(width, height), 0, 0);
  view_->grab();
}

}  // namespace crop_testing
