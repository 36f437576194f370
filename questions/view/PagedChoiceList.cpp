/*
 * Keeps a window of consecutive parts of a long choice list in the pane's QTextDocument. m_shown
 * holds the tables of the shown choices, and m_firstPart and m_endPart bound the parts they belong
 * to. Choices are parted by empty paragraphs. The paragraph before the first table and the one
 * after the last hold an ellipsis while parts are left out there. Every change is grouped in one
 * edit block. Removed choices also have their marks forgotten in ChoiceMarks, and their stored
 * texts in the document's LongTextPager.
 */
#include "PagedChoiceList.h"

#include "ChoiceMarks.h"
#include "LongTextPager.h"

#include <RVDocumentBridge.h>

#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// These limits are read only when a list is constructed, so a call to setLimitsForTesting changes
// lists made afterwards and leaves existing lists as they are.
int s_pagedAbove = PagedChoiceList::PagedAbove;
int s_partChoices = PagedChoiceList::PartChoices;
int s_partsBeforeRebuild = PagedChoiceList::PartsBeforeRebuild;

// The position of a table's opening mark: the end of the paragraph before it.
int openingOf(const QTextTable *table)
{
    return table->firstPosition() - 1;
}

// The start of the paragraph after a table.
int followingOf(const QTextTable *table)
{
    return table->lastPosition() + 1;
}

} // namespace

void PagedChoiceList::setLimitsForTesting(int pagedAbove, int partChoices, int partsBeforeRebuild)
{
    // A value of zero or below restores the default. For example, setLimitsForTesting(20, 5) pages
    // lists of more than 20 choices in parts of 5, and keeps the rebuild default of 50.
    s_pagedAbove = pagedAbove > 0 ? pagedAbove : PagedAbove;
    s_partChoices = partChoices > 0 ? partChoices : PartChoices;
    s_partsBeforeRebuild = partsBeforeRebuild > 0 ? partsBeforeRebuild : PartsBeforeRebuild;
}

bool PagedChoiceList::isPaged(int count)
{
    // With the default limit, a list of 1000 choices is shown whole and a list of 1001 choices is
    // paged.
    return count > s_pagedAbove;
}

PagedChoiceList::PagedChoiceList(QTextCursor &cursor, int count, BuildChoice build, ChoiceMarks &marks,
                                 const QTextCharFormat &ellipsisFormat)
    : m_document(cursor.document())
    , m_count(std::max(count, 1))
    , m_partChoices(s_partChoices)
    , m_partsBeforeRebuild(s_partsBeforeRebuild)
    , m_build(std::move(build))
    , m_marks(marks)
    , m_ellipsisFormat(ellipsisFormat)
{
    cursor.beginEditBlock();
    m_shown = buildPart(cursor, 0);
    m_endPart = 1;
    // A list that fits in one part (for example 80 choices in parts of 100) gets no ellipsis at
    // all.
    if (!showsEnd())
        setEllipsis(blockBelow(), true);
    cursor.endEditBlock();
    // The cursor ends past everything the list wrote, ellipsis included.
    cursor.movePosition(QTextCursor::End);
}

PagedChoiceList::~PagedChoiceList() = default;

int PagedChoiceList::partEnd(qsizetype part) const
{
    // For example, with 250 choices in parts of 100, part 2 ends at min(300, 250) = 250.
    return std::min(partStart(part + 1), m_count);
}

int PagedChoiceList::windowStart() const
{
    return m_shown.empty() ? -1 : blockAbove().position();
}

QTextCursor PagedChoiceList::partStartCursor(qsizetype index) const
{
    // Only the last part of the whole list can be short, so every shown part before it is full.
    // The index-th shown part therefore starts at index * partChoices in m_shown.
    const std::size_t shown = std::size_t(index) * std::size_t(m_partChoices);
    if (index < 0 || shown >= m_shown.size())
        return QTextCursor();
    return m_shown[shown]->firstCursorPosition();
}

QTextCursor PagedChoiceList::shownEndCursor() const
{
    if (m_shown.empty())
        return QTextCursor();
    return m_shown.back()->lastCursorPosition();
}

std::deque<QTextTable *> PagedChoiceList::buildPart(QTextCursor &cursor, qsizetype part)
{
    // Every build is counted, including the rebuilds made by showParts, so isWorn can compare the
    // parts built with the parts shown.
    ++m_partsBuilt;
    std::deque<QTextTable *> tables;
    for (int position = partStart(part); position < partEnd(part); ++position)
        tables.push_back(m_build(cursor, position));
    return tables;
}

void PagedChoiceList::appendPart()
{
    if (showsEnd() || m_shown.empty())
        return;
    QTextCursor cursor(m_document);
    // The cursor goes to the paragraph after the last table, which holds the ellipsis while parts
    // are left out below.
    cursor.setPosition(followingOf(m_shown.back()));
    cursor.beginEditBlock();
    // The choices go before the ellipsis, which stays below them while choices are left out.
    setEllipsis(cursor.block(), false);
    const std::deque<QTextTable *> added = buildPart(cursor, m_endPart);
    m_shown.insert(m_shown.end(), added.cbegin(), added.cend());
    // m_endPart has to advance before showsEnd is asked whether an ellipsis is still needed below.
    ++m_endPart;
    if (!showsEnd())
        setEllipsis(blockBelow(), true);
    cursor.endEditBlock();
}

void PagedChoiceList::prependPart()
{
    if (m_firstPart == 0 || m_shown.empty())
        return;
    // At the end of the ellipsis paragraph: each choice is followed by an empty paragraph, as
    // between any two choices.
    QTextCursor cursor(m_document);
    // The choices are built at the end of the paragraph above the first table, so any ellipsis
    // there stays above them.
    cursor.setPosition(openingOf(m_shown.front()));
    cursor.beginEditBlock();
    const std::deque<QTextTable *> added = buildPart(cursor, m_firstPart - 1);
    m_shown.insert(m_shown.begin(), added.cbegin(), added.cend());
    --m_firstPart;
    // The ellipsis above is removed only once part 0 is shown; before that it stays above the new
    // first choice.
    if (m_firstPart == 0)
        setEllipsis(blockAbove(), false);
    cursor.endEditBlock();
}

void PagedChoiceList::removeShown(std::size_t index, std::size_t end, int upTo)
{
    QTextCursor range(m_document);
    range.beginEditBlock();
    range.setPosition(openingOf(m_shown[index]));
    range.setPosition(upTo, QTextCursor::KeepAnchor);
    // This is the display position of the first removed choice. For example, with m_firstPart 3,
    // parts of 100 and index 0, it is position 300.
    const int firstPosition = partStart(m_firstPart) + int(index);
    for (std::size_t shown = index; shown < end; ++shown)
        m_marks.ForgetMark(firstPosition + int(shown - index));
    // The pager is told about the range before removeRVRange, while the range still spans the
    // texts being removed.
    if (LongTextPager *pager = LongTextPager::of(*m_document))
        pager->forgetTextsIn(range.selectionStart(), range.selectionEnd());
    removeRVRange(range);
    m_shown.erase(m_shown.begin() + qsizetype(index), m_shown.begin() + qsizetype(end));
    range.endEditBlock();
}

void PagedChoiceList::dropFirstPart()
{
    // Keeping at least one part keeps m_shown non-empty, which blockAbove and blockBelow rely on.
    if (shownPartCount() < 2)
        return;
    const std::size_t dropped = std::size_t(partEnd(m_firstPart) - partStart(m_firstPart));
    QTextCursor edit(m_document);
    edit.beginEditBlock();
    // Up to the opening of the first choice kept, which then follows the ellipsis.
    removeShown(0, dropped, openingOf(m_shown[dropped]));
    ++m_firstPart;
    setEllipsis(blockAbove(), true);
    edit.endEditBlock();
}

void PagedChoiceList::dropLastPart()
{
    if (shownPartCount() < 2)
        return;
    // The last part may be short. For example, with 250 choices in parts of 100 and parts 1 to 3
    // shown, kept = 150 - 50 = 100.
    const std::size_t kept = m_shown.size() - std::size_t(partEnd(m_endPart - 1) - partStart(m_endPart - 1));
    QTextCursor edit(m_document);
    edit.beginEditBlock();
    // Up to the paragraph after the last choice: the empty paragraph after the last choice
    // kept goes on with what that paragraph held.
    removeShown(kept, m_shown.size(), followingOf(m_shown.back()));
    --m_endPart;
    setEllipsis(blockBelow(), true);
    edit.endEditBlock();
}

void PagedChoiceList::showParts(qsizetype first, qsizetype end)
{
    if (m_shown.empty())
        return;
    // For example, with 5 parts, showParts(7, 2) clamps first to 4 and end to 5.
    first = std::clamp<qsizetype>(first, 0, partCount() - 1);
    end = std::clamp<qsizetype>(end, first + 1, partCount());
    if (first == m_firstPart && end == m_endPart)
        return;
    QTextCursor cursor(m_document);
    cursor.beginEditBlock();
    // What stands above and below the shown choices becomes one empty paragraph, the new
    // choices are built at its start.
    const int start = blockAbove().position();
    removeShown(0, m_shown.size(), followingOf(m_shown.back()));
    cursor.setPosition(start);
    setEllipsis(cursor.block(), false);
    cursor.setPosition(start);
    m_firstPart = first;
    m_endPart = first;
    if (first > 0) {
        // The ellipsis above takes the paragraph, the choices start after it.
        setEllipsis(cursor.block(), true);
        // The choices are built after the ellipsis in the same paragraph, the same layout that
        // prependPart produces.
        cursor.movePosition(QTextCursor::EndOfBlock);
    }
    for (; m_endPart < end; ++m_endPart) {
        const std::deque<QTextTable *> added = buildPart(cursor, m_endPart);
        m_shown.insert(m_shown.end(), added.cbegin(), added.cend());
    }
    if (!showsEnd())
        setEllipsis(blockBelow(), true);
    cursor.endEditBlock();
}

QTextBlock PagedChoiceList::blockAbove() const
{
    return m_document->findBlock(openingOf(m_shown.front()));
}

QTextBlock PagedChoiceList::blockBelow() const
{
    return m_document->findBlock(followingOf(m_shown.back()));
}

void PagedChoiceList::setEllipsis(const QTextBlock &block, bool isShown)
{
    QTextCursor cursor(block);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    if (isShown) {
        // The ellipsis is inserted only when the paragraph does not already hold exactly one
        // ellipsis, so repeated calls add nothing. insertText replaces whatever else the paragraph
        // held.
        if (cursor.selectedText() != u"\u2026"_s)
            cursor.insertText(u"\u2026"_s, m_ellipsisFormat);
    } else if (cursor.hasSelection()) {
        // Hiding the ellipsis empties the paragraph of any text it held.
        cursor.removeSelectedText();
    }
}
