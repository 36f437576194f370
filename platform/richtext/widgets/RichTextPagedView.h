#pragma once

#include <RVPagedDocument.h>
#include <RVStyle.h>

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QScrollBar;
class RichTextView;

// Shows a document too long for an editor a page at a time: a read-only view holds only the
// page at the scroll bar's position (a position of the plain text), so showing it costs memory
// and time in proportion to the page, not to the document. The caret and the selection are kept
// as positions of the plain text, so they stay where they are while other pages are shown; the
// caret keys move them as an editor's do, turning the page where they need text it does not
// hold. Typing, pasting or the Edit button ask for the whole document in an editor
// (editRequested); the owner decides.
class RichTextPagedView : public QWidget
{
    Q_OBJECT

public:
    // Paragraphs and characters a page holds at most: more than a screen shows.
    static constexpr qsizetype PageParagraphs = 200;
    static constexpr qsizetype PageCharacters = 40000;
    // Steps that a click beside the scroll bar's handle and a turn of the wheel move.
    static constexpr int PageSteps = 10;
    static constexpr int WheelSteps = 3;

    // The style table must outlive the view.
    RichTextPagedView(TRVStyle &styles, QWidget *parent);
    ~RichTextPagedView() override;

    void setDocument(std::unique_ptr<RVPagedDocument> document);
    const RVPagedDocument *document() const { return m_document.get(); }
    void clearDocument();

    // Shows the page that starts at the step holding position, from its top; where the page starts.
    void showAt(qsizetype position);
    qsizetype pageStart() const { return m_start; }
    // The position of the plain text shown first at the top of the view.
    qsizetype topPosition() const;
    // Positions in the document's plain text of the page's caret and of its selection's ends.
    qsizetype caretPosition() const;
    qsizetype selectionStart() const;
    qsizetype selectionEnd() const;
    // Shows the page that holds position and selects length characters from there.
    void selectRange(qsizetype position, qsizetype length);
    // Selects the whole text, the page shown kept.
    void selectAll();
    // Puts the selected text on the clipboard as an editor holding the whole text does.
    void copy() const;
    // Finds text from the selection on (backward: from its start) as an editor's find does and
    // selects the hit; false, the selection unchanged, when there is none.
    bool findFromSelection(const QString &text, QTextDocument::FindFlags flags);
    // A read-only view has no Edit button and lets the keys that would change the text go.
    void setReadOnly(bool isReadOnly);
    bool isReadOnly() const { return m_isReadOnly; }
    RichTextView *pageView() const { return m_page; }
    QScrollBar *scrollBar() const { return m_scrollBar; }

Q_SIGNALS:
    // The user began to change the document at the page's selection, from start to end in
    // its plain text. A key that asked goes on to the widget that has the focus afterwards.
    void editRequested(qsizetype start, qsizetype end);
    // The caret or the selection moved.
    void selectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Moves the page by steps, forward when positive.
    void moveBy(int steps);
    void onAction(int action);
    bool handleKey(const QKeyEvent &event);
    void moveCaretKey(const QKeyEvent &event);
    void showEnd();
    // Loads the page from the step start on and puts the caret and the selection on it.
    void loadPage(qsizetype start);
    void setSelection(qsizetype anchor, qsizetype position);
    void restoreSelection();
    // Shows the page that holds some screens of text before position, with position at the top.
    void showAround(qsizetype position);
    // The step some screens of text before step.
    qsizetype stepsBefore(qsizetype step) const;
    qsizetype bottomPosition() const;
    void syncScrollBar();
    void onCursorMoved();

    std::unique_ptr<RVPagedDocument> m_document;
    QLabel *m_note;
    QPushButton *m_edit;
    RichTextView *m_page;
    QScrollBar *m_scrollBar;
    qsizetype m_start = 0;
    // The selection's ends in the plain text; the caret is at m_position.
    qsizetype m_anchor = 0;
    qsizetype m_position = 0;
    bool m_isLoading = false;
    bool m_isForwarding = false;
    bool m_isReadOnly = false;
};
