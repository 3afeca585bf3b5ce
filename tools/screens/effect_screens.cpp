#include "effect_screens.h"

#include "effect_tab.h"
#include "effect_thumnail.h"
#include "effect_view.h"
#include "effect_widget.h"
#include "ip_client.h"
#include "main_window.h"
#include "modal_seam.h"
#include "screen_shots.h"
#include "thumnail_widget.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QSlider>

namespace tarnwick::screens {
namespace {

// The second effect of the first category, at the strength a user might settle on.
constexpr int kPickedPosition = 1;
constexpr int kStrength = 60;

// Waits until the preview asked for last has come.
bool previewShown(CEffectWidget& dialog) {
  return waitFor([&] { return dialog.isEnabled() && !dialog.effectView()->isBusy(); });
}

}  // namespace

bool photographEffectWindow(CMainWindow& window, const QDir& out) {
  auto* dialog = window.findChild<CEffectWidget*>();
  if (!dialog) return false;
  CEffectTab* grid = dialog->effectTab();
  bool ok = true;
  // The user in the dialog: the grid's thumbnails come, an effect is picked and set to 60 %, and
  // Apply ends the run.
  const ScopedModalHook user([&](QDialog&) {
    dialog->show();
    ok = waitFor([&] { return !grid->loadedFlags().isEmpty() && !grid->loadedFlags().contains(false); });
    ok = ok && photograph(window, {dialog}, out, QStringLiteral("effect_1_open"));
    CEffectThumnail* tile = grid->thumbnailAt(kPickedPosition);
    if (!tile) {
      ok = false;
      dialog->hide();
      return DialogAnswer::Cancel;
    }
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(40, 40), tile->mapToGlobal(QPoint(40, 40)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(tile, &press);
    ok = ok && previewShown(*dialog);
    int previews = 0;
    const QMetaObject::Connection counting =
        QObject::connect(g_pIPClient, &Zal::CIPClient::updateEffect, dialog, [&] { ++previews; });
    qobject_cast<CThumnailWidget*>(tile->parentWidget())->strenthSlider->setValue(kStrength);
    ok = ok && waitFor([&] { return previews > 0; });
    QObject::disconnect(counting);
    ok = ok && photograph(window, {dialog}, out, QStringLiteral("effect_2_strength"));
    dialog->hide();
    return DialogAnswer::Ok;
  });
  window.onactEffect();
  ok = waitUntilReady(window) && ok && photograph(window, out, QStringLiteral("effect_3_apply"));
  window.onUndo();
  ok = waitUntilReady(window) && ok && photograph(window, out, QStringLiteral("effect_4_undo"));
  return ok;
}

}  // namespace tarnwick::screens
