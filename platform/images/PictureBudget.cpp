#include "PictureBudget.h"

#include "JpegReader.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <utility>

namespace {

qint64 pixelsOf(QSize size)
{
    return qint64(size.width()) * size.height();
}

} // namespace

PicturePool::PicturePool(qint64 maxPixels) : m_maxPixels(maxPixels) {}

const std::shared_ptr<PicturePool> &PicturePool::screen()
{
    static const std::shared_ptr<PicturePool> pool = std::make_shared<PicturePool>();
    return pool;
}

void PicturePool::makeRoomFor(qint64 pixels, const PictureBudget *keepBudget, int keepPicture)
{
    while (m_heldPixels + pixels > m_maxPixels) {
        const Held *oldest = nullptr;
        quint64 oldestShown = 0;
        for (const Held &held : m_held) {
            if (held.budget == keepBudget && held.picture == keepPicture)
                continue;
            const quint64 shown = held.budget->m_pictures[std::size_t(held.picture)].lastShown;
            if (!oldest || shown < oldestShown) {
                oldest = &held;
                oldestShown = shown;
            }
        }
        if (!oldest)
            return;
        // Drops the bitmap and, through release, this entry.
        oldest->budget->dropBitmap(oldest->picture);
    }
}

void PicturePool::hold(PictureBudget *budget, int picture, qint64 pixels)
{
    m_held.push_back({budget, picture, pixels});
    m_heldPixels += pixels;
}

void PicturePool::release(const PictureBudget *budget, int picture)
{
    const auto found = std::find_if(m_held.begin(), m_held.end(), [budget, picture](const Held &held) {
        return held.budget == budget && held.picture == picture;
    });
    if (found == m_held.end())
        return;
    m_heldPixels -= found->pixels;
    *found = m_held.back();
    m_held.pop_back();
}

void PicturePool::releaseAll(const PictureBudget *budget)
{
    const auto kept = std::remove_if(m_held.begin(), m_held.end(), [this, budget](const Held &held) {
        if (held.budget != budget)
            return false;
        m_heldPixels -= held.pixels;
        return true;
    });
    m_held.erase(kept, m_held.end());
}

PictureBudget::PictureBudget() : m_pool(PicturePool::screen()) {}

PictureBudget::PictureBudget(qint64 maxPixels) : m_pool(std::make_shared<PicturePool>(maxPixels)) {}

PictureBudget::PictureBudget(std::shared_ptr<PicturePool> pool) : m_pool(std::move(pool)) {}

PictureBudget::~PictureBudget()
{
    m_pool->releaseAll(this);
}

int PictureBudget::add(const QByteArray &bytes, PictureCoding coding)
{
    Picture picture{bytes, coding, StoredPictureSize(bytes, coding), QImage(), 0, false, false};
    if (!m_freeNumbers.empty()) {
        const int number = m_freeNumbers.back();
        m_freeNumbers.pop_back();
        m_pictures[std::size_t(number)] = std::move(picture);
        return number;
    }
    m_pictures.push_back(std::move(picture));
    return int(m_pictures.size()) - 1;
}

void PictureBudget::remove(int picture)
{
    Picture &removed = m_pictures.at(std::size_t(picture));
    if (removed.isFree)
        return;
    dropBitmap(picture);
    removed = Picture{QByteArray(), PictureCoding::Gif, QSize(), QImage(), 0, false, true};
    m_freeNumbers.push_back(picture);
}

bool PictureBudget::fitsPool(int picture) const
{
    const QSize pictureSize = size(picture);
    return pictureSize.isValid() && pixelsOf(pictureSize) <= m_pool->maxPixels();
}

const QImage &PictureBudget::bitmap(int picture)
{
    Picture &shown = m_pictures.at(std::size_t(picture));
    shown.lastShown = m_pool->nextShown();
    if (!shown.bitmap.isNull() || shown.hasFailed || !shown.size.isValid())
        return shown.bitmap;
    m_pool->makeRoomFor(pixelsOf(shown.size), this, picture);
    ++m_decodeCount;
    shown.bitmap = tryDecodePicture(shown.bytes, shown.coding);
    shown.hasFailed = shown.bitmap.isNull();
    const qint64 pixels = pixelsOf(shown.bitmap.size());
    if (pixels > 0) {
        m_heldPixels += pixels;
        m_pool->hold(this, picture, pixels);
    }
    return shown.bitmap;
}

void PictureBudget::dropBitmap(int picture)
{
    Picture &dropped = m_pictures[std::size_t(picture)];
    if (dropped.bitmap.isNull())
        return;
    m_heldPixels -= pixelsOf(dropped.bitmap.size());
    dropped.bitmap = QImage();
    m_pool->release(this, picture);
}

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
        reader.setDecideFormatFromContent(false);
        if (reader.canRead())
            size = reader.size();
    }
    if (!pictureSizeAllowed(size.width(), size.height(), limits))
        return {};
    return size;
}
