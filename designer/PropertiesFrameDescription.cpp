/*
 * Keeps the description's bytes and shows them either in the rich text editor or, when
 * RVPagedDocument::readIfLong returns a document, in a paged view. SetDescription picks the view
 * and stores the bytes. GetDescription returns those same bytes unless the editor's content
 * differs from what was loaded. Editing the paged text moves it into the editor, while Replace All
 * works through a replace session. That session writes new bytes back to the paged view and
 * records each change for undo. m_isLoading is held true while content is swapped in.
 */
#include "PropertiesFrameUnit.h"

#include <BuiltInStyles.h>
#include <LongTextEdit.h>
#include <PagedTextUndo.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>
#include <RVPagedDocument.h>
#include <RichTextEditor.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>

#include <QScopedValueRollback>
#include <QTextCursor>

#include <algorithm>
#include <new>

using namespace Qt::Literals::StringLiterals;


bool TPropertiesFrame::IsDescriptionPaged() const
{
    return m_pagedDescription->document() != nullptr;
}

QByteArray TPropertiesFrame::GetDescription()
{
    // An unchanged description writes back the bytes it was read from.
    if (IsDescriptionPaged())
        return m_descriptionBytes;
    if (!m_loadedDescription) {
        // Without a loaded snapshot the editor's modified flag decides, and an unmodified editor
        // gives back the stored bytes.
        if (!rveDescription->document()->isModified())
            return m_descriptionBytes;
        return saveRVFBytes(*rveDescription->document(), m_styles);
    }
    // The comparison saves into a copy of the styles so m_styles is left as it was; new bytes are
    // written with the shared styles only when the content really differs from the snapshot.
    TRVStyle scratch = m_styles;
    const RVDocument current = saveRVDocument(*rveDescription->document(), scratch);
    if (current == *m_loadedDescription)
        return m_descriptionBytes;
    return saveRVFBytes(*rveDescription->document(), m_styles);
}

void TPropertiesFrame::SetDescription(const QByteArray &bytes)
{
    // The earlier flag is put back at the end, so a call made while loading leaves the flag set
    // for the outer load.
    const bool wasLoading = std::exchange(m_isLoading, true);
    // Any replace session on the old paged text is cancelled and the description's undo history
    // cleared before the bytes change, so neither acts on the new description.
    m_pagedReplace.cancel();
    m_descriptionUndo->clear();
    m_descriptionBytes = bytes;
    std::unique_ptr<RVPagedDocument> paged = RVPagedDocument::readIfLong(bytes, styleCountsOf(m_styles));
    if (paged) {
        // The editor lets its old content go before the page view shows the new one.
        rveDescription->document()->clear();
        rveDescription->document()->clearUndoRedoStacks();
        m_loadedDescription.reset();
        rveDescription->hide();
        m_pagedDescription->setDocument(std::move(paged));
        m_pagedDescription->show();
    } else {
        m_pagedDescription->clearDocument();
        m_pagedDescription->hide();
        rveDescription->show();
        loadDescriptionEditor(bytes);
        TRVStyle scratch = m_styles;
        // The snapshot is taken from the editor after loading, so GetDescription compares two
        // saves of the editor's own content.
        m_loadedDescription = saveRVDocument(*rveDescription->document(), scratch);
    }
    m_isLoading = wasLoading;
}

void TPropertiesFrame::loadDescriptionEditor(const QByteArray &bytes)
{
    const RVReadResult read = readRVFDocumentPartially(bytes, styleCountsOf(m_styles), RVReadOptions{true});
    rveDescription->document()->clear();
    loadRVDocument(*rveDescription->document(), read.document, m_styles);
    rveDescription->document()->clearUndoRedoStacks();
    // After a move out of the paged view the snapshot is reset, so this cleared flag is what
    // GetDescription goes by until the user edits.
    rveDescription->document()->setModified(false);
    // A loaded description starts with its caret at the top, where a search down begins.
    rveDescription->setTextCursor(QTextCursor(rveDescription->document()));
}

bool TPropertiesFrame::editPagedDescription(qsizetype start, qsizetype end)
{
    // A description already in the editor needs no move and counts as success.
    if (!IsDescriptionPaged())
        return true;
    // The rollback restores the loading flag when this method returns, on either path.
    const QScopedValueRollback loading(m_isLoading, true);
    if (!takeIntoEditor(this, *m_pagedDescription, *rveDescription, u"description"_s, start, end, [this] { loadDescriptionEditor(m_descriptionBytes); }))
        return false;
    // From now on the editor's modified flag decides what GetDescription returns.
    m_loadedDescription.reset();
    return true;
}

bool TPropertiesFrame::searchPagedDescription(const QString &text, QTextDocument::FindFlags find)
{
    if (!m_pagedDescription->findFromSelection(text, find))
        return false;
    m_pagedDescription->setFocus();
    return true;
}

bool TPropertiesFrame::InsertText(const QString &text)
{
    ResetView();
    // Replace All replaces in a description shown a part at a time without taking it whole.
    if (IsDescriptionPaged() && m_replaceRun.isActive())
        return replaceInPagedDescription(text);
    // Any other edit of paged text first moves the selected range into the editor; when that move
    // fails, nothing is inserted.
    if (IsDescriptionPaged()
        && !editPagedDescription(m_pagedDescription->selectionStart(), m_pagedDescription->selectionEnd()))
        return false;
    m_replaceRun.replaceSelection(*rveDescription, text);
    return true;
}

bool TPropertiesFrame::replaceInPagedDescription(const QString &text)
{
    // Each replacement puts the new bytes and selection into the paged view and records the change
    // in the description's undo history.
    const auto keep = [this](const PagedTextReplace::Change &change) {
        putDescription(change.after.bytes, change.selectionStart, change.selectionEnd);
        m_descriptionUndo->add(change);
    };
    // A session is started only when none is held for this paged view; later replacements reuse
    // the one already held.
    if (!m_pagedReplace.holds(m_pagedDescription)
        && !m_pagedReplace.start(this, *m_pagedDescription, m_descriptionBytes, u"description"_s, m_styles, keep))
        return false;
    m_pagedReplace.replaceSelection(m_replaceRun, text);
    return true;
}

void TPropertiesFrame::putDescription(const QByteArray &bytes, qsizetype start, qsizetype end)
{
    // Does nothing once the description is in the editor, since the bytes no longer drive what is
    // shown.
    if (!IsDescriptionPaged())
        return;
    m_descriptionBytes = bytes;
    showPagedBytes(*m_pagedDescription, bytes, start, end, m_styles);
    notifyModified();
}

void TPropertiesFrame::closeReplaceRun()
{
    // The run's block in the copy ends before the copy goes.
    m_replaceRun.close();
    m_pagedReplace.finish();
}

void TPropertiesFrame::EndReplaceAll()
{
    closeReplaceRun();
    m_replaceRun.finish();
    rveDescription->ensureCursorVisible();
}

QString TPropertiesFrame::GetSelectedText() const
{
    // During a paged replace the selection comes from the session, ahead of the paged view's own
    // cursor.
    if (m_pagedReplace.holds(m_pagedDescription))
        return m_pagedReplace.selection().selectedText();
    if (IsDescriptionPaged())
        return m_pagedDescription->pageView()->textCursor().selectedText();
    return m_replaceRun.selection(*rveDescription).selectedText();
}

void TPropertiesFrame::MoveCaretToEnd()
{
    if (IsDescriptionPaged()) {
        const RVPagedDocument &document = *m_pagedDescription->document();
        // The range starts at the plain text's length, so the caret goes after the last character.
        m_pagedDescription->selectRange(document.plainText().size(), 0);
        return;
    }
    QTextCursor cursor = rveDescription->textCursor();
    cursor.movePosition(QTextCursor::End);
    rveDescription->setTextCursor(cursor);
}
