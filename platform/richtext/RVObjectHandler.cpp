/*
 * Measures and paints the object items of a bridged QTextDocument. Qt calls intrinsicSize while
 * laying out and drawObject while painting, and each reads the RVItem stored in the character
 * format and acts on its kind. A list marker's text comes from its level in the list styles plus a
 * number taken from a per-(list, level) table. numberFrom builds that table, and a contentsChange
 * marks it stale only from the changed block on. numbersBefore and continueNumbers carry counts
 * from one document into the next. Pictures live in a shared PictureBudget through slots that the
 * document holds as resources. Sizes are scaled by the layout device's DPI over 96.
 */
#include "RVObjectHandler.h"

#include "RVColors.h"
#include "RVDocumentBridge.h"
#include "RVStyle.h"

#include <PictureBudget.h>

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace {

// A format without the item property is not an object of the bridge, so callers size and draw
// nothing for it.
std::optional<RVItem> itemOf(const QTextFormat &format)
{
    const QVariant value = format.property(RVTextProperty::Item);
    if (!value.isValid())
        return std::nullopt;
    return value.value<RVItem>();
}

// A list number outside the list styles, or a list with no levels, gives nullptr. The level is
// clamped into range, so level 5 of a three-level list uses index 2 and a negative level uses
// index 0.
const TRVListLevel *levelOf(const TRVStyle &styles, const RVItem &marker)
{
    const auto &lists = styles.ListStyles();
    if (marker.listNo() < 0 || std::size_t(marker.listNo()) >= lists.size())
        return nullptr;
    const auto &levels = lists[std::size_t(marker.listNo())].Levels;
    if (levels.empty())
        return nullptr;
    const std::size_t level = std::size_t(qBound(0, marker.level(), int(levels.size()) - 1));
    return &levels[level];
}

// Device pixels per screen pixel of the device the document is laid out for: a document laid
// out for a printer measures in the printer's pixels, as its text and margins do.
qreal deviceScale(const QTextDocument *document)
{
    // With no document or no paint device the scale is 1; a 600 dpi printer gives 6.25.
    const QPaintDevice *device = document ? document->documentLayout()->paintDevice() : nullptr;
    return device ? qreal(device->logicalDpiY()) / 96 : 1;
}

QFont markerFont(const TRVListLevel &level, qreal scale = 1)
{
    QFont font(u"Arial"_s);
    // The height is stored in pixels at 96 per inch; it is shown within the largest font size.
    const int height = std::clamp(level.FontHeight, 1, (LargestFontSize * 96 + 36) / 72);
    // The pixel size is at least 1, so a tiny scale never asks Qt for a zero-sized font.
    font.setPixelSize(qMax(1, qRound(height * scale)));
    return font;
}

// Uses bijective base 26, so 1 is A, 26 is Z and 27 is AA. For 28, (28-1)%26 = 1 prepends B, then
// (28-1)/26 = 1 prepends A, giving "AB". Numbers below 1 are taken as 1 and give "A".
QString letters(int number)
{
    QString text;
    for (int value = qMax(number, 1); value > 0; value = (value - 1) / 26)
        text.prepend(QChar(u'A' + (value - 1) % 26));
    return text;
}

// The number after a marker's number; a stored start value near the end of the int range
// stays there.
int following(int number)
{
    // Without the check, INT_MAX + 1 would be signed overflow.
    return number == INT_MAX ? number : number + 1;
}

// In whole pixels, and scaled to a device in whole pixels, as Qt lays out its own pictures:
// a width fitted to a page may be fractional.
QSizeF storedPictureSize(const QTextFormat &format)
{
    // Both sides are rounded separately before any device scaling.
    return QSizeF(qRound(format.doubleProperty(QTextFormat::ImageWidth)),
                  qRound(format.doubleProperty(QTextFormat::ImageHeight)));
}

} // namespace

RVPictureSlot::RVPictureSlot(std::shared_ptr<PictureBudget> budget, int picture)
    : m_budget(std::move(budget))
    , m_picture(picture)
{
}

RVPictureSlot::~RVPictureSlot()
{
    // The slot holds its own shared pointer to the budget, so this removal still reaches the right
    // budget after the handler has switched to a new one.
    m_budget->remove(m_picture);
}

std::optional<PictureCoding> pictureCodingOf(const QByteArray &className)
{
    if (className == "TGIFImage")
        return PictureCoding::Gif;
    if (className == "TJPEGImage")
        return PictureCoding::Jpeg;
    return std::nullopt;
}

void drawMissingPicture(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.fillRect(rect, Qt::white);
    painter.setPen(Qt::gray);
    // Shrinking by one pixel keeps the right and bottom edges of the frame inside the rect.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    // The cross keeps the size it has in a small frame, in the frame's middle.
    const qreal side = qMin<qreal>(11, qMin(rect.width(), rect.height()) - 12);
    // The side is the smaller of 11 and the frame's smaller side less 12. A frame 16 pixels high
    // gets a cross of side 4; a frame 12 pixels or less gets none.
    if (side > 0) {
        const QPointF centre = rect.center();
        painter.setPen(Qt::red);
        painter.drawLine(centre + QPointF(-side / 2, -side / 2), centre + QPointF(side / 2, side / 2));
        painter.drawLine(centre + QPointF(side / 2, -side / 2), centre + QPointF(-side / 2, side / 2));
    }
    painter.restore();
}

std::optional<RVItem> blockListMarker(const QTextBlock &block)
{
    // Checkpoints are skipped. Plain text (a fragment without an item) or any other object ends
    // the search with no marker.
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const std::optional<RVItem> item = itemOf(it.fragment().charFormat());
        if (!item)
            return std::nullopt;
        if (item->kind == RVItemKind::ListMarker)
            return item;
        if (item->kind != RVItemKind::Checkpoint)
            return std::nullopt;
    }
    return std::nullopt;
}

RVObjectHandler::RVObjectHandler(const TRVStyle &styles, QObject *parent)
    : QObject(parent)
    , m_styles(&styles)
    , m_pictures(std::make_shared<PictureBudget>())
{
}

QSize RVObjectHandler::addPicture(QTextDocument &document, const QString &name, const RVItem &picture)
{
    const std::optional<PictureCoding> coding = pictureCodingOf(picture.className);
    // A picture of another class is kept without bytes: it never decodes.
    const int number = m_pictures->add(coding ? picture.body : QByteArray(), coding.value_or(PictureCoding::Gif));
    // The slot shares the budget and is stored under the picture's name, replacing any resource
    // already held there.
    auto slot = std::make_shared<RVPictureSlot>(m_pictures, number);
    document.addResource(RVPictureResource, QUrl(name), QVariant::fromValue(slot));
    return m_pictures->size(number);
}

void RVObjectHandler::usePicturePool(std::shared_ptr<PicturePool> pool)
{
    // Slots of the earlier budget stay valid; a picture finds its new slot when it is painted.
    m_pictures = std::make_shared<PictureBudget>(std::move(pool));
    // The new budget takes the side limit already set, so changing pools keeps it.
    m_pictures->setLargestSide(m_largestDecodedSide);
}

void RVObjectHandler::setLargestDecodedSide(int pixels)
{
    // The limit is also kept here so that a later usePicturePool can apply it to its new budget.
    m_largestDecodedSide = pixels;
    m_pictures->setLargestSide(pixels);
}

std::shared_ptr<RVPictureSlot> RVObjectHandler::pictureSlot(QTextDocument &document, const QTextFormat &format,
                                                            const RVItem &picture)
{
    const QString name = format.stringProperty(QTextFormat::ImageName);
    // Without an image name there is no slot, and the picture is drawn as missing.
    if (name.isEmpty())
        return {};
    const QVariant held = document.resource(RVPictureResource, QUrl(name));
    // A slot is reused only when it belongs to the current budget. A slot from an earlier budget,
    // or one the resource lookup cannot convert, is replaced by adding the item's bytes again.
    if (held.canConvert<std::shared_ptr<RVPictureSlot>>()) {
        std::shared_ptr<RVPictureSlot> slot = held.value<std::shared_ptr<RVPictureSlot>>();
        if (slot && &slot->budget() == m_pictures.get())
            return slot;
    }
    addPicture(document, name, picture);
    return document.resource(RVPictureResource, QUrl(name)).value<std::shared_ptr<RVPictureSlot>>();
}

void RVObjectHandler::drawPicture(QPainter &painter, const QRectF &rect, QTextDocument &document,
                                  const QTextFormat &format, const RVItem &picture)
{
    const std::shared_ptr<RVPictureSlot> slot = pictureSlot(document, format, picture);
    // A picture larger than the whole pool is never decoded: it would push out every other.
    if (!slot || !slot->budget().fitsPool(slot->picture())) {
        drawMissingPicture(painter, rect);
        return;
    }
    // When the budget cannot paint the picture, the placeholder is drawn instead.
    if (!slot->budget().paint(painter, slot->picture(), rect))
        drawMissingPicture(painter, rect);
}

QString RVObjectHandler::markerText(const QTextDocument &document, int positionInDocument, const RVItem &marker) const
{
    const TRVListLevel *level = levelOf(*m_styles, marker);
    if (!level)
        return QString();
    if (level->ListType == TRVListType::rvlstBullet)
        return QString(QChar(0x2022));
    if (level->ListType == TRVListType::rvlstPicture)
        return QString(QChar(0x25AA));
    // A reset marker shows its stored start value without consulting the table. Any other marker
    // is numbered from the markers in earlier blocks.
    const int number = marker.isReset()
        ? marker.startFrom()
        : numberInBlock(document, document.findBlock(positionInDocument).blockNumber(), marker);
    QString text = level->FormatString;
    // For example, a format string "%S." with number 3 gives "C.", and "%s)" gives "3)".
    text.replace(u"%s"_s, QString::number(number));
    text.replace(u"%S"_s, letters(number));
    return text;
}

int RVObjectHandler::numberInBlock(const QTextDocument &document, int blockNumber, const RVItem &marker) const
{
    // Numbering a different document discards the table and watches the new one.
    if (m_numberedDocument != &document)
        watchDocument(document);
    if (m_staleFromBlock != INT_MAX)
        numberFrom(document, m_staleFromBlock);
    // No entry for this list and level means no earlier marker, so the number is 1.
    const auto found = m_numbers.constFind({marker.listNo(), marker.level()});
    if (found == m_numbers.cend())
        return 1;
    const std::vector<std::pair<int, int>> &numbers = *found;
    // Searching for (block, INT_MIN) finds the first entry at or after the block, so the previous
    // entry is the last one strictly before it. With entries (2,1) and (5,2), block 5 gets 1 + 1 =
    // 2. Numbers carried in at block -1 count as before block 0.
    const auto after = std::lower_bound(numbers.begin(), numbers.end(), std::pair<int, int>(blockNumber, INT_MIN));
    return after == numbers.begin() ? 1 : following(std::prev(after)->second);
}

QHash<std::pair<int, int>, int> RVObjectHandler::numbersBefore(const QTextDocument &document, int blockNumber) const
{
    if (m_numberedDocument != &document)
        watchDocument(document);
    if (m_staleFromBlock != INT_MAX)
        numberFrom(document, m_staleFromBlock);
    QHash<std::pair<int, int>, int> result;
    // A list and level with no entry before the block is left out of the result.
    for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it) {
        const std::vector<std::pair<int, int>> &numbers = it.value();
        const auto after = std::lower_bound(numbers.begin(), numbers.end(), std::pair<int, int>(blockNumber, INT_MIN));
        if (after != numbers.begin())
            result.insert(it.key(), std::prev(after)->second);
    }
    return result;
}

void RVObjectHandler::continueNumbers(const QTextDocument &document, const QHash<std::pair<int, int>, int> &numbers)
{
    if (m_numberedDocument != &document)
        watchDocument(document);
    // Earlier entries are dropped and the carried numbers become the first entries, at block -1.
    // They are not listed in m_numberedBlocks, so numberFrom never pops them.
    m_numbers.clear();
    m_numberedBlocks.clear();
    for (auto it = numbers.cbegin(); it != numbers.cend(); ++it)
        m_numbers[it.key()].emplace_back(-1, it.value());
    // The next query renumbers the whole document on top of the carried numbers.
    m_staleFromBlock = 0;
}

void RVObjectHandler::watchDocument(const QTextDocument &document) const
{
    // Dropping the old connections keeps changes to a previously watched document from marking
    // this one stale.
    disconnect(m_changeConnection);
    disconnect(m_destroyConnection);
    m_changeConnection = connect(&document, &QTextDocument::contentsChange, this,
                                 [this, &document](int position, int, int) {
                                     // Only the first changed block matters. qMax guards against
                                     // findBlock returning an invalid block, numbered -1.
                                     const int block = document.findBlock(position).blockNumber();
                                     m_staleFromBlock = qMin(m_staleFromBlock, qMax(block, 0));
                                 });
    m_destroyConnection = connect(&document, &QObject::destroyed, this, [this] {
        // Clearing the pointer makes the next call with any document watch it anew rather than
        // reuse the old table.
        m_numberedDocument = nullptr;
        m_numbers.clear();
        m_numberedBlocks.clear();
    });
    m_numberedDocument = &document;
    m_numbers.clear();
    m_numberedBlocks.clear();
    m_staleFromBlock = 0;
}

void RVObjectHandler::numberFrom(const QTextDocument &document, int firstBlock) const
{
    // Entries are appended in block order, so the last numbered block and the last entry of its
    // key's vector are the same entry. Popping both undoes the numbering of every block from
    // firstBlock on.
    while (!m_numberedBlocks.empty() && m_numberedBlocks.back().first >= firstBlock) {
        auto found = m_numbers.find(m_numberedBlocks.back().second);
        found->pop_back();
        if (found->empty())
            m_numbers.erase(found);
        m_numberedBlocks.pop_back();
    }
    for (QTextBlock block = document.findBlockByNumber(firstBlock); block.isValid(); block = block.next()) {
        // Counts carried by a block are entered before its own marker, so the marker counts on
        // from them.
        if (block.blockFormat().hasProperty(RVTextProperty::ListCounts))
            carryCounts(block);
        const std::optional<RVItem> marker = blockListMarker(block);
        if (!marker)
            continue;
        const std::pair<int, int> key(marker->listNo(), marker->level());
        std::vector<std::pair<int, int>> &numbers = m_numbers[key];
        // A reset marker takes its start value, the first marker of a key takes 1, and any other
        // marker takes the previous number plus one.
        const int number = marker->isReset() ? marker->startFrom() : numbers.empty() ? 1 : following(numbers.back().second);
        numbers.emplace_back(block.blockNumber(), number);
        m_numberedBlocks.emplace_back(block.blockNumber(), key);
    }
    // The table is now current until the next contentsChange.
    m_staleFromBlock = INT_MAX;
}

void RVObjectHandler::carryCounts(const QTextBlock &block) const
{
    const ListCounts counts = carriedListCounts(block.blockFormat());
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        std::vector<std::pair<int, int>> &numbers = m_numbers[it.key()];
        // Summing in qint64 avoids overflow; the sum is then capped at INT_MAX. With a last number
        // of 3 and a carried count of 2, the block records 5, while a restarted count records its
        // own number.
        const qint64 before = numbers.empty() ? 0 : numbers.back().second;
        const int number = it->isRestarted ? it->number : int(std::min<qint64>(before + it->number, INT_MAX));
        numbers.emplace_back(block.blockNumber(), number);
        // These entries are listed with the block, so renumbering from this block drops them too.
        m_numberedBlocks.emplace_back(block.blockNumber(), it.key());
    }
}

QSizeF RVObjectHandler::intrinsicSize(QTextDocument *document, int positionInDocument, const QTextFormat &format)
{
    const std::optional<RVItem> item = itemOf(format);
    if (!item)
        return {};
    switch (item->kind) {
    case RVItemKind::ListMarker: {
        const TRVListLevel *level = levelOf(*m_styles, *item);
        if (!level)
            return {};
        const qreal scale = deviceScale(document);
        const QFontMetricsF metrics(markerFont(*level, scale));
        // Four scaled pixels are added to the text's advance as padding, and the marker is at
        // least as wide as the level's indent span.
        const qreal textWidth = metrics.horizontalAdvance(markerText(*document, positionInDocument, *item)) + 4 * scale;
        // An object stands on the baseline: the marker is as high as its font's ascent.
        return {qMax<qreal>((level->LeftIndent + level->FirstIndent - level->MarkerIndent) * scale, textWidth),
                metrics.ascent()};
    }
    case RVItemKind::Break: {
        // A break spans the text width less both margins and 8 pixels, or 200 when the document
        // has no text width. It is at least 10 wide and 10 screen pixels high.
        const qreal width = document->textWidth() > 0 ? document->textWidth() - 2 * document->documentMargin() - 8 : 200;
        return {qMax<qreal>(width, 10), 10 * deviceScale(document)};
    }
    case RVItemKind::Table:
        // The table placeholder is 120 by 24 screen pixels.
        return {120 * deviceScale(document), 24 * deviceScale(document)};
    case RVItemKind::Picture:
        // toSize truncates the scaled size to whole device pixels.
        return QSizeF((storedPictureSize(format) * deviceScale(document)).toSize());
    default:
        // Any other item, such as a checkpoint, is zero wide and one pixel high.
        return {0, 1};
    }
}

void RVObjectHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document,
                                 int positionInDocument, const QTextFormat &format)
{
    const std::optional<RVItem> item = itemOf(format);
    if (!item)
        return;
    // Saving and restoring the painter keeps each object's pen and font from reaching the text
    // that Qt paints next.
    painter->save();
    switch (item->kind) {
    case RVItemKind::ListMarker:
        if (const TRVListLevel *level = levelOf(*m_styles, *item)) {
            painter->setFont(markerFont(*level, deviceScale(document)));
            painter->setPen(toQColor(clWindowText));
            // The rect is as high as the font's ascent, so its bottom edge is the baseline.
            painter->drawText(QPointF(rect.left(), rect.bottom()), markerText(*document, positionInDocument, *item));
        }
        break;
    case RVItemKind::Break: {
        // Extra field 0 holds the colour, with clNone as the default. If that gives an invalid
        // QColor, the window text colour is used.
        const QColor stored = toQColor(item->extraField(0, clNone));
        QPen pen(stored.isValid() ? stored : toQColor(clWindowText));
        // Extra field 2 holds the line width, defaulting to 1 and never below 1.
        pen.setWidth(qMax(1, item->extraField(2, 1)));
        painter->setPen(pen);
        painter->drawLine(QPointF(rect.left(), rect.center().y()), QPointF(rect.right(), rect.center().y()));
        break;
    }
    case RVItemKind::Table:
        painter->setPen(toQColor(clBtnShadow));
        // The half-pixel inset puts a one-pixel frame on pixel centres inside the rect.
        painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
        painter->drawText(rect, Qt::AlignCenter, u"Table"_s);
        break;
    case RVItemKind::Picture:
        drawPicture(*painter, rect, *document, format, *item);
        break;
    default:
        break;
    }
    painter->restore();
}
