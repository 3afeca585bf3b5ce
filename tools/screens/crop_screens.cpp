#include "crop_screens.h"

#include "cut_dlg.h"
#include "cut_view.h"
#include "main_window.h"
#include "modal_seam.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>

namespace {

// A left-button drag on the canvas from `from` to `to`, as a user makes it.
void drag(CCutView& canvas, QPointF from, QPointF to) {
  const auto send = [&](QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, pos, pos, canvas.mapToGlobal(pos.toPoint()), button, held, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &event);
  };
  send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

}  // namespace

namespace tarnwick::screens {

bool photographCrop(CMainWindow& window, const QDir& out, Photograph photograph, WaitUntilReady waitUntilReady) {
  bool ok = true;
  bool ran = false;
  // The crop dialog is photographed as it opens, then with a 3:2 crop drawn a quarter smaller from
  // its bottom-right corner and cut, and confirmed; any other dialog is answered with OK.
  tarnwick::setModalHook([&](QDialog& dialog) {
    auto* crop = qobject_cast<CCutDlg*>(&dialog);
    if (!crop) return tarnwick::DialogAnswer::Ok;
    ran = true;
    crop->ensurePolished();
    ok = photograph(*crop, out, QStringLiteral("6_crop_dialog"));
    crop->constrainBtn2->click();
    CCutView& canvas = *crop->canvas();
    canvas.grab();
    const QRectF cropped = canvas.drawnCrop();
    drag(canvas, cropped.bottomRight(), cropped.bottomRight() - QPointF(cropped.width(), cropped.height()) / 4);
    // The canvas's paint writes the crop's size into the dialog's edits.
    canvas.grab();
    ok = ok && photograph(*crop, out, QStringLiteral("7_crop_3_2"));
    canvas.pbtCut->click();
    return tarnwick::DialogAnswer::Ok;
  });
  window.onactCrop();
  ok = waitUntilReady(window) && ran && ok && photograph(window, out, QStringLiteral("8_cropped"));
  tarnwick::setModalHook([](QDialog&) { return tarnwick::DialogAnswer::Ok; });
  return ok;
}

}  // namespace tarnwick::screens
