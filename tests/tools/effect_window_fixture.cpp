#include "effect_window_fixture.h"

#include "effect_tab.h"
#include "effect_thumnail.h"
#include "effect_widget.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "thumnail_widget.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace tools_testing {

using namespace tarnwick::effects;

SEffectRequest thumbnailRequest(int id, int requestId) {
  return {SEffectRequest::Thumbnail, 0, id, requestId, false, {}, {}};
}
SEffectRequest blendRequest(int blend) {
  return {SEffectRequest::EffectValue, kSetBlend, blend, kEffectRequest, true, {}, {}};
}

void EffectWindowTest::SetUp() {
  MainWindowTest::SetUp();
  // The lambdas read the members at the time of the call, so a test can change iconBusy_ or
  // thumbnailRevision_ while the window is in use.
  setEffectClientStandIn({[this] { return iconBusy_; }, [this](const SEffectRequest& r) { requests_ << r; },
                          [this] { return thumbnailRevision_; }});
  tarnwick::setModalHook([this](QDialog& dialog) {
    if (qobject_cast<CEffectWidget*>(&dialog)) {
      dialogs_ << "effect dialog";
      return user_ ? user_() : tarnwick::DialogAnswer::Cancel;
    }
    if (auto* message = qobject_cast<CInformationDlg*>(&dialog)) dialogs_ << QString("message %1").arg(message->messageId());
    return tarnwick::DialogAnswer::Ok;
  });
  CMainWindow& window = newWindow();
  dialog_ = window.findChild<CEffectWidget*>();
  ASSERT_NE(dialog_, nullptr);
  grid_ = dialog_->effectTab();
}

void EffectWindowTest::TearDown() {
  MainWindowTest::TearDown();
  setEffectClientStandIn({});
}

void EffectWindowTest::answerThumbnail(int requestId, const QImage& picture, int code) {
  emit g_pIPClient->updateEffectIcon(requestId, picture, code, 0, 0);
}

void EffectWindowTest::answerPreview(const QImage& picture, int code) {
  emit g_pIPClient->updateEffect(kEffectRequest, picture, code);
}

CEffectThumnail* EffectWindowTest::tileOf(int id) const {
  const int position = grid_->shownEffects().indexOf(id);
  // An effect the grid does not show has position -1 and gives null, which rowOf passes on.
  return position < 0 ? nullptr : grid_->thumbnailAt(position);
}

CThumnailWidget* EffectWindowTest::rowOf(int id) const {
  CEffectThumnail* tile = tileOf(id);
  return tile ? qobject_cast<CThumnailWidget*>(tile->parentWidget()) : nullptr;
}

void EffectWindowTest::click(int id) {
  CEffectThumnail* tile = tileOf(id);
  // A failed assertion leaves only this method; the calling test carries on.
  ASSERT_NE(tile, nullptr) << id;
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 40), tile->mapToGlobal(QPoint(40, 40)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(tile, &press);
}

QVector<int> EffectWindowTest::marked() const {
  QVector<int> ids;
  for (int position = 0; position < grid_->shownEffects().size(); ++position)
    if (grid_->thumbnailAt(position)->isChecked()) ids << grid_->shownEffects()[position];
  return ids;
}

QVector<int> EffectWindowTest::takePreviews() {
  QVector<int> ids;
  for (const SEffectRequest& r : requests_)
    if (r.kind == SEffectRequest::EffectValue && r.pid == kShowEffect) ids << r.value;
  // This drops the thumbnail and blend requests too, so a test that needs them must read requests_
  // first.
  requests_.clear();
  return ids;
}

QImage EffectWindowTest::ramp(QSize size) {
  QImage picture(size, QImage::Format_RGB32);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, size.width(), size.height());
  gradient.setColorAt(0, QColor(20, 60, 140));
  gradient.setColorAt(0.5, QColor(200, 170, 90));
  gradient.setColorAt(1, QColor(240, 240, 230));
  painter.fillRect(picture.rect(), gradient);
  return picture;
}

}  // namespace tools_testing
