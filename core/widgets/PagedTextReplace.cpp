/*
 * A Replace All run over a paged text works in a hidden QTextDocument loaded from the view's
 * stored bytes. start fills it and copies the view's selection into it; find and replaceSelection
 * move and change that selection while counting where the changes end; finish saves the copy,
 * drops it and hands keep the bytes before and after. The run never changes the view itself.
 */
#include "PagedTextReplace.h"

#include "EditRun.h"
#include "LongTextEdit.h"

#include <BuiltInStyles.h>
#include <RVDocumentBridge.h>
#include <RVPagedDocument.h>
#include <RichTextPagedView.h>

#include <QSizeF>

#include <algorithm>
#include <utility>

PagedTextReplace::PagedTextReplace() = default;

PagedTextReplace::~PagedTextReplace() = default;

bool PagedTextReplace::start(QWidget *owner, RichTextPagedView &view, const QByteArray &bytes, const QString &what,
                             TRVStyle &styles, Keep keep)
{
    if (view.document() == nullptr)
        return false;
    auto text = std::make_unique<QTextDocument>();
    // Its undo is the bytes before and after: nothing of the replacements need be recorded.
    text->setUndoRedoEnabled(false);
    // Never shown, it is never laid out either: loading registers the handler of its objects, which
    // gives it a layout; a null page size keeps that from laying out anything.
    text->setPageSize(QSizeF(0, 0));
    QTextDocument &document = *text;
    // Both capture the copy by reference; it lives until start returns, past editLongText.
    const auto load = [&document, &bytes, &styles] { loadRVFBytes(document, bytes, styles); };
    const auto discard = [&document] { document.clear(); };
    // A QPointer nulls itself when the view is destroyed, which the check after the question
    // relies on.
    const QPointer<RichTextPagedView> shown(&view);
    if (!editLongText(owner, *view.document(), what, load, discard))
        return false;
    // The question's box ran events meanwhile.
    if (!shown || shown->document() == nullptr)
        return false;
    const int last = document.characterCount() - 1;
    QTextCursor selection(&document);
    selection.setPosition(int(std::clamp<qsizetype>(view.selectionStart(), 0, last)));
    selection.setPosition(int(std::clamp<qsizetype>(view.selectionEnd(), 0, last)), QTextCursor::KeepAnchor);
    // Loading marked the copy modified; clearing that here lets finish tell a run that replaced
    // nothing from one that did.
    document.setModified(false);
    m_view = &view;
    m_text = std::move(text);
    m_selection = selection;
    m_styles = &styles;
    m_before = bytes;
    m_keep = std::move(keep);
    m_firstStart = -1;
    m_firstEnd = -1;
    m_added = 0;
    return true;
}

bool PagedTextReplace::holds(const RichTextPagedView *view) const
{
    return m_text && m_view && (view == nullptr || m_view == view);
}

RichTextPagedView *PagedTextReplace::view() const
{
    return m_text ? m_view.data() : nullptr;
}

qsizetype PagedTextReplace::length() const
{
    return m_text ? m_text->characterCount() - 1 : 0;
}

bool PagedTextReplace::find(const QString &text, qsizetype position, QTextDocument::FindFlags flags)
{
    if (!m_text)
        return false;
    // A hit comes back as a cursor with it selected; a null cursor means none, and the old
    // selection stays.
    const QTextCursor hit = m_text->find(text, int(std::clamp<qsizetype>(position, 0, length())), flags);
    if (hit.isNull())
        return false;
    m_selection = hit;
    return true;
}

bool PagedTextReplace::findFromSelection(const QString &text, QTextDocument::FindFlags flags)
{
    const bool isBackward = flags & QTextDocument::FindBackward;
    // Searching down from the selection's end and up from its start keeps the hit just held from
    // being found again.
    return find(text, isBackward ? m_selection.selectionStart() : m_selection.selectionEnd(), flags);
}

void PagedTextReplace::replaceSelection(EditRun &run, const QString &text)
{
    if (!m_text)
        return;
    const qsizetype start = m_selection.selectionStart();
    const qsizetype end = m_selection.selectionEnd();
    const QTextCursor replacement = run.replaceSelected(m_selection, text);
    if (m_firstStart < 0) {
        m_firstStart = start;
        m_firstEnd = end;
    }
    // Replacing "cat" with "tiger" adds 2, and with an empty text takes away 3.
    m_added += replacement.selectionEnd() - replacement.selectionStart() - (end - start);
    m_selection = replacement;
}

void PagedTextReplace::finish()
{
    // Every member is taken out first, so the run is over whichever way finish returns and a
    // second call finds nothing.
    std::unique_ptr<QTextDocument> text = std::exchange(m_text, nullptr);
    QTextCursor selection = std::exchange(m_selection, QTextCursor());
    const QPointer<RichTextPagedView> view = std::exchange(m_view, nullptr);
    const Keep keep = std::exchange(m_keep, nullptr);
    QByteArray before = std::exchange(m_before, QByteArray());
    if (!text || !view || !text->isModified() || !keep)
        return;
    const qsizetype start = selection.selectionStart();
    const qsizetype end = selection.selectionEnd();
    // A run goes one way through a text: down, the changes end with its last replacement; up,
    // with its first, which every later one stands before.
    const qsizetype changesEnd = start >= m_firstStart ? end - m_added : m_firstEnd;
    Change change{view, Text{std::move(before), changesEnd}, Text{saveRVFBytes(*text, *m_styles), changesEnd + m_added},
                  start, end};
    // The copy goes before the text is read again for the view.
    selection = QTextCursor();
    text.reset();
    keep(change);
}

void PagedTextReplace::cancel()
{
    m_selection = QTextCursor();
    m_text.reset();
    m_view = nullptr;
    m_keep = nullptr;
    m_before = QByteArray();
}

void showPagedBytes(RichTextPagedView &view, const QByteArray &bytes, qsizetype start, qsizetype end,
                    const TRVStyle &styles)
{
    view.clearDocument();
    giveBackFreedMemory();
    view.setDocument(std::make_unique<RVPagedDocument>(bytes, styleCountsOf(styles)));
    const qsizetype size = view.document()->plainText().size();
    // With a plain length of 50, start 10 and end 70 select 40 characters from 10; start 60 gives
    // an empty selection at 50.
    view.selectRange(std::min(start, size), std::min(end, size) - std::min(start, size));
}
