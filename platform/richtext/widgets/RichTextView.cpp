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
    new WideObjectScroll(*this);
}

void RichTextView::setStyles(TRVStyle &styles)
{
    m_styles = &styles;
    registerRVObjectHandler(*document(), styles);
}

bool RichTextView::loadDocument(const QByteArray &bytes)
{
    const RVReadResult result = readRVFDocumentPartially(bytes, styleCountsOf(*m_styles), RVReadOptions{true});
    setRVDocument(result.document);
    keepOriginal(bytes, result.isComplete);
    return result.isComplete;
}

void RichTextView::setRVDocument(const RVDocument &rvDocument)
{
    loadRVDocument(*document(), rvDocument, *m_styles);
    applyTextMargins();
    document()->clearUndoRedoStacks();
    document()->setModified(false);
    m_hasOriginal = false;
    m_isLoadComplete = true;
    moveCursor(QTextCursor::Start);
}

bool RichTextView::appendDocument(const QByteArray &bytes)
{
    const RVReadResult result = readRVFDocumentPartially(bytes, styleCountsOf(*m_styles), RVReadOptions{true});
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    insertRVDocument(cursor, result.document, *m_styles);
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
    if (!m_textMargins)
        return;
    QTextFrameFormat format = document()->rootFrame()->frameFormat();
    const QMarginsF &margins = *m_textMargins;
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
    document()->setModified(false);
}

QByteArray RichTextView::saveDocument()
{
    if (m_hasOriginal && !document()->isModified())
        return m_originalBytes;
    return writeRVFDocument(rvDocument());
}

RVDocument RichTextView::rvDocument()
{
    if (document()->isEmpty() && document()->blockCount() == 1 && !document()->isModified())
        return RVDocument();
    return saveRVDocument(*document(), *m_styles);
}

void RichTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (IsMoveAfterMissedRelease(*event)) {
        QTextEdit::mouseReleaseEvent(MissedReleaseFor(*event).get());
        return;
    }
    QTextEdit::mouseMoveEvent(event);
}
