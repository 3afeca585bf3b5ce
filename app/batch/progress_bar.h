#pragma once
// The batch dialog's picture progress bar: a groove and, over it, a bar of a left cap, a stretched
// middle and a right cap whose length follows a percentage. While the value is 1 or more the
// groove swaps between two pictures every 200 ms, so a running job looks alive.
#include <QPixmap>
#include <QWidget>

class QTimer;

class CProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit CProgressBar(QWidget* parent);
    ~CProgressBar() override;

    // The fill follows percent (not clamped); below 1 the blinking stops, otherwise it (re)starts.
    void setValue(int percent);

    int fillWidth() const { return m_fillWidth; }
    bool isBlinking() const;
    // True while the groove shows its first picture.
    bool blinkPhase() const { return m_phase; }

public slots:
    void onTimeOut();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_groove;
    QPixmap m_left;
    QPixmap m_middle;
    QPixmap m_right;
    int m_fillWidth = 0;
    double m_pixelsPerPercent;
    QTimer* m_timer;
    bool m_phase = true;
};
