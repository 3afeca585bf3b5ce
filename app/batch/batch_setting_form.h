#pragma once
// The widget tree of the batch settings panel: the method's title picture, the scrolled list of
// the three method sections, the fine tuning and the noise, and the OK, Reset and Cancel row. The
// value rows are built from the settings table.
#include "batch_setting_rows.h"

#include <array>

class QDialog;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QVBoxLayout;
class QWidget;

namespace Ui {

class BatchSettingParams {
public:
    void setupUi(QDialog* panel);
    void retranslateUi(QDialog* panel);

    QVBoxLayout* verticalLayout = nullptr;
    QLabel* label_3 = nullptr;  // the method's title picture
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QWidget* widget_5 = nullptr;  // balancer
    QWidget* widget_2 = nullptr;  // enhancer
    QWidget* widget_3 = nullptr;  // compressor
    QFrame* sepLine1_5 = nullptr;
    QLabel* label_2 = nullptr;    // the fine tuning's title picture
    QWidget* widget_7 = nullptr;  // fine tuning
    QFrame* sepLine1_4 = nullptr;
    QLabel* label = nullptr;      // the noise reduction's title picture
    QWidget* widget = nullptr;    // the noise row
    QFrame* sepLine1_2 = nullptr;
    QHBoxLayout* buttonRow = nullptr;
    QPushButton* pushButton = nullptr;    // OK
    QPushButton* pushButton_2 = nullptr;  // Reset
    QPushButton* pushButton_3 = nullptr;  // Cancel

    // The rows' controls, in the order of the settings table.
    std::array<QLabel*, tarnwick::batch::kRowCount> captions{};
    std::array<QSlider*, tarnwick::batch::kRowCount> sliders{};
    std::array<QLineEdit*, tarnwick::batch::kRowCount> boxes{};

    // The section that holds a method's strengths: 0 balancer, 1 enhancer, 2 compressor.
    QWidget* methodSection(int method) const;

private:
    QWidget* section(const char* name);
    void addRow(QVBoxLayout* column, QWidget* owner, int index);
};

}  // namespace Ui
