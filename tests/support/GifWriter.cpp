#include "GifWriter.h"

#include <QHash>
#include <QList>

namespace {

class BitWriter
{
public:
    void put(int code, int width)
    {
        for (int i = 0; i < width; ++i) {
            if (code & (1 << i))
                m_current |= char(1 << m_bits);
            if (++m_bits == 8) {
                m_bytes.append(m_current);
                m_current = 0;
                m_bits = 0;
            }
        }
    }
    QByteArray finish()
    {
        if (m_bits > 0)
            m_bytes.append(m_current);
        return m_bytes;
    }

private:
    QByteArray m_bytes;
    char m_current = 0;
    int m_bits = 0;
};

void putWord(QByteArray &out, int value)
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
    QList<int> indexes;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb rgb = image.pixel(x, y) | 0xFF000000u;
            auto found = indexOf.find(rgb);
            if (found == indexOf.end()) {
                found = indexOf.insert(rgb, int(palette.size()));
                palette.append(rgb);
            }
            indexes.append(found.value());
        }
    }
    while (palette.size() < 256)
        palette.append(0xFF000000u);

    QByteArray out("GIF89a");
    putWord(out, image.width());
    putWord(out, image.height());
    out.append(char(0xF7));  // global table of 256 entries, 8 bits per primary
    out.append(char(0));
    out.append(char(0));
    for (QRgb rgb : std::as_const(palette)) {
        out.append(char(qRed(rgb)));
        out.append(char(qGreen(rgb)));
        out.append(char(qBlue(rgb)));
    }
    if (transparentIndex >= 0) {
        out.append("\x21\xF9\x04\x01\x00\x00", 6);
        out.append(char(transparentIndex));
        out.append(char(0));
    }
    out.append(char(0x2C));
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, image.width());
    putWord(out, image.height());
    out.append(char(0));
    out.append(char(8));  // minimum code size

    BitWriter bits;
    bits.put(256, 9);
    int sinceClear = 0;
    for (int index : std::as_const(indexes)) {
        if (sinceClear == 250) {
            bits.put(256, 9);
            sinceClear = 0;
        }
        bits.put(index, 9);
        ++sinceClear;
    }
    bits.put(257, 9);
    const QByteArray data = bits.finish();
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray chunk = data.mid(at, 255);
        out.append(char(chunk.size()));
        out.append(chunk);
    }
    out.append(char(0));
    out.append(char(0x3B));
    return out;
}
