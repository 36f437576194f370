/*
 * Splits each long stored text once into fixed parts, by the paged document's steps, and keeps a
 * window of consecutive parts laid out in the last cell of a display table. A one-character
 * ellipsis paragraph stands above and below wherever text is left out. PagedCellText tracks the
 * window in the shown parts' lengths and two flags, and every edit keeps them equal to what the
 * cell holds, because part positions are found by summing those lengths from the content start.
 * LongTextPager is found as a named direct child of the pane's document. It builds such a table
 * only for texts that prove long, owns their PagedCellText objects, and moves all windows together
 * or restores them after a rebuild.
 */
#include "LongTextPager.h"

#include <BuiltInStyles.h>
#include <RVDocumentBridge.h>
#include <RVHelpers.h>
#include <RVPagedDocument.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <numeric>

using namespace Qt::Literals::StringLiterals;

namespace {

// Below this many stored bytes no text has items or characters enough to be long.
constexpr qsizetype kPagedMinimumBytes = 16 * 1024;

constexpr char16_t kParagraphSeparator = QChar::ParagraphSeparator;
constexpr char16_t kLineSeparator = QChar::LineSeparator;

// Zero means no testing limit: isLong then asks the document, and appendBlockTable keeps its byte
// check.
qsizetype s_longLimitForTesting = 0;
qsizetype s_partParagraphs = PagedCellText::PartParagraphs;
qsizetype s_partCharacters = PagedCellText::PartCharacters;

bool isCellProperty(int property)
{
    // The background brush and Qt's table-cell property range count as the cell's; any other
    // character property of the first block stays with the text.
    return property == QTextFormat::BackgroundBrush
           || (property >= QTextFormat::TableCellRowSpan && property <= QTextFormat::TableCellRightBorderBrush);
}

// The character format of a cell's first block is the cell's own format: the cell's padding,
// borders and background live there. Giving that block the formats of the text it now starts
// with takes them away, so an edit that does so puts the cell's properties back as they were.
void restoreCellProperties(QTextTableCell cell, const QTextCharFormat &before)
{
    if (!cell.isValid())
        return;
    QTextCharFormat format = cell.format();
    bool isChanged = false;
    // The keys of both formats are walked, so a cell property the edit added is cleared and one it
    // removed is put back; equal properties are skipped, and the format is set only if something
    // differed.
    QMap<int, QVariant> properties = format.properties();
    properties.insert(before.properties());
    for (auto property = properties.cbegin(); property != properties.cend(); ++property) {
        if (!isCellProperty(property.key()) || format.property(property.key()) == before.property(property.key()))
            continue;
        if (before.hasProperty(property.key()))
            format.setProperty(property.key(), before.property(property.key()));
        else
            format.clearProperty(property.key());
        isChanged = true;
    }
    if (isChanged)
        cell.setFormat(format);
}

} // namespace

void PagedCellText::setPartLimitsForTesting(qsizetype paragraphs, qsizetype characters)
{
    // A limit of zero or below restores the default.
    s_partParagraphs = paragraphs > 0 ? paragraphs : PartParagraphs;
    s_partCharacters = characters > 0 ? characters : PartCharacters;
}

PagedCellText::PagedCellText(std::unique_ptr<RVPagedDocument> document, QTextTable *table, const TRVStyle &styles,
                             TColor color)
    : m_document(std::move(document))
    , m_table(table)
    , m_styles(styles)
    , m_color(color)
{
    // One pass over the text fixes every part: each ends at a step, after at most so many
    // characters or paragraphs.
    const QString &text = m_document->plainText();
    qsizetype start = 0;
    m_partStarts.push_back(0);
    do {
        qsizetype end = start;
        qsizetype ended = 0;
        // The limits are checked before each step, so a part can pass the character limit by up to
        // one step: with a limit of 40000 and steps of 30000 characters, the part ends at 60000. A
        // part takes at least one step while text remains.
        while (end < text.size() && end - start < s_partCharacters && ended < s_partParagraphs) {
            qsizetype next = m_document->nextStep(end);
            // A step that does not advance would loop forever, so the part then takes the rest of
            // the text.
            if (next <= end)
                next = text.size();
            // Only a step ending in a paragraph separator closes a paragraph and counts against
            // the paragraph limit.
            if (text[next - 1] == kParagraphSeparator)
                ++ended;
            end = next;
        }
        // m_partStarts ends with the text's size, so there is one part fewer than entries. The
        // do-while makes an empty text one empty part, with starts {0, 0}.
        m_partStarts.push_back(end);
        m_partParagraphEnds.push_back(ended);
        start = end;
    } while (start < text.size());
}

PagedCellText::~PagedCellText() = default;

qsizetype PagedCellText::partAt(qsizetype position) const
{
    // The search leaves out the final entry, the text's end, so that end falls in the last part.
    // With starts {0, 100, 250}, position 100 gives part 1, position 250 also gives part 1, and a
    // negative position clamps to part 0.
    const auto after = std::upper_bound(m_partStarts.cbegin(), m_partStarts.cend() - 1, position);
    return std::clamp<qsizetype>(after - m_partStarts.cbegin() - 1, 0, partCount() - 1);
}

int PagedCellText::windowStart() const
{
    const QTextTableCell shown = cell();
    // -1 marks a text whose table is gone; forgetTextsIn compares this value with document
    // positions.
    return shown.isValid() ? shown.firstPosition() : -1;
}

QTextTableCell PagedCellText::cell() const
{
    if (!m_table)
        return QTextTableCell();
    // The QPointer becomes null once the table is deleted, so callers get an invalid cell rather
    // than a dangling table.
    return m_table->cellAt(0, m_table->columns() - 1);
}

int PagedCellText::contentStart() const
{
    // The ellipsis above is a paragraph of one character.
    return cell().firstPosition() + (m_hasEllipsisAbove ? 2 : 0);
}

QTextCursor PagedCellText::partStartCursor(qsizetype index) const
{
    if (!cell().isValid() || index < 0 || index >= shownPartCount())
        return QTextCursor();
    // The lengths of earlier shown parts are summed from the content start. A part that starts a
    // paragraph counts its leading break in its length, so one more step passes that break. The
    // first shown part never needs this, as contentStart is already past the ellipsis break or at
    // the cell's start.
    int position = contentStart();
    for (qsizetype shown = 0; shown < index; ++shown)
        position += m_shownLengths[shown];
    if (index > 0 && startsParagraph(m_firstPart + index))
        ++position;
    QTextCursor cursor(m_table->document());
    cursor.setPosition(position);
    return cursor;
}

QTextCursor PagedCellText::shownEndCursor() const
{
    const QTextTableCell shown = cell();
    if (!shown.isValid())
        return QTextCursor();
    QTextCursor cursor = shown.lastCursorPosition();
    // Going to the ellipsis block's start and back one character lands at the end of the last
    // shown block, before the break that opens the ellipsis.
    if (m_hasEllipsisBelow) {
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::PreviousCharacter);
    }
    return cursor;
}

bool PagedCellText::startsParagraph(qsizetype part) const
{
    const qsizetype start = m_partStarts[part];
    // Position 0 starts the first paragraph; any other part starts one only when the character
    // just before it is a paragraph separator.
    return start == 0 || m_document->plainText()[start - 1] == kParagraphSeparator;
}

void PagedCellText::insertPart(QTextCursor &cursor, qsizetype part, bool continues)
{
    const QString &text = m_document->plainText();
    const qsizetype start = m_partStarts[part];
    const qsizetype end = m_partStarts[part + 1];
    const qsizetype ended = m_partParagraphEnds[part];
    // The part stops before the next paragraph where it ends one, else it takes all it holds.
    const bool endsParagraph = end < text.size() && text[end - 1] == kParagraphSeparator;
    // A line break just before the part is the part's first item's.
    const qsizetype from = !startsParagraph(part) && text[start - 1] == kLineSeparator ? start - 1 : start;
    // The paragraph count passed is the part's paragraph ends plus one for an unfinished paragraph
    // at its end; a part ending at the text's end always gets the extra one. The length is
    // measured from from, which may be one before start.
    RVDocument shown = m_document->page(from, endsParagraph ? ended : ended + 1, end - from);
    if (continues && !shown.items.isEmpty())
        shown.items.first().options |= RVItemOption::ContinuesParagraph;
    if (m_color != clWindowText)
        shown = recoloredItems(shown);
    const int partStart = cursor.position();
    insertRVDocument(cursor, shown, m_styles);
    if (m_color != clWindowText) {
        // The range spans from where the cursor stood before insertion to where it stands after,
        // so only this part is recolored.
        QTextCursor range(cursor);
        range.setPosition(partStart, QTextCursor::KeepAnchor);
        applyDisplayColor(range, toQColor(m_color));
    }
}

void PagedCellText::appendPart()
{
    const QTextTableCell shown = cell();
    if (showsEnd() || !shown.isValid())
        return;
    const qsizetype part = endPart();
    // The ellipsis below comes off first so the part is written at the real end of the shown text;
    // it is put back afterwards unless the text's end is now shown.
    removeEllipsisBelow();
    QTextCursor cursor = shown.lastCursorPosition();
    cursor.beginEditBlock();
    // partStart is taken before the block break, so a part that starts a paragraph counts that
    // break in its length, as partStartCursor and dropLastPart expect. A part that does not start
    // a paragraph is merged into the last shown block by marking its first item as continuing.
    const int partStart = cursor.position();
    const bool follows = !m_shownLengths.empty();
    // A part that starts a paragraph gets a block of its own, empty as the part's first
    // paragraph takes it over.
    if (follows && startsParagraph(part))
        cursor.insertBlock();
    insertPart(cursor, part, follows && !startsParagraph(part));
    m_shownLengths.push_back(cursor.position() - partStart);
    if (!showsEnd())
        appendEllipsisBelow();
    cursor.endEditBlock();
}

void PagedCellText::prependPart()
{
    const QTextTableCell shown = cell();
    if (m_firstPart == 0 || m_shownLengths.empty() || !shown.isValid())
        return;
    Q_ASSERT(m_hasEllipsisAbove);
    const qsizetype part = m_firstPart - 1;
    const QTextCharFormat cellFormat = shown.format();
    // The part goes between the ellipsis and the paragraph break that ends it.
    QTextCursor cursor = shown.firstCursorPosition();
    cursor.beginEditBlock();
    // The ellipsis will stand for the text before the new first part, so its list counts are taken
    // up to that part's start.
    setListCountsAbove(m_partStarts[part]);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    const int partStart = cursor.position();
    insertPart(cursor, part, false);
    // The new first part's length leaves out the break before it, which contentStart already
    // covers.
    const int partLength = cursor.position() - partStart;
    if (startsParagraph(m_firstPart)) {
        // The break after the ellipsis now starts the part that was first.
        ++m_shownLengths.front();
    } else {
        // Both parts hold the same paragraph: it is one again.
        cursor.deleteChar();
    }
    m_shownLengths.push_front(partLength);
    m_firstPart = part;
    // Once part 0 is shown nothing is left out above, so the ellipsis and its break go.
    if (m_firstPart == 0)
        removeEllipsisAbove();
    restoreCellProperties(cell(), cellFormat);
    cursor.endEditBlock();
}

void PagedCellText::dropFirstPart()
{
    if (m_shownLengths.size() < 2 || !cell().isValid())
        return;
    // When part 1 starts a paragraph, the cursor stands after its leading break, so the removal
    // from contentStart takes part 0 and that break. Part 1's length loses the break to match,
    // since the first shown part's length never counts one.
    QTextCursor range = partStartCursor(1);
    const QTextBlock kept = range.block();
    // Saved before removal, so the block that now opens the shown text gets the kept part's
    // formats back, whatever the join leaves on it.
    const QTextBlockFormat blockFormat = kept.blockFormat();
    const QTextCharFormat blockCharFormat = kept.charFormat();
    const QTextCharFormat cellFormat = cell().format();
    range.beginEditBlock();
    if (startsParagraph(m_firstPart + 1))
        --m_shownLengths[1];
    range.setPosition(contentStart(), QTextCursor::KeepAnchor);
    removeRVRange(range);
    // The block that now starts the shown text is the kept part's.
    range.setBlockFormat(blockFormat);
    range.setBlockCharFormat(blockCharFormat);
    m_shownLengths.pop_front();
    ++m_firstPart;
    // If the ellipsis is already there, only its list counts move to the new shown start; if part
    // 0 was first there was no ellipsis, and one is inserted.
    if (m_hasEllipsisAbove)
        setListCountsAbove(shownStart());
    else
        insertEllipsisAbove();
    restoreCellProperties(cell(), cellFormat);
    range.endEditBlock();
}

void PagedCellText::dropLastPart()
{
    if (m_shownLengths.size() < 2 || !cell().isValid())
        return;
    QTextCursor range(m_table->document());
    range.beginEditBlock();
    removeEllipsisBelow();
    // From the end of the part before, its paragraph break included.
    range.setPosition(contentStart() + std::accumulate(m_shownLengths.cbegin(), m_shownLengths.cend() - 1, 0));
    range.setPosition(cell().lastPosition(), QTextCursor::KeepAnchor);
    removeRVRange(range);
    m_shownLengths.pop_back();
    // A part now follows the window, so the ellipsis below always returns.
    appendEllipsisBelow();
    range.endEditBlock();
}

void PagedCellText::showParts(qsizetype first, qsizetype end)
{
    const QTextTableCell shown = cell();
    if (!shown.isValid())
        return;
    // The arguments are clamped so at least one part is shown: with 5 parts, showParts(7, 2) shows
    // part 4 alone, and showParts(1, 9) shows parts 1 to 4.
    first = std::clamp<qsizetype>(first, 0, partCount() - 1);
    end = std::clamp<qsizetype>(end, first + 1, partCount());
    if (first == m_firstPart && end == endPart())
        return;
    const QTextCharFormat cellFormat = shown.format();
    QTextCursor range = cellRange(shown);
    range.beginEditBlock();
    // The whole cell is emptied and reset to style 0, then refilled through appendPart, which also
    // adds the ellipsis below when the end is not reached.
    removeRVRange(range);
    range.setBlockFormat(paraStyleFormat(m_styles, 0));
    range.setBlockCharFormat(textStyleFormat(m_styles, 0));
    m_shownLengths.clear();
    m_hasEllipsisAbove = false;
    m_hasEllipsisBelow = false;
    // m_firstPart is set before the ellipsis is inserted, because the ellipsis takes its list
    // counts from shownStart.
    m_firstPart = first;
    if (first > 0)
        insertEllipsisAbove();
    while (endPart() < end)
        appendPart();
    restoreCellProperties(cell(), cellFormat);
    range.endEditBlock();
}

void PagedCellText::removeEllipsisAbove()
{
    if (!m_hasEllipsisAbove)
        return;
    QTextCursor range(m_table->document());
    // The first content block's formats are saved because removing the ellipsis and its break
    // joins that block with the ellipsis block; they are put back on the joined block.
    range.setPosition(contentStart());
    const QTextBlockFormat blockFormat = range.blockFormat();
    const QTextCharFormat blockCharFormat = range.blockCharFormat();
    range.setPosition(cell().firstPosition(), QTextCursor::KeepAnchor);
    range.removeSelectedText();
    range.setBlockFormat(blockFormat);
    range.setBlockCharFormat(blockCharFormat);
    m_hasEllipsisAbove = false;
}

void PagedCellText::insertEllipsisAbove()
{
    QTextCursor cursor = cell().firstCursorPosition();
    if (!m_shownLengths.empty()) {
        // The shown text moves to a block of its own formats.
        cursor.insertBlock(cursor.blockFormat(), cursor.blockCharFormat());
        cursor = cell().firstCursorPosition();
    }
    QTextBlockFormat format = paraStyleFormat(m_styles, 0);
    carryListCounts(format, m_document->listCountsBefore(shownStart()));
    cursor.setBlockFormat(format);
    cursor.setBlockCharFormat(textStyleFormat(m_styles, 0));
    cursor.insertText(u"\u2026"_s, textStyleFormat(m_styles, 0));
    // With nothing shown yet, an empty block after the ellipsis gives appendPart a place to write
    // and matches the two characters contentStart skips.
    if (m_shownLengths.empty())
        cursor.insertBlock();
    m_hasEllipsisAbove = true;
}

void PagedCellText::setListCountsAbove(qsizetype position)
{
    // The ellipsis is the cell's first block; only its list counts change.
    QTextCursor ellipsis = cell().firstCursorPosition();
    QTextBlockFormat format = ellipsis.blockFormat();
    carryListCounts(format, m_document->listCountsBefore(position));
    ellipsis.setBlockFormat(format);
}

void PagedCellText::removeEllipsisBelow()
{
    if (!m_hasEllipsisBelow)
        return;
    QTextCursor ellipsis = cell().lastCursorPosition();
    // The selection runs from the end of the block before the ellipsis to the cell's end, which is
    // the break plus the ellipsis character.
    ellipsis.movePosition(QTextCursor::StartOfBlock);
    ellipsis.movePosition(QTextCursor::PreviousCharacter);
    ellipsis.setPosition(cell().lastCursorPosition().position(), QTextCursor::KeepAnchor);
    ellipsis.removeSelectedText();
    m_hasEllipsisBelow = false;
}

void PagedCellText::appendEllipsisBelow()
{
    QTextCursor cursor = cell().lastCursorPosition();
    cursor.insertBlock(paraStyleFormat(m_styles, 0), textStyleFormat(m_styles, 0));
    cursor.insertText(u"\u2026"_s);
    m_hasEllipsisBelow = true;
}

LongTextPager::LongTextPager(QTextDocument &document)
    : QObject(&document)
{
    // The object name is how of() finds the pager among the document's direct children.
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
                                            TColor textColor, const TRVStyle &styles, qreal labelWidth)
{
    // The byte count rules out short texts before any parsing; a testing limit turns this shortcut
    // off.
    if (block.size() < kPagedMinimumBytes && s_longLimitForTesting == 0)
        return nullptr;
    auto document = std::make_unique<RVPagedDocument>(block, styleCountsOf(styles));
    if (!isLong(*document))
        return nullptr;
    // The table is made empty and in the default text color; the text and its color go to
    // PagedCellText, which fills the cell with the first part.
    QTextTable *table = CreateBlockTable(cursor, QByteArray(), singleCell, clWindowText, styles, labelWidth);
    auto text = std::make_unique<PagedCellText>(std::move(document), table, styles, textColor);
    text->appendPart();
    m_texts.push_back(std::move(text));
    return table;
}

void LongTextPager::clear()
{
    m_texts.clear();
}

void LongTextPager::forgetTextsIn(int from, int to)
{
    // A text whose table is gone reports -1 as its start, so it stays unless from is negative.
    std::erase_if(m_texts, [from, to](const std::unique_ptr<PagedCellText> &text) {
        const int start = text->windowStart();
        return start >= from && start < to;
    });
}

std::vector<LongTextPager::ShownWindow> LongTextPager::shownWindows() const
{
    std::vector<ShownWindow> windows;
    windows.reserve(m_texts.size());
    for (const auto &text : m_texts)
        windows.push_back({text->document().plainText().size(), text->firstPart(), text->endPart()});
    return windows;
}

void LongTextPager::showWindows(const std::vector<ShownWindow> &windows)
{
    for (std::size_t index = 0; index < m_texts.size() && index < windows.size(); ++index) {
        PagedCellText &text = *m_texts[index];
        // A window is applied only to a text of the same plain-text length; any other text keeps
        // its current window.
        if (text.document().plainText().size() == windows[index].length)
            text.showParts(windows[index].firstPart, windows[index].endPart);
    }
}

void LongTextPager::showStarts()
{
    for (const auto &text : m_texts)
        text->showParts(0, 1);
}

void LongTextPager::showEnds()
{
    for (const auto &text : m_texts)
        text->showParts(text->partCount() - 1, text->partCount());
}
