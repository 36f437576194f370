/*
 * Keeps encoded pictures and decodes them on demand, within a pixel limit that a PicturePool
 * shares among every budget attached to it. Each budget holds one bitmap per picture, whole or as
 * a part around the area last needed, and registers it with the pool through hold; dropBitmap
 * always removes it again through release, keeping the pool's totals and the budget's own count in
 * step. Every part call stamps the picture with the pool's next shown mark. When a whole decode
 * needs room, the whole picture shown longest ago gives way: it is dropped or cut down to a part,
 * and parts are limited separately and dropped oldest first. paint maps the visible target area
 * onto picture pixels so that only what is seen decides what is kept.
 */
#include "PictureBudget.h"

#include "JpegReader.h"

#include <QBuffer>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

// Kept around the part of a picture last shown, in its pixels.
constexpr int PartMargin = 256;

// A 64-bit product, so 50000 x 50000 does not overflow an int.
qint64 pixelsOf(QSize size)
{
    return qint64(size.width()) * size.height();
}

} // namespace

// Starts unbounded and narrows to the system clip and, with withinDevice, the device's rectangle,
// both mapped back to logical coordinates; when the transform cannot be inverted only the
// painter's own clip applies.
QRectF paintableArea(const QPainter &painter, bool withinDevice)
{
    QRectF area(-1e9, -1e9, 2e9, 2e9);
    bool isInvertible = false;
    const QTransform toLogical = painter.deviceTransform().inverted(&isInvertible);
    if (const QPaintEngine *engine = painter.paintEngine(); engine && isInvertible) {
        const QRegion system = engine->systemClip();
        if (!system.isEmpty())
            area &= toLogical.mapRect(QRectF(system.boundingRect()));
        // The device's own rectangle is in its own coordinates: a widget painted into its
        // window's backing store has the window's offset in the device transform, not in these.
        bool isOwnInvertible = false;
        const QTransform ownToLogical = painter.combinedTransform().inverted(&isOwnInvertible);
        if (const QPaintDevice *device = painter.device();
            withinDevice && isOwnInvertible && device && device->width() > 0 && device->height() > 0)
            area &= ownToLogical.mapRect(QRectF(0, 0, device->width(), device->height()));
    }
    if (painter.hasClipping())
        area &= painter.clipBoundingRect();
    return area;
}

PicturePool::PicturePool(qint64 maxPixels) : m_maxPixels(maxPixels) {}

// One pool shared by every budget made with the default constructor.
const std::shared_ptr<PicturePool> &PicturePool::screen()
{
    static const std::shared_ptr<PicturePool> pool = std::make_shared<PicturePool>();
    return pool;
}

// Returns the held entry of the given kind with the smallest lastShown, skipping the one entry to
// keep, or nullptr when none is left.
const PicturePool::Held *PicturePool::oldestHeld(bool isPart, const PictureBudget *keepBudget, int keepPicture) const
{
    const Held *oldest = nullptr;
    quint64 oldestShown = 0;
    for (const Held &held : m_held) {
        if (held.isPart != isPart || (held.budget == keepBudget && held.picture == keepPicture))
            continue;
        const quint64 shown = held.budget->m_pictures[std::size_t(held.picture)].lastShown;
        if (!oldest || shown < oldestShown) {
            oldest = &held;
            oldestShown = shown;
        }
    }
    return oldest;
}

// Each round removes the oldest other whole entry, since giveWay always drops its whole bitmap and
// so releases it. When only the kept picture is left, the loop stops and the caller decodes over
// the limit.
void PicturePool::makeRoomFor(qint64 pixels, const PictureBudget *keepBudget, int keepPicture)
{
    while (m_wholePixels + pixels > m_maxPixels) {
        const Held *oldest = oldestHeld(false, keepBudget, keepPicture);
        if (!oldest)
            return;
        // Gives way, through release, with this entry.
        oldest->budget->giveWay(oldest->picture);
    }
}

// A part larger than the whole part limit is refused at once; otherwise the oldest parts are
// dropped until this one fits.
bool PicturePool::makeRoomForPart(qint64 pixels)
{
    if (pixels > maxPartPixels())
        return false;
    while (m_partPixels + pixels > maxPartPixels()) {
        const Held *oldest = oldestHeld(true, nullptr, -1);
        if (!oldest)
            return false;
        oldest->budget->dropBitmap(oldest->picture);
    }
    return true;
}

// The pool does not check for an existing entry; both callers drop the picture's bitmap first.
void PicturePool::hold(PictureBudget *budget, int picture, qint64 pixels, bool isPart)
{
    m_held.push_back({budget, picture, pixels, isPart});
    (isPart ? m_partPixels : m_wholePixels) += pixels;
}

// The entry is swapped with the last one and removed, so order is not kept; oldestHeld scans all
// entries and does not depend on it.
void PicturePool::release(const PictureBudget *budget, int picture)
{
    const auto found = std::find_if(m_held.begin(), m_held.end(), [budget, picture](const Held &held) {
        return held.budget == budget && held.picture == picture;
    });
    if (found == m_held.end())
        return;
    (found->isPart ? m_partPixels : m_wholePixels) -= found->pixels;
    *found = m_held.back();
    m_held.pop_back();
}

// The entries are collected first, because dropBitmap calls release, which changes m_held during
// the loop. A picture shown exactly at the mark is released too.
void PicturePool::releaseShownBefore(quint64 mark)
{
    std::vector<std::pair<PictureBudget *, int>> released;
    for (const Held &held : m_held) {
        if (held.budget->m_pictures[std::size_t(held.picture)].lastShown <= mark)
            released.emplace_back(held.budget, held.picture);
    }
    for (const auto &[budget, picture] : released)
        budget->dropBitmap(picture);
}

// Only the pool's entries and totals change; the budget's own bitmaps are left alone, as the
// destructor is the caller.
void PicturePool::releaseAll(const PictureBudget *budget)
{
    const auto kept = std::remove_if(m_held.begin(), m_held.end(), [this, budget](const Held &held) {
        if (held.budget != budget)
            return false;
        (held.isPart ? m_partPixels : m_wholePixels) -= held.pixels;
        return true;
    });
    m_held.erase(kept, m_held.end());
}

// The default budget shares the screen pool; one given a pixel count gets a pool of its own.
PictureBudget::PictureBudget() : m_pool(PicturePool::screen()) {}

PictureBudget::PictureBudget(qint64 maxPixels) : m_pool(std::make_shared<PicturePool>(maxPixels)) {}

PictureBudget::PictureBudget(std::shared_ptr<PicturePool> pool) : m_pool(std::move(pool)) {}

PictureBudget::~PictureBudget()
{
    m_pool->releaseAll(this);
}

// The header size is read once here. Freed numbers are reused last freed first: after removing 3
// and then 5, the next add returns 5.
int PictureBudget::add(const QByteArray &bytes, PictureCoding coding)
{
    Picture picture{bytes, coding, StoredPictureSize(bytes, coding)};
    if (!m_freeNumbers.empty()) {
        const int number = m_freeNumbers.back();
        m_freeNumbers.pop_back();
        m_pictures[std::size_t(number)] = std::move(picture);
        return number;
    }
    m_pictures.push_back(std::move(picture));
    return int(m_pictures.size()) - 1;
}

// at() rejects an unknown number; removing a number twice does nothing the second time. The slot
// stays, so other pictures keep their numbers.
void PictureBudget::remove(int picture)
{
    Picture &removed = m_pictures.at(std::size_t(picture));
    if (removed.isFree)
        return;
    dropBitmap(picture);
    removed = Picture{QByteArray(), PictureCoding::Gif, QSize()};
    removed.isFree = true;
    m_freeNumbers.push_back(picture);
}

// False for a picture whose header size could not be read, as well as for one larger than the
// whole pool.
bool PictureBudget::fitsPool(int picture) const
{
    const QSize pictureSize = size(picture);
    return pictureSize.isValid() && pixelsOf(pictureSize) <= m_pool->maxPixels();
}

bool PictureBudget::isPartHeld(int picture) const
{
    const Picture &held = m_pictures.at(std::size_t(picture));
    return !held.bitmap.isNull() && held.isPart;
}

// An empty rectangle means the whole picture, so a held part that does not cover all of it leads
// to a whole decode.
const QImage &PictureBudget::bitmap(int picture)
{
    part(picture, QRect());
    return m_pictures[std::size_t(picture)].bitmap;
}

// Every call stamps the picture as shown now and records the area needed, clipped to the picture.
// A held whole bitmap, or a part containing that area, is returned as it is.
PicturePart PictureBudget::part(int picture, const QRect &needed)
{
    Picture &shown = m_pictures.at(std::size_t(picture));
    shown.lastShown = m_pool->nextShown();
    const QRect whole = wholeArea(picture);
    shown.lastNeeded = needed.isEmpty() ? whole : needed & whole;
    if (!shown.bitmap.isNull() && (!shown.isPart || shown.area.contains(shown.lastNeeded)))
        return {shown.bitmap, shown.area};
    // A picture that failed once, or whose size is unknown, is not decoded again, and its result
    // has a null bitmap.
    if (!shown.hasFailed && shown.size.isValid())
        decodeWhole(picture);
    return {shown.bitmap, shown.area};
}

void PictureBudget::decodeWhole(int picture)
{
    Picture &shown = m_pictures[std::size_t(picture)];
    const QRect whole = wholeArea(picture);
    // A part held that does not cover what is shown now makes way for the whole.
    dropBitmap(picture);
    // A picture decoded within a largest side is decoded larger for a moment (a GIF whole):
    // room is made for that, so that the pool's pixels bound the peak too.
    const bool isReduced = pictureSizeWithin(shown.size, m_largestSide) != shown.size;
    m_pool->makeRoomFor(pixelsOf(isReduced ? pictureDecodingSizeWithin(shown.size, shown.coding, m_largestSide)
                                           : shown.size),
                        this, picture);
    ++m_decodeCount;
    shown.bitmap = isReduced ? tryDecodePictureWithin(shown.bytes, shown.coding, m_largestSide)
                             : tryDecodePicture(shown.bytes, shown.coding);
    // A failed decode is remembered, so part does not retry it on every paint.
    shown.hasFailed = shown.bitmap.isNull();
    shown.area = whole;
    shown.isPart = false;
    const qint64 pixels = pixelsOf(shown.bitmap.size());
    // A null bitmap holds no pixels and is not registered with the pool.
    if (pixels > 0) {
        m_heldPixels += pixels;
        m_pool->hold(this, picture, pixels, false);
    }
}

// Returns false when the picture has no size or no bitmap could be decoded, and true when it drew
// or nothing of it was visible.
bool PictureBudget::paint(QPainter &painter, int picture, const QRectF &target)
{
    const QSize pictureSize = size(picture);
    if (!pictureSize.isValid() || target.isEmpty())
        return false;
    const QRectF shown = target & paintableArea(painter);
    if (shown.isEmpty())
        return true;
    // Picture pixels per target unit. A 1000 x 500 picture drawn into 500 x 250 gives scales of 2,
    // so a visible strip from x 100 to 200 needs picture columns 200 to 400.
    const qreal xScale = pictureSize.width() / target.width();
    const qreal yScale = pictureSize.height() / target.height();
    const QRectF needed((shown.left() - target.left()) * xScale, (shown.top() - target.top()) * yScale,
                        shown.width() * xScale, shown.height() * yScale);
    const PicturePart decoded = part(picture, needed.toAlignedRect());
    if (decoded.pixels.isNull())
        return false;
    // The decoded area is mapped back into target coordinates, so a part is drawn exactly where it
    // lies within the whole picture.
    const QRectF partTarget(target.left() + decoded.area.left() / xScale, target.top() + decoded.area.top() / yScale,
                            decoded.area.width() / xScale, decoded.area.height() / yScale);
    painter.drawImage(partTarget, decoded.pixels);
    return true;
}

void PictureBudget::giveWay(int picture)
{
    Picture &held = m_pictures[std::size_t(picture)];
    const QRect whole = wholeArea(picture);
    // A part, or a picture last shown whole, is dropped; so is one decoded at another size
    // than its header gives, whose parts would not stand where the header puts them.
    if (held.isPart || held.lastNeeded == whole || held.lastNeeded.isEmpty() || held.bitmap.size() != held.size) {
        dropBitmap(picture);
        return;
    }
    // A margin around what was shown, so that scrolling a little does not decode it again.
    QRect kept = held.lastNeeded.adjusted(-PartMargin, -PartMargin, PartMargin, PartMargin) & whole;
    // Without room for the margin, only the exact area last needed is kept.
    if (pixelsOf(kept.size()) > m_pool->maxPartPixels())
        kept = held.lastNeeded;
    // Room is made for the part before the copy; when even that cannot fit, the picture keeps
    // nothing.
    if (!m_pool->makeRoomForPart(pixelsOf(kept.size()))) {
        dropBitmap(picture);
        return;
    }
    // The copy is taken before dropBitmap clears the whole bitmap and releases its pool entry; the
    // part is then registered in its place.
    QImage partPixels = held.bitmap.copy(kept);
    dropBitmap(picture);
    held.bitmap = std::move(partPixels);
    held.area = kept;
    held.isPart = true;
    const qint64 pixels = pixelsOf(kept.size());
    m_heldPixels += pixels;
    m_pool->hold(this, picture, pixels, true);
}

void PictureBudget::dropBitmap(int picture)
{
    Picture &dropped = m_pictures[std::size_t(picture)];
    // Calling it when nothing is held does nothing, so callers may drop before every decode.
    if (dropped.bitmap.isNull())
        return;
    m_heldPixels -= pixelsOf(dropped.bitmap.size());
    dropped.bitmap = QImage();
    dropped.area = QRect();
    dropped.isPart = false;
    m_pool->release(this, picture);
}

// JPEG sizes come from the header alone; other data is read as GIF by QImageReader without
// decoding pixels.
QSize StoredPictureSize(const QByteArray &bytes, PictureCoding coding, const PictureLimits &limits)
{
    QSize size;
    if (coding == PictureCoding::Jpeg) {
        size = readJpegSize(bytes);
    } else {
        QByteArray data = bytes;  // shared, not copied
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "gif");
        // The GIF reader is used whatever the content looks like, never a reader chosen by
        // sniffing.
        reader.setDecideFormatFromContent(false);
        if (reader.canRead())
            size = reader.size();
    }
    // A size the limits reject gives an invalid QSize, just as an unreadable header does.
    if (!pictureSizeAllowed(size.width(), size.height(), limits))
        return {};
    return size;
}
