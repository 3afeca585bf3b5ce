// tarnwick_screens FOLDER OUT: runs the real main window offscreen on the exposures in FOLDER (in
// name order) through open, a merge with alignment and anti-ghost and its default tone mapping, one
// brightness change, a save as JPEG and a 3:2 crop, and writes a PNG of the whole window (or of the
// crop dialog) after each step, with the saved picture, into OUT; then the windows it opens
// (batch_*.png: the batch window on the exposures as one set; effect_*.png: the effects window, an
// effect applied and undone; share_*.png: the sharing window on the saved picture) and the Create HDR
// file chooser over the window. Reviewers see the program with it without a desktop.
#include "batch_screens.h"
#include "crop_screens.h"
#include "effect_screens.h"
#include "file_chooser_screen.h"
#include "file_dialog_seam.h"
#include "ip_client.h"
#include "main_window.h"
#include "modal_seam.h"
#include "pipeline_command.h"
#include "register_resources.h"
#include "screen_shots.h"
#include "settings_path.h"
#include "share_screens.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

using tarnwick::screens::photograph;
using tarnwick::screens::waitUntilReady;

constexpr int kBrightness = 40;
constexpr int kReleasedValueRequest = 3;

const QStringList kExposureSuffixes{"*.jpg", "*.jpeg", "*.jpe", "*.png", "*.tif", "*.tiff", "*.bmp",
                                    "*.JPG", "*.JPEG", "*.JPE", "*.PNG", "*.TIF", "*.TIFF", "*.BMP"};

int run(const QDir& folder, const QDir& out) {
  const QStringList names = folder.entryList(kExposureSuffixes, QDir::Files, QDir::Name);
  if (names.size() < 2) {
    std::fprintf(stderr, "%s holds fewer than two exposures\n", qPrintable(folder.path()));
    return 2;
  }
  QStringList exposures;
  for (const QString& name : names) exposures << folder.absoluteFilePath(name);

  // The message boxes (the saved-picture message) are answered with OK; the file choosers with
  // the exposure to open and the file to save.
  const tarnwick::ScopedModalHook messages([](QDialog&) { return tarnwick::DialogAnswer::Ok; });
  QString nextFile;
  QString nextFilter;
  tarnwick::setFileDialogHook([&](const tarnwick::SFileRequest&) { return tarnwick::SFileAnswer{nextFile, nextFilter}; });

  CMainWindow window(g_pIPClient->base(), QString(), nullptr);
  window.resize(1440, 900);
  window.show();
  bool ok = waitUntilReady(window) && photograph(window, out, QStringLiteral("1_start"));

  nextFile = exposures.first();
  window.onOpenFile();
  ok = ok && waitUntilReady(window) && photograph(window, out, QStringLiteral("2_open"));

  window.mergeFiles(exposures, true, true);
  ok = ok && waitUntilReady(window) && photograph(window, out, QStringLiteral("3_merge_default_tone_mapping"));

  // The panel's brightness slider moved, so that the panel holds the value that the effects window
  // starts from, and its release, as the adjustment panel sends it.
  window.findChild<QSlider*>(QStringLiteral("brightnessSlider"))->setValue(kBrightness);
  window.setProcessing();
  g_pIPClient->setAlgorithmValue(EPA_BRIGHTNESS, kBrightness, kReleasedValueRequest, false, false);
  ok = ok && waitUntilReady(window) && photograph(window, out, QStringLiteral("4_brightness"));

  nextFile = out.filePath(QStringLiteral("5_saved.jpg"));
  nextFilter = QStringLiteral("JPEG File (*.jpg)");
  QFile::remove(nextFile);
  window.onsaveFileAs();
  ok = ok && waitUntilReady(window) && photograph(window, out, QStringLiteral("5_save"));
  if (!QFile::exists(nextFile)) {
    std::fprintf(stderr, "the save wrote no file\n");
    ok = false;
  }
  ok = ok && tarnwick::screens::photographCrop(window, out, photograph, waitUntilReady);
  ok = tarnwick::screens::photographBatchWindow(window, exposures, out) && ok;
  ok = tarnwick::screens::photographEffectWindow(window, out) && ok;
  tarnwick::setFileDialogHook({});
  ok = ok && photographSharing(window, out);
  window.setModified(false);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER OUT\n", argv[0]);
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  prepareSharingScreens();
  // The program's settings and Qt's own (the file chooser's history) stay in a folder of the run's
  // own, so that the user's are never touched.
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
  settingsPath = home.filePath(QStringLiteral("tarnwick.ini"));
  QApplication app(argc, argv);
  const QDir folder(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[1])));
  const QDir out(QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[2])));
  if (!folder.exists() || !QDir().mkpath(out.path())) {
    std::fprintf(stderr, "no folder %s, or cannot make %s\n", argv[1], argv[2]);
    return 2;
  }
  // The engine reads its configuration from the program folder.
  QDir::setCurrent(QCoreApplication::applicationDirPath());
  tarnwick::registerResources();
  QFile style(QStringLiteral(":/res/tarnwick/StyleSheets/tarnwick.qss"));
  if (style.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromLatin1(style.readAll()));
  g_pIPClient = new Zal::CIPClient(&app);
  g_pIPClient->reset(-1, QString(), 0);
  int result = run(folder, out);
  if (!photographCreateHdrFileChooser(folder, out)) result = 1;
  delete g_pIPClient;
  g_pIPClient = nullptr;
  return result;
}
