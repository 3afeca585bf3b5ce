// The sharing window's posts, on a thread of their own: the share of the picture and new albums.
#include <QDir>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtDebug>

#include "ip_client.h"
#include "main_window.h"
#include "share_api_client.h"
#include "share_judge.h"
#include "share_log.h"
#include "share_page.h"
#include "share_photo.h"
#include "share_transfer.h"
#include "share_view.h"

namespace {

// Sent along with the save a share asks for; onIPClientSaveFile compares it with the answer's id
// to tell that save from others.
constexpr int kShareSaveRequest = 13;

}  // namespace

// The temporary folder doubles as the busy flag: it is held from shareRequest until endShare lets
// go of it.
bool CShareView::isSharing() const { return m_photoFolder != nullptr; }

void CShareView::shareRequest(QString token) {
  if (isSharing()) return;
  // Kept for the whole share, so that the upload reads the page that asked, and the outcome names
  // that tab, even when the user has switched tabs since.
  m_shareTab = shareViewTab->currentIndex();
  // The picture goes into a folder only this user can enter, and leaves with it.
  m_photoFolder =
      std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarnwick-share-XXXXXX"));
  // m_photoFolder is set even when the folder could not be made, so endShare must clear it, or
  // each later request would return as already sharing.
  if (!m_photoFolder->isValid() || !m_mainWindow) {
    endShare();
    emit uploadSuccess(0, m_shareTab);
    return;
  }
  m_sharePending = true;
  m_token = token;
  m_photoPath = m_photoFolder->filePath(QStringLiteral("Photo.jpg"));
  m_mainWindow->saveForShare(m_photoPath, kShareSaveRequest);
}

void CShareView::onIPClientSaveFile(int requestId, bool ok) {
  // Done for any save, before the id is checked: a folder that endShare had to keep can go once
  // nothing is being written.
  if (!g_pIPClient->isSaving()) m_endedPhotoFolder.reset();
  // Each share request answers one save: a later save of the main window starts nothing.
  if (requestId != kShareSaveRequest || !m_sharePending) return;
  m_sharePending = false;
  if (!ok) {
    endShare();
    emit uploadSuccess(0, m_shareTab);
    return;
  }
  uploadPhoto();
}

void CShareView::uploadPhoto() {
  qDebug("post......");
  QString fields[8];
  if (CSharePage* page = pageOfTab(m_shareTab))
    page->getUploadParams(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6],
                          fields[7]);
  // The post runs on another thread, so what it needs is copied into locals that the lambda holds
  // by value; naming a member there would capture this and read the window from that thread. The
  // copies also keep the constData pointers valid until apiUploadPhoto returns.
  QList<QByteArray> texts;
  for (const QString& field : fields) texts << field.toUtf8();
  const int network = networkOfTab(m_shareTab);
  const QByteArray photo = QFile::encodeName(m_photoPath);
  const QString srgbProfile = QDir::current().filePath(QStringLiteral("sRGB.icc"));
  const QByteArray token = m_token.toUtf8();
  const QString photoPath = m_photoPath;
  m_uploadProgress->setValue(0);
  m_uploadProgress->show();
  m_upload->start([=](std::string& reply, curl_xferinfo_callback progress) {
    // A photo that cannot be prepared goes as the main window saved it.
    tarnwick::share::prepareSharePhoto(photoPath, srgbProfile);
    return tarnwick::share::apiUploadPhoto(
        network, photo.constData(), token.constData(), texts[0].constData(), texts[1].constData(),
        texts[2].constData(), "NULL", texts[3].constData(), texts[4].constData(), texts[5].constData(),
        texts[6].constData(), texts[7].constData(), reply, progress);
  });
}

void CShareView::onUploadProgress(qint64 sent, qint64 total) {
  m_uploadProgress->setMaximum(int(qMin<qint64>(total, INT_MAX)));
  m_uploadProgress->setValue(int(qMin(sent, total)));
}

void CShareView::onUploadFinished(int transferred, const QByteArray& reply) {
  m_uploadProgress->hide();
  const std::string text = reply.toStdString();
  const tarnwick::share::UploadOutcome outcome = tarnwick::share::judgeUpload(transferred, text);
  if (outcome.code == 0)
    tarnwick::share::writeShareLog(tarnwick::share::shareLogPath(), text, m_token.toStdString());
  const int tab = m_shareTab;
  // Comes before both branches, so that isSharing() is already false when login() or a slot of
  // uploadSuccess runs. A timed-out session goes to login() without emitting uploadSuccess.
  endShare();
  if (outcome.timedOut) {
    showSessionTimedOut(tr("The session has timed out for sharing. "));
    login();
    return;
  }
  emit uploadSuccess(outcome.code, tab);
}

void CShareView::endShare() {
  m_sharePending = false;
  // Deleting the folder during a save would take it from under the file being written. It is
  // parked instead until onIPClientSaveFile finds the saving over; m_photoFolder is null either
  // way.
  if (g_pIPClient && g_pIPClient->isSaving()) m_endedPhotoFolder = std::move(m_photoFolder);
  m_photoFolder.reset();
  m_photoPath.clear();
}

void CShareView::createAlbum(QString token, QString albumName, QString albumDescription) {
  const int network = networkOfTab(shareViewTab->currentIndex());
  const QByteArray texts[] = {token.toUtf8(), albumName.toUtf8(), albumDescription.toUtf8()};
  const bool started = m_albumRequest->start([=](std::string& reply, curl_xferinfo_callback) {
    return tarnwick::share::apiCreateAlbum(network, texts[0].constData(), texts[1].constData(),
                                           texts[2].constData(), reply);
  });
  if (!started) emit newAlbumSuccess(0, QString());
}

void CShareView::onAlbumCreated(int transferred, const QByteArray& reply) {
  const tarnwick::share::NewAlbumOutcome outcome =
      tarnwick::share::judgeNewAlbum(transferred, reply.toStdString());
  if (outcome.timedOut) {
    showSessionTimedOut(tr("The session has timed out for sharing."));
    login();
  }
  // Emitted after a timeout too, unlike uploadSuccess, so whoever waits for the album still gets
  // an answer.
  emit newAlbumSuccess(outcome.ok, QString::fromStdString(outcome.albumId));
}
