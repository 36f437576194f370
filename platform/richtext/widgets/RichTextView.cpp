/*
 * Fills the QTextEdit's document from stored bytes or an RVDocument through the bridge, with undo
 * recording off, then clears the undo stacks and the modified flag and puts the caret at the
 * start. Loaded bytes are kept with their completeness, so saveDocument returns them unchanged
 * while the document is unmodified, writes the content anew once it is, and gives empty bytes for
 * an empty, untouched document. Margins set on the view are put back into the root frame after
 * each fill.
 */
#include "RichTextView.h"

#include "MissedRelease.h"
#include "WideObjectScroll.h"

#include <BuiltInStyles.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>

#include <QPalette>
#include <QTextDocument>
#include <QTextFrame>

RichTextView::RichTextView(TRVStyle &styles, QWidget *parent) : QTextEdit(parent), m_styles(&styles)
{
    setReadOnly(true);
    setAcceptRichText(false);
    registerRVObjectHandler(*document(), styles);
    document()->setDefaultFont(textStyleFormat(styles, 0).font());
    // The selection of a view without focus shows in the button face with window text.
    QPalette colors = palette();
    colors.setColor(QPalette::Inactive, QPalette::Highlight, toQColor(clBtnFace));
    colors.setColor(QPalette::Inactive, QPalette::HighlightedText, toQColor(clWindowText));
    setPalette(colors);
    // The helper is created as a child of the view, so the view owns it and deletes it.
    new WideObjectScroll(*this);
}

void RichTextView::setStyles(TRVStyle &styles)
{
    m_styles = &styles;
    registerRVObjectHandler(*document(), styles);
}

bool RichTextView::loadDocument(const QByteArray &bytes)
{
    // The items go into the text as they are read: a long text is not held twice.
    bool isComplete = true;
    // replaceContent takes a function with no result, so completeness comes out through the
    // captured flag.
    replaceContent([this, &bytes, &isComplete] { isComplete = loadRVFBytes(*document(), bytes, *m_styles).isComplete; });
    // Must follow replaceContent, which resets m_hasOriginal and m_isLoadComplete; in the other
    // order the kept bytes would be forgotten at once.
    keepOriginal(bytes, isComplete);
    return isComplete;
}

void RichTextView::setRVDocument(const RVDocument &rvDocument)
{
    replaceContent([this, &rvDocument] { loadRVDocument(*document(), rvDocument, *m_styles); });
}

void RichTextView::replaceContent(const std::function<void()> &load)
{
    // A load is no step to undo.
    forgetUndoSteps();
    fillUnrecorded(load);
    QTextDocument &text = *document();
    // Any steps recorded before the load are dropped too, so undo cannot reach the previous
    // content.
    text.clearUndoRedoStacks();
    text.setModified(false);
    // setRVDocument loads no bytes, so until keepOriginal runs, saveDocument writes the content
    // anew.
    m_hasOriginal = false;
    m_isLoadComplete = true;
    moveCursor(QTextCursor::Start);
}

void RichTextView::fillUnrecorded(const std::function<void()> &load)
{
    // Nothing of the load is recorded, which for a long text would be a second copy of it.
    QTextDocument &text = *document();
    const bool isUndoEnabled = text.isUndoRedoEnabled();
    text.setUndoRedoEnabled(false);
    load();
    text.setUndoRedoEnabled(isUndoEnabled);
    applyTextMargins();
}

bool RichTextView::appendDocument(const QByteArray &bytes)
{
    const RVReadResult result = readRVFDocumentPartially(bytes, styleCountsOf(*m_styles), RVReadOptions{true});
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    insertRVDocument(cursor, result.document, *m_styles);
    // Marks the document changed, so isAsLoaded turns false and saveDocument writes the content
    // with the appended part instead of the original bytes.
    document()->setModified(true);
    return result.isComplete;
}

void RichTextView::clearDocument()
{
    setRVDocument(RVDocument());
}

void RichTextView::setTextMargins(const QMarginsF &margins)
{
    m_textMargins = margins;
    applyTextMargins();
}

void RichTextView::applyTextMargins()
{
    // Before setTextMargins has been called, the root frame keeps the margins the load gave it.
    if (!m_textMargins)
        return;
    QTextFrameFormat format = document()->rootFrame()->frameFormat();
    const QMarginsF &margins = *m_textMargins;
    // Equal margins leave the frame format alone, so a repeated call costs no format change.
    if (format.leftMargin() == margins.left() && format.topMargin() == margins.top()
        && format.rightMargin() == margins.right() && format.bottomMargin() == margins.bottom())
        return;
    format.setLeftMargin(margins.left());
    format.setTopMargin(margins.top());
    format.setRightMargin(margins.right());
    format.setBottomMargin(margins.bottom());
    // A frame format change is an undoable edit of the document; the margins are the view's.
    const bool wasModified = document()->isModified();
    const bool undoes = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    document()->rootFrame()->setFrameFormat(format);
    document()->setUndoRedoEnabled(undoes);
    document()->setModified(wasModified);
}

void RichTextView::keepOriginal(const QByteArray &bytes, bool isComplete)
{
    m_originalBytes = bytes;
    m_hasOriginal = true;
    m_isLoadComplete = isComplete;
    // With this, isAsLoaded holds until the user's first edit.
    document()->setModified(false);
}

bool RichTextView::isAsLoaded() const
{
    return m_hasOriginal && !document()->isModified();
}

QByteArray RichTextView::saveDocument()
{
    // A document read only in part is written back as its bytes, e.g. a file that could only half
    // be read still saves whole.
    if (isAsLoaded())
        return m_originalBytes;
    if (isEmptyAndUnchanged())
        return QByteArray();
    return saveRVFBytes(*document(), *m_styles);
}

RVDocument RichTextView::rvDocument()
{
    if (isEmptyAndUnchanged())
        return RVDocument();
    return saveRVDocument(*document(), *m_styles);
}

bool RichTextView::isEmptyAndUnchanged() const
{
    // A new document holds one empty paragraph; empty bytes stand for it only while nothing was
    // done to it.
    return document()->isEmpty() && document()->blockCount() == 1 && !document()->isModified();
}

void RichTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (IsMoveAfterMissedRelease(*event)) {
        QTextEdit::mouseReleaseEvent(MissedReleaseFor(*event).get());
        return;
    }
    QTextEdit::mouseMoveEvent(event);
}
