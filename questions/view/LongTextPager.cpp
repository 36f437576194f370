#include "LongTextPager.h"

#include <BuiltInStyles.h>
#include <RVDocumentBridge.h>
#include <RVHelpers.h>
#include <RVPagedDocument.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Below this many stored bytes no text has items or characters enough to be long.
constexpr qsizetype kPagedMinimumBytes = 16 * 1024;

constexpr char16_t kParagraphSeparator = QChar::ParagraphSeparator;
constexpr char16_t kLineSeparator = QChar::LineSeparator;

qsizetype s_longLimitForTesting = 0;

} // namespace

PagedCellText::PagedCellText(std::unique_ptr<RVPagedDocument> document, QTextTable *table, const TRVStyle &styles,
                             TColor color)
    : m_document(std::move(document))
    , m_table(table)
    , m_styles(styles)
    , m_color(color)
{
}

PagedCellText::~PagedCellText() = default;

bool PagedCellText::isComplete() const
{
    return m_shownEnd >= m_document->plainText().size() && m_shownParagraphs > 0;
}

QTextTableCell PagedCellText::cell() const
{
    if (!m_table)
        return QTextTableCell();
    return m_table->cellAt(0, m_table->columns() - 1);
}

QTextCursor PagedCellText::shownEndCursor() const
{
    const QTextTableCell shown = cell();
    if (!shown.isValid())
        return QTextCursor();
    QTextCursor cursor = shown.lastCursorPosition();
    if (m_hasEllipsis) {
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::PreviousCharacter);
    }
    return cursor;
}

std::pair<qsizetype, qsizetype> PagedCellText::partEnd(qsizetype start, qsizetype characters,
                                                       qsizetype paragraphs) const
{
    const QString &text = m_document->plainText();
    qsizetype end = start;
    qsizetype ended = 0;
    while (end < text.size() && end - start < characters && ended < paragraphs) {
        qsizetype next = m_document->nextStep(end);
        if (next <= end)
            next = text.size();
        if (text[next - 1] == kParagraphSeparator)
            ++ended;
        end = next;
    }
    return {end, ended};
}

void PagedCellText::appendPart()
{
    if (isComplete())
        return;
    const qsizetype start = m_shownEnd;
    // Each part is half as long as what is shown already: a pane lays its table out again at
    // every part, so equal parts would cost the square of the length read.
    const auto [end, ended] = partEnd(start, std::max(PartCharacters, start / 2),
                                      std::max(PartParagraphs, m_shownParagraphs / 2));
    appendUpTo(end, ended);
}

void PagedCellText::showUpTo(qsizetype position)
{
    if (isComplete() || position <= m_shownEnd)
        return;
    // Parts end at steps, so the earlier shown end is reached exactly.
    const auto [end, ended] =
        partEnd(m_shownEnd, position - m_shownEnd, std::numeric_limits<qsizetype>::max());
    appendUpTo(end, ended);
}

void PagedCellText::appendUpTo(qsizetype end, qsizetype ended)
{
    const QTextTableCell shown = cell();
    if (!shown.isValid())
        return;
    const QString &text = m_document->plainText();
    const qsizetype start = m_shownEnd;
    // The part stops before the next paragraph where it ends one, else it takes all it holds.
    const bool endsParagraph = end < text.size() && text[end - 1] == kParagraphSeparator;
    const bool continues = start > 0 && text[start - 1] != kParagraphSeparator;
    // A line break just before the part is the part's first item's.
    const qsizetype from = continues && text[start - 1] == kLineSeparator ? start - 1 : start;
    RVDocument part = m_document->page(from, endsParagraph ? ended : ended + 1, end - from);
    if (continues && !part.items.isEmpty())
        part.items.first().options |= RVItemOption::ContinuesParagraph;
    if (m_color != clWindowText)
        part = recoloredItems(part);

    removeEllipsis();
    QTextCursor cursor = shown.lastCursorPosition();
    const int partStart = cursor.position();
    cursor.beginEditBlock();
    insertRVDocument(cursor, part, m_styles);
    if (m_color != clWindowText) {
        QTextCursor range(cursor);
        range.setPosition(partStart, QTextCursor::KeepAnchor);
        applyDisplayColor(range, toQColor(m_color));
    }
    m_shownEnd = end;
    m_shownParagraphs += ended + 1;
    if (!isComplete())
        appendEllipsis();
    cursor.endEditBlock();
}

void PagedCellText::removeEllipsis()
{
    if (!m_hasEllipsis)
        return;
    QTextCursor ellipsis = cell().lastCursorPosition();
    ellipsis.movePosition(QTextCursor::StartOfBlock);
    ellipsis.movePosition(QTextCursor::PreviousCharacter);
    ellipsis.setPosition(cell().lastCursorPosition().position(), QTextCursor::KeepAnchor);
    ellipsis.removeSelectedText();
    m_hasEllipsis = false;
}

void PagedCellText::appendEllipsis()
{
    QTextCursor cursor = cell().lastCursorPosition();
    cursor.insertBlock(paraStyleFormat(m_styles, 0), textStyleFormat(m_styles, 0));
    cursor.insertText(u"\u2026"_s);
    m_hasEllipsis = true;
}

LongTextPager::LongTextPager(QTextDocument &document)
    : QObject(&document)
{
    setObjectName(u"LongTextPager"_s);
}

LongTextPager::~LongTextPager() = default;

LongTextPager *LongTextPager::of(const QTextDocument &document)
{
    return document.findChild<LongTextPager *>(u"LongTextPager"_s, Qt::FindDirectChildrenOnly);
}

void LongTextPager::setLongLimitForTesting(qsizetype limit)
{
    s_longLimitForTesting = limit;
}

bool LongTextPager::isLong(const RVPagedDocument &document)
{
    if (s_longLimitForTesting > 0)
        return document.itemCount() > s_longLimitForTesting || document.plainText().size() > s_longLimitForTesting;
    return document.isLong();
}

QTextTable *LongTextPager::appendBlockTable(QTextCursor &cursor, const QByteArray &block, bool singleCell,
                                            TColor textColor, const TRVStyle &styles)
{
    if (block.size() < kPagedMinimumBytes && s_longLimitForTesting == 0)
        return nullptr;
    auto document = std::make_unique<RVPagedDocument>(block, styleCountsOf(styles));
    if (!isLong(*document))
        return nullptr;
    QTextTable *table = CreateBlockTable(cursor, QByteArray(), singleCell, clWindowText, styles);
    auto text = std::make_unique<PagedCellText>(std::move(document), table, styles, textColor);
    text->appendPart();
    m_texts.push_back(std::move(text));
    return table;
}

void LongTextPager::clear()
{
    m_texts.clear();
}

std::vector<LongTextPager::ShownExtent> LongTextPager::shownExtents() const
{
    std::vector<ShownExtent> extents;
    extents.reserve(m_texts.size());
    for (const auto &text : m_texts)
        extents.push_back({text->document().plainText().size(), text->shownEnd()});
    return extents;
}

void LongTextPager::showAsFar(const std::vector<ShownExtent> &extents)
{
    for (std::size_t index = 0; index < m_texts.size() && index < extents.size(); ++index) {
        PagedCellText &text = *m_texts[index];
        if (text.document().plainText().size() == extents[index].length)
            text.showUpTo(extents[index].shownEnd);
    }
}
