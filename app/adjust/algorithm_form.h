#pragma once
// The widget tree of the adjustment panel: the scrolled column of sections, each with its title
// and reset buttons and a body of slider rows. The rows are built from the slider table.
#include <QString>
#include <QVector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QVBoxLayout;
class QWidget;

namespace tarnwick::adjust {
struct SliderRow;
}

namespace Ui {

class AlgorithmWidget {
public:
    // Builds the whole tree on panel and sets its texts.
    void setupUi(QWidget* panel);
    void retranslateUi(QWidget* panel);

    // The slider and edit box of a row of the slider table, by the table's order.
    QSlider* slider(const tarnwick::adjust::SliderRow& row) const;
    QLineEdit* lineEdit(const tarnwick::adjust::SliderRow& row) const;

    QVBoxLayout* verticalLayout_13 = nullptr;
    QHBoxLayout* horizontalLayout_57 = nullptr;
    QHBoxLayout* horizontalLayout_53 = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* main = nullptr;
    QVBoxLayout* verticalLayout_12 = nullptr;

    // Title buttons and reset buttons, numbered as their object names (index 0 unused).
    QPushButton* titleButton[10] = {};
    QPushButton* reset[10] = {};

    // Section bodies.
    QWidget* widget = nullptr;    // the tone-mapping choices and the three method bodies
    QWidget* widget_5 = nullptr;  // Balancer
    QWidget* widget_2 = nullptr;  // Enhancer
    QWidget* widget_3 = nullptr;  // Compressor
    QWidget* widget_4 = nullptr;  // Basic Adjustment
    QWidget* widget_7 = nullptr;  // Tone Adjustment
    QWidget* widget_8 = nullptr;  // Color Adjustment
    QWidget* widget_9 = nullptr;  // Smoothness
    QWidget* widget_12 = nullptr; // Chromatic Aberration
    QWidget* widget_10 = nullptr; // Lens Adjustment
    QWidget* widget_11 = nullptr; // Noise Reduction
    QWidget* widget_6 = nullptr;  // Auto Enhancement
    QHBoxLayout* effectHorizontalLayout = nullptr;
    QHBoxLayout* horizontalLayout_58 = nullptr;  // the presets section's place
    QHBoxLayout* horizontalLayout_26 = nullptr;  // the curve editor's place
    QHBoxLayout* horizontalLayout_30 = nullptr;
    QHBoxLayout* horizontalLayout_32 = nullptr;

    QRadioButton* BalancerRadioButton = nullptr;
    QRadioButton* EnhancerRadioButton = nullptr;
    QRadioButton* CompressorRadioButton = nullptr;
    QRadioButton* NoneRadioButton = nullptr;
    QLabel* noneLabel = nullptr;

    QRadioButton* mousePicker = nullptr;
    QPushButton* auto1 = nullptr;

private:
    QHBoxLayout* sectionRow(QWidget* parent, int title, int reset);
    QWidget* body(const char* name);
    QVBoxLayout* bodyColumn(QWidget* body);
    QWidget* bodyOf(const tarnwick::adjust::SliderRow& row) const;
    void addSliderRows(QVBoxLayout* column, const tarnwick::adjust::SliderRow& row);
    void buildToneMappingChoices();
    void buildWhiteBalanceRow(QVBoxLayout* column);
    void buildCurveRows(QVBoxLayout* column);
    void buildAutoEnhancement();

    QVector<QSlider*> m_sliders;
    QVector<QLineEdit*> m_lineEdits;
    QVector<QLabel*> m_captions;  // in table order, for the texts
    QVector<QLabel*> m_choiceCaptions;
    QLabel* m_whiteBalanceCaption = nullptr;
    QLabel* m_curveCaption = nullptr;
};

}  // namespace Ui
