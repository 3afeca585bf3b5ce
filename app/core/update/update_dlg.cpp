#include "update_dlg.h"

#include "settings_path.h"

#include <QBitmap>
#include <QCheckBox>
#include <QDebug>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QVector>

#include <algorithm>

namespace {

const QString kPictures = QStringLiteral(":/res/tarnwick/Images/Update/");
const QString kSeparator = QString(58, QLatin1Char('-'));
// What the dialog reads of the prepared files, whatever they hold: the notes of each version cut
// after 64 KiB, no more notes in all than one update check stores, and a picture no larger than
// the screen could show.
constexpr qint64 kMaxNotesBytes = 64 << 10;
constexpr qint64 kMaxAllNotesBytes = 8 << 20;
constexpr int kMaxPictureSide = 2048;

// The release notes in the local encoding, at most `left` bytes of them, which they then use up;
// empty when the file cannot be read.
QString readNotes(const QString& path, qint64& left) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    qDebug() << "Open file failure!";
    return QString();
  }
  const QByteArray notes = file.read(std::min(kMaxNotesBytes, left));
  left -= notes.size();
  return QString::fromLocal8Bit(notes);
}

// The picture at `path`, decoded only when its header gives a size within the limit.
QImage readPicture(const QString& path) {
  QImageReader reader(path);
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return QImage();
  return reader.read();
}

// A push button drawn by its three pictures; where they are missing, `text` on a plain button of
// the dialog's colours.
void dressButton(QPushButton* button, const QString& name, const QString& pressed, const QString& text) {
  const QString normal = kPictures + name + QStringLiteral("_default.png");
  if (QFile::exists(normal)) {
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-image:url(%1);}"
                                         "QPushButton:pressed{border-image:url(%2);}"
                                         "QPushButton:hover:!pressed{border-image:url(%3);}")
                              .arg(normal, kPictures + name + QLatin1Char('_') + pressed + QStringLiteral(".png"),
                                   kPictures + name + QStringLiteral("_hover.png")));
    return;
  }
  button->setText(text);
  button->setStyleSheet(QStringLiteral(
      "QPushButton{border:1px solid rgb(90,90,90);border-radius:3px;background:rgb(55,56,57);color:rgb(210,210,210);}"
      "QPushButton:hover:!pressed{background:rgb(75,76,77);}"
      "QPushButton:pressed{background:rgb(40,40,40);}"));
}

// A child widget of the form at its place; `fixed` also holds it at that size.
template <class Widget>
Widget* place(QWidget* parent, const char* name, const QRect& geometry, bool fixed) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QLatin1String(name));
  widget->setGeometry(geometry);
  if (fixed) widget->setFixedSize(geometry.size());
  return widget;
}

// One of the form's picture buttons: pictures `picture`_default, _`pressed` and _hover.
QPushButton* addButton(QWidget* parent, const char* name, const QRect& geometry, const QString& picture,
                       const QString& pressed, const QString& text) {
  auto* button = place<QPushButton>(parent, name, geometry, true);
  button->setAutoDefault(false);
  dressButton(button, picture, pressed, text);
  return button;
}

}  // namespace

CUpdateDlg::CUpdateDlg(QWidget* parent, bool fromMenu) : QDialog(parent, Qt::FramelessWindowHint) {
  buildForm();
  if (m_background.load(kPictures + QStringLiteral("background2.png"))) {
    resize(m_background.size());
    setMask(m_background.mask());
  }
  m_notes = kSeparator;
  connect(m_updateButton, &QPushButton::clicked, this, &CUpdateDlg::doUpdate);
  connect(m_cancelButton, &QPushButton::clicked, this, &CUpdateDlg::doNothing);
  connect(m_checkBox, &QCheckBox::stateChanged, this, &CUpdateDlg::onCheckState);
  m_checkBox->setVisible(!fromMenu);
  m_checkLabel->setVisible(!fromMenu);
  grabKeyboard();
}

CUpdateDlg::~CUpdateDlg() { releaseKeyboard(); }

void CUpdateDlg::buildForm() {
  setObjectName(QStringLiteral("UpdateDlg"));
  setWindowTitle(tr("Dialog"));
  setFixedSize(440, 370);
  const QString background = kPictures + QStringLiteral("background2.png");
  setStyleSheet(QStringLiteral("QDialog#UpdateDlg{border:none;background-color:rgb(20,20,20);%1}")
                    .arg(QFile::exists(background) ? QStringLiteral("background-image:url(%1);").arg(background)
                                                   : QString()));

  place<QPushButton>(this, "pushButton_2", {630, 10, 21, 21}, false)->setText(QStringLiteral("*"));  // out of sight

  m_checkLabel = place<QLineEdit>(this, "lineEdit", {34, 337, 111, 20}, false);
  m_checkLabel->setText(tr("Do not show again"));
  m_checkLabel->setEnabled(false);
  m_checkLabel->setReadOnly(true);
  m_checkLabel->setStyleSheet(
      QStringLiteral("border:none;background:rgb(34,34,34);color:rgb(100,100,100);font-size:11px;"));
  m_checkLabel->setCursorPosition(0);

  m_closeButton = addButton(this, "pushButton", {388, 0, 38, 23}, QStringLiteral("cancel"), QStringLiteral("checked"),
                            QStringLiteral("\u2715"));
  connect(m_closeButton, &QPushButton::clicked, this, &QDialog::close);

  m_notesEdit = place<QPlainTextEdit>(this, "updateTextEdit", {1, 158, 438, 122}, true);
  m_notesEdit->setReadOnly(true);
  m_notesEdit->setContextMenuPolicy(Qt::NoContextMenu);
  m_notesEdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  m_notesEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_notesEdit->setStyleSheet(QStringLiteral("background:rgb(75,76,77);border:none;font-size:13px;"
                                            "color:rgb(170,170,170);padding-left:5px;"));

  m_questionEdit = place<QPlainTextEdit>(this, "plainTextEdit", {10, 290, 420, 40}, true);
  m_questionEdit->setEnabled(false);
  m_questionEdit->setReadOnly(true);
  m_questionEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_questionEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  m_questionEdit->setTabStopDistance(80);
  m_questionEdit->setStyleSheet(
      QStringLiteral("border:none;background:rgb(34,34,34);color:rgb(150,150,150);font-size:13px;"));

  m_checkBox = place<QCheckBox>(this, "checkBox", {15, 337, 19, 17}, false);
  if (QFile::exists(kPictures + QStringLiteral("check.png")))
    m_checkBox->setStyleSheet(QStringLiteral("QCheckBox{font-size:12px;color:rgb(100,100,100);}"
                                             "QCheckBox::indicator{width:19px;height:17px;}"
                                             "QCheckBox::indicator:unchecked{image:url(%1uncheck.png);}"
                                             "QCheckBox::indicator:checked{image:url(%1check.png);}")
                                  .arg(kPictures));

  m_updateButton = addButton(this, "updateButton", {251, 334, 86, 24}, QStringLiteral("update"),
                             QStringLiteral("pressed"), tr("Update"));
  m_updateButton->setAutoDefault(true);
  m_updateButton->setDefault(true);
  m_cancelButton = addButton(this, "cancelButton", {343, 334, 86, 24}, QStringLiteral("later"),
                             QStringLiteral("pressed"), tr("Later"));

  m_picture = place<QLabel>(this, "ImagesWidget", {1, 31, 438, 127}, false);
  m_picture->setMinimumSize(438, 127);
  m_picture->setAlignment(Qt::AlignCenter);
}

void CUpdateDlg::setUpdateInfo(const UpdateInfoList& list) {
  // The newest notes are read first, so that a spent allowance costs the oldest their text.
  QVector<QString> notes(list.size());
  qint64 left = kMaxAllNotesBytes;
  for (int i = list.size(); i-- > 0;) notes[i] = readNotes(QString::fromLocal8Bit(list[i].notesPath), left);
  for (int i = 0; i < list.size(); ++i)
    m_notes += QLatin1Char('\n') + tr("Version") + QString::fromLocal8Bit(list[i].version) + QLatin1String(":\n") +
               notes[i] + QLatin1Char('\n') + kSeparator;
  const QString last = list.isEmpty() ? QString() : QString::fromLocal8Bit(list.last().picturePath);
  m_picturePath = last.isEmpty() ? kPictures + QStringLiteral("default.png") : last;

  QImage image = readPicture(m_picturePath);
  if (image.isNull()) image.load(kPictures + QStringLiteral("default.png"));
  if (!image.isNull()) {
    m_picture->setPixmap(QPixmap::fromImage(image));
  } else {
    // Without any picture the label says what the picture would show.
    m_picture->setText(tr("A new version of Tarnwick is available"));
    m_picture->setStyleSheet(QStringLiteral("color:rgb(200,200,200);font-size:20px;"));
  }
  m_notesEdit->setPlainText(m_notes);
  m_questionEdit->setPlainText(tr("Version V") + (list.isEmpty() ? QString() : QString::fromLocal8Bit(list.last().version)) +
                               tr(" is now available. Update to the newest version?"));
}

void CUpdateDlg::doUpdate() {
  accept();
  m_result = 1;
}

void CUpdateDlg::doNothing() {
  reject();
  m_result = -1;
}

void CUpdateDlg::onCheckState(int state) {
  QSettings settings(settingsPath, QSettings::IniFormat);
  settings.beginGroup(QStringLiteral("qorzusession"));
  const QString key = QStringLiteral("updateDlgShowAgain");
  if (!settings.contains(key)) settings.setValue(key, true);
  if (state == Qt::Unchecked) settings.setValue(key, true);
  if (state == Qt::Checked) settings.setValue(key, false);
  settings.endGroup();
}

void CUpdateDlg::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier) {
    m_dragOffset = event->pos();
    m_dragging = true;
  }
}

void CUpdateDlg::mouseMoveEvent(QMouseEvent* event) {
  if (m_dragging) move(event->globalPos() - m_dragOffset);
}

void CUpdateDlg::mouseReleaseEvent(QMouseEvent*) { m_dragging = false; }

void CUpdateDlg::keyPressEvent(QKeyEvent* event) {
  // The keypad's Enter answers like the update button; every other key, Backspace, Escape and
  // Return included, is swallowed, so no stray key starts an update or dismisses the question.
  if (event->key() == Qt::Key_Enter) doUpdate();
}
