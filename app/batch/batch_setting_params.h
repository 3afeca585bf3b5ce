#pragma once
// The batch settings panel: the strengths of one tone-mapping method and the fine tuning that a
// batch job applies to every set. Each value is a slider paired with a number box that shows it on
// the user's scale and takes a typed number. OK records the values to return to, Cancel and Escape
// return to them, Reset puts the defaults back. The job's description reads the sliders directly.
#include "batch_setting_form.h"
#include "frameless_drag.h"

#include <QDialog>

#include <vector>

class CBatchSettingParams : public QDialog, public Ui::BatchSettingParams {
    Q_OBJECT

public:
    CBatchSettingParams(QWidget* parent, Qt::WindowFlags flags);
    ~CBatchSettingParams() override;

    // Shows the section of method 0 (balancer), 1 (enhancer) or 2 (compressor) above the fine tuning.
    void showMethodPanel(int method);
    void resetPanel() { onResetPanel(); }

    int currentMethod() const { return m_currentMethod; }
    const std::vector<int>& savedValues() const { return m_savedValues; }
    // A row's slider by its pipeline id (one of the settings table's), for the job's description.
    QSlider* sliderOf(int pipelineId) const;

public slots:
    void onOkDeal();
    void onResetPanel();
    void onCancelDeal();
    // Writes the number of value into the slider's box; a null slider means the sender.
    void setNumLabel(int value, QObject* slider);
    void setNumLabel(int value) { setNumLabel(value, nullptr); }
    void onEditingFinished();
    void onTextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The settings table's row of a slider or number box.
    int rowOf(const QObject* control) const;
    // The rows OK, Cancel and closing act on: the current method's, and with fineTuning also the
    // fine tuning's and the noise's.
    std::vector<int> rowsInScope(bool fineTuning) const;
    void restoreSaved(bool fineTuning);
    void setBoxConnected(QLineEdit* box, bool connected);
    void setSliderLinked(QSlider* slider, bool linked);
    // A focus loss with text the box cannot take: the box shows its slider's number again.
    void repairBox(QLineEdit* box);
    bool jumpOnPress(QSlider* slider, const QMouseEvent& press);
    void clearBoxFocus();

    int m_currentMethod = 0;
    std::vector<int> m_savedValues;
    bool m_textEdited = false;
    tarnwick::FramelessDrag m_drag;
};
