#pragma once
// What the seven network pages of the sharing window have in common: the login states, the
// stored access token, the album list, the share and its result, the length limits of the text
// fields. A page does no network work itself: it asks the sharing window and follows its signals,
// acting only on those that name its own id.
#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>
#include <utility>

class CShareView;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

class CSharePage : public QDialog {
  Q_OBJECT

 public:
  ~CSharePage() override;

  int pageId() const { return m_id; }
  // The settings key of the page's access token.
  const QString& tokenKey() const { return m_tokenKey; }

  // Called by the sharing window.
  void setImage(const QPixmap& picture);
  bool albumsLoaded() const { return albumListLoaded; }
  void showAlbumsLoading();
  void setControlsEnabled(bool enabled);
  // Once the window has read the stored tokens: the page shows the share panel when `token` is
  // not empty, otherwise the login button, and becomes usable.
  void showStoredToken(const QString& token);
  // The texts of the upload, in this order: description, album id, album name, title, tags,
  // public, family and friend flags. The page sets those it has fields for.
  virtual void getUploadParams(QString& description, QString& albumId, QString& albumName, QString& title,
                               QString& tags, QString& isPublic, QString& isFamily, QString& isFriend) const;

 public slots:
  virtual void onLogin();
  virtual void onAuthSuccess(int page);
  void onAuthActiveQuit(int page);
  void onUpdateAlum(QMap<QString, QString> albums, int page);
  void onUploadFinished(int result, int page);
  // A login or an album list of this page failed: the page says why and is usable again.
  void onRequestFailed(int page, const QString& reason);
  void textChangedDealing();

 protected:
  // The page's status texts, untranslated; the translator takes them with the page's class name
  // as context. A page without albums has no album-loading text.
  struct Texts {
    const char* login;
    const char* albumLoading;
    const char* sending;
    const char* success;
    const char* failure;
    // Shown in red after the service reported the same content posted again; null leaves the
    // status as it was.
    const char* repeated = "Repeated sharing not permitted during a single session.";
  };

  // The widgets of a page's form that the common behaviour works on.
  struct Form {
    QLabel* preview;
    QWidget* shareWidget;
    QPushButton* loginBtn;
    QPushButton* shareBut;
    QPushButton* cancelButton;
    QLabel* messageLabel;
    QTextEdit* descriptionStr;
    QComboBox* albums;                         // null on pages without albums
    QList<QWidget*> controls;                  // what setControlsEnabled switches
    QList<std::pair<QTextEdit*, int>> limits;  // text fields and their length limits
  };
  using Limits = QList<std::pair<QTextEdit*, int>>;

  CSharePage(QWidget* parent, CShareView* shareView, int id, const char* tokenKey, const Texts& texts);

  // Once the form `ui` is set up: connects the window's signals and the limited fields, and keeps
  // the page waiting until the window has read the stored token. The controls are the three
  // buttons and the page's `inputs`.
  template <typename Ui>
  void setUpPage(Ui& ui, QLabel* preview, QComboBox* albums, const QList<QWidget*>& inputs,
                 const Limits& limits) {
    setUpPage(Form{preview, ui.shareWidget, ui.loginBtn, ui.shareBut, ui.cancelButton, ui.messageLabel,
                   ui.descriptionStr, albums,
                   QList<QWidget*>{ui.loginBtn, ui.shareBut, ui.cancelButton} + inputs, limits});
  }
  void setUpPage(const Form& form);

  // The share slot's work: the sending state, then the window's share with the page's token.
  void share();

  // Where the common behaviour enables or disables the window's other tabs; the pages without a
  // tab tell it by a signal of their own instead.
  virtual void setOtherTabsEnabled(bool enabled);

  // A status text through the translator, in the page's context.
  QString text(const char* source) const;
  void showStatus(const char* source);

  // The album the user picked: its name and the id that came with it.
  QString selectedAlbumName() const;
  QString selectedAlbumId() const;

  // The look of the description on the pages with a tab: 13 px Arial in a dim grey.
  static const QString kDescriptionStyle;

  // The pages with a tab let every event pass.
  bool eventFilter(QObject* watched, QEvent* event) override;

  const Form& form() const { return m_form; }

  QString accessToken;
  CShareView* shareView;
  QMap<QString, QString> albumMap;
  bool albumListLoaded = false;

 private:
  Form m_form{};
  const int m_id;
  const QString m_tokenKey;
  const Texts m_texts;
};
