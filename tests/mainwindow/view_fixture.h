#pragma once
// The image view on the program's engine client, owned by a window stand-in that records what the
// view asks of it.
#include "ip_client.h"
#include "render_view_host.h"
#include "render_view_widget.h"

#include <QSlider>

#include <gtest/gtest.h>

#include <memory>

namespace view_testing {

class TestHost : public IRenderViewHost {
 public:
  TestHost();

  QSlider* zoomSlider() const override { return slider_.get(); }
  void setZoomSliderValue(double zoom) override;
  bool isProcessing() const override { return processing; }
  void setProcessing() override;
  bool isSavingHdr() const override { return savingHdr; }
  void endPanelPicker() override { ++pickerEnds; }

  bool processing = false;
  bool savingHdr = false;
  int processingCalls = 0;
  int pickerEnds = 0;
  QList<double> shownZooms;

 private:
  std::unique_ptr<QSlider> slider_;
};

// A view of `viewSize`, shown offscreen (so it has seen its first resize), on the process's engine
// client without a document.
class RenderViewTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Gives the view an image of that size at rotation `rotation` and zooms it to `zoom` (0: fit).
  void openImage(int width, int height, int rotation = 0, double zoom = 0);
  // A left-button drag from the view's centre by the given steps, released at its end.
  void drag(const QVector<QPoint>& steps, Qt::MouseButton button = Qt::LeftButton);
  void click(QPoint at, Qt::MouseButton button);
  // What the view shows.
  QImage grab();

  static constexpr QSize kViewSize{800, 600};
  TestHost host_;
  std::unique_ptr<CRenderViewWidget> view_;
};

// A picture of one colour.
QImage filled(QSize size, QColor colour);
// The engine client shared by the process's tests; its workers build their instances from the
// program folder's files.
Zal::CIPClient& client();

}  // namespace view_testing
