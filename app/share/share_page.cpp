/*
 * Moves a network page between waiting for a login, loading albums and sharing. Each request locks
 * the controls and goes to the sharing window, whose signals reach every page and unlock only the
 * one they name. setUpPage() has to run before the methods that touch widgets, since the
 * constructor leaves the form's pointers null.
 */
#include "share_page.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include "share_view.h"
#include "text_field_limit.h"

namespace {

// A repeated post of the same content turns the status red for the rest of the page's life.
const QString kRepeatedStyle = QStringLiteral("color:rgb(217, 26, 26)");

}  // namespace

CSharePage::CSharePage(QWidget* parent, CShareView* view, int id, const char* tokenKey, const Texts& texts)
    : QDialog(parent), shareView(view), m_id(id), m_tokenKey(QString::fromLatin1(tokenKey)), m_texts(texts) {}

CSharePage::~CSharePage() = default;

void CSharePage::setUpPage(const Form& form) {
  m_form = form;
  m_form.shareWidget->hide();
  setControlsEnabled(false);
  connect(m_form.loginBtn, &QPushButton::clicked, this, &CSharePage::onLogin);
  // Cancel runs the same slot as the login button, so it starts a new login. onLogin() is virtual:
  // a derived page's override is what runs.
  connect(m_form.cancelButton, &QPushButton::clicked, this, &CSharePage::onLogin);
  connect(shareView, &CShareView::authSuccess, this, &CSharePage::onAuthSuccess);
  connect(shareView, &CShareView::authActiveFailed, this, &CSharePage::onAuthActiveQuit);
  connect(shareView, &CShareView::uploadSuccess, this, &CSharePage::onUploadFinished);
  connect(shareView, &CShareView::requestFailed, this, &CSharePage::onRequestFailed);
  if (m_form.albums) connect(shareView, &CShareView::updateAlums, this, &CSharePage::onUpdateAlum);
  for (const auto& [field, limit] : m_form.limits)
    connect(field, &QTextEdit::textChanged, this, &CSharePage::textChangedDealing);
  // A text edit receives its mouse events on the viewport, so the filter has to sit there for an
  // overriding eventFilter() to see them.
  m_form.descriptionStr->viewport()->installEventFilter(this);
}

void CSharePage::showStoredToken(const QString& token) {
  accessToken = token;
  m_form.shareWidget->setVisible(!token.isEmpty());
  m_form.loginBtn->setVisible(token.isEmpty());
  setControlsEnabled(true);
}

void CSharePage::setImage(const QPixmap& picture) { m_form.preview->setPixmap(picture); }

void CSharePage::showAlbumsLoading() {
  if (m_texts.albumLoading) showStatus(m_texts.albumLoading);
  setControlsEnabled(false);
}

void CSharePage::setControlsEnabled(bool enabled) {
  for (QWidget* control : m_form.controls) control->setEnabled(enabled);
}

// The unnamed strings stay as the caller passed them, and so do the album ones on a page without
// albums.
void CSharePage::getUploadParams(QString& description, QString& albumId, QString& albumName, QString&,
                                 QString&, QString&, QString&, QString&) const {
  description = m_form.descriptionStr->toPlainText();
  if (m_form.albums) {
    albumName = selectedAlbumName();
    albumId = selectedAlbumId();
  }
}

void CSharePage::onLogin() {
  showStatus(m_texts.login);
  // A list from before this login no longer counts; onUpdateAlum() sets the flag again.
  albumListLoaded = false;
  setControlsEnabled(false);
  shareView->login();
}

void CSharePage::onAuthSuccess(int page) {
  if (page != m_id) return;
  // Without a stored token there is nothing to share with, so only the login button comes back and
  // the other controls stay locked.
  if (!shareView->hasStoredToken(m_tokenKey)) {
    m_form.loginBtn->setEnabled(true);
    m_form.messageLabel->setText(QStringLiteral(" "));
    return;
  }
  m_form.shareWidget->show();
  m_form.loginBtn->hide();
  // share() sends this copy, so it has to be renewed after each login.
  accessToken = shareView->storedToken(m_tokenKey);
  if (m_form.albums) {
    // The window asked for the album list before it told the page; the answer comes as updateAlums.
    showAlbumsLoading();
    // Tabs and controls now wait for onUpdateAlum() or, when the list fails, onRequestFailed().
    setOtherTabsEnabled(false);
  } else {
    // The login may have ended an upload whose session had run out, which held the other tabs.
    setOtherTabsEnabled(true);
    setControlsEnabled(true);
  }
}

void CSharePage::onAuthActiveQuit(int page) {
  if (page != m_id) return;
  m_form.messageLabel->setText(QString());
  setControlsEnabled(true);
}

void CSharePage::onUpdateAlum(QMap<QString, QString> albums, int page) {
  if (page != m_id || !m_form.albums) return;
  // Keys are ids and values are names. The map is sorted by key as text, so the box shows id "10"
  // before id "9".
  albumMap = albums;
  m_form.albums->clear();
  // Each album keeps its id, so that two albums of one name stay apart.
  for (auto it = albumMap.cbegin(); it != albumMap.cend(); ++it) m_form.albums->addItem(it.value(), it.key());
  // An empty list leaves the flag alone, so after a login albumsLoaded() still answers false.
  if (m_form.albums->count() > 0) albumListLoaded = true;
  setOtherTabsEnabled(true);
  setControlsEnabled(true);
  m_form.messageLabel->setText(QStringLiteral(" "));
}

void CSharePage::share() {
  showStatus(m_texts.sending);
  // Locking comes before the request: should its result arrive during the call, locking afterwards
  // would undo the unlocking and leave the page stuck.
  setOtherTabsEnabled(false);
  setControlsEnabled(false);
  shareView->shareRequest(accessToken);
}

void CSharePage::onUploadFinished(int result, int page) {
  if (page != m_id) return;
  // -2 is judgeUpload()'s code for repeated content. A value not handled here leaves the status
  // text alone but still unlocks the page.
  if (result == -2) {
    if (m_texts.repeated) {
      m_form.messageLabel->setStyleSheet(kRepeatedStyle);
      showStatus(m_texts.repeated);
    }
  } else if (result == 1 || result == 2) {
    showStatus(m_texts.success);
  } else if (result == 0 || result == -1) {
    showStatus(m_texts.failure);
  }
  setOtherTabsEnabled(true);
  setControlsEnabled(true);
}

void CSharePage::onRequestFailed(int page, const QString& reason) {
  if (page != m_id) return;
  m_form.messageLabel->setText(reason);
  setOtherTabsEnabled(true);
  setControlsEnabled(true);
}

void CSharePage::textChangedDealing() {
  for (const auto& [field, limit] : m_form.limits)
    if (field == sender()) tarnwick::share::keepWithinLimit(*field, limit);
}

void CSharePage::setOtherTabsEnabled(bool enabled) { shareView->enableOtherTabs(m_id, enabled); }

QString CSharePage::text(const char* source) const {
  // metaObject() is virtual, so the context is the derived page's class name even when the call
  // comes from this base class.
  return QCoreApplication::translate(metaObject()->className(), source);
}

void CSharePage::showStatus(const char* source) { m_form.messageLabel->setText(text(source)); }

QString CSharePage::selectedAlbumName() const {
  return m_form.albums ? m_form.albums->currentText() : QString();
}

QString CSharePage::selectedAlbumId() const {
  // The id is the item data that onUpdateAlum() stored; with no album selected it comes out empty.
  return m_form.albums ? m_form.albums->currentData().toString() : QString();
}

bool CSharePage::eventFilter(QObject*, QEvent*) { return false; }

const QString CSharePage::kDescriptionStyle = QStringLiteral(
    "border:0px;color: rgb(110, 110, 110); font:\"Arial\"; font-size:13px; "
    "background-image: url(:/res/tarnwick/Images/ShareView/pic/bigInputBox.png)");
