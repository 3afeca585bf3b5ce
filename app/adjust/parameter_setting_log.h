#pragma once
// The presets section of the adjustment panel: a list of named presets with buttons to save the
// panel's values under a name and to remove one or all of them.
#include <QDialog>
#include <QStringList>

class CAlgorithmWidget;
class QComboBox;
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

public slots:
    void onshoworhidewidget(bool checked);
    // Keeps the name field at 30 characters: a longer text gives way to the last accepted one.
    void oncomboBoxeditChanged(const QString& text);

private:
    void setupUi();

    CAlgorithmWidget* m_panel;
    QStringList m_names;
    QString m_placeholder;
    QString m_lastEditText;
    QPushButton* m_titleButton = nullptr;
    QWidget* m_body = nullptr;
    QComboBox* m_comboBox = nullptr;
    QPushButton* m_saveBtn = nullptr;
    QPushButton* m_removeBtn = nullptr;
    QPushButton* m_removeAllBtn = nullptr;
};
