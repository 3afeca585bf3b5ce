#pragma once
// The presets section of the adjustment panel: a list of named presets with buttons to save the
// panel's values under a name and to remove one or all of them.
#include <QDialog>
#include <QStringList>

class CAlgorithmWidget;
class QComboBox;
class QLineEdit;
class QPushButton;

class CParameterSettingLog : public QDialog {
    Q_OBJECT
public:
    // Built by the panel, which places it in its layout; flags are not used.
    CParameterSettingLog(QWidget* parent, CAlgorithmWidget* panel, Qt::WindowFlags flags);

    // The title, list and buttons together.
    void setControlsEnabled(bool enabled);
    // Reloads the list; with firstIndex 1 the placeholder comes first and is current.
    void loadPresetList(int firstIndex);

    QComboBox* comboBox() const { return m_comboBox; }
    // The presets file, in the user's data folder: the program folder may not be writable.
    static QString presetsFilePath();
    // The presets file shipped with the program, which a user without one starts from.
    static QString shippedPresetsFilePath();

    // Adds the panel's values as a preset under the name in the field (while overwriting, under the
    // name being replaced, in place of the old preset); tells the user when it fails.
    bool writePreset();
    // Applies the named preset to the panel; a preset that cannot be read or applied is reported
    // and nothing changes.
    void loadPreset(const QString& name);
    // Shows one message; false when a question is declined (or a message closed without OK).
    bool showMessage(int messageId, const QString& text);
    bool hasName() const;
    QString currentName() const;
    // The name field shows nothing but spaces.
    bool isBlank() const;

public slots:
    void onSaveParameter();
    void onRemoveParameter();
    void onRemoveAllParameter();
    void onCurrentIndexChanged(const QString& text);
    void onshoworhidewidget(bool checked);
    // Keeps the name field at 30 characters: a longer text gives way to the last accepted one.
    void oncomboBoxeditChanged(const QString& text);
    void oncomboBoxeditFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Presses and moves on the section stay here instead of reaching the panel.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void setupUi();
    // The field is empty or shows the placeholder.
    bool noNameGiven() const;
    // Reloads the list and makes the entry of name current.
    void reloadShowing(const QString& name);
    // The outcome of a removal that wrote nothing, told to the user.
    void reportRemovalFailure();

    CAlgorithmWidget* m_panel;
    QStringList m_names;
    QString m_placeholder;
    QString m_lastEditText;
    QString m_lastWrittenName;
    QString m_overwriteName;
    bool m_overwrite = false;
    // While false (a flow runs), choosing a list entry applies nothing.
    bool m_selection = true;
    QPushButton* m_titleButton = nullptr;
    QWidget* m_body = nullptr;
    QComboBox* m_comboBox = nullptr;
    QLineEdit* m_nameField = nullptr;
    QPushButton* m_saveBtn = nullptr;
    QPushButton* m_removeBtn = nullptr;
    QPushButton* m_removeAllBtn = nullptr;
};
