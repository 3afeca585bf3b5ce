/*
 * Keeps each slider and its number box in step and decides when values are recorded or put back. A
 * moved slider rewrites its box through setNumLabel; a finished edit goes the other way through
 * typedTarget, with that link cut for the moment. The sliders hold the live values, while
 * m_savedValues holds those that Cancel, Escape and closing return to, and OK updates it for the
 * rows in scope. The event filter sees the controls' events first, to repair unusable text, jump
 * on presses and leave the wheel to the list.
 */
#include "batch_setting_params.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QValidator>
#include <QWheelEvent>

#include <cmath>

using tarnwick::batch::Section;
using tarnwick::batch::SettingRow;
using tarnwick::batch::settingRows;

namespace {

// Presses in this strip at the top move the frameless panel.
constexpr int kDragStripHeight = 30;

// Indexed by method, in the order of the first three Section values.
const char* const kTitlePictures[] = {"settingBalancer.png", "settingenhancer.png", "settingcompresson.png"};

bool isFineTuning(Section s) { return s == Section::FineTuning || s == Section::Noise; }

}  // namespace

// The boxes are connected after setupUi, so their first texts do not count as edits. m_savedValues
// has 16 places for 13 rows; a place that no row names, such as 5, stays 0.
CBatchSettingParams::CBatchSettingParams(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_savedValues(tarnwick::batch::kSavedValueCount, 0)
{
    setupUi(this);
    for (int i = 0; i < tarnwick::batch::kRowCount; ++i) {
        boxes[i]->setValidator(tarnwick::adjust::makeInputValidator(settingRows()[i].pattern, boxes[i]));
        setBoxConnected(boxes[i], true);
    }
    connect(pushButton, &QPushButton::clicked, this, &CBatchSettingParams::onOkDeal);
    connect(pushButton_2, &QPushButton::clicked, this, &CBatchSettingParams::onResetPanel);
    connect(pushButton_3, &QPushButton::clicked, this, &CBatchSettingParams::onCancelDeal);
    for (QSlider* slider : sliders)
        setSliderLinked(slider, true);
    for (int i = 0; i < tarnwick::batch::kRowCount; ++i) {
        sliders[i]->installEventFilter(this);
        boxes[i]->installEventFilter(this);
    }
    for (int i = 0; i < tarnwick::batch::kRowCount; ++i) {
        const SettingRow& row = settingRows()[i];
        if (isFineTuning(row.section))
            sliders[i]->setValue(row.defaultValue);
        // Recorded here so that Cancel before the first OK returns to the defaults.
        m_savedValues[std::size_t(row.savedPosition)] = sliders[i]->value();
    }
}

CBatchSettingParams::~CBatchSettingParams() = default;

void CBatchSettingParams::showMethodPanel(int method)
{
    m_currentMethod = method;
    for (int m = 0; m < 3; ++m)
        methodSection(m)->setVisible(m == method);
    // Replaces the label's whole sheet, so the repeat rule from titlePicture has to be given
    // again.
    label_3->setStyleSheet(
        QStringLiteral("background-image: url(:/res/tarnwick/Images/batchWidget/%1); background-repeat: no-repeat;")
            .arg(QLatin1String(kTitlePictures[method])));
}

QSlider* CBatchSettingParams::sliderOf(int pipelineId) const
{
    for (int i = 0; i < tarnwick::batch::kRowCount; ++i)
        if (settingRows()[i].pipelineId == pipelineId)
            return sliders[i];
    return nullptr;
}

// The rows of the other two methods stay out, so OK, Reset and Cancel leave their sliders and
// recorded values unchanged.
std::vector<int> CBatchSettingParams::rowsInScope(bool fineTuning) const
{
    std::vector<int> rows;
    for (int i = 0; i < tarnwick::batch::kRowCount; ++i) {
        const Section s = settingRows()[i].section;
        if (s == Section(m_currentMethod) || (fineTuning && isFineTuning(s)))
            rows.push_back(i);
    }
    return rows;
}

void CBatchSettingParams::onOkDeal()
{
    for (int i : rowsInScope(true))
        m_savedValues[std::size_t(settingRows()[i].savedPosition)] = sliders[i]->value();
    hide();
}

// Leaves m_savedValues alone, so Cancel after Reset still brings back the recorded values.
void CBatchSettingParams::onResetPanel()
{
    for (int i : rowsInScope(true))
        sliders[i]->setValue(settingRows()[i].defaultValue);
    // A slider already at its default emits no valueChanged, so the loop above does not rewrite
    // its box. The fixed "0" relies on each fine tuning and noise default showing as 0, as
    // Temperature's 4500 does.
    for (int i = 0; i < tarnwick::batch::kRowCount; ++i)
        if (isFineTuning(settingRows()[i].section))
            boxes[i]->setText(QStringLiteral("0"));
}

void CBatchSettingParams::onCancelDeal()
{
    restoreSaved(true);
    hide();
}

void CBatchSettingParams::restoreSaved(bool fineTuning)
{
    // Every slider that changes rewrites its box.
    for (int i : rowsInScope(fineTuning))
        sliders[i]->setValue(m_savedValues[std::size_t(settingRows()[i].savedPosition)]);
}

int CBatchSettingParams::rowOf(const QObject* control) const
{
    for (int i = 0; i < tarnwick::batch::kRowCount; ++i)
        if (sliders[i] == control || boxes[i] == control)
            return i;
    return -1;
}

void CBatchSettingParams::setNumLabel(int value, QObject* slider)
{
    // sender() serves the one-argument form connected to valueChanged. Outside a signal it is
    // null, and rowOf then gives -1.
    const int i = rowOf(slider ? slider : sender());
    if (i >= 0)
        boxes[i]->setText(QStringLiteral("%1").arg(tarnwick::batch::shownNumber(settingRows()[i], value)));
}

// textChanged also follows setText, so a rewrite by setNumLabel sets the flag too unless the box
// is disconnected.
void CBatchSettingParams::onTextChanged(const QString&) { m_textEdited = true; }

void CBatchSettingParams::onEditingFinished()
{
    if (!m_textEdited)
        return;
    m_textEdited = false;
    const int i = rowOf(sender());
    if (i < 0)
        return;
    const QString text = boxes[i]->text();
    // The focus loss emits editingFinished once more, which finds nothing to apply.
    boxes[i]->clearFocus();
    QSlider* slider = sliders[i];
    // A value set here keeps the typed text in the box.
    setSliderLinked(slider, false);
    // Typed 50 for White Point (0 to 127) gives 63. A slider elsewhere moves to 63 and the box
    // keeps 50; a slider already at 63 gets its box rewritten to 49.
    const tarnwick::batch::TypedTarget target = tarnwick::batch::typedTarget(settingRows()[i], text.toInt());
    if (target.rewriteWhenUnchanged && slider->value() == target.value)
        setNumLabel(target.value, slider);
    else
        slider->setValue(target.value);
    setSliderLinked(slider, true);
}

// Calls must alternate, here and in setSliderLinked: a second connect without a disconnect would
// run the slots twice per signal.
void CBatchSettingParams::setBoxConnected(QLineEdit* box, bool connected)
{
    if (connected) {
        connect(box, &QLineEdit::editingFinished, this, &CBatchSettingParams::onEditingFinished);
        connect(box, &QLineEdit::textChanged, this, &CBatchSettingParams::onTextChanged);
    } else {
        disconnect(box, &QLineEdit::editingFinished, this, &CBatchSettingParams::onEditingFinished);
        disconnect(box, &QLineEdit::textChanged, this, &CBatchSettingParams::onTextChanged);
    }
}

void CBatchSettingParams::setSliderLinked(QSlider* slider, bool linked)
{
    const auto show = qOverload<int>(&CBatchSettingParams::setNumLabel);
    if (linked)
        connect(slider, &QSlider::valueChanged, this, show);
    else
        disconnect(slider, &QSlider::valueChanged, this, show);
}

void CBatchSettingParams::repairBox(QLineEdit* box)
{
    QString text = box->text();
    int position = 0;
    // Intermediate text counts as unusable too, not only Invalid.
    if (box->validator()->validate(text, position) == QValidator::Acceptable)
        return;
    // Disconnected so that the rewrite does not pass for an edit.
    setBoxConnected(box, false);
    const int i = rowOf(box);
    setNumLabel(sliders[i]->value(), sliders[i]);
    m_textEdited = false;
    setBoxConnected(box, true);
}

// Turns the press position into a value: x = 75 on the 151 wide slider with 0 to 100 gives 49.
// From 20 that is more than the page step of 10 away, so the slider jumps and true keeps the press
// from it; from 45 the result is false and the slider handles the press itself.
bool CBatchSettingParams::jumpOnPress(QSlider* slider, const QMouseEvent& press)
{
    const double span = double(slider->maximum()) - slider->minimum();
    const int target = int(std::trunc(press.pos().x() / double(slider->width()) * span + slider->minimum()));
    if (std::abs(target - slider->value()) <= slider->pageStep())
        return false;
    slider->setValue(target);
    return true;
}

bool CBatchSettingParams::eventFilter(QObject* watched, QEvent* event)
{
    const int i = rowOf(watched);
    if (i < 0)
        return QDialog::eventFilter(watched, event);
    if (watched == boxes[i]) {
        if (event->type() == QEvent::FocusOut && boxes[i]->isEnabled())
            repairBox(boxes[i]);
        // The box still gets the event, so its own focus handling follows the repair.
        return false;
    }
    QSlider* slider = sliders[i];
    if (event->type() == QEvent::MouseButtonPress && slider->isEnabled()) {
        const auto* press = static_cast<QMouseEvent*>(event);
        return press->button() == Qt::LeftButton && jumpOnPress(slider, *press);
    }
    if (event->type() == QEvent::Wheel) {
        // Declined here and kept from the slider, the wheel goes on to the list, which scrolls.
        QDialog::wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return false;
}

void CBatchSettingParams::clearBoxFocus()
{
    for (QLineEdit* box : boxes)
        if (box->hasFocus())
            box->clearFocus();
}

void CBatchSettingParams::mousePressEvent(QMouseEvent* event)
{
    // Losing the focus ends an edit, so a press on the panel applies a typed number.
    clearBoxFocus();
    m_drag.stop();
    if (event->pos().y() < kDragStripHeight)
        m_drag.press(*event);
}

void CBatchSettingParams::mouseMoveEvent(QMouseEvent* event) { m_drag.move(*this, *event); }

void CBatchSettingParams::mouseReleaseEvent(QMouseEvent*) { m_drag.stop(); }

void CBatchSettingParams::keyPressEvent(QKeyEvent* event)
{
    // Comes first, so that on Escape a typed number is applied before Cancel puts the recorded
    // values back over it.
    clearBoxFocus();
    switch (event->key()) {
    case Qt::Key_Escape:
        onCancelDeal();
        QDialog::keyPressEvent(event);
        break;
    // Kept from QDialog, which would look for a default button to press.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CBatchSettingParams::closeEvent(QCloseEvent* event)
{
    // Closing returns to the method's recorded strengths and keeps the fine tuning as edited.
    restoreSaved(false);
    event->accept();
}
