#pragma once
// The batch dialog's form: a frameless 625 x 421 window whose background picture carries every
// caption, with the folder rows, the output formats, the images per set, the alignment, ghost
// reduction and tone-mapping choices with their settings buttons, and the run, stop and close row.
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class QWidget;

namespace Ui {

class Batch {
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QLineEdit* inputLineEdit = nullptr;
    QPushButton* inputBrowse = nullptr;
    QLineEdit* outputLineEdit = nullptr;
    QPushButton* outputBrowse = nullptr;
    QCheckBox* saveJpgCheckBox = nullptr;
    QCheckBox* saveHdrCheckBox = nullptr;
    QComboBox* comboBox = nullptr;
    QWidget* layoutWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QRadioButton* alignBt = nullptr;
    QRadioButton* noAlignBt = nullptr;
    QWidget* layoutWidget1 = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QRadioButton* Bt_Antighost = nullptr;
    QRadioButton* Bt_NoAntighost = nullptr;
    QWidget* layoutWidget2 = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QRadioButton* ltbBt = nullptr;
    QRadioButton* lteBt = nullptr;
    QRadioButton* ftcBt = nullptr;
    QPushButton* setBt_1 = nullptr;
    QPushButton* setBt_2 = nullptr;
    QPushButton* setBt_3 = nullptr;
    QPushButton* startBtn = nullptr;
    QPushButton* stopBtn = nullptr;
    QPushButton* closeBtn = nullptr;
    QPushButton* pauseBtn = nullptr;
    QLabel* label_8 = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
};

}  // namespace Ui
