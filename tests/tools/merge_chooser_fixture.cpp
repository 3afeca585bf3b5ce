/*
 * Drives the exposure chooser of a main window through its own buttons, with the shared client
 * answering the size requests. Files reach the chooser through the file dialog hook, either as
 * bare paths or as pictures written below the test's home folder. SetUp waits for the client
 * before it creates the window, so that late answers to an earlier test do not mix with new ones.
 * The size check runs while events are processed, which is why pressOkAndWait has to wait for its
 * end.
 */
#include "merge_chooser_fixture.h"

#include "alignment_dlg.h"
#include "information_dlg.h"
#include "ip_client.h"
#include "merge_hdr_widget.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

namespace tools_testing {

void MergeChooserTest::SetUp() {
  MainWindowTest::SetUp();
  waitForIdleClient();
  CMainWindow& window = newWindow();
  chooser_ = window.findChild<CMergeHDRWidget*>();
  options_ = window.findChild<CAlignmentDlg*>();
  ASSERT_TRUE(chooser_ && options_);
  tarnwick::setModalHook([this](QDialog& dialog) {
    if (auto* message = qobject_cast<CInformationDlg*>(&dialog)) {
      const QString detail = message->detail();
      dialogs_ << QString("message %1").arg(message->messageId()) + (detail.isEmpty() ? "" : " " + detail);
    }
    return tarnwick::DialogAnswer::Ok;
  });
  answerFiles({});
}

void MergeChooserTest::answerFiles(const QStringList& files) {
  // The hook holds its own copy of the list and stays installed, so later file dialogs get the
  // same answer until this is called again.
  tarnwick::setFileDialogHook([this, files](const tarnwick::SFileRequest& request) {
    fileCaptions_ << request.caption;
    return tarnwick::SFileAnswer{QString(), QString(), files};
  });
}

QString MergeChooserTest::picture(const QString& name, QSize size, const QString& folder) {
  const QString dir = folder.isEmpty() ? home_.path() : home_.filePath(folder);
  QDir().mkpath(dir);
  QImage image(size, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient ramp(0, 0, size.width(), size.height());
  ramp.setColorAt(0, QColor(30, 60, 90));
  ramp.setColorAt(1, QColor(230, 200, 160));
  painter.fillRect(image.rect(), ramp);
  painter.end();
  const QString path = dir + "/" + name;
  EXPECT_TRUE(image.save(path, "PNG"));
  return path;
}

QString MergeChooserTest::brokenPicture(const QString& name) {
  const QString path = home_.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  // QFile flushes and closes as it goes out of scope, so the bytes are in the file once the path
  // is returned.
  file.write("these bytes are no picture at all");
  return path;
}

void MergeChooserTest::browse(const QStringList& files) {
  answerFiles(files);
  chooser_->selectImagePushButton->click();
}

QList<int> MergeChooserTest::pressOkAndWait() {
  // The spy is connected before the click so that no reply is missed.
  QSignalSpy replies(g_pIPClient, &Zal::CIPClient::updateHDRIcon);
  chooser_->startMergeHDRPushButton->click();
  EXPECT_TRUE(waitFor([this] { return !chooser_->isChecking(); }));
  QList<int> ids;
  for (const QList<QVariant>& reply : replies) ids << reply.at(0).toInt();
  return ids;
}

void MergeChooserTest::waitForIdleClient() {
  EXPECT_TRUE(waitFor([] { return !g_pIPClient->isHDRIconBusy(); }));
}

QStringList MergeChooserTest::visibleList() const {
  QStringList rows;
  for (int i = 0; i < chooser_->fileNamesListWidget->count(); ++i)
    rows << chooser_->fileNamesListWidget->item(i)->text();
  return rows;
}

}  // namespace tools_testing
