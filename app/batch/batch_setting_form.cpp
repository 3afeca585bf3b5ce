/*
 * Builds the batch settings panel in code: a fixed frame, a scrolled list and a button row.
 * setupUi first creates the section widgets, then walks the settings table once, and addRow puts
 * each row's slider and box into the section that the row names. The controls are stored in
 * captions, sliders and boxes under the row's table index, which ties the three arrays to the
 * table. Object names carry styling as well, since the style sheet selects several widgets by
 * them. retranslateUi runs last because it needs the captions to exist.
 */
#include "batch_setting_form.h"

#include "panel_scroll_bar.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace Ui {
namespace {

using tarnwick::batch::Section;
using tarnwick::batch::SettingRow;
using tarnwick::batch::settingRows;

// Macros rather than constants, because the paths are joined to neighbouring string literals at
// compile time, also inside QStringLiteral.
#define BATCH ":/res/tarnwick/Images/batchWidget/"
#define SETTING BATCH "batchsetting/"
#define PANEL ":/res/tarnwick/Images/Algorightm/"

// The # rules match object names set in setupUi, so renaming a separator or the scroll area there
// silently drops its picture or border rule.
const char* const kPanelStyle =
    "QDialog#BatchSettingParams { background-image: url(" SETTING "setting_BG.png); }"
    "QWidget#scrollAreaWidgetContents { background-image: url(" SETTING "widget_BG.png); }"
    "QSlider::groove:horizontal { height: 15px; border: none; border-image: url(" SETTING "slider.png); }"
    "QSlider::handle:horizontal { width: 12px; height: 15px; border: none; margin: 0px;"
    "  border-image: url(" SETTING "sliderhandle_default.png); }"
    "QSlider::handle:horizontal:hover { border-image: url(" SETTING "sliderhandle_hover.png); }"
    "QSlider::handle:horizontal:pressed { border-image: url(" SETTING "sliderhandle_pressed.png); }"
    "QLineEdit { border: none; border-image: url(" PANEL "editback.png); color: rgb(220, 220, 220);"
    "  font: 11px \"Arial\"; padding: 0px 3px; }"
    "QLabel { color: rgb(220, 220, 220); font-size: 12px; font-family: \"Arial\", \"DejaVu Sans Condensed\"; }"
    "QFrame#sepLine1_5, QFrame#sepLine1_4, QFrame#sepLine1_2 {"
    "  border: none; background-image: url(" SETTING "BG_line.png); }"
    "QScrollArea#scrollArea { border: none; background: transparent; }";

QLabel* titlePicture(QWidget* parent, const char* name, const char* picture, int width)
{
    auto* title = new QLabel(parent);
    title->setObjectName(QLatin1String(name));
    title->setFixedHeight(39);
    title->setMinimumWidth(width);
    title->setStyleSheet(QStringLiteral("background-image: url(" BATCH "%1); background-repeat: no-repeat;")
                             .arg(QLatin1String(picture)));
    return title;
}

QFrame* separator(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFixedHeight(3);
    return line;
}

QPushButton* pictureButton(QWidget* parent, const char* name, const char* stem)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(57, 23);
    // A press takes the focus, so that a number typed into a box is applied before the button acts;
    // Return and Enter never press a button of the panel.
    button->setAutoDefault(false);
    // One arg call fills all three %1 places, so the stem "ok" needs ok_default.png, ok_hover.png
    // and ok_pressed.png.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; outline: none;"
                                         "  background-image: url(" SETTING "%1_default.png); }"
                                         "QPushButton:hover { background-image: url(" SETTING "%1_hover.png); }"
                                         "QPushButton:pressed { background-image: url(" SETTING "%1_pressed.png); }")
                              .arg(QLatin1String(stem)));
    return button;
}

// A layout without margins or spacing on w.
QVBoxLayout* bare(QWidget* w)
{
    auto* layout = new QVBoxLayout(w);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

// A section's column of rows, inset from the panel's edges.
QVBoxLayout* rowColumn(QVBoxLayout* outer, int top, int bottom)
{
    auto* rows = new QVBoxLayout;
    rows->setSpacing(5);
    rows->setContentsMargins(14, top, 6, bottom);
    outer->addLayout(rows);
    return rows;
}

}  // namespace

void BatchSettingParams::setupUi(QDialog* panel)
{
    panel->setObjectName(QStringLiteral("BatchSettingParams"));
    panel->resize(234, 626);
    // The width is fixed and the height only capped, so a shorter panel takes its loss from the
    // scrolled list.
    panel->setFixedWidth(234);
    panel->setMaximumHeight(626);

    verticalLayout = new QVBoxLayout(panel);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 19, 0, 9);
    label_3 = titlePicture(panel, "label_3", "settingBalancer.png", 220);
    label_3->setMaximumWidth(234);
    verticalLayout->addWidget(label_3);

    scrollArea = new QScrollArea(panel);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The contents follow the size of the viewport, so their geometry below is only a starting
    // size.
    scrollArea->setWidgetResizable(true);
    scrollArea->setAlignment(Qt::AlignCenter);
    verticalLayout->addWidget(scrollArea);

    // Created without a parent; setWidget below hands it to the scroll area.
    scrollAreaWidgetContents = new QWidget;
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    scrollAreaWidgetContents->setGeometry(0, 0, 216, 798);
    auto* list = new QVBoxLayout(scrollAreaWidgetContents);
    list->setSpacing(0);
    list->setContentsMargins(0, 0, 0, 0);

    widget_5 = section("widget_5");
    widget_2 = section("widget_2");
    widget_3 = section("widget_3");
    sepLine1_5 = separator(scrollAreaWidgetContents, "sepLine1_5");
    label_2 = titlePicture(scrollAreaWidgetContents, "label_2", "adjustmengt.png", 216);
    widget_7 = section("widget_7");
    widget = section("widget");

    // Indexed by the numeric value of Section, so the order must stay balancer, enhancer,
    // compressor, as in methodSection.
    const std::array<QVBoxLayout*, 3> methods{rowColumn(bare(widget_5), 10, 12), rowColumn(bare(widget_2), 10, 12),
                                              rowColumn(bare(widget_3), 10, 12)};
    // The fine tuning ends with the noise reduction's separator and title picture.
    QVBoxLayout* fineTuning = bare(widget_7);
    // The still empty column takes its place in the layout now, so rows added to it later stand
    // above the separator and the title picture.
    QVBoxLayout* fineRows = rowColumn(fineTuning, 10, 14);
    sepLine1_4 = separator(widget_7, "sepLine1_4");
    label = titlePicture(widget_7, "label", "noiseReduction.png", 216);
    fineTuning->addWidget(sepLine1_4);
    fineTuning->addWidget(label);
    QVBoxLayout* noiseRow = rowColumn(bare(widget), 5, 12);

    // Set in the loop from the table's Noise row. The list below places this one label, so the
    // table must hold exactly one such row.
    QLabel* noiseCaption = nullptr;
    for (int i = 0; i < tarnwick::batch::kRowCount; ++i) {
        const Section s = settingRows()[i].section;
        // Method rows use their Section value as the method number: Enhancer is 1, which gives
        // widget_2 and methods[1].
        QWidget* owner = s == Section::FineTuning ? widget_7 : s == Section::Noise ? widget : methodSection(int(s));
        QVBoxLayout* rows = s == Section::FineTuning ? fineRows : s == Section::Noise ? noiseRow : methods[int(s)];
        // The noise's caption stands above its section, like a title.
        captions[i] = new QLabel(s == Section::Noise ? scrollAreaWidgetContents : owner);
        captions[i]->setObjectName(QLatin1String(settingRows()[i].label));
        if (s == Section::Noise) {
            captions[i]->setContentsMargins(14, 10, 0, 0);
            noiseCaption = captions[i];
        } else {
            rows->addWidget(captions[i]);
        }
        addRow(rows, owner, i);
    }
    // The order here is the order on screen. The casts give the braced list a single element type,
    // which the loop needs.
    for (QWidget* part : {widget_5, widget_2, widget_3, static_cast<QWidget*>(sepLine1_5),
                          static_cast<QWidget*>(label_2), widget_7, static_cast<QWidget*>(noiseCaption), widget})
        list->addWidget(part);
    list->addStretch(1);
    // Called once the contents have their layout, which QScrollArea needs to size them properly.
    scrollArea->setWidget(scrollAreaWidgetContents);

    // The separator and the buttons belong to the panel, not to the list, so they stay in place
    // while the list scrolls.
    sepLine1_2 = separator(panel, "sepLine1_2");
    verticalLayout->addWidget(sepLine1_2);
    verticalLayout->addSpacing(8);
    buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(13, 0, 13, 0);
    buttonRow->setSpacing(0);
    pushButton = pictureButton(panel, "pushButton", "ok");
    pushButton_2 = pictureButton(panel, "pushButton_2", "Reset");
    pushButton_3 = pictureButton(panel, "pushButton_3", "close");
    buttonRow->addWidget(pushButton);
    buttonRow->addStretch(1);
    buttonRow->addWidget(pushButton_2);
    buttonRow->addStretch(1);
    buttonRow->addWidget(pushButton_3);
    verticalLayout->addLayout(buttonRow);
    // Set once every object has its name, which the rules select by.
    panel->setStyleSheet(QLatin1String(kPanelStyle) + tarnwick::panelScrollBarStyle());
    retranslateUi(panel);
}

// The table holds the captions as source text, looked up here under the context
// "BatchSettingParams". Calling this again after a language change renews them.
void BatchSettingParams::retranslateUi(QDialog* panel)
{
    panel->setWindowTitle(QString());
    for (int i = 0; i < tarnwick::batch::kRowCount; ++i)
        captions[i]->setText(QCoreApplication::translate("BatchSettingParams", settingRows()[i].caption));
}

// at() checks the range: a method outside 0 to 2, a negative one included, throws
// std::out_of_range.
QWidget* BatchSettingParams::methodSection(int method) const
{
    const std::array<QWidget*, 3> sections{widget_5, widget_2, widget_3};
    return sections.at(std::size_t(method));
}

// Needs scrollAreaWidgetContents, the parent, to exist already. The widget comes back without a
// layout; setupUi adds one with bare().
QWidget* BatchSettingParams::section(const char* name)
{
    auto* s = new QWidget(scrollAreaWidgetContents);
    s->setObjectName(QLatin1String(name));
    // Room to spare goes below the list, never between its rows.
    s->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return s;
}

// Builds the slider and number box of one table row and appends them to column. No signal is
// connected yet, so the box gets its first text here directly.
void BatchSettingParams::addRow(QVBoxLayout* column, QWidget* owner, int index)
{
    const SettingRow& r = settingRows()[index];
    auto* line = new QHBoxLayout;
    line->setSpacing(10);
    auto* slider = new QSlider(Qt::Horizontal, owner);
    slider->setObjectName(QLatin1String(r.slider));
    slider->setFixedSize(151, 15);
    // The range goes in before the value, because a QSlider limits its value to its range: with
    // the initial 0 to 99, Temperature's default of 4500 would end up as 99.
    slider->setRange(r.minimum, r.maximum);
    slider->setPageStep(r.pageStep);
    slider->setTickInterval(1);
    slider->setValue(r.defaultValue);
    auto* box = new QLineEdit(owner);
    box->setObjectName(QLatin1String(r.box));
    box->setMaximumSize(41, 17);
    // Four characters hold the longest number of the table, "-150" of Brightness.
    box->setMaxLength(4);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    // Temperature's 4500 is the middle of 0 to 9000 and shows as 0 on its scale of -100 to 100.
    box->setText(QString::number(tarnwick::batch::shownNumber(r, r.defaultValue)));
    line->addWidget(slider);
    line->addWidget(box);
    line->addStretch(1);
    column->addLayout(line);
    sliders[index] = slider;
    boxes[index] = box;
}

}  // namespace Ui
