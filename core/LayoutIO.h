#pragma once

#include <QBuffer>
#include <QByteArray>

// The smallest sizes of the values a layout holds, for checking counts against the bytes left.
constexpr qint64 LayoutIntegerBytes = 4;
constexpr qint64 LayoutStringBytes = 4;  // the smallest string: its length alone

// Reading and writing one inner stream of a question from and to plain bytes, with the count
// checks every layout reader needs.
class LayoutReader
{
public:
    explicit LayoutReader(const QByteArray &bytes);
    LayoutReader(const LayoutReader &) = delete;
    LayoutReader &operator=(const LayoutReader &) = delete;

    QIODevice &stream() { return m_buffer; }
    qint64 left() const;
    bool atEnd() const { return left() == 0; }
    // Reads an Int32 count; a count below 1 is 0 entries. throws EReadError when that many
    // entries of at least minimumEntryBytes each cannot fit in the bytes left.
    qint32 readCount(qint64 minimumEntryBytes);
    // A count given from outside the stream, checked the same way; below 1 is 0.
    // throws EReadError
    qint32 checkCount(qint32 count, qint64 minimumEntryBytes) const;
    // The bytes not read yet; the reader is then at its end.
    QByteArray takeRest();

private:
    QBuffer m_buffer;
};

class LayoutWriter
{
public:
    // expectedSize, when known, is the room the bytes take at once instead of growing to it.
    explicit LayoutWriter(qsizetype expectedSize = 0);
    LayoutWriter(const LayoutWriter &) = delete;
    LayoutWriter &operator=(const LayoutWriter &) = delete;

    QIODevice &stream() { return m_buffer; }
    // throws EWriteError
    void writeRaw(const QByteArray &bytes);
    QByteArray bytes() const { return m_buffer.data(); }

private:
    QBuffer m_buffer;
};
