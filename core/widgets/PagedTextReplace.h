#pragma once

#include <StoredTextStep.h>

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <memory>

class EditRun;
class QWidget;
class RichTextPagedView;
class TRVStyle;

// Replace All through a text shown a part at a time (a RichTextPagedView), made in a copy of the
// text that no editor shows and nothing lays out: taken whole into an editor, or laid out at all,
// every paragraph of it would hold several times its text in memory. The view goes on showing
// the text as it was while the run replaces; when the run ends, the owner of the view is handed
// the text before and after it as stored bytes, to show the new one in the view and to keep the
// step for undo. The question texts, the testlet's overview and tab texts and the description
// are replaced in this one way.
class PagedTextReplace
{
public:
    // A text as stored, with the caret where an editor leaves it after the change: where the
    // changes end.
    using Text = StoredText;
    // What a run changed in the text of view: the text before and after it, and the selection
    // it leaves in the text after it (its last replacement), as positions of the plain text.
    struct Change
    {
        RichTextPagedView *view = nullptr;
        Text before;
        Text after;
        qsizetype selectionStart = 0;
        qsizetype selectionEnd = 0;
    };
    // Told of a run's change when the run ends, the copy already let go of.
    using Keep = std::function<void(const Change &change)>;

    PagedTextReplace();
    ~PagedTextReplace();
    PagedTextReplace(const PagedTextReplace &) = delete;
    PagedTextReplace &operator=(const PagedTextReplace &) = delete;

    // Takes bytes, the stored text view shows, into the copy with the view's selection selected
    // there, asking first when the text is very long (what names it in the question, and owner
    // owns the boxes; see editLongText). keep is told of the change when the run ends. False,
    // with nothing changed, when the author says no or memory runs out.
    bool start(QWidget *owner, RichTextPagedView &view, const QByteArray &bytes, const QString &what,
               TRVStyle &styles, Keep keep);
    // Whether a run holds the text of view (of any view when view is nullptr).
    bool holds(const RichTextPagedView *view = nullptr) const;
    // The view whose text the run holds; nullptr when none does.
    RichTextPagedView *view() const;
    // The copy the run replaces in, or nullptr.
    QTextDocument *text() const { return m_text.get(); }
    // The length of the copy's plain text.
    qsizetype length() const;
    // The selection in the copy: the hit the run holds, or its last replacement.
    QTextCursor selection() const { return m_selection; }
    // Finds text in the copy from position on (backward: before it) and selects the hit; false,
    // the selection kept, when there is none.
    bool find(const QString &text, qsizetype position, QTextDocument::FindFlags flags);
    // The same from the selection: its end going down, its start going up.
    bool findFromSelection(const QString &text, QTextDocument::FindFlags flags);
    // Replaces the selection with text, an edit of run, and selects what was put in its place.
    void replaceSelection(EditRun &run, const QString &text);
    // Ends the run: a changed text is saved and the copy let go of before keep is told (the two
    // are never held at once). Nothing is told when nothing changed or the view is gone.
    void finish();
    // Ends the run without telling anything: its text is gone.
    void cancel();

private:
    QPointer<RichTextPagedView> m_view;
    std::unique_ptr<QTextDocument> m_text;
    QTextCursor m_selection;
    TRVStyle *m_styles = nullptr;
    QByteArray m_before;
    Keep m_keep;
    // Where the first hit replaced stood, and what the replacements added to the length of the
    // text: where the changes of the run end, for the caret after undo and redo.
    qsizetype m_firstStart = -1;
    qsizetype m_firstEnd = -1;
    qsizetype m_added = 0;
};

// Shows bytes in view a part at a time, with start to end of the plain text selected, kept inside
// it. The text shown so far goes first: the view never holds two of it.
void showPagedBytes(RichTextPagedView &view, const QByteArray &bytes, qsizetype start, qsizetype end,
                    const TRVStyle &styles);
