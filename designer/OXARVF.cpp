/*
 * Routes the main window's formatting, clipboard and undo commands to whichever rich-text editor
 * is bound, and reports the caret's font, alignment and list state back through the On callbacks.
 * BindEditor drops the previous editor's connections and event filter, then watches the new one;
 * each editor gets its paste handler and RTF warning only the first time it is seen. Detach runs
 * when the bound editor hides, or loses the focus to anything but a popup, another window or a
 * widget KeepsBinding accepts. Formatting commands pass canApply and prepareEdit, change styles in
 * the shared TRVStyle table, refresh the view and publish the new state. While a report runs,
 * m_busy makes commands do nothing.
 */
#include "OXARVF.h"

#include <BuiltInStyles.h>
#include <OXAMessageDialog.h>
#include <RVClipboard.h>
#include <QuestionTableEditor.h>
#include <RVDocumentBridge.h>
#include <RichTextEditor.h>
#include <RichTextPagedView.h>
#include <TextQuestionFrameUnit.h>

#include <QApplication>
#include <QFocusEvent>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QTextBlock>

using namespace Qt::Literals::StringLiterals;

namespace {

// Bounds for the indent commands: 195 plus a step of 10 is capped at 200, and 5 minus 10 is
// floored at 0.
constexpr int largestIndent = 200;
constexpr int indentStep = 10;

// The stored list marker that opens a block, if any.
std::optional<RVItem> markerOf(const QTextBlock &block)
{
    // Only the block's first fragment is checked, because a marker is the single character at the
    // block's start; an empty block has no fragment and gives no marker.
    const auto first = block.begin();
    if (first.atEnd())
        return std::nullopt;
    const QTextCharFormat format = first.fragment().charFormat();
    if (!format.hasProperty(RVTextProperty::Item))
        return std::nullopt;
    const RVItem item = format.property(RVTextProperty::Item).value<RVItem>();
    if (item.kind != RVItemKind::ListMarker)
        return std::nullopt;
    return item;
}

// A missing property reads as 0, and an index outside the text style table falls back to 0, so
// callers can index the table directly: style 12 in a table of 10 styles gives 0.
int styleNoAt(const QTextCursor &cursor, const TRVStyle &styles)
{
    const int styleNo = cursor.charFormat().property(RVTextProperty::StyleNo).toInt();
    return styleNo >= 0 && styleNo < int(styles.TextStyles().size()) ? styleNo : 0;
}

// The same fallback for paragraph styles: a missing or out-of-range number gives 0.
int paraNoOf(const QTextBlock &block, const TRVStyle &styles)
{
    const int paraNo = block.blockFormat().property(RVTextProperty::ParaNo).toInt();
    return paraNo >= 0 && paraNo < int(styles.ParaStyles().size()) ? paraNo : 0;
}

} // namespace

TRVFControl::TRVFControl(TRVStyle &styles, QObject *parent)
    : QObject(parent)
    , m_styles(styles)
{
}

TRVFControl::~TRVFControl()
{
    // Paste handlers outlive bindings, so every editor that still exists has its handler cleared
    // here, not only the bound one.
    for (const QPointer<RichTextEditor> &editor : std::as_const(m_known)) {
        if (editor)
            editor->setPasteHandler({});
    }
}

void TRVFControl::BindEditor(RichTextEditor *editor, int tag)
{
    // The per-binding connections and the filter of the previous editor are cut first, so no
    // editor but the new one drives the state reports.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_editor = editor;
    m_watched = editor;
    if (!editor)
        return;
    // A plain-text tag makes CanFormat false, so formatting commands and state reports skip this
    // editor, while undo, clipboard and paste rules still apply.
    m_plainText = tag == PlainTextTag;
    editor->setCopiesPlainText(m_plainText);
    // The editors freed since are forgotten: a testlet's tabs make an editor each as they are shown.
    m_known.removeIf([](const QPointer<RichTextEditor> &known) { return known.isNull(); });
    // The handler and the RTF warning connection are added once per editor and are not in
    // m_connections, so rebinding does not stack them.
    if (!m_known.contains(editor)) {
        m_known.append(editor);
        // The controller is captured through a QPointer: once it is destroyed, the handler returns
        // a default-constructed decision.
        editor->setPasteHandler([self = QPointer<TRVFControl>(this)](RichTextEditor &target, const QMimeData &source) {
            RichTextEditor::PasteDecision decision;
            if (self)
                decision = self->pasteDecision(target, source);
            return decision;
        });
        connect(editor, &RichTextEditor::rtfRefused, this, [this, editor](const QString &reason) {
            // The warning goes to BoxOwner when it is set, otherwise to the editor's window.
            WarningBox(BoxOwner ? BoxOwner : editor->window(), RtfRefusedText(reason));
        });
    }
    editor->installEventFilter(this);
    // Kept in m_connections so that the next BindEditor or Detach can disconnect them.
    m_connections.append(connect(editor, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!CanFormat())
            return;
        PublishParaState();
        PublishListState();
    }));
    m_connections.append(connect(editor, &QTextEdit::currentCharFormatChanged, this, [this] {
        if (CanFormat())
            PublishFontState();
    }));
    // The binding is marked before the first reports, because each report checks CanFormat, which
    // needs IsBound.
    m_bound = true;
    PublishFontState();
    PublishParaState();
    PublishListState();
    if (OnBound)
        OnBound();
}

void TRVFControl::Detach()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_bound = false;
    m_plainText = false;
    m_editor = nullptr;
    m_watched = nullptr;
}

bool TRVFControl::eventFilter(QObject *watched, QEvent *event)
{
    // An editor that is hidden (its page left for another) can take no edit, though it may never
    // have had the focus to lose: its long texts give the focus to their paged views.
    if (watched == m_watched && event->type() == QEvent::Hide && !event->spontaneous()) {
        // Detach also removes this filter, so no further events of the hidden editor arrive.
        Detach();
        return QObject::eventFilter(watched, event);
    }
    if (watched == m_watched && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // Menus, popups and other windows take the focus for a while; the toolbar's combo boxes
        // work on the editor they took it from.
        const bool keeps = reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason
            || (KeepsBinding && KeepsBinding(QApplication::focusWidget()));
        // Any other loss of focus unbinds the editor, so later commands no longer reach it.
        if (!keeps)
            Detach();
    }
    return QObject::eventFilter(watched, event);
}

// ---- state reports ---------------------------------------------------------------------------

void TRVFControl::PublishFontState()
{
    if (!CanFormat() || !OnFontState)
        return;
    // While the callback runs, canApply and ExecuteTextOperation refuse, so a command set off from
    // inside the report is dropped; the rollback restores the flag on return.
    const QScopedValueRollback busy(m_busy, true);
    OnFontState(m_styles.TextStyles()[std::size_t(styleNoAt(m_editor->textCursor(), m_styles))]);
}

void TRVFControl::PublishParaState()
{
    if (!CanFormat() || !OnParaState)
        return;
    const QScopedValueRollback busy(m_busy, true);
    const TParaInfo &para = m_styles.ParaStyles()[std::size_t(paraNoOf(m_editor->textCursor().block(), m_styles))];
    // The alignment is reported as its raw enum value.
    OnParaState(quint8(para.Alignment));
}

void TRVFControl::PublishListState()
{
    if (!CanFormat() || !OnListState)
        return;
    const QScopedValueRollback busy(m_busy, true);
    const std::optional<RVItem> marker = markerOf(m_editor->textCursor().block());
    // With no marker the list number is -1, which matches neither built-in list, so both flags are
    // reported false.
    const int listNo = marker ? marker->listNo() : -1;
    OnListState(listNo == RVBuiltIn::Numbering, listNo == RVBuiltIn::Bullets);
}

// ---- formatting ------------------------------------------------------------------------------

bool TRVFControl::prepareEdit()
{
    // IsBound is checked after the preparation, so an edit does not go ahead when preparing it
    // left the controller unbound.
    return m_editor->prepareEditAtCaret() && IsBound();
}

void TRVFControl::refreshAfterFormat()
{
    // Only the nearest TTextQuestionFrame among the ancestors repaints its choice buttons; the
    // walk stops at the first one found.
    for (QWidget *parent = m_editor->parentWidget(); parent; parent = parent->parentWidget()) {
        if (auto *frame = qobject_cast<TTextQuestionFrame *>(parent)) {
            frame->RepaintChoiceButtons();
            break;
        }
    }
    m_editor->viewport()->update();
}

void TRVFControl::ApplyFontCommand(int code, bool checked)
{
    if (!canApply())
        return;
    // The size index 0, 1 or 2 maps to 8, 10 or 12. Any other index, or no callback (giving -1),
    // leaves size at -1, and fcSize then changes nothing.
    int size = -1;
    if (code == fcSize) {
        const int index = OnGetFontSizeIndex ? OnGetFontSizeIndex() : -1;
        size = index == 0 ? 8 : index == 1 ? 10 : index == 2 ? 12 : -1;
    }
    auto change = [code, checked, size](TFontInfo &font) {
        // Checked ORs the bit in, unchecked clears it; turning bold off keeps italic and
        // underline.
        auto setBit = [checked, &font](int bit) { font.Style = checked ? font.Style | bit : font.Style & ~bit; };
        switch (code) {
        case fcArial: font.FontName = u"Arial"_s; break;
        case fcCourier: font.FontName = u"Courier New"_s; break;
        case fcBold: setBit(RVFontStyle::fsBold); break;
        case fcItalic: setBit(RVFontStyle::fsItalic); break;
        case fcUnderline: setBit(RVFontStyle::fsUnderline); break;
        // Superscript and subscript share VShift: switching one on replaces the other, and
        // switching either off resets the shift to 0.
        case fcSuperscript: font.VShift = checked ? 30 : 0; break;
        case fcSubscript: font.VShift = checked ? -30 : 0; break;
        case fcSize:
            if (size > 0)
                font.Size = size;
            break;
        default: break;
        }
    };
    if (!prepareEdit())
        return;
    RichTextEditor &editor = *m_editor;
    // Painting is held off so that the temporary word selection is never shown.
    editor.setUpdatesEnabled(false);
    QTextCursor cursor = editor.textCursor();
    const int caret = cursor.position();
    // Read before the caret moves to select a word: a format set at the bare caret by an earlier
    // command is kept only by the editor's caret, and the next command builds on it.
    const int caretStyleNo = styleNoAt(cursor, m_styles);
    bool wordSelected = false;
    // With no selection, the word under the caret is selected; between spaces there is no word,
    // and the else branch sets the format for the text typed next.
    if (!cursor.hasSelection()) {
        cursor.select(QTextCursor::WordUnderCursor);
        wordSelected = cursor.hasSelection();
    }
    if (cursor.hasSelection()) {
        applyTextStyleConversion(cursor, m_styles, change);
        // A word chosen only for this command is unselected, and the caret goes back to where it
        // was.
        if (wordSelected) {
            cursor.clearSelection();
            cursor.setPosition(caret);
        }
        editor.setTextCursor(cursor);
    } else {
        // Nothing to format: the text typed next takes the new style.
        TFontInfo copy = m_styles.TextStyles()[std::size_t(caretStyleNo)];
        change(copy);
        // The changed copy is looked up in or added to the shared table, and that style's format
        // becomes the editor's current format.
        editor.setCurrentCharFormat(textStyleFormat(m_styles, findOrAppendTextStyle(m_styles, copy)));
    }
    editor.setUpdatesEnabled(true);
    refreshAfterFormat();
    PublishFontState();
}

void TRVFControl::ApplyParaCommand(int code, quint8 alignment)
{
    if (!canApply())
        return;
    // Stored before any check below can stop the command, so Alignment() returns the last
    // requested value even when nothing was applied.
    m_alignment = alignment;
    auto change = [code, alignment](TParaInfo &para) {
        switch (code) {
        // Values above 3 are clamped: 7 becomes 3.
        case pcAlign: para.Alignment = TRVAlignment(qMin<int>(alignment, 3)); break;
        case pcIndentMore: para.LeftIndent = qMin(para.LeftIndent + indentStep, largestIndent); break;
        case pcIndentLess: para.LeftIndent = qMax(para.LeftIndent - indentStep, 0); break;
        case pcIndentFirst: para.LeftIndent = 15; break;
        case pcIndentNone: para.LeftIndent = 0; break;
        default: break;
        }
    };
    if (!prepareEdit())
        return;
    QTextCursor cursor = m_editor->textCursor();
    if (!m_editor->canEditAtCursor(cursor))
        return;
    applyParaStyleConversion(cursor, m_styles, change);
    refreshAfterFormat();
    PublishParaState();
}

void TRVFControl::ApplyListCommand(bool checked, int listNo)
{
    if (!canApply() || !prepareEdit())
        return;
    QTextCursor cursor = m_editor->textCursor();
    if (!m_editor->canEditAtCursor(cursor))
        return;
    // The command sets markers only when it is checked and listNo indexes the list style table;
    // otherwise it removes the markers from the blocks.
    const bool apply = checked && listNo >= 0 && listNo < int(m_styles.ListStyles().size());
    QTextDocument *document = m_editor->document();
    QList<int> blockPositions;
    // Positions of each block from the selection's start to its end are collected first; with no
    // selection this is just the caret's block.
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
        blockPositions.append(block.position());
        if (block == last)
            break;
    }
    // One edit block, so one undo step restores every block changed.
    cursor.beginEditBlock();
    // From the last block back, so earlier positions stay valid.
    for (auto it = blockPositions.crbegin(); it != blockPositions.crend(); ++it) {
        const QTextBlock block = document->findBlock(*it);
        const std::optional<RVItem> marker = markerOf(block);
        // A block already in the requested list is left alone; a block in another list has its
        // marker replaced.
        if (marker && apply && marker->listNo() == listNo)
            continue;
        QTextCursor at(block);
        if (marker) {
            // The marker is one character at the block's start; removing it shifts later
            // positions, which is why the blocks are handled from last to first.
            at.setPosition(block.position() + 1, QTextCursor::KeepAnchor);
            at.removeSelectedText();
        }
        if (apply)
            insertRVItem(at, RVItem::makeListMarker(listNo, 0, 1, false, paraNoOf(block, m_styles)), m_styles);
    }
    cursor.endEditBlock();
    refreshAfterFormat();
    PublishListState();
}

// ---- text operations ---------------------------------------------------------------------------

bool TRVFControl::CanUndo() const
{
    return IsBound() && m_editor->isUndoAvailable();
}

bool TRVFControl::CanRedo() const
{
    return IsBound() && m_editor->isRedoAvailable();
}

bool TRVFControl::HasSelection() const
{
    // In a long cell, the paged view's selection counts rather than the editor's cursor.
    if (const RichTextPagedView *paged = pagedView())
        return paged->selectionStart() < paged->selectionEnd();
    return IsBound() && m_editor->textCursor().hasSelection();
}

RichTextPagedView *TRVFControl::pagedView() const
{
    // Null when the bound editor is not a table editor; otherwise whatever LongCellView returns
    // for the current cell.
    auto *table = IsBound() ? qobject_cast<QuestionTableEditor *>(m_editor.data()) : nullptr;
    return table ? table->LongCellView(table->CurrentCell()) : nullptr;
}

void TRVFControl::ExecuteTextOperation(int code)
{
    // Checks IsBound, not CanFormat, so text operations also work in plain-text editors.
    if (!IsBound() || m_busy)
        return;
    // The edits among them work at the caret, where the editor must hold its whole text.
    if ((code == toCut || code == toPaste || code == toDelete) && !prepareEdit())
        return;
    RichTextEditor &editor = *m_editor;
    switch (code) {
    case toUndo: editor.undoChange(); break;
    case toRedo: editor.redoChange(); break;
    case toCut:
        // Cut goes ahead only where the editor allows an edit at its cursor; copy has no such
        // check.
        if (editor.canEditAtCursor(editor.textCursor()))
            editor.cut();
        break;
    case toCopy:
        if (const RichTextPagedView *paged = pagedView())
            paged->copy();
        else
            editor.copy();
        break;
    // The paste reaches the handler installed in BindEditor, so the rules of pasteDecision apply.
    case toPaste: editor.paste(); break;
    case toDelete: editor.deleteSelection(); break;
    case toSelectAll:
        if (RichTextPagedView *paged = pagedView())
            paged->selectAll();
        else if (auto *table = qobject_cast<QuestionTableEditor *>(&editor))
            table->SelectAllInCell();
        else
            editor.selectAll();
        // The viewport is repainted so that the new selection shows in the view or cell.
        editor.viewport()->update();
        break;
    default: break;
    }
}

QString TRVFControl::RtfRefusedText(const QString &reason)
{
    return u"The text cannot be inserted. Its Rich Text Format cannot be read: %1."_s.arg(reason);
}

RichTextEditor::PasteDecision TRVFControl::pasteDecision(RichTextEditor &editor, const QMimeData &source)
{
    RichTextEditor::PasteDecision decision;
    // A picture is refused whenever some editor is bound, even when the target is another known
    // editor.
    if (source.hasImage() && IsBound()) {
        WarningBox(BoxOwner ? BoxOwner : editor.window(),
                   u"Inserting pictures from the Clipboard is forbidden. Use the Insert Picture From File command "
                   u"on the Edit menu."_s);
        decision.action = RichTextEditor::PasteDecision::Action::Refuse;
        return decision;
    }
    // The plain-text rule holds only for the bound editor. Its text is made into one line by
    // ClipboardTextToLine; with no text, or a read-only editor, the paste is refused.
    if (&editor == m_editor && m_plainText) {
        if (!source.hasText() || editor.isReadOnly()) {
            decision.action = RichTextEditor::PasteDecision::Action::Refuse;
            return decision;
        }
        decision.action = RichTextEditor::PasteDecision::Action::InsertText;
        decision.text = ClipboardTextToLine(source.text());
    }
    return decision;
}

// ---- merging ---------------------------------------------------------------------------------

void TRVFControl::MergeParagraphs()
{
    if (!canApply() || !prepareEdit())
        return;
    RichTextEditor &editor = *m_editor;
    QTextCursor cursor = editor.textCursor();
    if (!cursor.hasSelection() || !editor.canEditAtCursor(cursor))
        return;
    // The selection is saved, joined, and then replaces itself; the edit block makes the removal
    // and the insertion one undo step.
    const RVDocument merged = joinParagraphs(saveRVDocument(cursor, m_styles));
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertRVDocument(cursor, merged, m_styles);
    cursor.endEditBlock();
    // The caret is set after the inserted text.
    editor.setTextCursor(cursor);
    refreshAfterFormat();
}
