#pragma once
// A panel test that sees every request the panel sends to the engine client, with short names for
// the requests it expects and the user's gestures that make them.
#include "engine_request_print.h"
#include "engine_requests.h"
#include "panel_fixture.h"
#include "pipeline_command.h"

#include <QApplication>
#include <QMouseEvent>

#include <initializer_list>
#include <vector>

namespace panel_testing {

using tarnwick::adjust::SEngineRequest;
using Requests = std::vector<SEngineRequest>;

inline SEngineRequest value(int pid, int v, int requestId, bool coalesce = false, bool quiet = false) {
  return {SEngineRequest::Value, pid, v, requestId, coalesce, quiet, {}};
}
inline SEngineRequest enable(int pid, bool on) {
  return {SEngineRequest::Enable, pid, on ? 1 : 0, 0, false, false, {}};
}
inline SEngineRequest run(int pid, int requestId) { return {SEngineRequest::Run, pid, 0, requestId, false, false, {}}; }
inline SEngineRequest points(QVector<QPoint> list, bool coalesce) {
  return {SEngineRequest::Points, EPA_CURVE, 0, 1, coalesce, false, std::move(list)};
}
// A temperature and tint pair as the white balance sends it.
inline SEngineRequest pair(int temperature, int tint) {
  return {SEngineRequest::Values, EPA_TEMP_TINT, 0, 1, true, false, {}, {temperature, tint}};
}

class RecordingPanelTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    tarnwick::adjust::setRequestWatcher([this](const SEngineRequest& r) { sent_.push_back(r); });
  }
  void TearDown() override {
    tarnwick::adjust::setRequestWatcher({});
    PanelTest::TearDown();
  }

  // A picture loaded: the panel set up and nothing sent yet.
  CAlgorithmWidget& ready(bool hdr) {
    CAlgorithmWidget& p = panel();
    hdr ? p.initForHdrImage() : p.initForLdrImage();
    sent_.clear();
    return p;
  }
  // The engine's answer arrives: the window leaves its busy state.
  void answered() {
    window_->setReadyState();
    panel().setPanelEnabled(true);
  }
  void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QMouseEvent event(type, at, w->mapToGlobal(at), button, type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
  }
  // Moves a slider as a drag of its handle does, with the release the panel sees first.
  void drag(QSlider* s, std::initializer_list<int> values) {
    s->setSliderDown(true);
    for (int v : values) s->setValue(v);
    mouse(s, QEvent::MouseButtonRelease, QPoint(5, 7));
    s->setSliderDown(false);
  }

  Requests sent_;
};

}  // namespace panel_testing
