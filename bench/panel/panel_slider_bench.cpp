// A brightness slider drag on the adjustment panel of the program's window, on a merged
// 12-megapixel picture shown 1600 pixels wide: from the slider's value change to the image view
// repainted with the engine's answer. Target: under 40 ms median. Run it on two cores with
// `taskset -c 0,1`. Prints a table.
#include "algorithm_widget.h"
#include "main_window.h"
#include "merged_window.h"
#include "phase_timer.h"
#include "render_view_widget.h"
#include "support/process_stats.h"

#include <QApplication>
#include <QSlider>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using namespace tarnwick::bench;

constexpr double kMegapixels = 12.0;
constexpr const char* kSet = "OldHouse";
constexpr int kSliderRequest = 1;
constexpr int kViewWidth = 1600;
constexpr int kMoves = 25;
constexpr double kTarget = 0.040;

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  showOnlyQtWarnings();
  MergedWindow merged(kSet, kMegapixels, kViewWidth);
  ClientSession& session = merged.session();
  CRenderViewWidget* view = merged.window().renderView();
  CAlgorithmWidget* panel = merged.window().algorithmWidget();
  QSlider* brightness = panel->findChild<QSlider*>("brightnessSlider");
  panel->initForMergedImage(true);
  const int width = merged.workingSize().width(), height = merged.workingSize().height();

  // What the window does with a preview answer: the view shows it and paints.
  Clock::time_point painted;
  QObject::connect(&session.client(), &Zal::CIPClient::updatePreview, view, [&](int requestId, const QImage& image) {
    if (requestId != kSliderRequest) return;
    view->setResultImage(image, true);
    view->centerImage();
    view->repaint();
    painted = Clock::now();
  });
  // The view fits the whole picture into 1600 pixels; the first answer sets it up.
  const double zoom = double(kViewWidth) / width;
  session.forget();
  session.client().getPreview(kViewWidth, height * zoom, 0, 0, width, height, 0, kSliderRequest, true, zoom, 1.0);
  ClientSession::runUntil([&] { return session.firstPreview(kSliderRequest) != nullptr; });

  std::vector<double> seconds, answered, posted;
  // The engine's trace lines would break up the table.
  std::optional<tarnwick::testing::QuietStdout> quiet(std::in_place);
  for (int move = 1; move <= kMoves; ++move) {
    session.forget();
    painted = {};
    const Clock::time_point start = Clock::now();
    brightness->setValue(move % 2 ? move : -move);
    posted.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    ClientSession::runUntil([&] { return painted != Clock::time_point{} && session.firstSmallPreview(kSliderRequest); });
    seconds.push_back(std::chrono::duration<double>(painted - start).count());
    answered.push_back(secondsSince(start, *session.firstPreview(kSliderRequest)));
  }
  quiet.reset();
  const double m = median(seconds);
  std::printf("%s, merged %dx%d working picture; view %d pixels wide; %d of %d cores usable\n", kSet, width, height,
              kViewWidth, usableCores(), QThread::idealThreadCount());
  std::printf("  %-52s %8.1f ms  (median of %d; target %.0f ms: %s)\n", "brightness value change to repainted view",
              m * 1e3, kMoves, kTarget * 1e3, m < kTarget ? "met" : "MISSED");
  std::printf("  %-52s %8.1f ms\n", "of which: the panel's slots to the request", median(posted) * 1e3);
  std::printf("  %-52s %8.1f ms\n", "of which: to the engine's updatePreview", median(answered) * 1e3);
  std::printf("  %-52s %8.1f ms\n", "slowest move", *std::max_element(seconds.begin(), seconds.end()) * 1e3);
  return 0;
}
