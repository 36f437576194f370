#include "RichTextEditor.h"

#include <BuiltInStyles.h>
#include <CodePage.h>
#include <RVClipboard.h>
#include <RVDocumentBridge.h>
#include <RVObjectHandler.h>
#include <RtfReader.h>
#include <ScopedLayoutPutOff.h>

#include <QAbstractUndoItem>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QTextBlock>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// A change of more characters than this is made with the layout put off: Qt lays out a change of
// a few hundred thousand characters in a moment, but its time grows faster than the change.
constexpr int kLargeChange = 400000;
int s_largeChange = kLargeChange;

int paraNoOf(const QTextBlock &block)
{
    return block.blockFormat().property(RVTextProperty::ParaNo).toInt();
}

bool isEditingKey(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
        return true;
    default:
        return !event->text().isEmpty() && event->text().at(0).isPrint();
    }
}

// The undo of deleting the whole of a text that was as loaded: the bytes it was loaded from. Undo
// reads them into the emptied document again, redo empties it again; Qt records neither.
class WholeTextUndo : public QAbstractUndoItem
{
public:
    WholeTextUndo(RichTextEditor &editor, QByteArray bytes)
        : m_editor(editor)
        , m_bytes(std::move(bytes))
    {
    }

    // The text is deleted already: the next undo and redo only set the document's modified mark.
    void setDeleted()
    {
        m_isShown = false;
        m_ignoredCalls = 2;
    }

    void undo() override
    {
        if (ignoresCall() || std::exchange(m_isShown, true))
            return;
        refillRVFBytes(*m_editor.document(), m_bytes, m_editor.styles());
    }

    void redo() override
    {
        if (ignoresCall() || !std::exchange(m_isShown, false))
            return;
        QTextCursor whole(m_editor.document());
        whole.select(QTextCursor::Document);
        whole.removeSelectedText();
    }

private:
    bool ignoresCall()
    {
        if (m_ignoredCalls == 0)
            return false;
        --m_ignoredCalls;
        return true;
    }

    // The document is the editor's: the item goes with it.
    RichTextEditor &m_editor;
    QByteArray m_bytes;
    bool m_isShown = true;
    int m_ignoredCalls = 0;
};

} // namespace

QString ClipboardTextToLine(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            line.append(u' ');
        } else if (c == u'\n' || c == QChar(0x2028) || c == QChar(0x2029)) {
            line.append(u' ');
        } else {
            line.append(c);
        }
    }
    return line;
}

RichTextEditor::RichTextEditor(TRVStyle &styles, QWidget *parent) : RichTextView(styles, parent)
{
    setReadOnly(false);
    setTabChangesFocus(false);
}

bool RichTextEditor::prepareEditAtCaret()
{
    return true;
}

bool RichTextEditor::isReadOnlyBlock(const QTextBlock &block) const
{
    return styles().paraStyle(paraNoOf(block)).Options & RVParaOptions::rvpaoReadOnly;
}

bool RichTextEditor::forbidsReturns(const QTextBlock &block) const
{
    return styles().paraStyle(paraNoOf(block)).Options & RVParaOptions::rvpaoDoNotWantReturns;
}

bool RichTextEditor::canEditAtCursor(const QTextCursor &cursor, int key) const
{
    const QTextDocument *doc = cursor.document();
    QTextBlock first = doc->findBlock(cursor.selectionStart());
    QTextBlock last = doc->findBlock(cursor.selectionEnd());
    if (!cursor.hasSelection()) {
        if (key == Qt::Key_Backspace && cursor.atBlockStart() && first.previous().isValid())
            first = first.previous();
        if (key == Qt::Key_Delete && cursor.atBlockEnd() && last.next().isValid())
            last = last.next();
    }
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (isReadOnlyBlock(block))
            return false;
        if (block == last)
            break;
    }
    return true;
}

void RichTextEditor::prepareStyleFor(const QString &text)
{
    if (CodePage::canEncodeAnsi(text))
        return;
    QTextCursor cursor = textCursor();
    const int styleNo = cursor.charFormat().property(RVTextProperty::StyleNo).toInt();
    const TFontInfo &style = styles().textStyle(styleNo);
    if (style.Unicode)
        return;
    TFontInfo unicode = style;
    unicode.Unicode = true;
    const int target = findOrAppendTextStyle(styles(), unicode);
    QTextCharFormat format = textStyleFormat(styles(), target);
    if (cursor.charFormat().hasProperty(RVTextProperty::Tag))
        format.setProperty(RVTextProperty::Tag, cursor.charFormat().property(RVTextProperty::Tag));
    setCurrentCharFormat(format);
}

void RichTextEditor::dropObjectProperties()
{
    QTextCharFormat format = textCursor().charFormat();
    if (!format.hasProperty(RVTextProperty::Item) && format.objectType() == QTextFormat::NoObject)
        return;
    format.clearProperty(RVTextProperty::Item);
    format.setObjectType(QTextFormat::NoObject);
    if (format.isImageFormat() || !format.hasProperty(RVTextProperty::StyleNo))
        format = textStyleFormat(styles(), 0);
    setCurrentCharFormat(format);
}

RichTextEditor::ScopedLargeChangeForTesting::ScopedLargeChangeForTesting(int characters) : m_old(s_largeChange)
{
    s_largeChange = characters;
}

RichTextEditor::ScopedLargeChangeForTesting::~ScopedLargeChangeForTesting()
{
    s_largeChange = m_old;
}

void RichTextEditor::undoChange()
{
    undoOrRedo(true);
}

void RichTextEditor::redoChange()
{
    undoOrRedo(false);
}

bool RichTextEditor::selectsWholeLoadedText() const
{
    const QTextCursor cursor = textCursor();
    return isAsLoaded() && cursor.selectionStart() == 0 && cursor.selectionEnd() == document()->characterCount() - 1
           && cursor.hasSelection() && document()->isUndoRedoEnabled();
}

void RichTextEditor::deleteSelection()
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() || !canEditAtCursor(cursor))
        return;
    if (!selectsWholeLoadedText()) {
        cursor.removeSelectedText();
        setTextCursor(cursor);
        return;
    }
    QTextDocument &text = *document();
    auto *step = new WholeTextUndo(*this, originalBytes());
    if (!text.isUndoAvailable() && !text.isRedoAvailable()) {
        // Nothing to undo is lost while the document records nothing, and so deleted the text
        // gives back its room at once (deleted in an undo step, Qt keeps it).
        text.setUndoRedoEnabled(false);
        cursor.removeSelectedText();
        text.setUndoRedoEnabled(true);
        text.setModified(false);
        step->setDeleted();
    }
    // The step goes in as done, then is taken back and made again through the document's own
    // undo and redo: so Qt records nothing of the deletion and keeps the text's modified mark as
    // for any step (unmodified again once it is undone).
    text.appendUndoItem(step);
    text.undo();
    text.redo();
    moveCursor(QTextCursor::Start);
}

void RichTextEditor::undoOrRedo(bool isUndo)
{
    bool isPutOff = false;
    {
        ScopedLayoutPutOff layout(*document());
        // Qt tells of a change before it lays it out, so a large one is known in time.
        const QMetaObject::Connection watch =
            connect(document(), &QTextDocument::contentsChange, this, [&layout](int, int removed, int added) {
                if (std::max(removed, added) > s_largeChange)
                    layout.putOff();
            });
        const auto unwatch = qScopeGuard([&watch] { disconnect(watch); });
        if (isUndo)
            undo();
        else
            redo();
        isPutOff = layout.isPutOff();
    }
    // Qt lays the text out afresh from its start: here as far as the caret, which the undo or
    // redo showed while nothing was laid out.
    if (isPutOff)
        ensureCursorVisible();
}

void RichTextEditor::keyPressEvent(QKeyEvent *event)
{
    if (isEditingKey(event) && !canEditAtCursor(textCursor(), event->key())) {
        event->accept();
        return;
    }
    if ((event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        && (textInteractionFlags() & Qt::TextEditable)) {
        undoOrRedo(event->matches(QKeySequence::Undo));
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && selectsWholeLoadedText()) {
        deleteSelection();
        event->accept();
        return;
    }
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn && forbidsReturns(textCursor().block())) {
        event->accept();
        return;
    }
    if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
        dropObjectProperties();
        prepareStyleFor(event->text());
    }
    RichTextView::keyPressEvent(event);
}

void RichTextEditor::inputMethodEvent(QInputMethodEvent *event)
{
    if (!event->commitString().isEmpty()) {
        if (!canEditAtCursor(textCursor())) {
            event->accept();
            return;
        }
        dropObjectProperties();
        prepareStyleFor(event->commitString());
    }
    RichTextView::inputMethodEvent(event);
}

bool RichTextEditor::canInsertFromMimeData(const QMimeData *source) const
{
    // Files dragged from outside are not text: the drop goes on to the window, which opens them.
    if (source->hasUrls()) {
        const QList<QUrl> urls = source->urls();
        if (std::any_of(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); }))
            return false;
    }
    if (m_pasteHandler && source->hasImage())
        return true;
    return (source->hasText() || hasRichText(*source)) && canEditAtCursor(textCursor());
}

bool RichTextEditor::canDropAt(const QMimeData &source, const QTextCursor &cursor) const
{
    return canInsertFromMimeData(&source) && canEditAtCursor(cursor);
}

void RichTextEditor::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->mimeData() == nullptr
        || !canDropAt(*event->mimeData(), cursorForPosition(event->position().toPoint()))) {
        event->ignore();
        return;
    }
    RichTextView::dragMoveEvent(event);
}

void RichTextEditor::dropEvent(QDropEvent *event)
{
    if (event->mimeData() == nullptr
        || !canDropAt(*event->mimeData(), cursorForPosition(event->position().toPoint()))) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    RichTextView::dropEvent(event);
}

QMimeData *RichTextEditor::createMimeDataFromSelection() const
{
    auto *data = new QMimeData;
    if (!m_copiesPlainText) {
        putRichText(*data, textCursor(), styles());
        return data;
    }
    QString text = textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    text.remove(QChar::ObjectReplacementCharacter);
    data->setText(text);
    return data;
}

bool RichTextEditor::insertRichText(const QMimeData &source)
{
    QTextCursor cursor = textCursor();
    const int paraNo = paraNoOf(cursor.block());
    std::optional<RVDocument> document = takeRichText(source, styles(), paraNo);
    if (!document)
        return false;
    if (forbidsReturns(cursor.block()))
        *document = joinParagraphs(*document);
    if (document->isEmpty())
        return true;
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // A list item first makes the caret's paragraph one when that is empty and no list item
    // yet; otherwise the first paragraph goes on in the caret's paragraph without its marker.
    RVItem &first = document->items.first();
    const bool startsItem = first.kind == RVItemKind::ListMarker && cursor.block().length() == 1
        && !blockListMarker(cursor.block());
    if (first.kind == RVItemKind::ListMarker && !startsItem)
        document->items.removeFirst();
    if (!startsItem && !document->isEmpty()) {
        RVItem &opening = document->items.first();
        opening.options = (opening.options & ~(RVItemOption::LineBreakBefore | RVItemOption::PageBreakBefore))
            | RVItemOption::ContinuesParagraph;
    }
    insertRVDocument(cursor, *document, styles());
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

bool RichTextEditor::insertRichTextOrRefuse(const QMimeData &source)
{
    try {
        return insertRichText(source);
    } catch (const RtfReadError &error) {
        // Data that also holds text gives its text, as data without rich text does.
        if (source.hasText())
            return false;
        Q_EMIT rtfRefused(error.Reason());
        return true;
    }
}

void RichTextEditor::insertFromMimeData(const QMimeData *source)
{
    QString text;
    PasteDecision decision;
    if (m_pasteHandler)
        decision = m_pasteHandler(*this, *source);
    if (decision.action == PasteDecision::Action::Refuse)
        return;
    if (!canEditAtCursor(textCursor()))
        return;
    if (decision.action == PasteDecision::Action::InsertText)
        text = decision.text;
    else if (insertRichTextOrRefuse(*source))
        return;
    else if (source->hasText())
        text = source->text();
    else
        return;
    if (forbidsReturns(textCursor().block()))
        text = ClipboardTextToLine(text);
    dropObjectProperties();
    prepareStyleFor(text);
    textCursor().insertText(text);
    ensureCursorVisible();
}
