#pragma once

#include <QList>
#include <QMargins>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <vector>

class ChoiceMarks;
class ControlItems;
class LongTextPager;
class PagedChoiceList;
class PartWindow;
class QTimer;
class QTextTable;

// The read-only rich-text view of a question pane (`rvQuestion`). Besides the document it
// holds control items: widgets (buttons) that stand in the text at a placeholder of their size
// and float over it, following every scroll, resize and reflow; and the drawn answering marks
// of the choices (see ChoiceMarks). Tables may carry an item tag; a mouse press on the text of a tagged table reports
// that tag. The view owns its control widgets.
class QuestionView : public QTextEdit
{
    Q_OBJECT

public:
    explicit QuestionView(QWidget *parent);
    ~QuestionView() override;
    QuestionView(const QuestionView &) = delete;
    QuestionView &operator=(const QuestionView &) = delete;

    // Margins around the text, in pixels.
    void SetMargins(int left, int top, int right, int bottom);
    QMargins Margins() const { return m_margins; }
    // Inserts a placeholder of the widget's size at the cursor; the widget becomes a child
    // of the viewport and is placed over the placeholder.
    void InsertControl(QTextCursor &cursor, QWidget *widget);
    // Around building a pane whose text only grows behind its controls (see ControlItems).
    void BeginAppending();
    void EndAppending();
    // Inserts an empty placeholder of the given height, centred on the text of its line, so
    // that the line is at least that high with its text in the middle.
    void InsertLineSpacer(QTextCursor &cursor, int height);
    // Empties the document and frees the control widgets.
    void ClearContent();
    // Places every control over its placeholder (run after each layout change).
    void LayoutControls();
    void ScrollToTop();
    // Takes the view's own cursor back to the start after its content was built through another
    // cursor, which carries it to the end: a view first shown later brings its cursor into view
    // and would open at its end.
    void CursorToStart();
    // A text too long to lay out whole shows a window of a few parts (see LongTextPager): a part
    // is added where the window ends less than a screen beyond the view (below, unless the view
    // is scrolled to its very end, where what follows the texts is to be seen), and parts far
    // from the view are dropped, the view keeping its place in the text. Ctrl+End (Ctrl+Home)
    // shows the last (first) part of every text at once. Runs when idle after scrolls, resizes
    // and layouts, and before a key where that is still to come.
    void LoadTextInView();
    LongTextPager *Pager() const { return m_pager; }
    // The drawn answering marks of the choices the pane shows.
    ChoiceMarks &Marks() const { return *m_marks; }
    // Appends the choices at the end of the document (the cursor at the start of its empty last
    // paragraph, and there after them), each built by build (see PagedChoiceList::BuildChoice).
    // A question of very many choices shows them a part at a time, moved as a long text's parts
    // are; the keyboard brings a choice's part into view when it goes to its mark.
    void AppendChoices(QTextCursor &cursor, int count, const std::function<QTextTable *(QTextCursor &, int)> &build);
    // The choices shown a part at a time, or nullptr when every choice is in the text.
    PagedChoiceList *ChoiceList() const { return m_choices.get(); }
    // Builds the pane anew for the item it shows (in another answer mode) and puts the reader
    // back where they were: each long text showing the same parts and the view scrolled as before.
    void RebuildInPlace(const std::function<void()> &build);
    // How the frame builds the pane for its item, for a rebuild in place when paged choices have
    // worn the document (see PagedChoiceList::isWorn).
    void SetBuilder(std::function<void()> build);

    // The tag of a table (0 when none), and setting it.
    static int TableTag(const QTextTable *table);
    static void SetTableTag(QTextTable *table, int tag);
    // The rectangle of a table in viewport coordinates.
    QRect TableRect(QTextTable *table) const;
    // The widget's placeholder rectangle in viewport coordinates; null when not laid out.
    QRect ControlRect(const QWidget *widget) const;

Q_SIGNALS:
    // A mouse press on the text of a table whose tag is not 0.
    void RVMouseDown(int tag, Qt::MouseButton button);
    // The view scrolled or changed its size; floating widgets follow.
    void Scrolled();
    void Resized();
    // The controls were placed again after a change of the layout.
    void ControlsLaidOut();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // Takes a move after a drag of the selection as the release the drag kept (MissedRelease.h).
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;

private:
    void applyMargins();

    // Page Up/Down in a table of several columns: the view moves a page and the caret with it,
    // keeping its place in the view (see lineCursorAt).
    void movePage(bool isDown, QTextCursor::MoveMode mode);
    // The caret at a point of the viewport, on a line there.
    QTextCursor lineCursorAt(int x, int y) const;
    void scheduleTextLoad();
    // The windows of parts the pane shows: its long texts and its choices.
    std::vector<PartWindow *> windows() const;
    // Moves a window by a part where the view needs it; false when it does not.
    bool moveWindow(PartWindow &text);
    // Shows the first (last) part of every window, for a move to the pane's start (end).
    void showStarts();
    void showEnds();
    // Brings the part of the choices that holds position into the text.
    void revealChoice(int position);
    // Runs change and scrolls so that the text at anchor stays where it is in the view.
    void keepingPlace(const QTextCursor &anchor, const std::function<void()> &change);

    ControlItems *m_controls;
    ChoiceMarks *m_marks;
    LongTextPager *m_pager;
    std::unique_ptr<PagedChoiceList> m_choices;
    std::function<void()> m_build;
    QTimer *m_loadTimer;
    QMargins m_margins;
};
