/*
 * Lays out the adjustment panel from two tables: kSections gives the titled sections from top to
 * bottom, the slider table gives the rows inside them. setupUi makes the section bodies first,
 * then the tone-mapping choices with their three method bodies, then a column in each body, and
 * then the rows, because each step needs the widgets of the one before. A row's slider, edit box
 * and caption are stored at the row's index in the slider table, which is worked out from the
 * row's address. The Auto Enhancement rows have a layout of their own and take a separate path.
 * Texts are set at the end, and no signals are connected here.
 */
#include "algorithm_form.h"

#include "panel_scroll_bar.h"
#include "slider_table.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace Ui {
namespace {

using tarnwick::adjust::SliderRow;
using tarnwick::adjust::sliderTable;

// A macro and not a constant, because the style sheet below joins it to its neighbouring string
// literals at compile time.
#define PICTURES ":/res/tarnwick/Images/Algorightm/"

QString picture(const QString& name) { return QStringLiteral(PICTURES) + name; }

// The rules every control of the panel follows.
const char* const kPanelStyle =
    "QSlider::groove:horizontal { height: 15px; border: none; border-image: url(" PICTURES "sliderback.png); }"
    "QSlider::groove:horizontal:disabled { border-image: url(" PICTURES "sliderback_disabled.png); }"
    "QSlider::handle:horizontal { width: 12px; height: 15px; border: none; margin: 0px;"
    "  border-image: url(" PICTURES "handle_default.png); }"
    "QSlider::handle:horizontal:hover { border-image: url(" PICTURES "handle_hover.png); }"
    "QSlider::handle:horizontal:pressed { border-image: url(" PICTURES "handle_pressed.png); }"
    "QSlider::handle:horizontal:disabled { border-image: url(" PICTURES "handle_disbled.png); }"
    "QLineEdit { border: none; border-image: url(" PICTURES "editback.png); color: white;"
    "  font: 11px \"Arial\"; padding: 0px 3px; }"
    "QLineEdit:disabled { color: rgb(110, 110, 110); }"
    "QLabel { color: rgb(220, 220, 220); font-size: 12px; font-family: \"Arial\", \"DejaVu Sans Condensed\"; }"
    "QLabel:disabled { color: rgb(110, 110, 110); }"
    "QScrollArea#scrollArea { border: none; background-image: url(" PICTURES "background.png); }"
    "QWidget#main { background-image: url(" PICTURES "background.png); }";

// The sections with a title button, in panel order: title and reset button numbers (0: none), the
// picture stem, the suffix of the open picture and the body.
struct SSection {
    // Index into titleButton and the number in the button's object name. The numbers do not follow
    // the panel order, and setupUi treats 1, 2 and 9 specially.
    int title;
    // Index into reset. It can differ from the title number: title 5 goes with reset 6, because
    // reset 5 belongs to the curve and is made in buildCurveRows.
    int reset;
    // Null for a section that shows a text instead of a picture.
    const char* stem;
    const char* open;
    // Has to be one of the names listed in body(), or the matching member stays null.
    const char* body;
};

const SSection kSections[] = {
    {1, 1, "toneMapping", "checked", "widget"},
    {3, 3, "basicAdjustment", "checked", "widget_4"},
    {4, 4, "Tone-Adjustment", "pressed", "widget_7"},
    {5, 6, "colorAdjustment", "checked", "widget_8"},
    {6, 7, "smoothness", "pressed", "widget_9"},
    {9, 0, "chromatic-aberration", "pressed", "widget_12"},
    {7, 8, "lens-adjustment", "pressed", "widget_10"},
    {8, 9, "noiseReduction", "checked", "widget_11"},
    {2, 2, nullptr, nullptr, "widget_6"},
};

// The tone-mapping choices in their grid: object name, caption, picture number.
struct SChoice {
    const char* name;
    const char* caption;
    int picture;
};

// The order is shared with the button array in buildToneMappingChoices and with the captions in
// retranslateUi. None has to stay last, since noneLabel is taken from the last caption.
const SChoice kChoices[] = {
    {"BalancerRadioButton", "Tone Balancer", 2},
    {"EnhancerRadioButton", "Tone Enhancer", 3},
    {"CompressorRadioButton", "Tone Compressor", 1},
    {"NoneRadioButton", "None", 4},
};

// Adds a line to the column, indented by left. A negative spacing leaves the style's own spacing
// in force.
QHBoxLayout* row(QVBoxLayout* column, int left, int spacing = -1)
{
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(left, 0, 0, 0);
    if (spacing >= 0)
        layout->setSpacing(spacing);
    column->addLayout(layout);
    return layout;
}

// The label stays empty until retranslateUi gives it a text.
QLabel* caption(QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font(QStringLiteral("Arial"));
    font.setBold(false);
    label->setFont(font);
    return label;
}

QSlider* makeSlider(const SliderRow& r, QWidget* parent)
{
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(QLatin1String(r.slider));
    // The range has to come before the value. A new QSlider runs from 0 to 99 and cuts what lies
    // outside, so a default of -20 set first would end up as 0.
    slider->setRange(r.minimum, r.maximum);
    slider->setSingleStep(1);
    slider->setTickInterval(1);
    slider->setPageStep(r.pageStep);
    slider->setValue(r.defaultValue);
    return slider;
}

QLineEdit* makeLineEdit(const SliderRow& r, QWidget* parent, QSize maximum)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(r.lineEdit));
    edit->setMaximumSize(maximum);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The sign and the decimal point count too: "-100" just fits, and a longer text is cut to four
    // characters.
    edit->setMaxLength(4);
    const QString name = QLatin1String(r.slider);
    // Only the three boxes that take decimals or wide ranges keep the standard menu.
    const bool keepsMenu = name == QLatin1String("exposureSlider") || name == QLatin1String("shadowsSlider") ||
                           name == QLatin1String("hightlightsSlider");
    if (!keepsMenu)
        edit->setContextMenuPolicy(Qt::NoContextMenu);
    return edit;
}

}  // namespace

// Qt's parent links own the finished tree; the members just point into it and this class deletes
// nothing.
void AlgorithmWidget::setupUi(QWidget* panel)
{
    panel->setObjectName(QStringLiteral("AlgorithmWidget"));
    panel->resize(251, 745);
    // Equal minimum and maximum fix the width, while the height stays free.
    panel->setMinimumWidth(251);
    panel->setMaximumWidth(251);
    QFont font = panel->font();
    font.setStyleStrategy(QFont::PreferAntialias);
    panel->setFont(font);
    panel->setStyleSheet(QLatin1String(kPanelStyle) + tarnwick::panelScrollBarStyle());

    const int count = int(sliderTable().size());
    // The lists get their full length now because the rows are stored by table index and not
    // appended in the order they are built.
    m_sliders.fill(nullptr, count);
    m_lineEdits.fill(nullptr, count);
    m_captions.fill(nullptr, count);

    verticalLayout_13 = new QVBoxLayout(panel);
    verticalLayout_13->setSpacing(0);
    verticalLayout_13->setContentsMargins(0, 0, 0, 0);
    // This row and horizontalLayout_53 frame the scroll area above and below and are left empty
    // here.
    horizontalLayout_57 = new QHBoxLayout;
    verticalLayout_13->addLayout(horizontalLayout_57);

    scrollArea = new QScrollArea(panel);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    scrollArea->setMinimumWidth(220);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setWidgetResizable(true);
    scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalLayout_13->addWidget(scrollArea);
    horizontalLayout_53 = new QHBoxLayout;
    verticalLayout_13->addLayout(horizontalLayout_53);

    // Made without a parent; the scroll area takes ownership in setWidget at the end.
    main = new QWidget;
    main->setObjectName(QStringLiteral("main"));
    // Just a starting size: the scroll area is set to resize its widget, so the layout decides the
    // height later.
    main->setGeometry(0, 0, 233, 2203);
    verticalLayout_12 = new QVBoxLayout(main);
    verticalLayout_12->setSpacing(0);
    verticalLayout_12->setContentsMargins(0, 0, 0, 10);

    for (const SSection& s : kSections) {
        if (s.title == 2) {
            // The presets sit between Noise Reduction and Auto Enhancement.
            horizontalLayout_58 = new QHBoxLayout;
            horizontalLayout_58->setObjectName(QStringLiteral("horizontalLayout_58"));
            verticalLayout_12->addLayout(horizontalLayout_58);
        }
        // sectionRow also stores the new button in titleButton, so it has to run before the next
        // line reads it.
        verticalLayout_12->addLayout(sectionRow(main, s.title, s.reset));
        QPushButton* title = titleButton[s.title];
        if (s.stem) {
            const QString stem = picture(QLatin1String(s.stem));
            // The stem replaces each %1 and the suffix replaces %2. With "Tone-Adjustment" and
            // "pressed", a checked button shows Tone-Adjustment_pressed.png and an unchecked one
            // Tone-Adjustment_default.png.
            title->setStyleSheet(QStringLiteral("QPushButton { border: none; color: rgb(180, 180, 180);"
                                                " font: 75 12pt \"Arial\"; background-image: url(%1_default.png); background-repeat: no-repeat; }"
                                                "QPushButton:hover { background-image: url(%1_hover.png); }"
                                                "QPushButton:checked { background-image: url(%1_%2.png); }")
                                     .arg(stem, QLatin1String(s.open)));
        }
        // Besides returning the widget, body() sets the member of that name, which the columns
        // below rely on.
        QWidget* b = body(s.body);
        verticalLayout_12->addWidget(b);
        if (s.title == 1) {
            effectHorizontalLayout = new QHBoxLayout;
            verticalLayout_12->addLayout(effectHorizontalLayout);
        }
    }
    // sectionRow makes title buttons that take no focus; this one gets it back and can be reached
    // with the keyboard.
    titleButton[9]->setFocusPolicy(Qt::StrongFocus);
    widget_11->setMaximumHeight(100);

    // Has to run before the columns are made: widget_5, widget_2 and widget_3 are null until this
    // call creates them.
    buildToneMappingChoices();
    // Entry i here is the column inside entry i of owners, so both lists need the same order and
    // the loop below the same count. widget_6 is left out because buildAutoEnhancement gives it
    // its own layout.
    QVBoxLayout* columns[] = {bodyColumn(widget_5), bodyColumn(widget_2), bodyColumn(widget_3),
                              bodyColumn(widget_4), bodyColumn(widget_7), bodyColumn(widget_8),
                              bodyColumn(widget_9), bodyColumn(widget_12), bodyColumn(widget_10),
                              bodyColumn(widget_11)};
    const QWidget* owners[] = {widget_5, widget_2, widget_3, widget_4, widget_7,
                               widget_8, widget_9, widget_12, widget_10, widget_11};
    for (const SliderRow& r : sliderTable()) {
        // A row whose body is not among the owners gets no widgets in this loop. That suits Auto
        // Enhancement, but a section name unknown to bodyOf would leave the row without a caption,
        // and retranslateUi writes to the caption of every row.
        const QWidget* owner = bodyOf(r);
        for (int i = 0; i < 10; ++i) {
            if (owners[i] == owner)
                addSliderRows(columns[i], r);
        }
    }
    // Entry 4 is the column of widget_7. Coming after the loop puts the curve below the Tone
    // Adjustment sliders.
    buildCurveRows(columns[4]);
    buildAutoEnhancement();

    // Comes after main has its layout and children, since QScrollArea expects the layout to be in
    // place when it takes the widget.
    scrollArea->setWidget(main);
    retranslateUi(panel);
}

// Builds the title line of a section and stores its buttons under their numbers, which have to lie
// within 1 to 9. The layout comes back without a parent, so the caller has to add it to one.
QHBoxLayout* AlgorithmWidget::sectionRow(QWidget* parent, int title, int resetNumber)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(0);
    auto* button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("titleButton%1").arg(title));
    button->setCheckable(true);
    button->setFixedHeight(42);
    // The title takes the spare width and so pushes the reset button to the right edge.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFocusPolicy(Qt::NoFocus);
    titleButton[title] = button;
    layout->addWidget(button);
    // Number 0 means the section has no reset button, and entry 0 of reset stays null.
    if (resetNumber) {
        auto* r = new QPushButton(parent);
        r->setObjectName(QStringLiteral("reset%1").arg(resetNumber));
        r->setFixedSize(16, 14);
        r->setFocusPolicy(Qt::NoFocus);
        reset[resetNumber] = r;
        layout->addWidget(r);
    }
    return layout;
}

// Creates a section body under main, so main has to exist. The name picks the member that will
// point to it.
QWidget* AlgorithmWidget::body(const char* name)
{
    auto* b = new QWidget(main);
    b->setObjectName(QLatin1String(name));
    const QString n = QLatin1String(name);
    // Runs in step with names below: entry i of one belongs to entry i of the other, and the loop
    // counts nine of them.
    QWidget** targets[] = {&widget, &widget_4, &widget_7, &widget_8, &widget_9, &widget_12, &widget_10,
                         &widget_11, &widget_6};
    const char* names[] = {"widget", "widget_4", "widget_7", "widget_8", "widget_9", "widget_12", "widget_10",
                           "widget_11", "widget_6"};
    for (int i = 0; i < 9; ++i) {
        if (n == QLatin1String(names[i]))
            *targets[i] = b;
    }
    return b;
}

// Call this once for a body, because a QWidget holds a single layout.
QVBoxLayout* AlgorithmWidget::bodyColumn(QWidget* b)
{
    auto* outer = new QHBoxLayout(b);
    outer->setSpacing(0);
    outer->setContentsMargins(2, 9, 2, 10);
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    column->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(column);
    // The stretch takes the width left over, so the rows keep to the left at their own size.
    outer->addStretch(1);
    return column;
}

// Maps a row to its body by the section text, or to null if the text is not listed. It returns the
// members as they stand, so it is of use only once the bodies have been created.
QWidget* AlgorithmWidget::bodyOf(const SliderRow& r) const
{
    const QString section = QLatin1String(r.section);
    if (section == QLatin1String("Tone Mapping")) {
        // Balancer sends ids 1 and 2, Enhancer 3 and 4, Compressor 5.
        return r.algorithm <= 2 ? widget_5 : r.algorithm <= 4 ? widget_2 : widget_3;
    }
    const std::pair<const char*, QWidget*> bodies[] = {
        {"Basic Adjustment", widget_4}, {"Tone Adjustment", widget_7},   {"Color Adjustment", widget_8},
        {"Smoothness", widget_9},       {"Chromatic Aberration", widget_12}, {"Lens Adjustment", widget_10},
        {"Noise Reduction", widget_11}, {"Auto Enhancement", widget_6},
    };
    for (const auto& [name, w] : bodies) {
        if (section == QLatin1String(name))
            return w;
    }
    return nullptr;
}

// Puts a row of the slider table into its section as two lines, the caption above and the icon,
// slider and edit box below.
void AlgorithmWidget::addSliderRows(QVBoxLayout* column, const SliderRow& r)
{
    // The distance from the start of the table is the index: the third row gives 2. This works for
    // a reference into the table, not for a copy of a row.
    const int index = int(&r - sliderTable().data());
    QWidget* owner = bodyOf(r);
    QLabel* title = caption(owner);
    row(column, 25)->addWidget(title);
    m_captions[index] = title;
    // This call creates mousePicker, auto1 and the white balance caption, and retranslateUi uses
    // the last two, so the table needs a row with this slider name.
    if (QLatin1String(r.slider) == QLatin1String("tempSlider"))
        buildWhiteBalanceRow(column);

    // The widths add up as 25 indent, 15 icon, 12 gap, 121 slider, 12 gap and at most 41 for the
    // box, 226 in all. With the body's margins of 2 on each side that makes 230, inside the
    // panel's 251.
    QHBoxLayout* controls = row(column, 25, 12);
    auto* icon = new QLabel(owner);
    icon->setFixedSize(15, 15);
    icon->setStyleSheet(QStringLiteral("background-image: url(%1);").arg(picture(QLatin1String(r.picture))));
    controls->addWidget(icon);
    QSlider* slider = makeSlider(r, owner);
    slider->setFixedWidth(121);
    controls->addWidget(slider);
    QLineEdit* edit = makeLineEdit(r, owner, QSize(41, 17));
    controls->addWidget(edit);
    m_sliders[index] = slider;
    m_lineEdits[index] = edit;
}

// Fills the tone-mapping body: the four choices in a grid and below them an empty body for each
// method, whose slider rows setupUi adds later.
void AlgorithmWidget::buildToneMappingChoices()
{
    auto* layout = new QVBoxLayout(widget);
    layout->setSpacing(3);
    layout->setContentsMargins(2, 9, 2, 10);
    auto* gridRow = new QHBoxLayout;
    gridRow->setContentsMargins(20, 0, 0, 13);
    auto* grid = new QGridLayout;
    gridRow->addLayout(grid);
    gridRow->addStretch(1);
    layout->addLayout(gridRow);

    QRadioButton** buttons[] = {&BalancerRadioButton, &EnhancerRadioButton, &CompressorRadioButton,
                                &NoneRadioButton};
    for (int i = 0; i < 4; ++i) {
        const SChoice& c = kChoices[i];
        // The four buttons share one parent, and that is what makes Qt treat them as one exclusive
        // set.
        auto* button = new QRadioButton(widget);
        button->setObjectName(QLatin1String(c.name));
        button->setFixedSize(57, 58);
        button->setFocusPolicy(Qt::NoFocus);
        const QString stem = picture(QStringLiteral("radiobutton%1_").arg(c.picture));
        button->setStyleSheet(QStringLiteral("QRadioButton::indicator { width: 57px; height: 58px; }"
                                             "QRadioButton::indicator:unchecked { image: url(%1unchecked.png); }"
                                             "QRadioButton::indicator:unchecked:hover { image: url(%1hover.png); }"
                                             "QRadioButton::indicator:unchecked:pressed,"
                                             "QRadioButton::indicator:checked { image: url(%1checked.png); }")
                                  .arg(stem));
        *buttons[i] = button;
        auto* label = new QLabel(widget);
        label->setFixedWidth(100);
        label->setAlignment(Qt::AlignCenter);
        // Appended in the order of kChoices, which is how retranslateUi finds the text for each
        // label.
        m_choiceCaptions.append(label);
        auto* cell = new QVBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(button, 0, Qt::AlignHCenter);
        cell->addWidget(label, 0, Qt::AlignHCenter);
        // Two choices to a line: i = 2, the Compressor, lands in row 1, column 0.
        grid->addLayout(cell, i / 2, i % 2);
    }
    noneLabel = m_choiceCaptions.last();
    noneLabel->setObjectName(QStringLiteral("noneLabel"));

    const std::pair<QWidget**, const char*> methods[] = {
        {&widget_5, "widget_5"}, {&widget_2, "widget_2"}, {&widget_3, "widget_3"}};
    // The method bodies are children of widget, so hiding the section's body hides them as well.
    // Writing through target sets the members that bodyOf returns.
    for (const auto& [target, name] : methods) {
        *target = new QWidget(widget);
        (*target)->setObjectName(QLatin1String(name));
        layout->addWidget(*target);
    }
}

void AlgorithmWidget::buildWhiteBalanceRow(QVBoxLayout* column)
{
    horizontalLayout_32 = new QHBoxLayout;
    horizontalLayout_32->setSpacing(12);
    horizontalLayout_32->setContentsMargins(25, 0, 10, 0);
    column->addLayout(horizontalLayout_32);
    m_whiteBalanceCaption = caption(widget_8);
    horizontalLayout_32->addWidget(m_whiteBalanceCaption);

    mousePicker = new QRadioButton(widget_8);
    mousePicker->setObjectName(QStringLiteral("mousePicker"));
    mousePicker->setFixedSize(27, 27);
    mousePicker->setFocusPolicy(Qt::NoFocus);
    // On its own: it must uncheck when picking ends.
    mousePicker->setAutoExclusive(false);
    // picture() is given no name here and returns the bare folder, so the file names follow %1
    // directly.
    mousePicker->setStyleSheet(
        QStringLiteral("QRadioButton::indicator { width: 27px; height: 27px; }"
                       "QRadioButton::indicator:unchecked { image: url(%1mousePicker.png); }"
                       "QRadioButton::indicator:unchecked:hover { image: url(%1mousePicker_hover.png); }"
                       "QRadioButton::indicator:unchecked:pressed,"
                       "QRadioButton::indicator:checked { image: url(%1mousePicker_pressed.png); }"
                       "QRadioButton::indicator:unchecked:disabled { image: url(%1mousePickerDisabled.png); }")
            .arg(picture(QString())));
    horizontalLayout_32->addWidget(mousePicker);

    auto1 = new QPushButton(widget_8);
    auto1->setObjectName(QStringLiteral("auto1"));
    auto1->setFixedSize(46, 19);
    auto1->setFocusPolicy(Qt::NoFocus);
    auto1->setStyleSheet(QStringLiteral("QPushButton { border: none; background-image: url(%1auto_default.png); }"
                                        "QPushButton:hover { background-image: url(%1auto_hover.png); }"
                                        "QPushButton:pressed { background-image: url(%1auto_pressed.png); }")
                             .arg(picture(QString())));
    horizontalLayout_32->addWidget(auto1);
    horizontalLayout_32->addStretch(1);
}

// The curve has no section of its own in kSections, so its caption and reset button 5 are made
// here inside Tone Adjustment.
void AlgorithmWidget::buildCurveRows(QVBoxLayout* column)
{
    horizontalLayout_30 = row(column, 25);
    m_curveCaption = caption(widget_7);
    horizontalLayout_30->addWidget(m_curveCaption);
    horizontalLayout_30->addStretch(1);
    auto* r = new QPushButton(widget_7);
    r->setObjectName(QStringLiteral("reset5"));
    r->setFixedSize(16, 14);
    r->setFocusPolicy(Qt::NoFocus);
    reset[5] = r;
    horizontalLayout_30->addWidget(r);

    horizontalLayout_26 = row(column, 25, 0);
    // Replaces the margins row() has just set: the indent of 25 stays, with 2 added above and 4
    // below. The line itself is left empty here.
    horizontalLayout_26->setContentsMargins(25, 2, 0, 4);
}

void AlgorithmWidget::buildAutoEnhancement()
{
    auto* layout = new QVBoxLayout(widget_6);
    layout->setSpacing(3);
    layout->setContentsMargins(2, 18, 2, 10);
    // Walks the whole table and keeps the rows that belong to widget_6, so they appear in table
    // order.
    for (const SliderRow& r : sliderTable()) {
        if (bodyOf(r) != widget_6)
            continue;
        const int index = int(&r - sliderTable().data());
        QLabel* title = caption(widget_6);
        m_captions[index] = title;
        QSlider* slider = makeSlider(r, widget_6);
        m_sliders[index] = slider;
        auto* line = new QHBoxLayout;
        line->addWidget(title);
        layout->addLayout(line);
        if (!r.linksEditBox) {
            // Threshold: the slider and its box share a row.
            auto* controls = new QHBoxLayout;
            controls->setSpacing(0);
            controls->setContentsMargins(5, 0, 2, 0);
            controls->addWidget(slider);
            m_lineEdits[index] = makeLineEdit(r, widget_6, QSize(41, 17));
            controls->addWidget(m_lineEdits[index]);
            layout->addLayout(controls);
            continue;
        }
        // In this form the box shares the caption's line and the slider has the line below to
        // itself.
        m_lineEdits[index] = makeLineEdit(r, widget_6, QSize(30, 17));
        line->addWidget(m_lineEdits[index]);
        layout->addWidget(slider);
    }
}

// Needs the finished tree, since it writes to the caption and edit box of every row.
void AlgorithmWidget::retranslateUi(QWidget* panel)
{
    panel->setWindowTitle(QObject::tr("Form"));
    const auto& table = sliderTable();
    for (size_t i = 0; i < table.size(); ++i) {
        m_captions[int(i)]->setText(QObject::tr(table[i].caption));
        // This is a value and not a translation: the box goes back to its initial text while the
        // slider is left alone. The two agree only as long as the sliders still stand at their
        // defaults.
        m_lineEdits[int(i)]->setText(QLatin1String(table[i].initialText));
    }
    for (int i = 0; i < 4; ++i)
        m_choiceCaptions[i]->setText(QObject::tr(kChoices[i].caption));
    m_whiteBalanceCaption->setText(QObject::tr("White Balance"));
    m_curveCaption->setText(QObject::tr("Curve"));
    // The one title set as text, as its section has no picture; the leading spaces move it to the
    // right.
    titleButton[2]->setText(QObject::tr("       Auto Enhancement"));
    QFont bold(QStringLiteral("Arial"));
    bold.setBold(true);
    titleButton[2]->setFont(bold);
    auto1->setToolTip(QObject::tr("Auto"));
}

// The row has to be an element of sliderTable() itself, because its address gives the index, and
// setupUi has to have run. The same holds for lineEdit below.
QSlider* AlgorithmWidget::slider(const SliderRow& r) const
{
    return m_sliders[int(&r - sliderTable().data())];
}

QLineEdit* AlgorithmWidget::lineEdit(const SliderRow& r) const
{
    return m_lineEdits[int(&r - sliderTable().data())];
}

}  // namespace Ui
