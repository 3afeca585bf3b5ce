#pragma once
// A main window with its effect dialog, whose requests of the engine client's effect services are
// taken by the test; the test answers them by emitting the client's signals.
#include "main_window_fixture.h"

#include "effect_requests.h"

#include <QImage>
#include <QVector>

#include <functional>

class CEffectTab;
class CEffectThumnail;
class CEffectWidget;
class CThumnailWidget;

namespace tools_testing {

using tarnwick::effects::SEffectRequest;

SEffectRequest thumbnailRequest(int id, int requestId);
SEffectRequest blendRequest(int blend);

class EffectWindowTest : public mainwindow_testing::MainWindowTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // What the user does while the effect dialog runs, and the answer that ends the run (Ok for
  // Apply). Without one, every run is cancelled at once. Other dialogs are answered with OK, and
  // every dialog is recorded in dialogs_ ("effect dialog", "message N").
  using DialogUser = std::function<tarnwick::DialogAnswer()>;
  void useDialog(DialogUser user) { user_ = std::move(user); }

  // The answers of the client, as its workers give them.
  void answerThumbnail(int requestId, const QImage& picture, int code = 0);
  void answerPreview(const QImage& picture, int code = 0);
  // A click on the tile of an effect in the grid.
  void click(int id);
  CEffectThumnail* tileOf(int id) const;
  CThumnailWidget* rowOf(int id) const;
  // The ids of the marked tiles.
  QVector<int> marked() const;
  // The effect ids of the preview requests (pid 1) sent since the last call.
  QVector<int> takePreviews();
  // A picture with a colour ramp, so that effects change it visibly.
  static QImage ramp(QSize size);

  CEffectWidget* dialog_ = nullptr;
  CEffectTab* grid_ = nullptr;
  QVector<SEffectRequest> requests_;
  bool iconBusy_ = false;
  // The revision of the picture the thumbnails are made from, as the client reports it.
  int thumbnailRevision_ = 1;
  DialogUser user_;
};

}  // namespace tools_testing
