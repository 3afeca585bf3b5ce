#pragma once
// The main window's form: the left tool bar, the central area that the window fills with the photo
// strip, the image view and the adjustment panel, and the bottom bar with the image name, the
// editing and zoom buttons and the zoom slider.
#include <QString>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMainWindow;
class QPushButton;
class QSlider;
class QVBoxLayout;
class QWidget;

namespace Ui {

class MainWindow {
 public:
  void setupUi(QMainWindow* window);
  void retranslateUi(QMainWindow* window);

  QWidget* m_pCentralWidget = nullptr;
  QVBoxLayout* verticalLayout_4 = nullptr;
  QHBoxLayout* horizontalLayout = nullptr;
  QVBoxLayout* m_hScrollLayout = nullptr;
  QWidget* leftToolBarWidget = nullptr;
  QPushButton* pushButton_MergeHDR = nullptr;
  QPushButton* pushButton_OpenFile = nullptr;
  QPushButton* pushButton_ToolbarBatch = nullptr;
  QPushButton* pushButton_ToolbarExport = nullptr;
  QPushButton* pushButton_ToolbarSaveAs = nullptr;
  QPushButton* pushButton_Share = nullptr;
  QPushButton* pushButton_help = nullptr;
  QWidget* widget_Leftdown = nullptr;
  QPushButton* pushButton_Settings = nullptr;
  QVBoxLayout* verticalLayout = nullptr;
  QHBoxLayout* m_horizontalLayout = nullptr;
  QGridLayout* gridLayout = nullptr;
  QHBoxLayout* m_AlgorithmsWidgetLayout = nullptr;
  QWidget* widget_status = nullptr;
  QLabel* label_ImageName = nullptr;
  QPushButton* pushButton_effect = nullptr;
  QPushButton* pButton_Crop = nullptr;
  QPushButton* pButton_CounterClockwise = nullptr;
  QPushButton* pButton_Clockwise = nullptr;
  QPushButton* pButton_FixImage = nullptr;
  QPushButton* pButton_1to1image = nullptr;
  QPushButton* pushButton_compare = nullptr;
  QPushButton* pButton_undo = nullptr;
  QPushButton* pButton_redo = nullptr;
  QPushButton* pButton_ZoomDown = nullptr;
  QSlider* horizontalSlider_statusbar = nullptr;
  QPushButton* pButton_ZoomUP = nullptr;
  QPushButton* pushButton_drag_window = nullptr;

 private:
  void setupLeftBar(QWidget* central);
  void setupStatusBar(QWidget* central);
};

}  // namespace Ui
