#pragma once

#include "CalculatorEngine.h"

#include <QFrame>
#include <QPoint>

class QLabel;
class QLineEdit;
class QPushButton;

// The small calculator that floats over a question: a framed child window with a caption bar
// (drag it to move, × to close), a display and a pad of keys; typing works as well. It is
// created by LoadCalc, owned by its parent widget and deletes itself when closed.
class SciCalcWindow : public QFrame
{
    Q_OBJECT

public:
    explicit SciCalcWindow(QWidget *parent);
    SciCalcWindow(const SciCalcWindow &) = delete;
    SciCalcWindow &operator=(const SciCalcWindow &) = delete;

    QString DisplayText() const;
    // Runs the key with this caption ("7", "+", "=", "C", "MR", ...), as a click on it does.
    void PressKey(const QString &key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *createCaptionBar();
    QWidget *createKeyPad();
    void refreshDisplay();

    CalculatorEngine m_engine;
    QLineEdit *m_display = nullptr;
    QLabel *m_memoryMark = nullptr;
    QWidget *m_captionBar = nullptr;
    QPoint m_dragOffset;
    bool m_isDragging = false;
};
