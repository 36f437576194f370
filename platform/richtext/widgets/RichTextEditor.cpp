#include "RichTextEditor.h"

#include "StoredTextStep.h"

#include <BuiltInStyles.h>
#include <CodePage.h>
#include <RVClipboard.h>
#include <RVDocumentBridge.h>
#include <RVObjectHandler.h>
#include <RtfReader.h>
#include <ScopedLayoutPutOff.h>

#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QUndoStack>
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

RichTextEditor::RichTextEditor(TRVStyle &styles, QWidget *parent)
    : RichTextView(styles, parent)
    , m_keptSteps(new QUndoStack(this))
{
    setReadOnly(false);
    setTabChangesFocus(false);
    // A change Qt records takes the place of our steps undone, as it does of its own.
    connect(document(), &QTextDocument::undoCommandAdded, this, [this] {
        if (!m_keptSteps->canRedo())
            return;
        dropUndoneSteps(*m_keptSteps);
        tellUndoAvailability();
    });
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
    if (document()->isUndoAvailable() || !m_keptSteps->canUndo()) {
        undoOrRedo(true);
        // Qt tells that its record has nothing more to undo, where ours may have.
        if (m_keptSteps->canUndo())
            tellUndoAvailability();
        return;
    }
    keepStepsToRedo();
    m_keptSteps->undo();
    keptStepTaken();
}

void RichTextEditor::redoChange()
{
    if (!m_keptSteps->canRedo()) {
        undoOrRedo(false);
        return;
    }
    m_keptSteps->redo();
    keptStepTaken();
}

bool RichTextEditor::isUndoAvailable() const
{
    return document()->isUndoAvailable() || m_keptSteps->canUndo();
}

bool RichTextEditor::isRedoAvailable() const
{
    return document()->isRedoAvailable() || m_keptSteps->canRedo();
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
    QTextDocument &text = *document();
    // A text as loaded has nothing in Qt's record to undo; what it has to redo goes with a new
    // step anyway.
    if (!selectsWholeLoadedText() || text.isUndoAvailable()) {
        cursor.removeSelectedText();
        setTextCursor(cursor);
        return;
    }
    // Qt's own undo of the deletion leaves the caret at the end of the text put back.
    StoredText before{originalBytes(), cursor.selectionEnd()};
    // Deleted with the record off, the text gives back its room at once.
    text.setUndoRedoEnabled(false);
    cursor.removeSelectedText();
    text.setUndoRedoEnabled(true);
    text.setModified(true);
    // The text deleted, as stored: its empty paragraph keeps the formats of the first.
    StoredText after{saveDocument(), 0};
    m_keptSteps->push(new StoredTextStep(std::move(before), std::move(after),
                                         [this](const StoredText &shown) { putStoredText(shown); }));
    moveCursor(QTextCursor::Start);
    tellUndoAvailability();
}

void RichTextEditor::putStoredText(const StoredText &text)
{
    if (m_isPassingOver)
        return;
    {
        // Loaded anew, the text is laid out as far as the caret shows, and the rest a step at a
        // time while the program is idle.
        ScopedLayoutPutOff layout(*document());
        layout.putOff();
        fillUnrecorded([this, &text] { loadRVFBytes(*document(), text.bytes, styles()); });
        QTextCursor caret(document());
        caret.setPosition(int(std::clamp<qsizetype>(text.caret, 0, document()->characterCount() - 1)));
        setTextCursor(caret);
    }
    ensureCursorVisible();
}

void RichTextEditor::keepStepsToRedo()
{
    QTextDocument &text = *document();
    if (!text.isRedoAvailable())
        return;
    const int index = m_keptSteps->index();
    const auto put = [this](const StoredText &shown) { putStoredText(shown); };
    StoredText before{saveDocument(), textCursor().position()};
    while (text.isRedoAvailable()) {
        undoOrRedo(false);
        StoredText after{saveDocument(), textCursor().position()};
        m_keptSteps->push(new StoredTextStep(before, after, put));
        before = std::move(after);
    }
    const QScopedValueRollback passing(m_isPassingOver, true);
    m_keptSteps->setIndex(index);
}

void RichTextEditor::keptStepTaken()
{
    // Unmodified where the text is as loaded: before the first step.
    document()->setModified(!m_keptSteps->isClean());
    tellUndoAvailability();
}

void RichTextEditor::tellUndoAvailability()
{
    Q_EMIT undoAvailable(isUndoAvailable());
    Q_EMIT redoAvailable(isRedoAvailable());
}

void RichTextEditor::forgetUndoSteps()
{
    m_keptSteps->clear();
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
        if (event->matches(QKeySequence::Undo))
            undoChange();
        else
            redoChange();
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
