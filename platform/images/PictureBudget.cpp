#include "PictureBudget.h"

#include "JpegReader.h"

#include <QBuffer>
#include <QImageReader>

PictureBudget::PictureBudget(qint64 maxPixels) : m_maxPixels(maxPixels) {}

int PictureBudget::add(const QByteArray &bytes, PictureCoding coding)
{
    m_pictures.push_back({bytes, coding, StoredPictureSize(bytes, coding), QImage(), 0, false});
    return int(m_pictures.size()) - 1;
}

const QImage &PictureBudget::bitmap(int picture)
{
    Picture &shown = m_pictures.at(std::size_t(picture));
    shown.lastShown = ++m_clock;
    if (!shown.bitmap.isNull() || shown.hasFailed || !shown.size.isValid())
        return shown.bitmap;
    makeRoomFor(qint64(shown.size.width()) * shown.size.height(), picture);
    ++m_decodeCount;
    shown.bitmap = tryDecodePicture(shown.bytes, shown.coding);
    shown.hasFailed = shown.bitmap.isNull();
    m_heldPixels += qint64(shown.bitmap.width()) * shown.bitmap.height();
    return shown.bitmap;
}

void PictureBudget::makeRoomFor(qint64 pixels, int keep)
{
    while (m_heldPixels + pixels > m_maxPixels) {
        Picture *oldest = nullptr;
        for (std::size_t index = 0; index < m_pictures.size(); ++index) {
            Picture &candidate = m_pictures[index];
            if (int(index) != keep && !candidate.bitmap.isNull()
                && (!oldest || candidate.lastShown < oldest->lastShown))
                oldest = &candidate;
        }
        if (!oldest)
            return;
        m_heldPixels -= qint64(oldest->bitmap.width()) * oldest->bitmap.height();
        oldest->bitmap = QImage();
    }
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
