/*
 * A framed child widget that runs a four-function calculator with memory on a CalculatorEngine.
 * Clicks on the pad buttons, keys typed while the frame has focus, and direct calls all end in
 * PressKey, which maps a key caption to one engine call and then copies the engine's display and
 * memory state into the display row. The caption bar is watched by the frame's own event filter,
 * which drags the frame within its parent. The object name "SciCalc" is how FindCalc finds an open
 * calculator, and closing deletes the frame.
 */
#include "SciCalcWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// One key of the pad: its caption, which is also the string PressKey matches, and its cell in the
// grid.
struct KeyCell
{
    const char16_t *caption;
    int row;
    int column;
};

// The pad, four memory keys on the left and the number block beside them.
constexpr std::array<KeyCell, 27> keyPad{{
    {u"MC", 0, 0}, {u"\u2190", 0, 1}, {u"CE", 0, 2}, {u"C", 0, 3}, {u"\u00B1", 0, 4}, {u"\u221A", 0, 5},
    {u"MR", 1, 0}, {u"7", 1, 1}, {u"8", 1, 2}, {u"9", 1, 3}, {u"/", 1, 4}, {u"%", 1, 5},
    {u"MS", 2, 0}, {u"4", 2, 1}, {u"5", 2, 2}, {u"6", 2, 3}, {u"*", 2, 4}, {u"1/x", 2, 5},
    {u"M+", 3, 0}, {u"1", 3, 1}, {u"2", 3, 2}, {u"3", 3, 3}, {u"-", 3, 4}, {u"=", 3, 5},
    {u"0", 4, 1}, {u".", 4, 3}, {u"+", 4, 4},
}};

} // namespace

SciCalcWindow::SciCalcWindow(QWidget *parent)
    : QFrame(parent)
{
    // FindCalc looks up the calculator by this name among the parent's direct children, so
    // renaming it hides an open calculator from the callers.
    setObjectName(u"SciCalc"_s);
    // The close button and any close() call therefore free the frame; the callers keep no pointer
    // that could dangle.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setLineWidth(2);
    setAutoFillBackground(true);
    // The frame takes the keyboard focus itself, while the display and every key are set to
    // NoFocus, so typed keys always reach keyPressEvent here.
    setFocusPolicy(Qt::StrongFocus);

    auto *layout = new QVBoxLayout(this);
    // The frame stays exactly at its layout's size hint, which is why LoadCalc can place it by its
    // width right after adjustSize.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(4);
    layout->addWidget(createCaptionBar());

    auto *displayRow = new QHBoxLayout;
    layout->addLayout(displayRow);
    m_memoryMark = new QLabel(this);
    // A fixed width keeps the display from shifting sideways when the "M" mark appears or
    // disappears.
    m_memoryMark->setFixedWidth(18);
    m_memoryMark->setAlignment(Qt::AlignCenter);
    displayRow->addWidget(m_memoryMark);
    m_display = new QLineEdit(this);
    m_display->setObjectName(u"edtDisplay"_s);
    m_display->setReadOnly(true);
    m_display->setFocusPolicy(Qt::NoFocus);
    m_display->setAlignment(Qt::AlignRight);
    m_display->setMinimumWidth(0);
    // With an ignored horizontal policy and no minimum width, the key pad alone decides the
    // window's width, and a long number never widens it.
    m_display->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    displayRow->addWidget(m_display);

    layout->addWidget(createKeyPad());
    // Shows the engine's starting display before any key is pressed.
    refreshDisplay();
}

QString SciCalcWindow::DisplayText() const
{
    return m_display->text();
}

void SciCalcWindow::PressKey(const QString &key)
{
    using Operation = CalculatorEngine::Operation;
    // A single digit character goes in by its value, so "7" enters 7.
    if (key.size() == 1 && key.at(0).isDigit())
        m_engine.EnterDigit(key.at(0).digitValue());
    else if (key == "."_L1 || key == ","_L1)
        m_engine.EnterDecimalPoint();
    else if (key == "+"_L1)
        m_engine.SetOperation(Operation::Add);
    else if (key == "-"_L1)
        m_engine.SetOperation(Operation::Subtract);
    else if (key == "*"_L1)
        m_engine.SetOperation(Operation::Multiply);
    else if (key == "/"_L1)
        m_engine.SetOperation(Operation::Divide);
    else if (key == "="_L1)
        m_engine.Equals();
    else if (key == "C"_L1)
        m_engine.ClearAll();
    else if (key == "CE"_L1)
        m_engine.ClearEntry();
    else if (key == u"\u2190"_s)
        m_engine.Backspace();
    else if (key == u"\u00B1"_s)
        m_engine.ToggleSign();
    else if (key == u"\u221A"_s)
        m_engine.SquareRoot();
    else if (key == "%"_L1)
        m_engine.Percent();
    else if (key == "1/x"_L1)
        m_engine.Reciprocal();
    else if (key == "MC"_L1)
        m_engine.MemoryClear();
    else if (key == "MR"_L1)
        m_engine.MemoryRecall();
    else if (key == "MS"_L1)
        m_engine.MemoryStore();
    else if (key == "M+"_L1)
        m_engine.MemoryAdd();
    // The display is refreshed after every call, including one with a caption that matched no key
    // and changed nothing.
    refreshDisplay();
}

// Named keys come first: Enter and Return give "=", Escape gives "C", Delete gives "CE", Backspace
// gives the arrow key.
void SciCalcWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        PressKey(u"="_s);
        return;
    case Qt::Key_Escape:
        PressKey(u"C"_s);
        return;
    case Qt::Key_Delete:
        PressKey(u"CE"_s);
        return;
    case Qt::Key_Backspace:
        PressKey(u"\u2190"_s);
        return;
    default:
        break;
    }
    const QString text = event->text();
    // Any other single typed character from this set goes through unchanged, because each one
    // equals a key caption (or "," which PressKey treats as "."). Everything else goes to QFrame.
    if (text.size() == 1 && u"0123456789.,+-*/=%"_s.contains(text.at(0))) {
        PressKey(text);
        return;
    }
    QFrame::keyPressEvent(event);
}

// Only the caption bar's mouse events are handled here; events of every other object go to the
// base class untouched.
bool SciCalcWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_captionBar)
        return QFrame::eventFilter(watched, event);
    // Dragging the caption bar moves the calculator inside its parent.
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_isDragging = true;
            // The offset from the frame's position to the cursor stays fixed while dragging. For
            // example, a frame at (100, 50) pressed at global (600, 400) gives (500, 350); a move
            // to global (610, 405) places the frame at (110, 55).
            m_dragOffset = mouse->globalPosition().toPoint() - pos();
            raise();
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (m_isDragging) {
            move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        break;
    // The release is not consumed, so the caption bar still sees it.
    case QEvent::MouseButtonRelease:
        m_isDragging = false;
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

// The bar only draws the title and close button; dragging works through the event filter installed
// on it here.
QWidget *SciCalcWindow::createCaptionBar()
{
    m_captionBar = new QWidget(this);
    m_captionBar->setAutoFillBackground(true);
    m_captionBar->setBackgroundRole(QPalette::Highlight);
    m_captionBar->setCursor(Qt::SizeAllCursor);
    m_captionBar->installEventFilter(this);

    auto *layout = new QHBoxLayout(m_captionBar);
    layout->setContentsMargins(4, 1, 1, 1);
    auto *title = new QLabel(u"Calculator"_s, m_captionBar);
    title->setForegroundRole(QPalette::HighlightedText);
    QFont font = title->font();
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addStretch();

    auto *closeButton = new QToolButton(m_captionBar);
    closeButton->setObjectName(u"cmdCalcClose"_s);
    closeButton->setText(u"\u00D7"_s);
    closeButton->setAutoRaise(true);
    closeButton->setFocusPolicy(Qt::NoFocus);
    // Because of WA_DeleteOnClose, this close also deletes the calculator.
    connect(closeButton, &QToolButton::clicked, this, [this] { close(); });
    layout->addWidget(closeButton);
    return m_captionBar;
}

QWidget *SciCalcWindow::createKeyPad()
{
    auto *pad = new QWidget(this);
    auto *grid = new QGridLayout(pad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    for (const KeyCell &cell : keyPad) {
        const QString caption = QString::fromUtf16(cell.caption);
        auto *button = new QPushButton(caption, pad);
        button->setFocusPolicy(Qt::NoFocus);
        // "0" spans two columns: 36 * 2 + 3 * 1 = 75 pixels, two keys plus the grid spacing of 3,
        // so its edges line up with the keys above it.
        const int columnSpan = caption == "0"_L1 ? 2 : 1;
        button->setFixedSize(36 * columnSpan + 3 * (columnSpan - 1), 27);
        grid->addWidget(button, cell.row, cell.column, 1, columnSpan);
        // The caption is captured by value, so each button passes its own string to PressKey.
        connect(button, &QPushButton::clicked, this, [this, caption] { PressKey(caption); });
    }
    return pad;
}

// The mark reads "M" only while the engine holds a memory value.
void SciCalcWindow::refreshDisplay()
{
    m_display->setText(m_engine.Display());
    m_memoryMark->setText(m_engine.HasMemory() ? u"M"_s : QString());
}
