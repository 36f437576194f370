/*
 * Encodes an image as a GIF89a byte stream. Each pixel becomes a palette index in the order its
 * colour is first met. The header, the global colour table, an optional graphic control extension
 * and one image descriptor are written next. The index list is then LZW-compressed: writeTestGif
 * chooses each code and its width, GifCodeWriter packs the codes least significant bit first into
 * bytes, and those bytes are cut into length-prefixed sub-blocks.
 */
#include "GifWriter.h"

#include <QHash>
#include <QList>

namespace {

class GifCodeWriter
{
public:
    // Fewer than 8 bits stay pending and widths reach at most 12, so the buffer never holds more
    // than 19 bits. For example, put(4, 3) then put(5, 3) leaves 4 | 5 << 3 = 44 in 6 bits and
    // emits no byte yet.
    void put(int code, int width)
    {
        m_buffer |= quint32(code) << m_bits;
        m_bits += width;
        while (m_bits >= 8) {
            m_bytes.append(char(m_buffer & 0xFF));
            m_buffer >>= 8;
            m_bits -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_bits > 0)
            m_bytes.append(char(m_buffer & 0xFF));
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    quint32 m_buffer = 0;
    int m_bits = 0;
};

void appendWord(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

} // namespace

QByteArray writeTestGif(const QImage &source, int transparentIndex)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    QList<QRgb> palette;
    QHash<QRgb, int> indexOf;
    QList<int> pixels;
    pixels.reserve(qsizetype(image.width()) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y) | 0xFF000000u;
            auto found = indexOf.constFind(rgb);
            if (found == indexOf.constEnd()) {
                Q_ASSERT(palette.size() < 256);
                found = indexOf.insert(rgb, int(palette.size()));
                palette.append(rgb);
            }
            pixels.append(found.value());
        }
    }
    // The depth is the smallest power of two that holds the palette, and never less than 2. For
    // example, 5 colours give depth 3 and a table of 8 entries, the unused ones black.
    int depth = 2;
    while ((1 << depth) < palette.size())
        ++depth;

    QByteArray out("GIF89a");
    appendWord(out, image.width());
    appendWord(out, image.height());
    out.append(char(0x80 | ((depth - 1) << 4) | (depth - 1)));
    out.append(char(0)).append(char(0));
    for (int i = 0; i < (1 << depth); ++i) {
        const QRgb rgb = palette.value(i, 0);
        out.append(char(qRed(rgb))).append(char(qGreen(rgb))).append(char(qBlue(rgb)));
    }
    if (transparentIndex >= 0) {
        out.append("\x21\xF9\x04\x01\x00\x00", 6);
        out.append(char(transparentIndex));
        out.append(char(0));
    }
    out.append(char(0x2C));
    appendWord(out, 0);
    appendWord(out, 0);
    appendWord(out, image.width());
    appendWord(out, image.height());
    out.append(char(0));
    out.append(char(depth));

    // LZW with codes growing from depth + 1 to 12 bits and a clear code when the table is full.
    const int clear = 1 << depth;
    const int end = clear + 1;
    GifCodeWriter codes;
    QHash<quint32, int> table;
    int width = depth + 1;
    int next = end + 1;
    codes.put(clear, width);
    // For an empty image the prefix stays at -1, so only the clear and end codes are written.
    int prefix = pixels.isEmpty() ? -1 : pixels.first();
    for (qsizetype i = 1; i < pixels.size(); ++i) {
        const int pixel = pixels[i];
        // A prefix code is below 4096, so shifting it 8 bits over the pixel index gives each pair
        // its own key.
        const quint32 key = (quint32(prefix) << 8) | quint32(pixel);
        const auto found = table.constFind(key);
        if (found != table.constEnd()) {
            prefix = found.value();
            continue;
        }
        codes.put(prefix, width);
        if (next < 4096) {
            // The width grows as soon as the next code would not fit. With depth 2, the width goes
            // from 3 to 4 when code 8 is added.
            if (next == (1 << width))
                ++width;
            table.insert(key, next++);
        } else {
            // Once all 4096 codes are used, a clear code is sent and the table restarts; the new
            // string is not added.
            codes.put(clear, width);
            table.clear();
            width = depth + 1;
            next = end + 1;
        }
        prefix = pixel;
    }
    if (prefix >= 0)
        codes.put(prefix, width);
    codes.put(end, width);
    const QByteArray data = codes.finish();
    // For example, 600 bytes of codes become blocks of 255, 255 and 90 bytes, each with its length
    // first.
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray chunk = data.mid(at, 255);
        out.append(char(chunk.size()));
        out.append(chunk);
    }
    out.append(char(0));
    out.append(char(0x3B));
    return out;
}
