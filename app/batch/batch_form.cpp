/*
 * Builds the batch dialog's controls at fixed pixel positions and gives them their names, pictures
 * and texts. setupUi runs once on an empty dialog: small helpers create the recurring kinds of
 * control, the style sheet is applied after them, and retranslateUi fills in the texts last. Each
 * widget is a child of the dialog or of one of its column widgets, so Qt deletes it with the
 * dialog and the form's pointers own nothing. Object names, style sheet selectors and picture file
 * names depend on each other and have to change together.
 */
#include "batch_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace Ui {
namespace {

// Macros, because adjacent string literals are joined at compile time and a constant could not
// stand inside kBatchStyle or QStringLiteral. The enabled check box pictures come from CHECK's
// folder, the disabled ones from BATCH's.
#define BATCH ":/res/tarnwick/Images/batchWidget/"
#define BUTTONS BATCH "button/"
#define CHECK ":/res/tarnwick/Images/MergeHDRWidget/"

// Labels, folder boxes and the combo box are picked as the dialog's own children, so that a folder
// chooser opened from the dialog keeps the program's look.
const char* const kBatchStyle =
    "QDialog#Batch { background-image: url(" BATCH "BG.png); }"
    "QDialog#Batch > QLabel { font: 9pt \"Arial\"; color: #BCBCBC; }"
    "QLabel#label_8, QLabel#setLabel { font: 12px \"Arial\"; color: rgb(190, 190, 190); }"
    // The plain bar lies unseen under the picture bar.
    "QProgressBar { border: none; background: transparent; }"
    "QProgressBar::chunk { background: transparent; }"
    "QDialog#Batch > QLineEdit { border: none; border-image: url(" BATCH "browsebox.png); padding: 0px 6px;"
    "  font: 12px \"Arial\"; color: rgb(180, 180, 180); }"
    "QCheckBox::indicator { width: 16px; height: 16px; image: url(" CHECK "checkBox.png); }"
    "QCheckBox::indicator:checked { image: url(" CHECK "checked.png); }"
    "QCheckBox::indicator:disabled { image: url(" BATCH "checkBox_disabled.png); }"
    "QCheckBox::indicator:checked:disabled { image: url(" BATCH "checked_disabled.png); }"
    "QRadioButton::indicator { width: 15px; height: 15px; image: url(" BATCH "radio_default.png); }"
    "QRadioButton::indicator:hover { image: url(" BATCH "radio_hover.png); }"
    "QRadioButton::indicator:checked { image: url(" BATCH "radio_checked.png); }"
    "QRadioButton::indicator:disabled { image: url(" BATCH "radio_disabled.png); }"
    "QRadioButton::indicator:checked:disabled { image: url(" BATCH "radio_checked_disabled.png); }"
    "QDialog#Batch > QComboBox { border: none; border-image: url(" BATCH "selectleft.png); padding-left: 10px;"
    "  font: 12px \"Arial\"; color: rgb(220, 220, 220); }"
    "QDialog#Batch > QComboBox:disabled { color: rgb(100, 100, 100); }"
    "QDialog#Batch > QComboBox::drop-down { width: 22px; border: none; image: url(" BATCH "select_default.png); }"
    "QDialog#Batch > QComboBox::drop-down:hover { image: url(" BATCH "select_hover.png); }"
    "QDialog#Batch > QComboBox::drop-down:pressed, QDialog#Batch > QComboBox::drop-down:on { image: url(" BATCH "select_pressed.png); }"
    "QDialog#Batch > QComboBox QAbstractItemView { background-color: rgb(36, 36, 36); color: rgb(222, 222, 222);"
    "  border: 1px solid rgb(72, 72, 72); selection-background-color: rgb(240, 156, 52);"
    "  selection-color: rgb(30, 24, 16); outline: none; }";

// A push button drawn by one picture per state; "disabled" where the button has that picture.
QPushButton* pictureButton(QWidget* parent, const char* name, const char* stem, bool withDisabled, QRect geometry)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    // In a QDialog push buttons are auto-default unless told otherwise, and Enter could then press
    // one of them.
    button->setAutoDefault(false);
    // One arg call replaces every %1, so the stem "browse" gives browse_default.png,
    // browse_hover.png and browse_pressed.png. Of equally specific rules the later one wins, so
    // pressed has to follow hover: the mouse is over the button in both states.
    QString style = QStringLiteral("QPushButton { border: none; background-image: url(" BUTTONS "%1_default.png); }"
                                   "QPushButton:hover { background-image: url(" BUTTONS "%1_hover.png); }"
                                   "QPushButton:pressed { background-image: url(" BUTTONS "%1_pressed.png); }")
                        .arg(QLatin1String(stem));
    // Appended last so that it wins over the rules above. Without it a disabled button would keep
    // its default picture.
    if (withDisabled)
        style += QStringLiteral("QPushButton:disabled { background-image: url(" BUTTONS "%1_disabled.png); }")
                     .arg(QLatin1String(stem));
    button->setStyleSheet(style);
    return button;
}

QLineEdit* folderBox(QWidget* parent, const char* name, QRect geometry)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(geometry);
    // Read-only stops typing but not setText, so the path can still be set by code.
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

// A column of radio buttons in a widget of its own, which makes them one exclusive group.
QWidget* radioColumn(QWidget* parent, const char* name, QRect geometry, QVBoxLayout*& layout)
{
    auto* column = new QWidget(parent);
    column->setObjectName(QLatin1String(name));
    column->setGeometry(geometry);
    // Constructing the layout with the column installs it there, which radio() relies on. The
    // pointer also goes back through the reference, so that setupUi can add gaps and change the
    // spacing.
    layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return column;
}

// Appends the button to the column's layout, so the order of the calls is the order on screen. The
// column has to come from radioColumn: a widget without a layout would give a null pointer here.
QRadioButton* radio(QWidget* column, const char* name)
{
    auto* button = new QRadioButton(column);
    button->setObjectName(QLatin1String(name));
    button->setFocusPolicy(Qt::NoFocus);
    column->layout()->addWidget(button);
    return button;
}

// The box has no text, and its callers make it 16 x 16, the size of the style sheet's indicator.
QCheckBox* checkBox(QWidget* parent, const char* name, QRect geometry)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

}  // namespace

void Batch::setupUi(QDialog* dialog)
{
    // The QDialog#Batch selectors match this name; under another one the background and the rules
    // for the dialog's own children would not apply.
    dialog->setObjectName(QStringLiteral("Batch"));
    // The positions below are absolute and must agree with the captions in the background picture,
    // so a control cannot be moved without changing that picture.
    dialog->setFixedSize(625, 421);

    inputLineEdit = folderBox(dialog, "inputLineEdit", {16, 55, 507, 24});
    inputBrowse = pictureButton(dialog, "inputBrowse", "browse", true, {541, 53, 64, 29});
    outputLineEdit = folderBox(dialog, "outputLineEdit", {16, 117, 507, 24});
    outputBrowse = pictureButton(dialog, "outputBrowse", "browse", true, {541, 115, 64, 29});
    saveJpgCheckBox = checkBox(dialog, "saveJpgCheckBox", {16, 159, 16, 16});
    saveHdrCheckBox = checkBox(dialog, "saveHdrCheckBox", {16, 183, 16, 16});

    comboBox = new QComboBox(dialog);
    comboBox->setObjectName(QStringLiteral("comboBox"));
    comboBox->setGeometry(507, 156, 64, 23);
    // Nine empty items, numbered by retranslateUi: index 0 shows "1" and index 8 shows "9", so the
    // number shown is the index plus 1.
    for (int i = 0; i < 9; ++i)
        comboBox->addItem(QString());

    layoutWidget = radioColumn(dialog, "layoutWidget", {30, 287, 22, 60}, verticalLayout);
    alignBt = radio(layoutWidget, "alignBt");
    verticalLayout->addSpacing(18);
    noAlignBt = radio(layoutWidget, "noAlignBt");

    layoutWidget1 = radioColumn(dialog, "layoutWidget1", {190, 287, 22, 60}, verticalLayout_2);
    Bt_Antighost = radio(layoutWidget1, "Bt_Antighost");
    verticalLayout_2->addSpacing(18);
    Bt_NoAntighost = radio(layoutWidget1, "Bt_NoAntighost");
    // Only this column gets a first choice here; the alignment and tone-mapping columns start with
    // nothing checked.
    Bt_NoAntighost->setChecked(true);

    layoutWidget2 = radioColumn(dialog, "layoutWidget2", {377, 250, 22, 131}, verticalLayout_3);
    // Replaces the 0 that radioColumn set, so the three methods are spaced evenly without separate
    // gaps.
    verticalLayout_3->setSpacing(4);
    ltbBt = radio(layoutWidget2, "ltbBt");
    lteBt = radio(layoutWidget2, "lteBt");
    ftcBt = radio(layoutWidget2, "ftcBt");

    setBt_1 = pictureButton(dialog, "setBt_1", "setting", true, {535, 263, 70, 28});
    setBt_2 = pictureButton(dialog, "setBt_2", "setting", true, {535, 298, 70, 28});
    setBt_3 = pictureButton(dialog, "setBt_3", "setting", true, {535, 337, 70, 28});
    // Each settings button follows its own method. Checking lteBt while ltbBt is on unchecks
    // ltbBt, which disables setBt_1 and enables setBt_2. The signal comes only on a change, so
    // connecting alone sets no state.
    QObject::connect(ltbBt, &QRadioButton::toggled, setBt_1, &QPushButton::setEnabled);
    QObject::connect(lteBt, &QRadioButton::toggled, setBt_2, &QPushButton::setEnabled);
    QObject::connect(ftcBt, &QRadioButton::toggled, setBt_3, &QPushButton::setEnabled);

    // The plain bar lies under the picture bar that the dialog places over it.
    progressBar = new QProgressBar(dialog);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setGeometry(50, 400, 151, 10);
    progressBar->setTextVisible(false);
    progressBar->setValue(0);
    label_8 = new QLabel(dialog);
    label_8->setObjectName(QStringLiteral("label_8"));
    label_8->setGeometry(320, 395, 41, 16);
    startBtn = pictureButton(dialog, "startBtn", "run", true, {395, 390, 67, 23});
    stopBtn = pictureButton(dialog, "stopBtn", "stop", true, {478, 390, 57, 23});
    closeBtn = pictureButton(dialog, "closeBtn", "close", true, {550, 390, 57, 23});
    // Made without pictureButton because it shows a text instead of pictures, so the focus and
    // auto-default settings are repeated here.
    pauseBtn = new QPushButton(dialog);
    pauseBtn->setObjectName(QStringLiteral("pauseBtn"));
    pauseBtn->setGeometry(360, 10, 62, 28);
    pauseBtn->setFocusPolicy(Qt::NoFocus);
    pauseBtn->setAutoDefault(false);

    // This label and the next get only a name and a position; retranslateUi gives them no text.
    label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("label"));
    label->move(10, 10);
    label_2 = new QLabel(dialog);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->move(10, 60);

    // Set once every object has its name, which the rules select by.
    dialog->setStyleSheet(QLatin1String(kBatchStyle));
    // Has to come after the controls exist: it counts the combo box's items and writes to pauseBtn
    // and label_8.
    retranslateUi(dialog);
}

void Batch::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("Batch", "Batch"));
    // The temporary byte array lives until the whole statement ends, so its pointer stays valid
    // during the call.
    for (int i = 0; i < comboBox->count(); ++i)
        comboBox->setItemText(i, QCoreApplication::translate("Batch", QByteArray::number(i + 1).constData()));
    pauseBtn->setText(QCoreApplication::translate("Batch", "Pause"));
    label_8->setText(QCoreApplication::translate("Batch", " 100%"));
}

}  // namespace Ui
