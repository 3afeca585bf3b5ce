#include "parameter_setting_log.h"

#include "preset_file.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

const QString kPictures = QStringLiteral(":/res/tarnwick/Images/ParameterSetting/");

QPushButton* pictureButton(QWidget* parent, const char* name, const QString& stem, const QString& pressed, int width)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, 23);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background-image: url(%1%2_default.png); }"
                                         "QPushButton:hover { background-image: url(%1%2_hover.png); }"
                                         "QPushButton:pressed { background-image: url(%1%3.png); }"
                                         "QPushButton:disabled { background-image: url(%1%2_disabled.png); }")
                              .arg(kPictures, stem, pressed));
    return button;
}

}  // namespace

CParameterSettingLog::CParameterSettingLog(QWidget* parent, CAlgorithmWidget* panel, Qt::WindowFlags)
    : QDialog(parent, Qt::FramelessWindowHint), m_panel(panel), m_placeholder(tr("Specify name")),
      m_lastEditText(m_placeholder)
{
    setupUi();
    // Checked before it is connected, so the body stays open.
    m_titleButton->toggle();
    loadPresetList(1);
    m_comboBox->setEditable(true);
    connect(m_titleButton, &QPushButton::toggled, this, &CParameterSettingLog::onshoworhidewidget);
    connect(m_comboBox, &QComboBox::editTextChanged, this, &CParameterSettingLog::oncomboBoxeditChanged);
}

void CParameterSettingLog::setupUi()
{
    setObjectName(QStringLiteral("ParameterSettingLog"));
    resize(245, 143);
    setMaximumWidth(251);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setSizeGripEnabled(false);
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
    m_titleButton->setStyleSheet(
        QStringLiteral("QPushButton { font: 75 12pt \"Arial\"; color: rgb(180, 180, 180); border: none;"
                       " background-image: url(%1parameterSettingLog_default.png); }"
                       "QPushButton:hover { background-image: url(%1parameterSettingLog_hover.png); }"
                       "QPushButton:checked { background-image: url(%1parameterSettingLog_checked.png); }")
            .arg(kPictures));
    horizontalLayout_3->addWidget(m_titleButton, 1);
    verticalLayout_2->addLayout(horizontalLayout_3);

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

void CParameterSettingLog::setControlsEnabled(bool enabled)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_titleButton, m_comboBox, m_saveBtn, m_removeBtn, m_removeAllBtn})
        w->setEnabled(enabled);
}

QString CParameterSettingLog::presetsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/parameterValues.xml");
}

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
    if (checked)
        loadPresetList(1);
}
