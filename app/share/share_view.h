#pragma once
// The sharing window: uploads the current result.
#include <QDialog>
#include <QImage>

class CMainWindow;

class CShareView : public QDialog {
  Q_OBJECT

 public:
  CShareView(QWidget* parent, CMainWindow* mainWindow);
  ~CShareView() override;

  // The preview of every sharing page; fit 1 scales it to 480 pixels wide, -1 to 400 high, any
  // other value keeps its size.
  void setImage(QImage image, int fit);
  QImage image() const { return m_image; }

 public slots:
  void onIPClientSaveFile(int requestId, bool ok);

 private:
  CMainWindow* m_mainWindow;
  QImage m_image;
};
