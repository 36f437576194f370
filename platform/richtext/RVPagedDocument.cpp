#include "RVPagedDocument.h"

#include <algorithm>
#include <limits>

namespace {

// Past these an editor spends seconds and hundreds of megabytes laying a document out.
constexpr qsizetype kLongItemCount = 10000;
constexpr qsizetype kLongCharacterCount = 1000000;

constexpr QChar kParagraphSeparator = QChar::ParagraphSeparator;
constexpr QChar kLineSeparator = QChar::LineSeparator;

} // namespace

RVPagedDocument::RVPagedDocument(const QByteArray &bytes, const RVStyleCounts &counts)
{
    // A character of text takes at least one byte stored, so this is room enough at once.
    m_text.reserve(bytes.size());
    RVReadOptions options;
    options.keepUnknownPictures = true;
    bool isTooLong = false;
    const RVReadResult read = readRVFItems(bytes, counts, options, [this, &isTooLong](RVItem &item) {
        if (isTooLong || item.text.size() >= std::numeric_limits<qint32>::max()) {
            isTooLong = true;
            return;
        }
        add(item);
    });
    m_isComplete = read.isComplete && !isTooLong;
    if (m_text.capacity() > 2 * m_text.size() + 1024)
        m_text.squeeze();
}

void RVPagedDocument::add(RVItem &item)
{
    const bool isCheckpoint = item.kind == RVItemKind::Checkpoint;
    if (!isCheckpoint && (!m_items.empty() || item.options & RVItemOption::LineBreakBefore)) {
        if (item.options & RVItemOption::LineBreakBefore)
            m_text += kLineSeparator;
        else if (item.startsParagraph())
            m_text += kParagraphSeparator;
    }
    Item entry;
    entry.textStart = m_text.size();
    entry.firstPiece = m_pieceCount;
    entry.styleNo = item.styleNo;
    entry.paraNo = item.paraNo;
    entry.tag = item.tag;
    entry.options = item.options;
    if (item.kind == RVItemKind::Text) {
        entry.length = qint32(item.text.size());
        m_text += item.text;
    } else {
        entry.length = 1;
        entry.object = qint32(m_objects.size());
        m_text += QChar::ObjectReplacementCharacter;
        m_objects.push_back(std::move(item));
    }
    m_pieceCount += piecesOf(entry);
    m_items.push_back(entry);
}

qsizetype RVPagedDocument::piecesOf(const Item &item) const
{
    if (item.object >= 0)
        return 1;
    return std::max<qsizetype>(1, (item.length + PieceCharacters - 1) / PieceCharacters);
}

bool RVPagedDocument::isLong() const
{
    return itemCount() > kLongItemCount || m_text.size() > kLongCharacterCount;
}

std::size_t RVPagedDocument::itemOfPiece(qsizetype piece) const
{
    const auto after = std::upper_bound(m_items.begin(), m_items.end(), piece,
                                        [](qsizetype value, const Item &item) { return value < item.firstPiece; });
    return std::size_t(std::max<qsizetype>(0, std::distance(m_items.begin(), after) - 1));
}

RVDocument RVPagedDocument::page(qsizetype first, qsizetype pieces, qsizetype characters) const
{
    RVDocument document;
    if (m_items.empty() || first < 0 || first >= m_pieceCount)
        return document;
    std::size_t index = itemOfPiece(first);
    qsizetype offset = (first - m_items[index].firstPiece) * PieceCharacters;
    for (; index < m_items.size() && pieces > 0 && characters > 0; ++index, offset = 0) {
        const Item &entry = m_items[index];
        RVItem item;
        if (entry.object >= 0) {
            item = m_objects[std::size_t(entry.object)];
            --pieces;
            --characters;
        } else {
            const qsizetype length = std::min<qsizetype>(entry.length - offset, std::min(pieces * PieceCharacters, characters));
            item.kind = RVItemKind::Text;
            item.styleNo = entry.styleNo;
            item.text = m_text.mid(entry.textStart + offset, length);
            pieces -= std::max<qsizetype>(1, (length + PieceCharacters - 1) / PieceCharacters);
            characters -= std::max<qsizetype>(1, length);
        }
        item.paraNo = entry.paraNo;
        item.tag = entry.tag;
        item.options = entry.options;
        // The page starts a paragraph, wherever it begins in the document.
        if (document.items.isEmpty())
            item.options &= ~(RVItemOption::ContinuesParagraph | RVItemOption::LineBreakBefore
                              | RVItemOption::PageBreakBefore);
        document.items.append(std::move(item));
    }
    return document;
}

qsizetype RVPagedDocument::pieceAt(qsizetype position) const
{
    if (m_items.empty())
        return 0;
    const auto after = std::upper_bound(m_items.begin(), m_items.end(), position,
                                        [](qsizetype value, const Item &item) { return value < item.textStart; });
    const std::size_t index = std::size_t(std::max<qsizetype>(0, std::distance(m_items.begin(), after) - 1));
    const Item &item = m_items[index];
    const qsizetype offset = std::clamp<qsizetype>(position - item.textStart, 0, std::max(0, item.length - 1));
    return item.firstPiece + std::min(piecesOf(item) - 1, offset / PieceCharacters);
}

qsizetype RVPagedDocument::pieceStart(qsizetype piece) const
{
    if (m_items.empty())
        return 0;
    const Item &item = m_items[itemOfPiece(std::clamp<qsizetype>(piece, 0, m_pieceCount - 1))];
    return item.textStart + (std::clamp<qsizetype>(piece, 0, m_pieceCount - 1) - item.firstPiece) * PieceCharacters;
}

qsizetype RVPagedDocument::find(const QString &text, qsizetype position, QTextDocument::FindFlags flags) const
{
    if (text.isEmpty())
        return -1;
    const Qt::CaseSensitivity sensitivity = flags & QTextDocument::FindCaseSensitively ? Qt::CaseSensitive
                                                                                     : Qt::CaseInsensitive;
    const bool isBackward = flags & QTextDocument::FindBackward;
    const auto isWordCharacter = [this](qsizetype at) {
        return at >= 0 && at < m_text.size() && (m_text[at].isLetterOrNumber() || m_text[at] == u'_');
    };
    qsizetype at = isBackward ? position - text.size() : position;
    while (at >= 0 && at <= m_text.size()) {
        at = isBackward ? m_text.lastIndexOf(text, at, sensitivity) : m_text.indexOf(text, at, sensitivity);
        if (at < 0)
            return -1;
        const bool isWhole = !isWordCharacter(at - 1) && !isWordCharacter(at + text.size());
        if (!(flags & QTextDocument::FindWholeWords) || isWhole)
            return at;
        at += isBackward ? -1 : 1;
    }
    return -1;
}
