/*
 * Lets the user save the adjustment panel's values and tone curve under a name, apply a saved
 * preset by picking it, and delete one or all. The presets live in an XML file that a fresh
 * CPresetFile opens for each operation; m_names is the copy behind the list, refreshed by
 * loadPresetList(). m_selection guards the list: while it is false, onCurrentIndexChanged()
 * applies nothing, so each path that clears it has to set it again. Saving goes from
 * onSaveParameter() through writePreset(), and applying from onCurrentIndexChanged() through
 * loadPreset() to the panel.
 */
#include "parameter_setting_log.h"

#include "algorithm_widget.h"
#include "information_dlg.h"
#include "preset_file.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

using tarnwick::adjust::CPresetFile;

namespace {

const QString kPictures = QStringLiteral(":/res/tarnwick/Images/ParameterSetting/");
const QString kFileName = QStringLiteral("parameterValues.xml");

// The messages of the section.
enum EMessage {
    kEmptyName = 22,
    kSaved = 23,
    kSaveFailed = 24,
    kInvalidName = 25,
    kDeleted = 26,
    kAskDelete = 27,
    kAskDeleteAll = 28,
    kAllDeleted = 29,
    kDeleteFailed = 30,
    kAskOverwrite = 31,
    kNothingToDelete = 32,
    kUnreadablePreset = 41,
};

// Builds a borderless button whose look comes from one picture per state. The pressed picture has
// its own parameter because its name differs in case from the stem: "save" gives save_default.png,
// but the pressed one is Save_pressed.png, and resource paths are case-sensitive.
QPushButton* pictureButton(QWidget* parent, const char* name, const QString& stem, const QString& pressed, int width)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, 23);
    button->setFocusPolicy(Qt::NoFocus);
    // The rules have equal weight, so a later one wins: pressed has to follow hover, as a pressed
    // button is normally hovered too.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background-image: url(%1%2_default.png); }"
                                         "QPushButton:hover { background-image: url(%1%2_hover.png); }"
                                         "QPushButton:pressed { background-image: url(%1%3.png); }"
                                         "QPushButton:disabled { background-image: url(%1%2_disabled.png); }")
                              .arg(kPictures, stem, pressed));
    return button;
}

}  // namespace

// The window flags argument is ignored; the dialog is always created frameless.
CParameterSettingLog::CParameterSettingLog(QWidget* parent, CAlgorithmWidget* panel, Qt::WindowFlags)
    : QDialog(parent, Qt::FramelessWindowHint), m_panel(panel), m_placeholder(tr("Specify name")),
      m_lastEditText(m_placeholder)
{
    setupUi();
    // Checked before it is connected, so the body stays open.
    m_titleButton->toggle();
    // Runs while the box is not yet editable and has no line edit, which is why loadPresetList()
    // tests for one.
    loadPresetList(1);
    m_comboBox->setEditable(true);
    // The line edit exists only once the box is editable, so this has to follow setEditable(true)
    // and come before the connections and the event filter that use it.
    m_nameField = m_comboBox->lineEdit();
    connect(m_saveBtn, &QPushButton::clicked, this, &CParameterSettingLog::onSaveParameter);
    connect(m_removeBtn, &QPushButton::clicked, this, &CParameterSettingLog::onRemoveParameter);
    connect(m_removeAllBtn, &QPushButton::clicked, this, &CParameterSettingLog::onRemoveAllParameter);
    connect(m_comboBox, &QComboBox::textActivated, this, &CParameterSettingLog::onCurrentIndexChanged);
    connect(m_titleButton, &QPushButton::toggled, this, &CParameterSettingLog::onshoworhidewidget);
    connect(m_comboBox, &QComboBox::editTextChanged, this, &CParameterSettingLog::oncomboBoxeditChanged);
    connect(m_nameField, &QLineEdit::editingFinished, this, &CParameterSettingLog::oncomboBoxeditFinished);
    m_comboBox->installEventFilter(this);
    m_nameField->installEventFilter(this);
}

void CParameterSettingLog::setupUi()
{
    setObjectName(QStringLiteral("ParameterSettingLog"));
    resize(245, 143);
    setMaximumWidth(251);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setSizeGripEnabled(false);
    // The selector names this dialog's object name, so the background does not spread to child
    // dialogs such as the messages. Changing the object name would lose the picture.
    setStyleSheet(QStringLiteral("QDialog#ParameterSettingLog { border: none;"
                                 " background-image: url(:/res/tarnwick/Images/Algorightm/background.png); }"));

    auto* verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    auto* horizontalLayout_3 = new QHBoxLayout;
    m_titleButton = new QPushButton(this);
    m_titleButton->setObjectName(QStringLiteral("titleButton_settinglog"));
    m_titleButton->setCheckable(true);
    m_titleButton->setFocusPolicy(Qt::NoFocus);
    m_titleButton->setFixedHeight(42);
    m_titleButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The checked rule comes last, so an open section keeps its checked picture under the pointer.
    m_titleButton->setStyleSheet(
        QStringLiteral("QPushButton { font: 75 12pt \"Arial\"; color: rgb(180, 180, 180); border: none;"
                       " background-image: url(%1parameterSettingLog_default.png); }"
                       "QPushButton:hover { background-image: url(%1parameterSettingLog_hover.png); }"
                       "QPushButton:checked { background-image: url(%1parameterSettingLog_checked.png); }")
            .arg(kPictures));
    horizontalLayout_3->addWidget(m_titleButton, 1);
    verticalLayout_2->addLayout(horizontalLayout_3);

    // Holds everything below the title, so hiding this one widget folds the section.
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("widget_setting"));
    m_body->setMaximumWidth(251);
    verticalLayout_2->addWidget(m_body);
    auto* horizontalLayout_4 = new QHBoxLayout(m_body);
    horizontalLayout_4->setSpacing(9);
    horizontalLayout_4->setContentsMargins(0, 9, 0, 0);
    auto* verticalLayout_5 = new QVBoxLayout;
    verticalLayout_5->setSpacing(9);
    horizontalLayout_4->addLayout(verticalLayout_5);
    horizontalLayout_4->addSpacerItem(new QSpacerItem(1, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    auto* horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setContentsMargins(22, 0, 0, 0);
    m_comboBox = new QComboBox(m_body);
    m_comboBox->setObjectName(QStringLiteral("comboBox"));
    m_comboBox->setFrame(false);
    m_comboBox->setFocusPolicy(Qt::WheelFocus);
    m_comboBox->setFixedSize(208, 27);
    m_comboBox->setStyleSheet(
        QStringLiteral("QComboBox { padding-left: 3px; font: 13px \"Arial\"; color: rgb(190, 190, 190);"
                       " border-image: url(%1down_combox.png); }"
                       "QComboBox:disabled { color: rgb(100, 100, 100); border-image: url(%1down_combox_disabled.png); }"
                       "QComboBox::drop-down { width: 28px; height: 27px; border: none; }"
                       "QComboBox::down-arrow { width: 28px; height: 27px; image: url(%1down_arrow.png); }"
                       "QComboBox::down-arrow:disabled { image: url(%1down_arrow_disabled.png); }")
            .arg(kPictures));
    horizontalLayout_2->addWidget(m_comboBox);
    verticalLayout_5->addLayout(horizontalLayout_2);

    auto* horizontalLayout = new QHBoxLayout;
    horizontalLayout->setContentsMargins(22, 0, 0, 0);
    horizontalLayout->setSpacing(9);
    m_saveBtn = pictureButton(m_body, "saveBtn", QStringLiteral("save"), QStringLiteral("Save_pressed"), 57);
    m_removeBtn = pictureButton(m_body, "removeBtn", QStringLiteral("remove"), QStringLiteral("Remove_pressed"), 57);
    m_removeAllBtn =
        pictureButton(m_body, "removeAllBtn", QStringLiteral("removeAll"), QStringLiteral("RemoveAll_pressed"), 75);
    for (QPushButton* b : {m_saveBtn, m_removeBtn, m_removeAllBtn})
        horizontalLayout->addWidget(b);
    verticalLayout_5->addLayout(horizontalLayout);
}

// The title button is included, so the section cannot be folded and reopened, which would reload
// the list, while a preset is being applied.
void CParameterSettingLog::setControlsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_titleButton, m_comboBox, m_saveBtn, m_removeBtn, m_removeAllBtn})
        w->setEnabled(enabled);
}

// The user's own presets. Listing, saving, applying and deleting in this dialog all use this path.
QString CParameterSettingLog::presetsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/') + kFileName;
}

// Same file name, but next to the executable.
QString CParameterSettingLog::shippedPresetsFilePath()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + kFileName;
}

// Rereads the file and rebuilds the list. With firstIndex 1 the placeholder takes row 0 and the
// names follow from row 1; with 0 the placeholder appears only when there are no names. Either way
// row 0 becomes current, so a name shown before is lost unless the caller selects it again.
void CParameterSettingLog::loadPresetList(int firstIndex)
{
    m_names = tarnwick::adjust::CPresetFile(presetsFilePath()).names();
    m_comboBox->clear();
    if (firstIndex == 1 || m_names.isEmpty())
        m_comboBox->insertItem(0, m_placeholder);
    m_comboBox->insertItems(firstIndex, m_names);
    m_comboBox->setCurrentIndex(0);
    if (QLineEdit* field = m_comboBox->lineEdit())
        field->setCursorPosition(0);
}

// Caps the name at 30 characters by putting back the last accepted text, so a paste that makes 31
// is undone whole instead of being cut. Putting it back signals the change again, and that second
// call takes the else branch.
void CParameterSettingLog::oncomboBoxeditChanged(const QString& text)
{
    constexpr int kLongestName = 30;
    if (text.size() > kLongestName)
        m_comboBox->setEditText(m_lastEditText);
    else
        m_lastEditText = text;
}

void CParameterSettingLog::onshoworhidewidget(bool checked)
{
    m_body->setVisible(checked);
    // Opening the section rereads the file, so changes made while it was folded show up.
    if (checked)
        loadPresetList(1);
}

void CParameterSettingLog::reloadShowing(const QString& name)
{
    loadPresetList(1);
    // The + 1 skips the placeholder row. A name that is not in the list gives -1 + 1 = 0, which is
    // the placeholder. Selecting by code does not emit textActivated, so the preset is not applied
    // again.
    m_comboBox->setCurrentIndex(m_names.indexOf(name) + 1);
}

bool CParameterSettingLog::hasName() const { return !m_nameField->text().isEmpty(); }

QString CParameterSettingLog::currentName() const { return m_comboBox->currentText(); }

// The placeholder counts as no name, so it cannot be saved or deleted as if it were a preset.
bool CParameterSettingLog::noNameGiven() const { return !hasName() || currentName() == m_placeholder; }

// Unlike hasName(), this also treats a text of spaces as empty.
bool CParameterSettingLog::isBlank() const { return m_nameField->displayText().trimmed().isEmpty(); }

// Shows a modal message and returns true unless it closes with 0, the result of a rejected dialog.
// A rejection also sets m_selection again, so a caller whose question is refused can simply
// return.
bool CParameterSettingLog::showMessage(int messageId, const QString& text)
{
    CInformationDlg message(this, text);
    message.setMessage(messageId);
    if (message.exec() != 0)
        return true;
    m_selection = true;
    return false;
}

// Saves under the name in the box, asking first if the file already has it. The names are read
// afresh from the file and not taken from m_names, so a preset added since the last reload is
// still noticed.
void CParameterSettingLog::onSaveParameter()
{
    if (noNameGiven()) {
        showMessage(kEmptyName, QString());
        return;
    }
    m_selection = false;
    const QString name = currentName();
    QStringList names;
    // A file that cannot be read cannot take a preset either; it is left as it is.
    if (CPresetFile(presetsFilePath()).readNames(names) != CPresetFile::Outcome::Done) {
        showMessage(kSaveFailed, QString());
        m_selection = true;
        return;
    }
    if (!names.contains(name)) {
        m_overwrite = false;
        if (writePreset()) {
            // Rebuilding the list resets the box to its first row, so the name that was written is
            // selected again.
            reloadShowing(m_lastWrittenName);
            showMessage(kSaved, tr("Success!"));
        }
        m_selection = true;
        return;
    }
    if (!showMessage(kAskOverwrite, tr("The name already exists!Overwrite ?")))
        return;
    m_overwrite = true;
    // Kept apart from the box, because writePreset() takes its name from here while m_overwrite is
    // set.
    m_overwriteName = name;
    const bool written = writePreset();
    // Runs after a failed write as well, so the list matches the file and the chosen name stays
    // selected.
    reloadShowing(m_overwriteName);
    m_overwrite = false;
    m_selection = true;
    if (written)
        showMessage(kSaved, tr("Success!"));
}

// Stores the panel's current values and curve, returning true only if the file was written. It
// reports its own failures, so callers announce just the success.
bool CParameterSettingLog::writePreset()
{
    const QString name = m_overwrite ? m_overwriteName : currentName();
    m_lastWrittenName = name;
    // Checked before the panel is read or the file is touched.
    if (!CPresetFile::isValidName(name)) {
        showMessage(kInvalidName, tr("The name you given is invalid."));
        return false;
    }
    tarnwick::adjust::SPreset preset;
    m_panel->getParameterValues(preset.values.data(), preset.curve);
    // An overwritten preset is replaced in the same write, so a failed write keeps it.
    if (CPresetFile(presetsFilePath()).add(name, preset, m_overwrite) == CPresetFile::Outcome::Done)
        return true;
    showMessage(kSaveFailed, QString());
    return false;
}

void CParameterSettingLog::reportRemovalFailure()
{
    // Nothing was written; the list shows what the file still holds.
    loadPresetList(1);
    showMessage(kDeleteFailed, QString());
}

void CParameterSettingLog::onRemoveParameter()
{
    if (noNameGiven() || m_names.isEmpty()) {
        showMessage(kNothingToDelete, QString());
        return;
    }
    // Keeps list activations from applying a preset until the removal is finished; a refused
    // question sets it back inside showMessage().
    m_selection = false;
    if (!showMessage(kAskDelete, tr("Are you sure you want to delete the current parameter settings?")))
        return;
    const QString name = currentName();
    // The list may be older than the file, so a name shown in it can still come back as NotFound,
    // and a file emptied meanwhile as NoPresets.
    switch (CPresetFile(presetsFilePath()).remove(name)) {
    case CPresetFile::Outcome::Done:
        loadPresetList(1);
        showMessage(kDeleted, tr("The setting has been deleted."));
        break;
    case CPresetFile::Outcome::NoPresets:
        showMessage(kNothingToDelete,
                    tr("Failed to delete parameter setting!  There`s no parameter setting saved in the list."));
        break;
    case CPresetFile::Outcome::NotFound:
        showMessage(kInvalidName,
                    tr("Delete %1  parameter failed! No such name in the list.Please check again!").arg(name));
        break;
    // Any other outcome is treated as a failed removal, and the list is reloaded.
    default:
        reportRemovalFailure();
        break;
    }
    m_selection = true;
}

void CParameterSettingLog::onRemoveAllParameter()
{
    if (m_names.isEmpty()) {
        showMessage(kNothingToDelete, QString());
        return;
    }
    if (!showMessage(kAskDeleteAll, tr("Are you sure to delete all parameter setting ?")))
        return;
    // Cleared only after the user agrees, so the early returns above leave the guard as it was.
    m_selection = false;
    if (CPresetFile(presetsFilePath()).removeAll() == CPresetFile::Outcome::Done) {
        loadPresetList(1);
        m_selection = true;
        showMessage(kAllDeleted, tr("All settings have been deleted!"));
        return;
    }
    reportRemovalFailure();
    m_selection = true;
}

// Applies the preset the user picked. The placeholder only moves the caret to the start, and picks
// made while m_selection is false are ignored.
void CParameterSettingLog::onCurrentIndexChanged(const QString& text)
{
    if (text == m_placeholder) {
        m_nameField->setCursorPosition(0);
        m_nameField->deselect();
        return;
    }
    if (!m_selection)
        return;
    // Holds off a nested activation while removing the row changes the list. Once the placeholder
    // is gone, the names start at row 0 until the next loadPresetList(1).
    m_selection = false;
    const int placeholder = m_comboBox->findText(m_placeholder, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (placeholder >= 0)
        m_comboBox->removeItem(placeholder);
    m_selection = true;
    // A typed text that is no saved name applies nothing.
    if (!m_names.contains(text))
        return;
    // Disabled before loading, so no second pick, save or removal can start from these controls
    // meanwhile. Nothing in this function enables them again.
    setControlsEnabled(false);
    loadPreset(text);
}

// Reads the preset afresh and hands it to the panel. A missing preset and one the panel refuses
// end the same way: controls enabled, list reloaded, message shown.
void CParameterSettingLog::loadPreset(const QString& name)
{
    const std::optional<tarnwick::adjust::SPreset> preset = CPresetFile(presetsFilePath()).read(name);
    if (preset && m_panel->applyPresetValues(preset->values.data(), preset->curve, false))
        return;
    // The file changed or was damaged since the list was read: nothing is applied.
    setControlsEnabled(true);
    loadPresetList(1);
    showMessage(kUnreadablePreset, tr("The preset cannot be read. The presets file may have changed or be damaged."));
}

void CParameterSettingLog::oncomboBoxeditFinished()
{
    // Leaving the field blank brings the placeholder back, since the reload makes row 0 current.
    if (isBlank())
        loadPresetList(1);
}

// Watches the box and its line edit, and passes events of other objects to QDialog. Returning true
// swallows an event, while false lets the widget handle it as usual.
bool CParameterSettingLog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_comboBox && watched != m_nameField)
        return QDialog::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        // Focus never leaves the list by the keyboard.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            return true;
    }
    // Comes after the Tab test, so Tab is swallowed even while the controls are disabled; the
    // hover handling below is skipped then.
    if (!m_comboBox->isEnabled() || !m_nameField->isEnabled())
        return false;
    // Moving the pointer onto the field focuses it and selects the whole text, so typing replaces
    // the placeholder or the old name at once.
    if (watched == m_nameField && type == QEvent::Enter) {
        m_nameField->setFocus();
        m_nameField->setCursorPosition(0);
        m_nameField->selectAll();
        m_comboBox->update();
    }
    if (type == QEvent::KeyPress) {
        qDebug("key pressed...");
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)
            qDebug("pressed enter key...");
    }
    return false;
}

// An accepted mouse event is not passed on to the parent widget, so a press on the section's empty
// areas stops here.
void CParameterSettingLog::mousePressEvent(QMouseEvent* event) { event->accept(); }

void CParameterSettingLog::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
