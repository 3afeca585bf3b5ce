#include "file_chooser_screen.h"

#include "ip_client.h"
#include "main_window.h"
#include "settings_path.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

constexpr int kGiveUpMs = 30000;
// The chooser lists its folder on a thread of its own; once rows are there, a moment lets the
// icons and sizes arrive.
constexpr int kListSettleMs = 600;

// Whether the chooser's file list shows the rows of its folder.
bool listed(const QFileDialog& chooser) {
  const auto* list = chooser.findChild<QAbstractItemView*>(QStringLiteral("listView"));
  return list && list->model() && list->model()->rowCount(list->rootIndex()) > 0;
}

// The window as the screen shows it: the window, then each dialog over it where it stands.
QImage screenOf(QWidget& window, std::initializer_list<QWidget*> dialogs) {
  QImage screen = window.grab().toImage();
  QPainter painter(&screen);
  for (QWidget* dialog : dialogs)
    painter.drawPixmap(window.mapFromGlobal(dialog->mapToGlobal(QPoint(0, 0))), dialog->grab());
  return screen;
}

}  // namespace

bool photographCreateHdrFileChooser(const QDir& exposures, const QDir& out) {
  // The chooser opens in the folder of the last opened file.
  const QStringList names = exposures.entryList(QDir::Files, QDir::Name);
  if (names.isEmpty()) return false;
  {
    QSettings settings(settingsPath, QSettings::IniFormat);
    settings.setValue(QStringLiteral("qorzusession/lastopenpath"), exposures.absoluteFilePath(names.first()));
  }
  CMainWindow window(g_pIPClient->base(), QString(), nullptr);
  window.resize(1440, 900);
  window.show();

  const QString path = out.filePath(QStringLiteral("9_create_hdr_file_chooser.png"));
  bool written = false;
  QWidget* mergeDialog = nullptr;
  std::optional<QDeadlineTimer> settle;
  const QDeadlineTimer giveUp(kGiveUpMs);
  QTimer poll;
  poll.setInterval(50);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (giveUp.hasExpired()) {
      if (modal) modal->close();
      return;
    }
    if (!mergeDialog && modal && modal->inherits("CMergeHDRWidget")) {
      mergeDialog = modal;
      // Browse, as a click does; its chooser runs in a loop of its own.
      QMetaObject::invokeMethod(modal->findChild<QPushButton*>(QStringLiteral("selectImagePushButton")), "click",
                                Qt::QueuedConnection);
      return;
    }
    auto* chooser = qobject_cast<QFileDialog*>(modal);
    if (!chooser || !listed(*chooser)) return;
    if (!settle) settle = QDeadlineTimer(kListSettleMs);
    if (!settle->hasExpired()) return;
    written = screenOf(window, {mergeDialog, chooser}).save(path);
    chooser->reject();
    mergeDialog->close();
    poll.stop();
  });
  poll.start();
  window.onMergeHDRImage();
  poll.stop();
  window.close();
  std::printf("%s\n", written ? qPrintable(path) : "the Create HDR file chooser was not photographed");
  return written;
}
