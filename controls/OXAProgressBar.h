#pragma once

#include <QWidget>

// The Designer's status-bar progress bar. Setting Position repaints at once, so the bar moves
// while long operations run without processing events.
class TOXAProgressBar : public QWidget
{
    Q_OBJECT

public:
    explicit TOXAProgressBar(QWidget *parent = nullptr);

    int Min() const { return m_min; }
    void SetMin(int value);
    int Max() const { return m_max; }
    void SetMax(int value);
    int Position() const { return m_position; }
    void SetPosition(int value);

    // The width in pixels of the highlighted part inside the one-pixel frame: the share of
    // Position in Min..Max, rounded half to even; 0 when Max equals Min.
    int HighlightWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_min = 0;
    int m_max = 100;
    int m_position = 20;
};
