/*
 * Gives a batch test a main window with its batch dialog and its own input and output folders, and
 * lets a running job end before the window goes. SetUp makes the folders first and the dialog
 * after them. A test then fills a folder with pictures or empty files, points the dialog at it
 * with useFolders and starts the job itself.
 */
#include "batch_dialog_fixture.h"

#include "ip_client.h"
#include "settings_path.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>

namespace batch_testing {

void BatchDialogTest::SetUp() {
  MainWindowTest::SetUp();
  input_ = home_.filePath("input");
  output_ = home_.filePath("output");
  QDir().mkpath(input_);
  QDir().mkpath(output_);
  newDialog();
}

void BatchDialogTest::TearDown() {
  // A job a test started ends before the next test's window.
  EXPECT_TRUE(waitForJobEnd());
  MainWindowTest::TearDown();
}

// Points batch_ at the new window's dialog, so a test must not go on using a pointer or reference
// it took earlier.
CBatch& BatchDialogTest::newDialog() {
  batch_ = newWindow().findChild<CBatch*>();
  batch_->initBatch();
  return *batch_;
}

void BatchDialogTest::writeExposures(const QString& folder, const QStringList& names) {
  for (int i = 0; i < names.size(); ++i) {
    QImage picture(48, 32, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y)
      for (int x = 0; x < picture.width(); ++x) {
        // The first pixel is 30, 90 or 150 for the three exposures of a set, and a fourth name
        // starts again at 30. The far corner adds 47 + 31 = 78, so the brightest level is 228 and
        // the bound at 255 is not reached.
        const int level = qBound(0, 30 + 60 * (i % 3) + x + y, 255);
        picture.setPixel(x, y, qRgb(level, level * 9 / 10, level * 8 / 10));
      }
    ASSERT_TRUE(picture.save(QDir(folder).filePath(names[i]))) << names[i].toStdString();
  }
}

void BatchDialogTest::touch(const QString& folder, const QStringList& names) {
  for (const QString& name : names) {
    QFile file(QDir(folder).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
  }
}

void BatchDialogTest::useFolders(const QString& input, const QString& output) {
  batch_->inputLineEdit->setText(input);
  batch_->outputLineEdit->setText(output);
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup("qorzusession");
  settings.setValue("lastIputpath", input);
  settings.setValue("lastOputpath", output);
}

QString BatchDialogTest::buttons(const CBatch& batch) {
  return QString("%1 %2 %3")
      .arg(batch.startBtn->isEnabled() ? "start" : "-")
      .arg(batch.stopBtn->isEnabled() ? "stop" : "-")
      .arg(batch.pauseBtn->isEnabled() ? "pause" : "-");
}

bool BatchDialogTest::waitForJobEnd() {
  // No engine client counts as no job, so TearDown passes then too.
  return waitFor([] { return !g_pIPClient || !g_pIPClient->isBatchRunning(); });
}

}  // namespace batch_testing
