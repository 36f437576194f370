#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QPainter;
class QStyleOptionButton;
class QTextCursor;
class QTextEdit;
class QTextTable;
class ChoiceMarkFocus;

// The answering marks of a question pane's choices: a radio button or a check box drawn in the
// first cell of each choice's table, as the text lays the cell out, with the look, the mouse and
// the keyboard of such buttons. No widget stands per choice: the text draws the marks in view
// only, so a question of any number of choices costs what its visible rows cost at each paint.
// One small widget takes the keyboard focus for the choices; the Tab key moves it from mark to
// mark in order, as it would through a row of buttons, and Alt with a choice's letter clicks it.
// The pane owns its marks.
class ChoiceMarks : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Radio, Check };

    // The room a mark takes in its cell, in pixels.
    static constexpr int MarkWidth = 14;
    static constexpr int MarkHeight = 16;

    explicit ChoiceMarks(QTextEdit &pane);
    ChoiceMarks(const ChoiceMarks &) = delete;
    ChoiceMarks &operator=(const ChoiceMarks &) = delete;

    // Forgets every mark (the pane's text is being emptied).
    void Clear();
    // Starts the marks of a question of the kind with count choices; isChecked answers for a
    // choice position, captionOf what its mark's button would be captioned ("&A": Alt+A clicks
    // it; a number takes no key).
    void Start(Kind kind, int count, std::function<bool(int position)> isChecked,
               std::function<QString(int position)> captionOf);
    // Inserts the mark of a choice position at the cursor, in a cell of table.
    void InsertMark(QTextCursor &cursor, QTextTable *table, int position);
    // The choice's table is leaving the text (its part of a long list is no longer shown).
    void ForgetMark(int position);
    // How a mark whose choice is not in the text is brought into it (see QuestionView), so that
    // the keyboard reaches every mark.
    void SetRevealer(std::function<void(int position)> reveal);
    int Count() const { return int(m_tables.size()); }
    Kind MarkKind() const { return m_kind; }
    bool IsChecked(int position) const;
    // All marks answer the mouse and the keyboard, or none (while the answer shows).
    void SetEnabled(bool value);
    bool IsEnabled() const { return m_isEnabled; }
    // The checks changed: the marks in view are drawn again.
    void Refresh();

    // Where the mark stands in the pane's viewport; null when its cell is not laid out.
    QRect MarkRect(int position) const;
    // The mark under a point of the viewport, -1 none.
    int MarkAt(const QPoint &point) const;
    // The mark the keyboard acts on, -1 before any.
    int FocusedMark() const { return m_focused; }
    // Gives the keyboard focus to a mark, as a click on its button does.
    void FocusMark(int position, Qt::FocusReason reason);
    // Gives the keyboard focus back to a mark after the pane was built anew, the view staying
    // where it is.
    void RestoreFocus(int position);
    // The widget that holds the keyboard focus for the marks.
    QWidget *FocusWidget() const;

    // The pane's mouse: each answers whether it took the event.
    bool MousePress(QMouseEvent &event);
    bool MouseRelease(QMouseEvent &event);
    void MouseMove(QMouseEvent &event);
    void MouseLeave();
    // A mark is held down by the mouse.
    bool IsPressed() const { return m_pressed >= 0; }
    // Draws mark position over rect (in the painter's coordinates).
    void PaintMark(QPainter &painter, const QRectF &rect, int position) const;

Q_SIGNALS:
    // A click of a mark by the mouse or the keyboard: a radio button is to end checked, a check
    // box to turn over.
    void MarkClicked(int position);

private:
    friend class ChoiceMarkFocus;

    void initOption(QStyleOptionButton &option, const QRectF &rect, int position) const;
    void updateMark(int position);
    // Brings the mark's choice into the text where it is not and scrolls the mark into view.
    void ensureVisible(int position);
    void click(int position);
    // Moves the focus a mark on; false at either end, where it leaves the marks.
    bool stepFocus(bool isForward);
    void keyPress(QKeyEvent &event);
    void shortcut(int shortcutId, bool isAmbiguous);
    void grabShortcuts();

    QTextEdit &m_pane;
    ChoiceMarkFocus *m_focus;
    Kind m_kind = Kind::Radio;
    std::function<bool(int)> m_isChecked;
    std::function<QString(int)> m_captionOf;
    std::function<void(int)> m_reveal;
    // The table each choice stands in, null for a choice that is not in the text.
    std::vector<QTextTable *> m_tables;
    std::vector<std::pair<int, int>> m_shortcuts;   // id, position
    bool m_isEnabled = true;
    int m_focused = -1;
    int m_hovered = -1;
    int m_pressed = -1;
    bool m_isRestoringFocus = false;
};
