/*
 * Flattens one or more stored documents, read item by item through readRVFItems, into one string
 * in which paragraph ends, line breaks and non-text items are single marker characters. Sorted
 * side tables of style runs, non-text items and list markers are keyed by positions in that
 * string. readIfLong builds such a document and keeps it only when isLong says an editor could not
 * lay it out. The step methods move between paragraph starts and word starts near each
 * StepCharacters slice, and page walks the string and both side tables together to rebuild an
 * RVDocument for one range. The limits isLong reads are changed only through
 * ScopedLimitsForTesting.
 */
#include "RVPagedDocument.h"

#include "RVDocumentBridge.h"

#include <algorithm>
#include <iterator>

namespace {

// Past these an editor spends seconds and hundreds of megabytes laying a document out.
constexpr qsizetype kLongItemCount = 10000;
constexpr qsizetype kLongCharacterCount = 1000000;
// A stored document shorter than this cannot be long: it goes to an editor without being read twice.
constexpr qsizetype kShortBytes = 16 * 1024;

// The limits in force: the ones above unless a test has lowered them.
qsizetype s_longItemCount = kLongItemCount;
qsizetype s_longCharacterCount = kLongCharacterCount;

// appendText turns these separators into spaces inside text items, so every separator left in
// m_text was put there by add and marks a real boundary for page and the step methods.
constexpr char16_t kParagraphSeparator = QChar::ParagraphSeparator;
constexpr char16_t kLineSeparator = QChar::LineSeparator;
constexpr char16_t kObject = QChar::ObjectReplacementCharacter;

} // namespace

// Reserves by byte count, reads every item it can, then gives back unused room; m_isComplete ends
// false if the reader met a fault.
RVPagedDocument::RVPagedDocument(const QByteArray &bytes, const RVStyleCounts &counts)
    : RVPagedDocument(bytes.size())
{
    append(bytes, counts);
    squeeze();
}

RVPagedDocument::RVPagedDocument(qsizetype expectedBytes)
{
    // A character of text takes at least one byte stored, so this is room enough at once.
    m_text.reserve(expectedBytes);
}

void RVPagedDocument::append(const QByteArray &bytes, const RVStyleCounts &counts)
{
    RVReadOptions options;
    options.keepUnknownPictures = true;
    // Forces a paragraph separator before the first item of this part, unless it is the very first
    // item of the document; the flag is cleared again afterwards in case the part held no items at
    // all.
    m_startsParagraph = true;
    const RVReadResult read = readRVFItems(bytes, counts, options, [this](RVItem &item) { add(item); });
    m_startsParagraph = false;
    // Anded, so one faulty part marks the whole document incomplete for good.
    m_isComplete = m_isComplete && read.isComplete;
}

void RVPagedDocument::squeeze()
{
    // Squeezes only past twice the size plus 1024, so a large string is not copied for a small
    // gain: size 10000 with capacity 25000 (over 21024) is squeezed, with capacity 20000 it is
    // kept.
    if (m_text.capacity() > 2 * m_text.size() + 1024)
        m_text.squeeze();
    m_changes.shrink_to_fit();
    m_objects.shrink_to_fit();
    for (std::vector<Marker> &markers : m_markers)
        markers.shrink_to_fit();
}

void RVPagedDocument::add(RVItem &item)
{
    // Checkpoints add no character and are not counted as items.
    if (item.kind == RVItemKind::Checkpoint)
        return;
    const bool followsOnLine = !m_text.isEmpty() && m_text.back() != QChar(kLineSeparator)
                               && m_text.back() != QChar(kParagraphSeparator);
    bool isLayoutBreak = false;
    // The order decides which separator wins: a forced part start beats the item's own
    // LineBreakBefore, which beats its own paragraph start; the document's first item never gets a
    // paragraph separator before it.
    if (m_itemCount > 0 && m_startsParagraph) {
        m_text += QChar(kParagraphSeparator);
    } else if (item.options & RVItemOption::LineBreakBefore) {
        m_text += QChar(kLineSeparator);
    } else if (m_itemCount > 0 && item.startsParagraph()) {
        m_text += QChar(kParagraphSeparator);
    } else if (followsOnLine && pictureTakesOwnLine(item)) {
        // The line break an editor's layout puts before the picture.
        m_text += QChar(kLineSeparator);
        isLayoutBreak = true;
    }
    ++m_itemCount;
    m_startsParagraph = false;
    // The change starts after any separator just appended, so styleAt on a separator gives the
    // style of the run before it; non-text items record text style 0.
    const StyleChange change{m_text.size(), item.kind == RVItemKind::Text ? item.styleNo : 0, item.paraNo, item.tag,
                             item.options & RVItemOption::Unicode};
    // Consecutive items with the same styles, tag and Unicode bit share one change.
    const bool isSame = !m_changes.empty() && m_changes.back().styleNo == change.styleNo
                        && m_changes.back().paraNo == change.paraNo && m_changes.back().tag == change.tag
                        && m_changes.back().unicode == change.unicode;
    if (!isSame) {
        // An empty text item adds no characters, so the next change would have the same position;
        // replacing it keeps positions strictly increasing, which the binary searches in styleAt
        // and page rely on.
        if (!m_changes.empty() && m_changes.back().position == change.position)
            m_changes.back() = change;
        else
            m_changes.push_back(change);
    }
    if (item.kind == RVItemKind::Text) {
        appendText(item.text);
        return;
    }
    if (item.kind == RVItemKind::ListMarker)
        addMarker(item);
    // The object's position is that of its U+FFFC, so m_objects stays sorted by position; the item
    // is moved out of the caller's.
    m_objects.push_back(Object{m_text.size(), std::move(item), isLayoutBreak});
    m_text += QChar(kObject);
}

// Called after add has appended any separator, so the test sees the separator that starts this
// marker's paragraph.
void RVPagedDocument::addMarker(const RVItem &marker)
{
    // Only a marker that starts a paragraph numbers it, as in an editor.
    if (!m_text.isEmpty() && m_text.back() != QChar(kParagraphSeparator))
        return;
    std::vector<Marker> &markers = m_markers[{marker.listNo(), marker.level()}];
    // The count carries on from the last marker of the same list and level, through
    // ListCount::after.
    const ListCount before = markers.empty() ? ListCount() : markers.back().count;
    markers.push_back(Marker{m_text.size(), before.after(marker)});
}

ListCounts RVPagedDocument::listCountsBefore(qsizetype position) const
{
    ListCounts counts;
    for (auto it = m_markers.cbegin(); it != m_markers.cend(); ++it) {
        const std::vector<Marker> &markers = it.value();
        // lower_bound finds the first marker at or after position, so the one before it is the
        // last marker strictly before: with markers at 10 and 50, position 50 gives the count of
        // the marker at 10.
        const auto after = std::lower_bound(markers.cbegin(), markers.cend(), position,
                                            [](const Marker &marker, qsizetype at) { return marker.position < at; });
        if (after != markers.cbegin())
            counts.insert(it.key(), std::prev(after)->count);
    }
    return counts;
}

void RVPagedDocument::appendText(const QString &text)
{
    const qsizetype from = m_text.size();
    m_text += text;
    // The separators stand only between items, so that a page can find its paragraphs.
    QChar *const data = m_text.data();
    for (qsizetype at = from; at < m_text.size(); ++at) {
        if (data[at] == kParagraphSeparator || data[at] == kLineSeparator)
            data[at] = u' ';
    }
}

bool RVPagedDocument::isLong() const
{
    // Strictly past either limit: exactly 10000 items with a million characters is not long.
    return m_itemCount > s_longItemCount || m_text.size() > s_longCharacterCount;
}

// Saves the limits in force, so nested scopes restore them in reverse order on destruction.
RVPagedDocument::ScopedLimitsForTesting::ScopedLimitsForTesting(qsizetype items, qsizetype characters)
    : m_oldItems(s_longItemCount)
    , m_oldCharacters(s_longCharacterCount)
{
    s_longItemCount = items;
    s_longCharacterCount = characters;
}

RVPagedDocument::ScopedLimitsForTesting::~ScopedLimitsForTesting()
{
    s_longItemCount = m_oldItems;
    s_longCharacterCount = m_oldCharacters;
}

std::unique_ptr<RVPagedDocument> RVPagedDocument::readIfLong(const QByteArray &bytes, const RVStyleCounts &counts)
{
    return readIfLong(std::vector<QByteArray>{bytes}, counts);
}

std::unique_ptr<RVPagedDocument> RVPagedDocument::readIfLong(const std::vector<QByteArray> &parts,
                                                             const RVStyleCounts &counts)
{
    qsizetype size = 0;
    for (const QByteArray &part : parts)
        size += part.size();
    // Under limits a test lowered, a short document may be long too.
    const bool isLowered = s_longItemCount < kLongItemCount || s_longCharacterCount < kLongCharacterCount;
    // At or under 16 KiB under the normal limits, nothing is read and the caller reads the bytes
    // itself.
    if (size <= kShortBytes && !isLowered)
        return nullptr;
    // Reserves the total byte count, as a character takes at least one stored byte.
    auto document = std::make_unique<RVPagedDocument>(size);
    for (const QByteArray &part : parts)
        document->append(part, counts);
    // A document over 16 KiB but within both limits is read here and then dropped.
    if (!document->isLong())
        return nullptr;
    document->squeeze();
    return document;
}

qsizetype RVPagedDocument::sliceStart(qsizetype slice) const
{
    // Example: slice 2 starts its search at character 1000.
    const qsizetype from = slice * StepCharacters;
    // Slice 0 starts at 0, and a slice past the end starts at the end, without searching.
    if (slice <= 0 || from >= m_text.size())
        return std::min(std::max<qsizetype>(from, 0), m_text.size());
    // A slice begins with the word that starts first in it, so that no word is shown cut; a
    // run without spaces is cut where it must be.
    const qsizetype limit = std::min(m_text.size(), from + WordSearchCharacters);
    // Searches at most WordSearchCharacters characters: a paragraph separator there gives the
    // character after it, otherwise the first non-space after a space; with [1003] a space and
    // [1004] a letter, slice 2 starts at 1004. Since from is at least StepCharacters here, at - 1
    // is always inside the text.
    for (qsizetype at = from; at < limit; ++at) {
        if (m_text[at] == kParagraphSeparator)
            return at + 1;
        if (m_text[at - 1].isSpace() && !m_text[at].isSpace())
            return at;
    }
    return from;
}

qsizetype RVPagedDocument::stepAt(qsizetype position) const
{
    position = std::clamp<qsizetype>(position, 0, m_text.size());
    // If the slice's word start lies after position (position inside the searched window, e.g.
    // 1002 against a start at 1004), the slice before it is used instead.
    qsizetype slice = sliceStart(position / StepCharacters);
    if (slice > position)
        slice = sliceStart(position / StepCharacters - 1);
    // Searches back to the slice start for the nearest paragraph separator; the step is the
    // character after it, or the slice start when there is none.
    for (qsizetype at = position; at > slice; --at) {
        if (m_text[at - 1] == kParagraphSeparator)
            return at;
    }
    return slice;
}

qsizetype RVPagedDocument::nextStep(qsizetype step) const
{
    // The next step is the first paragraph start after step but before the next slice start,
    // otherwise that slice start.
    const qsizetype slice = sliceStart(step / StepCharacters + 1);
    for (qsizetype at = step; at < slice; ++at) {
        if (m_text[at] == kParagraphSeparator)
            return at + 1;
    }
    // At the end of the text the step itself comes back, which tells the caller there is no next
    // step.
    return slice < m_text.size() ? slice : step;
}

qsizetype RVPagedDocument::previousStep(qsizetype step) const
{
    // stepAt(step - 1) gives the step strictly before step; 0 stays 0.
    return step > 0 ? stepAt(step - 1) : 0;
}

const RVPagedDocument::StyleChange &RVPagedDocument::styleAt(qsizetype position) const
{
    static const StyleChange plain;
    // upper_bound finds the first change after position; the one before it is in force there. A
    // position before the first change gets the all-zero default style.
    const auto after = std::upper_bound(m_changes.cbegin(), m_changes.cend(), position,
                                        [](qsizetype at, const StyleChange &change) { return at < change.position; });
    return after == m_changes.cbegin() ? plain : *std::prev(after);
}

RVDocument RVPagedDocument::page(qsizetype start, qsizetype paragraphs, qsizetype characters) const
{
    RVDocument document;
    // An empty document comes back for a start outside the text or when no item was read.
    if (start < 0 || start > m_text.size() || m_itemCount == 0)
        return document;
    const qsizetype end = std::min(m_text.size(), start + characters);
    // change points at the first change after start, which is where the current style run ends;
    // object points at the first non-text item at or after start.
    auto change = std::upper_bound(m_changes.cbegin(), m_changes.cend(), start,
                                   [](qsizetype at, const StyleChange &c) { return at < c.position; });
    auto object = std::lower_bound(m_objects.cbegin(), m_objects.cend(), start,
                                   [](const Object &o, qsizetype at) { return o.position < at; });
    // 0 makes an item start a paragraph; after any item the next continues the paragraph unless a
    // line separator sets LineBreakBefore.
    int options = 0; // of the next item: a paragraph starts the page
    bool paragraphHasItems = false;
    const auto addItem = [&](RVItem item) {
        // Only the item's Unicode bit survives; its other options are replaced by what the page's
        // position calls for.
        item.options = (item.options & RVItemOption::Unicode) | options;
        document.items.append(std::move(item));
        options = RVItemOption::ContinuesParagraph;
        paragraphHasItems = true;
    };
    // A paragraph with no items becomes an empty text item in the style at its separator, so it
    // still shows as a paragraph.
    const auto addEmptyParagraph = [&](qsizetype at) {
        const StyleChange &style = styleAt(at);
        RVItem item = RVItem::makeText(style.styleNo, style.paraNo, QString(), style.unicode != 0);
        item.tag = style.tag;
        addItem(std::move(item));
    };
    qsizetype at = start;
    while (at < end) {
        const char16_t character = m_text[at].unicode();
        if (character == kParagraphSeparator) {
            if (!paragraphHasItems)
                addEmptyParagraph(at);
            // Each separator ends a paragraph, and the page stops once paragraphs of them are
            // ended; a count of 0 or less still ends at the first separator.
            if (--paragraphs <= 0)
                return document;
            options = 0;
            paragraphHasItems = false;
            ++at;
            continue;
        }
        if (character == kLineSeparator) {
            // A layout's line break before a picture is the layout's again.
            const bool isLayoutBreak = object != m_objects.cend() && object->position == at + 1 && object->isLayoutBreak;
            if (!isLayoutBreak)
                options = RVItemOption::LineBreakBefore;
            ++at;
            continue;
        }
        // Advances the change cursor past at so that it marks where the run containing at ends.
        while (change != m_changes.cend() && change->position <= at)
            ++change;
        if (object != m_objects.cend() && object->position == at) {
            addItem((object++)->item);
            ++at;
            continue;
        }
        qsizetype to = at;
        // A text item runs to the first of the page end, the next style change, the next object or
        // a separator, so each item has one style.
        const qsizetype limit = std::min({end, change != m_changes.cend() ? change->position : end,
                                          object != m_objects.cend() ? object->position : end});
        while (to < limit && m_text[to] != kParagraphSeparator && m_text[to] != kLineSeparator)
            ++to;
        const StyleChange &style = styleAt(at);
        RVItem item = RVItem::makeText(style.styleNo, style.paraNo, m_text.mid(at, to - at), style.unicode != 0);
        item.tag = style.tag;
        addItem(std::move(item));
        at = to;
    }
    // Gives a trailing empty paragraph an item too, so a valid page always holds at least one
    // item.
    if (!paragraphHasItems)
        addEmptyParagraph(at);
    return document;
}

qsizetype RVPagedDocument::find(const QString &text, qsizetype position, QTextDocument::FindFlags flags) const
{
    // An empty search text finds nothing.
    if (text.isEmpty())
        return -1;
    const Qt::CaseSensitivity sensitivity = flags & QTextDocument::FindCaseSensitively ? Qt::CaseSensitive
                                                                                     : Qt::CaseInsensitive;
    const bool isBackward = flags & QTextDocument::FindBackward;
    const auto isWordCharacter = [this](qsizetype at) {
        return at >= 0 && at < m_text.size() && (m_text[at].isLetterOrNumber() || m_text[at] == u'_');
    };
    // Backward, the search starts where a match ending at position would begin.
    qsizetype at = isBackward ? position - text.size() : position;
    while (at >= 0 && at <= m_text.size()) {
        at = isBackward ? m_text.lastIndexOf(text, at, sensitivity) : m_text.indexOf(text, at, sensitivity);
        if (at < 0)
            return -1;
        // A match is whole when the characters on both sides are not letters, digits or
        // underscores; separators, U+FFFC and the text's ends count as non-word.
        const bool isWhole = !isWordCharacter(at - 1) && !isWordCharacter(at + text.size());
        if (!(flags & QTextDocument::FindWholeWords) || isWhole)
            return at;
        // A rejected match moves the search on by one, so overlapping matches are tried:
        // whole-word "cat" in "concat cat" rejects 3 and then finds 7.
        at += isBackward ? -1 : 1;
    }
    return -1;
}
