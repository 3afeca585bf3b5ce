// The effect dialog on a merged 12-megapixel picture, in the program's window: from the build of
// the largest category to its last thumbnail, with the longest time the GUI thread went without
// handling events meanwhile; a click and a strength drag while the preview worker renders the
// clicked effect at full size, each step of which must return at once; the Effects command, from
// the click to the open dialog, also while the worker of the last opening still renders, and the
// GUI thread's longest stall while the first preview arrives and the wait animation turns.
// Targets: all thumbnails within 2 s on 8 cores, no stall over 16 ms. Prints a table.
#include "effect_catalogue.h"
#include "effect_tab.h"
#include "effect_thumnail.h"
#include "effect_widget.h"
#include "main_window.h"
#include "modal_seam.h"
#include "merged_window.h"
#include "phase_timer.h"
#include "pipeline_command.h"
#include "support/process_stats.h"
#include "thumnail_widget.h"
#include "effect_requests.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QThread>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using namespace tarnwick::bench;
using tarnwick::effects::categoryEffects;

constexpr double kMegapixels = 12.0;
constexpr const char* kSet = "OldHouse";
constexpr int kViewWidth = 1600;
constexpr int kRuns = 3;
constexpr int kDragSteps = 20;
constexpr double kThumbnailTarget = 2.0;
constexpr double kStallTarget = 0.016;

// The GUI thread's processor time so far, in seconds.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + now.tv_nsec * 1e-9;
}

// The longest gap between two turns of the GUI thread's event loop while it runs: a timer that
// wants to fire every millisecond notes how late each firing is, in wall time and in the thread's
// own processor time. The wall time also counts the time the thread waited, for a lock or for a
// core on a busy machine; the processor time counts only its own work.
struct Stall {
  double wall = 0;
  double own = 0;
};

class StallWatch {
 public:
  StallWatch() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const Clock::time_point now = Clock::now();
      const double seconds = threadSeconds();
      longest_.wall = std::max(longest_.wall, std::chrono::duration<double>(now - last_).count());
      longest_.own = std::max(longest_.own, seconds - lastSeconds_);
      last_ = now;
      lastSeconds_ = seconds;
    });
  }
  void start() {
    longest_ = {};
    last_ = Clock::now();
    lastSeconds_ = threadSeconds();
    timer_.start();
  }
  Stall stop() {
    timer_.stop();
    return longest_;
  }

 private:
  QTimer timer_;
  Clock::time_point last_;
  double lastSeconds_ = 0;
  Stall longest_;
};

// Runs the event loop for a while.
void runFor(int milliseconds) {
  QTimer settle;
  settle.setSingleShot(true);
  settle.start(milliseconds);
  ClientSession::runUntil([&] { return !settle.isActive(); });
}

// The largest category: the one whose list is longest.
int largestCategory() {
  int best = tarnwick::effects::kClassic;
  for (int category = tarnwick::effects::kClassic; category <= tarnwick::effects::kArt; ++category)
    if (categoryEffects(category).size() > categoryEffects(best).size()) best = category;
  return best;
}

void click(CEffectThumnail* tile) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 40), tile->mapToGlobal(QPoint(40, 40)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tile, &press);
}

// The longest of several user actions on the GUI thread, each timed on its own.
class ActionTimer {
 public:
  void operator()(const std::function<void()>& act) {
    const Clock::time_point before = Clock::now();
    act();
    longest_ = std::max(longest_, std::chrono::duration<double>(Clock::now() - before).count());
  }
  double longest() const { return longest_; }

 private:
  double longest_ = 0;
};

const char* verdict(double seconds, double target) { return seconds < target ? "met" : "MISSED"; }

// The preview answers of the effect worker, with their arrival times, while the object lives.
struct Previews {
  explicit Previews(Zal::CIPClient& client) {
    QObject::connect(&client, &Zal::CIPClient::updateEffect, &listening,
                     [this](int requestId) { answers.push_back({requestId, Clock::now(), {}}); });
  }
  QObject listening;
  std::vector<Answer> answers;
};

// A click and a strength drag while the worker renders the clicked effect, then a click on another
// effect once the dialog takes clicks again: the seconds to that click's preview, and the longest
// step on the GUI thread.
std::pair<double, double> clickAndDrag(ClientSession& session, CEffectTab* grid, CEffectWidget* dialog) {
  Zal::AlgorithmValues values{};
  values[EPA_EFFECT] = -1;
  QVector<QPoint> curve{{0, 0}, {255, 255}, {256, 256}};
  Previews previews(session.client());
  session.client().startEffectThread(values.data(), curve);
  ClientSession::runUntil([&] { return previews.answers.size() == 1; });
  ActionTimer action;
  const Clock::time_point start = Clock::now();
  action([&] { click(grid->thumbnailAt(1)); });
  auto* row = qobject_cast<CThumnailWidget*>(grid->thumbnailAt(1)->parentWidget());
  for (int step = 1; step <= kDragSteps; ++step) {
    action([&] { row->strenthSlider->setValue(100 - step * 2); });
    QCoreApplication::processEvents();
  }
  // The dialog takes no clicks until the clicked effect's preview has come; the worker may still
  // render the strength then.
  ClientSession::runUntil([&] { return dialog->isEnabled(); });
  action([&] { click(grid->thumbnailAt(2)); });
  // A command of no strength change that answers after the click's preview, under its own id.
  constexpr int kMarker = 999;
  session.client().setEffectValue(tarnwick::effects::kSetBlend, 50, kMarker, false);
  ClientSession::runUntil([&] { return previews.answers.back().requestId == kMarker; });
  const Answer& clicked = previews.answers[previews.answers.size() - 2];
  return {std::chrono::duration<double>(clicked.at - start).count(), action.longest()};
}

struct Opening {
  double command = 0;  // the Effects command on the GUI thread
  double opened = 0;   // from the command to the open dialog
  Stall stall;         // the longest stall from the command until the dialog has shown for a while
};

// The Effects command as a user gives it; the dialog, once open, shows and turns its wait animation
// for a while, then is cancelled. With `busyWorker`, the worker of the last opening is still
// rendering an effect when the command comes.
Opening openEffects(CMainWindow& window, CEffectWidget* dialog, bool busyWorker) {
  Opening opening;
  StallWatch watch;
  Clock::time_point start;
  tarnwick::setModalHook([&](QDialog&) {
    opening.opened = std::chrono::duration<double>(Clock::now() - start).count();
    dialog->show();
    dialog->awaitPreview();
    runFor(500);
    dialog->hide();
    return tarnwick::DialogAnswer::Cancel;
  });
  if (busyWorker) tarnwick::effects::setEffectValue(tarnwick::effects::kShowEffect, 14, 11, false);
  watch.start();
  start = Clock::now();
  window.onactEffect();
  opening.command = std::chrono::duration<double>(Clock::now() - start).count();
  ClientSession::runUntil([&] { return opening.opened > 0; });
  opening.stall = watch.stop();
  tarnwick::setModalHook({});
  return opening;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  showOnlyQtWarnings();
  MergedWindow merged(kSet, kMegapixels, kViewWidth);
  ClientSession& session = merged.session();
  CMainWindow& window = merged.window();
  const QSize working = merged.workingSize();
  std::optional<tarnwick::testing::QuietStdout> quiet(std::in_place);

  // The merge's last previews reach the window before anything is timed.
  ClientSession::runUntil([&] { return !window.isProcessing(); });
  runFor(1000);
  auto* dialog = window.findChild<CEffectWidget*>();
  CEffectTab* grid = dialog->effectTab();
  dialog->show();
  const int category = largestCategory();
  std::vector<double> lastThumbnail;
  Stall worst;
  for (int run = 0; run < kRuns; ++run) {
    ClientSession::runUntil([&] { return !session.client().isIconBusy(); });
    StallWatch watch;
    watch.start();
    const Clock::time_point start = Clock::now();
    grid->onShowFX(category);
    ClientSession::runUntil([&] { return !grid->loadedFlags().contains(false); });
    lastThumbnail.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    const Stall stall = watch.stop();
    worst = {std::max(worst.wall, stall.wall), std::max(worst.own, stall.own)};
  }
  const auto [dragSeconds, longestAction] = clickAndDrag(session, grid, dialog);
  dialog->hide();
  grid->enableIconTimer(false);
  ClientSession::runUntil([&] { return !session.client().isIconBusy(); });
  std::vector<Opening> openings;
  for (bool busyWorker : {false, true, false, true}) openings.push_back(openEffects(window, dialog, busyWorker));
  quiet.reset();

  const double m = median(lastThumbnail);
  std::printf("%s, merged %dx%d working picture; %d thumbnails; %d of %d cores usable\n", kSet, working.width(), working.height(),
              int(categoryEffects(category).size()), usableCores(), QThread::idealThreadCount());
  std::printf("  %-52s %8.1f ms  (median of %d; target %.0f ms: %s)\n", "category build to its last thumbnail",
              m * 1e3, kRuns, kThumbnailTarget * 1e3, verdict(m, kThumbnailTarget));
  std::printf("  %-52s %8.1f ms  (worst of %d; target %.0f ms: %s)\n", "longest GUI stall while they arrive",
              worst.wall * 1e3, kRuns, kStallTarget * 1e3, verdict(worst.wall, kStallTarget));
  std::printf("  %-52s %8.1f ms  (the GUI thread's own work in it)\n", "", worst.own * 1e3);
  std::printf("  %-52s %8.1f ms\n", "click, strength drag, click to its preview", dragSeconds * 1e3);
  std::printf("  %-52s %8.1f ms  (target %.0f ms: %s)\n", "longest click or drag step on the GUI thread",
              longestAction * 1e3, kStallTarget * 1e3, verdict(longestAction, kStallTarget));
  for (const bool busyWorker : {false, true}) {
    Opening slowest;
    for (size_t i = 0; i < openings.size(); ++i) {
      if ((i % 2 == 1) != busyWorker) continue;
      const Opening& o = openings[i];
      slowest = {std::max(slowest.command, o.command), std::max(slowest.opened, o.opened),
                 {std::max(slowest.stall.wall, o.stall.wall), std::max(slowest.stall.own, o.stall.own)}};
    }
    std::printf("%s\n", busyWorker ? "Effects while the last opening's worker renders (worst of 2)"
                                   : "Effects on an idle worker (worst of 2)");
    std::printf("  %-52s %8.1f ms  (target %.0f ms: %s)\n", "the command on the GUI thread", slowest.command * 1e3,
                kStallTarget * 1e3, verdict(slowest.command, kStallTarget));
    std::printf("  %-52s %8.1f ms\n", "command to the open dialog", slowest.opened * 1e3);
    std::printf("  %-52s %8.1f ms  (target %.0f ms: %s)\n", "longest GUI stall to the turning wait picture",
                slowest.stall.wall * 1e3, kStallTarget * 1e3, verdict(slowest.stall.wall, kStallTarget));
    std::printf("  %-52s %8.1f ms  (the GUI thread's own work in it)\n", "", slowest.stall.own * 1e3);
  }
  return 0;
}
