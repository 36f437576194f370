#include "RVFCodec.h"

#include <CodePage.h>

#include <QByteArrayView>
#include <QVarLengthArray>
#include <QtEndian>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Record kinds below zero; a kind of zero or more is the text style index of a text record.
constexpr qint32 kVersionKind = -8;
constexpr qint32 kBreakKind = -1;
constexpr qint32 kCheckpointKind = -2;
constexpr qint32 kPictureKind = -3;
constexpr qint32 kListMarkerKind = -11;
constexpr qint32 kTableKind = -60;

// Every read error ends here; readRVFDocumentPartially and readRVFItems catch the exception and
// keep what was read before it.
[[noreturn]] void fail(const QString &why)
{
    throw RichTextLoadError(u"Invalid rich-text data: %1"_s.arg(why));
}

// The first place of a byte in a run of bytes, or -1: straight to memchr, which the
// general search of a one-byte needle only reaches after some set-up of its own.
qsizetype findByte(QByteArrayView bytes, char byte, qsizetype from = 0)
{
    // A start at or past the end finds nothing; without this check, size - from would turn
    // negative and then huge as a size_t.
    if (from >= bytes.size())
        return -1;
    const void *found = std::memchr(bytes.data() + from, byte, std::size_t(bytes.size() - from));
    return found ? static_cast<const char *>(found) - bytes.data() : -1;
}

bool containsByte(QByteArrayView bytes, char byte) { return findByte(bytes, byte) >= 0; }

// Reads the lines and binary parts of a document, never past its end.
class LineReader
{
public:
    // Keeps only a reference, so the bytes must outlive the reader.
    explicit LineReader(const QByteArray &bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_position >= m_bytes.size(); }

    // A single-byte line up to CR LF, without them.
    QByteArray ansiLine() { return ansiLineView().toByteArray(); }

    // The same line as a view into the document's bytes, valid while they are.
    QByteArrayView ansiLineView()
    {
        // Lines cannot hold a CR: the first CR ends the line and must be followed by LF. For "5
        // 0\r\n" at position 0, cr is 3, the line is "5 0" and reading goes on at 5.
        const qsizetype cr = findByte(m_bytes, '\r', m_position);
        if (cr < 0)
            fail(u"line without end"_s);
        if (cr + 1 >= m_bytes.size() || m_bytes[cr + 1] != '\n')
            fail(u"CR without LF"_s);
        const QByteArrayView line(m_bytes.constData() + m_position, cr - m_position);
        m_position = cr + 2;
        return line;
    }

    // A Unicode line of UTF-16LE code units up to U+2029.
    QString unicodeLine()
    {
        // The end is found first, so that the line is made at its final size in one go.
        const char *const data = m_bytes.constData();
        qsizetype end = m_position;
        // Steps one UTF-16 unit at a time; a trailing odd byte is never read as a unit, so a text
        // ending there fails as a line without end.
        for (; end + 1 < m_bytes.size(); end += 2) {
            const char16_t unit = qFromLittleEndian<quint16>(data + end);
            if (unit == 0x2029)
                break;
            if (unit == 0)
                fail(u"zero character in Unicode text"_s);
        }
        if (end + 1 >= m_bytes.size())
            fail(u"Unicode line without end"_s);
        // For a line starting at byte 10 with U+2029 at byte 16, length is 3 units and reading
        // goes on at 18.
        const qsizetype length = (end - m_position) / 2;
        QString line(length, Qt::Uninitialized);
        qFromLittleEndian<quint16>(data + m_position, length, line.data());
        m_position = end + 2;
        return line;
    }

    QByteArray binary()
    {
        // The body is a 4-byte little-endian signed length and then that many bytes; both the
        // length field and the body are checked against what is left before mid copies anything.
        if (m_bytes.size() - m_position < 4)
            fail(u"binary length past the end"_s);
        const qint32 length = qFromLittleEndian<qint32>(m_bytes.constData() + m_position);
        m_position += 4;
        if (length < 0 || length > m_bytes.size() - m_position)
            fail(u"binary length past the end"_s);
        QByteArray data = m_bytes.mid(m_position, length);
        m_position += length;
        return data;
    }

    // The whole line is checked for even length and hex digits first, so a malformed line fails
    // here instead of being decoded into something else.
    QByteArray hexLine()
    {
        const QByteArray line = ansiLine();
        if (line.size() % 2 != 0)
            fail(u"odd hexadecimal line"_s);
        for (const char digit : line) {
            if (!std::isxdigit(static_cast<unsigned char>(digit)))
                fail(u"bad hexadecimal digit"_s);
        }
        return QByteArray::fromHex(line);
    }

private:
    // A reference to the caller's bytes, not a copy.
    const QByteArray &m_bytes;
    qsizetype m_position = 0;
};

using HeaderFields = QVarLengthArray<qint32, 16>;

// A header field in any form other than the usual optional minus and up to nine digits
// (those are read by parseHeader itself): the general number parser decides as always.
qint32 parseHeaderField(QByteArrayView part)
{
    // The field must start with a digit or a minus, which refuses leading spaces and plus signs,
    // and must fit qint32: "2147483647" passes, "2147483648" fails.
    const QByteArray copy = part.toByteArray();
    bool isNumber = false;
    const qint64 value = copy.toLongLong(&isNumber);
    const bool plain = !copy.isEmpty() && (std::isdigit(static_cast<unsigned char>(copy[0])) || copy[0] == '-');
    if (!isNumber || !plain || value < std::numeric_limits<qint32>::min()
        || value > std::numeric_limits<qint32>::max())
        fail(u"bad header line"_s);
    return qint32(value);
}

// The fields are a few characters each, nearly always an optional minus and up to nine
// digits: those are read in the same scan that finds their ends; any other field goes
// through parseHeaderField.
HeaderFields parseHeader(QByteArrayView line)
{
    // Examples: "-3 4 0 1 0" gives five fields through the fast path. An empty line, two spaces in
    // a row or a trailing space leave an empty field, which parseHeaderField refuses. A returned
    // list therefore always holds at least one field.
    HeaderFields fields;
    const char *at = line.data();
    const char *const end = at + line.size();
    while (true) {
        const char *digit = at;
        const bool isNegative = digit != end && *digit == '-';
        if (isNegative)
            ++digit;
        const char *const digits = digit;
        qint64 value = 0;
        // Reads at most 10 digits, which keeps the value within qint64 and lets a tenth digit show
        // that the field is too long for the fast path.
        while (digit != end && digit - digits < 10 && unsigned(*digit - '0') < 10)
            value = value * 10 + (*digit++ - '0');
        const char *space = digit;
        // Nine digits at most always fit qint32; a longer field or one followed by something other
        // than a space is left to parseHeaderField.
        if (digit != digits && digit - digits <= 9 && (digit == end || *digit == ' ')) {
            fields.append(qint32(isNegative ? -value : value));
        } else {
            while (space != end && *space != ' ')
                ++space;
            fields.append(parseHeaderField(QByteArrayView(at, space - at)));
        }
        if (space == end)
            return fields;
        at = space + 1;
    }
}

// Parses records in order into the target document or, given a sink, hands each item to it. Counts
// give the allowed style indexes, and a negative count leaves that kind of index unchecked above.
// Bytes, counts, options, target and sink are held by reference and must outlive run.
class DocumentReader
{
public:
    DocumentReader(const QByteArray &bytes, const RVStyleCounts &counts, const RVReadOptions &options,
                   RVDocument &target, const RVItemSink *sink = nullptr)
        : m_bytes(bytes), m_lines(bytes), m_counts(counts), m_options(options), m_document(target), m_sink(sink)
    {
    }

    // With a sink, items are not kept, so nothing is reserved.
    void run()
    {
        if (m_sink) {
            while (!m_lines.atEnd() && !isFull())
                readRecord();
            return;
        }
        // Every item takes a header line and usually one line of its own: room for that many
        // items at once instead of growing the list item by item. The room is capped, so that
        // a block of bare line ends cannot make us allocate far more than its own size.
        // Counting stops once the cap is reached: a long block is not read twice for it.
        constexpr qsizetype mostItemsAhead = 256;
        // Counts LF bytes and stops at 512. For example, 100 line ends reserve 51 items, and
        // 10,000 reserve 256.
        qsizetype lineEnds = 0;
        for (qsizetype at = findByte(m_bytes, '\n'); at >= 0 && lineEnds < 2 * mostItemsAhead;
             at = findByte(m_bytes, '\n', at + 1))
            ++lineEnds;
        m_document.items.reserve(m_document.items.size() + std::min<qsizetype>(lineEnds / 2 + 1, mostItemsAhead));
        while (!m_lines.atEnd() && !isFull())
            readRecord();
    }

private:
    // A negative maxItems means no limit. The check also runs between the lines of one text
    // record, so a record can be cut part way through.
    bool isFull() const { return m_options.maxItems >= 0 && m_itemCount >= m_options.maxItems; }

    // Hands the item on: into the document, or to the sink, which may take its contents.
    void take(RVItem &item)
    {
        ++m_itemCount;
        if (m_sink)
            (*m_sink)(item);
        else
            m_document.items.append(item);
    }
    // The record's last item can be moved out, because freshItem resets its texts and lists before
    // the next record.
    void takeLast(RVItem &item)
    {
        ++m_itemCount;
        if (m_sink)
            (*m_sink)(item);
        else
            m_document.items.append(std::move(item));
    }

    // fields[0] always exists, since parseHeader either returns at least one field or fails.
    void readRecord()
    {
        const HeaderFields fields = parseHeader(m_lines.ansiLineView());
        const qint32 kind = fields[0];
        if (kind == kVersionKind) {
            if (fields.size() < 3)
                fail(u"short version record"_s);
            // A version record further on (documents appended to each other) only matters
            // when it brings the options field, which the written document must then keep.
            const bool hasOptions = fields[1] >= 1 && fields[2] >= 2;
            const bool documentHasOptions = m_document.version >= 1 && m_document.subVersion >= 2;
            // The version is set by a version record that comes before any item, and later only by
            // one that brings options the document lacks.
            if (m_itemCount == 0 || (hasOptions && !documentHasOptions)) {
                m_document.version = fields[1];
                m_document.subVersion = fields[2];
            }
            // Decides the header layout of every record up to the next version record.
            m_hasOptions = hasOptions;
            return;
        }
        // Kind, line count, paragraph style, options when present, save type and tag. Any further
        // fields go to extra.
        const int baseCount = m_hasOptions ? 6 : 5;
        if (fields.size() < baseCount)
            fail(u"short item header"_s);
        RVItem &item = freshItem();
        int at = 1;
        const qint32 lineCount = fields[at++];
        item.paraNo = fields[at++];
        item.options = m_hasOptions ? fields[at++] : 0;
        item.saveType = fields[at++];
        item.tag = fields[at++];
        // Text items lose these again in readText, and text headers are written without them.
        item.extra.assign(fields.begin() + at, fields.end());
        checkIndex(item.paraNo, m_counts.paraStyles, u"paragraph style"_s);
        if (lineCount < 0)
            fail(u"negative line count"_s);
        if (kind >= 0)
            readText(kind, lineCount, item);
        else
            readOther(kind, lineCount, item);
    }

    // One item serves record after record: moving it into the document leaves its texts and
    // lists empty, and its plain fields are set anew here, which costs less than making and
    // clearing a whole new item each time.
    RVItem &freshItem()
    {
        // paraNo, options, saveType, tag and extra are not reset here, because readRecord
        // overwrites them for every record.
        RVItem &item = m_item;
        item.kind = RVItemKind::Text;
        item.styleNo = 0;
        item.text = QString();
        item.name = QByteArray();
        item.className = QByteArray();
        item.properties.clear();
        item.tableLine = QByteArray();
        item.body = QByteArray();
        return item;
    }

    // A negative index always fails; the upper bound applies only when count is zero or more.
    static void checkIndex(qint32 index, int count, const QString &what)
    {
        if (index < 0 || (count >= 0 && index >= count))
            fail(u"%1 %2 not in the style table"_s.arg(what).arg(index));
    }

    // A text record yields one item per line, each with the same header fields. A line count of
    // zero yields no item.
    void readText(qint32 styleNo, qint32 lineCount, RVItem &item)
    {
        checkIndex(styleNo, m_counts.textStyles, u"text style"_s);
        item.kind = RVItemKind::Text;
        item.styleNo = styleNo;
        item.extra.clear();
        for (qint32 line = 0; line < lineCount && !isFull(); ++line) {
            // isUnicode is asked of the item whose header fields are already set, and its answer
            // decides whether the line is UTF-16LE up to U+2029 or bytes up to CR LF.
            if (item.isUnicode()) {
                item.text = m_lines.unicodeLine();
            } else {
                const QByteArrayView bytes = m_lines.ansiLineView();
                // A CR cannot reach here, since it ends the line; LF and NUL are refused here
                // instead.
                if (containsByte(bytes, '\n') || containsByte(bytes, '\0'))
                    fail(u"control character in text"_s);
                item.text = CodePage::decodeAnsi(bytes.data(), bytes.size());
            }
            if (line + 1 < lineCount)
                take(item);
            else
                takeLast(item);
        }
    }

    // Each kind has a fixed line count, or a count derived from its properties, and any unknown
    // negative kind fails.
    void readOther(qint32 kind, qint32 lineCount, RVItem &item)
    {
        switch (kind) {
        case kBreakKind:
            item.kind = RVItemKind::Break;
            requireLines(lineCount, 0);
            break;
        case kCheckpointKind:
            item.kind = RVItemKind::Checkpoint;
            requireLines(lineCount, 1);
            item.text = CodePage::decodeAnsi(m_lines.ansiLine());
            break;
        case kListMarkerKind:
            item.kind = RVItemKind::ListMarker;
            requireLines(lineCount, 0);
            checkIndex(item.listNo(), m_counts.listStyles, u"list style"_s);
            break;
        case kPictureKind:
            readPicture(lineCount, item);
            break;
        case kTableKind:
            readTable(lineCount, item);
            break;
        default:
            fail(u"unknown item kind %1"_s.arg(kind));
        }
        takeLast(item);
    }

    static void requireLines(qint32 lineCount, qint32 expected)
    {
        if (lineCount != expected)
            fail(u"unexpected line count"_s);
    }

    // The lines are the name, then the class and the properties when stored, then the body as one
    // more line. A stored picture with 2 properties has 5 lines; an unstored one with 2 has 3.
    void readPicture(qint32 lineCount, RVItem &item)
    {
        item.kind = RVItemKind::Picture;
        const bool isStored = item.saveType != int(RVSaveType::NotStored);
        const qint32 propertyCount = lineCount - (isStored ? 3 : 1);
        if (propertyCount < 0)
            fail(u"picture line count"_s);
        item.name = m_lines.ansiLine();
        if (isStored) {
            item.className = m_lines.ansiLine();
            // Unknown classes fail unless keepUnknownPictures is set, in which case their bytes
            // are kept as they are.
            const bool isKnown = item.className == "TGIFImage" || item.className == "TJPEGImage";
            if (!isKnown && !m_options.keepUnknownPictures)
                fail(u"unknown picture class"_s);
        }
        readProperties(propertyCount, item);
        if (isStored)
            item.body = readBody(item.saveType);
    }

    // The lines are the name, the properties, the table line and the body, so the count is
    // properties + 3. A table must always carry a stored body.
    void readTable(qint32 lineCount, RVItem &item)
    {
        item.kind = RVItemKind::Table;
        const qint32 propertyCount = lineCount - 3;
        if (propertyCount < 0 || item.saveType == int(RVSaveType::NotStored))
            fail(u"table record"_s);
        item.name = m_lines.ansiLine();
        readProperties(propertyCount, item);
        item.tableLine = m_lines.ansiLine();
        item.body = readBody(item.saveType);
    }

    void readProperties(qint32 count, RVItem &item)
    {
        for (qint32 index = 0; index < count; ++index)
            item.properties.append(m_lines.ansiLine());
    }

    // Only Binary and Hex have a body format; any other save type fails.
    QByteArray readBody(int saveType)
    {
        if (saveType == int(RVSaveType::Binary))
            return m_lines.binary();
        if (saveType == int(RVSaveType::Hex))
            return m_lines.hexLine();
        fail(u"unknown save type"_s);
    }

    // Used only by run to count line ends; all reading goes through m_lines.
    const QByteArray &m_bytes;
    LineReader m_lines;
    const RVStyleCounts &m_counts;
    const RVReadOptions &m_options;
    RVDocument &m_document;
    const RVItemSink *m_sink;
    qsizetype m_itemCount = 0;
    // Set by the last version record and kept for all records after it.
    bool m_hasOptions = false;
    // Reused from record to record; see freshItem.
    RVItem m_item;
};

// Writing.

// The bytes of a document being written, put through a cursor into room made ahead: the
// writer appends a few bytes at a time, which a byte array's own append makes costly.
class Output
{
public:
    // m_bytes is the room made so far and m_size how much of it is filled. At least 64 bytes are
    // made from the start.
    explicit Output(qsizetype expected) { m_bytes.resize(std::max<qsizetype>(expected, 64)); }

    qsizetype size() const { return m_size; }
    const char *constData() const { return m_bytes.constData(); }
    char *data() { return m_bytes.data(); }

    void append(const char *bytes, qsizetype count)
    {
        if (count > 0)
            std::memcpy(room(count), bytes, std::size_t(count));
    }
    Output &operator+=(char byte)
    {
        *room(1) = byte;
        return *this;
    }
    Output &operator+=(QByteArrayView bytes)
    {
        append(bytes.data(), bytes.size());
        return *this;
    }
    // Growing makes room without writing it; callers fill the new bytes right after, as
    // appendTextLine does.
    void resize(qsizetype size)
    {
        if (size > m_size)
            room(size - m_size);
        m_size = size;
    }
    // Only shrinks the fill level, never grows it, and keeps the room.
    void truncate(qsizetype size) { m_size = std::min(m_size, size); }

    // Moves the bytes out, so the Output is not used again afterwards; RVFWriter::take builds a
    // new State instead.
    QByteArray take()
    {
        m_bytes.truncate(m_size);
        return std::move(m_bytes);
    }

private:
    // The room at least doubles, so appending byte by byte costs amortised constant time. With 64
    // bytes, 60 filled and 10 asked, the room grows to 128. The pointer returned stays valid only
    // until the next call.
    char *room(qsizetype count)
    {
        if (count > m_bytes.size() - m_size)
            m_bytes.resize(std::max(m_bytes.size() * 2, m_size + count));
        char *const at = m_bytes.data() + m_size;
        m_size += count;
        return at;
    }

    QByteArray m_bytes;
    qsizetype m_size = 0;
};

void appendNumber(Output &out, qint64 value)
{
    // 24 characters hold any qint64, which needs at most 20 with its sign.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr - digits);
}

void appendLineEnd(Output &out) { out += "\r\n"; }

void appendAnsiLine(Output &out, const QByteArray &line)
{
    out += line;
    appendLineEnd(out);
}

void appendTextLine(Output &out, const RVItem &item)
{
    // The reader ends a Unicode line at U+2029 and refuses NUL, so text holding either is refused
    // before anything is written.
    if (item.isUnicode()) {
        if (item.text.contains(QChar(0x2029)) || item.text.contains(QChar(0)))
            throw EWriteError(u"Text cannot be stored: paragraph separator or zero character"_s);
        const qsizetype start = out.size();
        out.resize(start + 2 * item.text.size());
        qToLittleEndian<quint16>(item.text.utf16(), item.text.size(), out.data() + start);
        // U+2029 as little-endian bytes, the line's terminator.
        out += "\x29\x20";
        return;
    }
    // Encoded straight into the output; a refused text leaves the output as it was.
    const qsizetype start = out.size();
    // encodeAnsi is given room for one byte per UTF-16 unit of the text.
    const qsizetype length = item.text.size();
    out.resize(start + length);
    const bool isEncoded = CodePage::encodeAnsi(item.text, out.data() + start);
    const QByteArrayView bytes(out.constData() + start, length);
    // CR, LF or NUL would split or corrupt the line on reading. Truncating before the throw keeps
    // the buffer whole for a caller that catches the error.
    if (!isEncoded || containsByte(bytes, '\r') || containsByte(bytes, '\n') || containsByte(bytes, '\0')) {
        out.truncate(start);
        throw EWriteError(u"Text cannot be stored in the single-byte code page"_s);
    }
    appendLineEnd(out);
}

// Collects a header line's numbers on the stack and appends them to the output in one go.
class HeaderLine
{
public:
    // Numbers are collected in a 160-byte array on the stack and appended to the output in one go.
    explicit HeaderLine(Output &out) : m_out(out) {}
    // Writes out anything not yet flushed, also when end was never called.
    ~HeaderLine() { flush(); }
    HeaderLine(const HeaderLine &) = delete;
    HeaderLine &operator=(const HeaderLine &) = delete;

    void number(qint64 value, bool first = false)
    {
        // Flushing whenever fewer than 24 bytes are left means a space and up to 20 digits always
        // fit. After the last number at most 136 + 1 + 20 = 157 bytes are used, which leaves room
        // for the CR LF that end adds.
        if (m_end - m_line > qsizetype(sizeof m_line) - 24)
            flush();
        if (!first)
            *m_end++ = ' ';
        m_end = std::to_chars(m_end, m_line + sizeof m_line, value).ptr;
    }
    void end()
    {
        *m_end++ = '\r';
        *m_end++ = '\n';
        flush();
    }

private:
    void flush()
    {
        m_out.append(m_line, m_end - m_line);
        m_end = m_line;
    }

    Output &m_out;
    char m_line[160];
    char *m_end = m_line;
};

void appendHeader(Output &out, qint32 kind, qint64 lineCount, const RVItem &item, bool withOptions,
                  bool withExtra)
{
    // The field order matches what readRecord expects.
    HeaderLine line(out);
    line.number(kind, true);
    line.number(lineCount);
    line.number(item.paraNo);
    if (withOptions)
        line.number(item.options);
    line.number(item.saveType);
    line.number(item.tag);
    // Text records are written without extra fields, which readText would drop anyway.
    if (withExtra) {
        for (const qint32 field : item.extra)
            line.number(field);
    }
    line.end();
}

void appendBody(Output &out, const RVItem &item)
{
    // Hex bodies are written as one uppercase line. Any other save type is written as a 4-byte
    // little-endian length and the raw bytes with no line end, as LineReader::binary reads them.
    if (item.saveType == int(RVSaveType::Hex)) {
        appendAnsiLine(out, item.body.toHex().toUpper());
        return;
    }
    QByteArray length(4, '\0');
    qToLittleEndian<qint32>(qint32(item.body.size()), length.data());
    out += length;
    out += item.body;
}

// Items may share a record only when every header field matches, since one header stands for all
// the record's lines.
bool sameTextRecord(const RVItem &first, const RVItem &next)
{
    return next.kind == RVItemKind::Text && first.styleNo == next.styleNo && first.paraNo == next.paraNo
        && first.options == next.options && first.tag == next.tag && first.saveType == next.saveType;
}

// Text has no code of its own here; its records use the style index as their kind.
qint32 kindCode(RVItemKind kind)
{
    switch (kind) {
    case RVItemKind::Break: return kBreakKind;
    case RVItemKind::Checkpoint: return kCheckpointKind;
    case RVItemKind::Picture: return kPictureKind;
    case RVItemKind::ListMarker: return kListMarkerKind;
    case RVItemKind::Table: return kTableKind;
    case RVItemKind::Text: break;
    }
    return 0;
}

// The line counts written match what readOther and its helpers require for each kind.
void appendOther(Output &out, const RVItem &item, bool withOptions)
{
    const qint32 kind = kindCode(item.kind);
    const qint64 propertyCount = item.properties.size();
    switch (item.kind) {
    case RVItemKind::Break:
    case RVItemKind::ListMarker:
        appendHeader(out, kind, 0, item, withOptions, true);
        return;
    case RVItemKind::Checkpoint: {
        appendHeader(out, kind, 1, item, withOptions, true);
        // A checkpoint name that the code page cannot hold is written as an empty line.
        const std::optional<QByteArray> name = CodePage::encodeAnsi(item.text);
        appendAnsiLine(out, name.value_or(QByteArray()));
        return;
    }
    case RVItemKind::Picture: {
        const bool isStored = item.saveType != int(RVSaveType::NotStored);
        appendHeader(out, kind, propertyCount + (isStored ? 3 : 1), item, withOptions, true);
        appendAnsiLine(out, item.name);
        if (isStored)
            appendAnsiLine(out, item.className);
        for (const QByteArray &line : item.properties)
            appendAnsiLine(out, line);
        if (isStored)
            appendBody(out, item);
        return;
    }
    case RVItemKind::Table:
        appendHeader(out, kind, propertyCount + 3, item, withOptions, true);
        appendAnsiLine(out, item.name);
        for (const QByteArray &line : item.properties)
            appendAnsiLine(out, line);
        // An empty table line is written as "1".
        appendAnsiLine(out, item.tableLine.isEmpty() ? QByteArray("1") : item.tableLine);
        appendBody(out, item);
        return;
    // Text items never reach this function; they go through appendTextLine instead.
    case RVItemKind::Text:
        break;
    }
}

} // namespace

// Errors are not caught here: a RichTextLoadError reaches the caller and no document comes back.
RVDocument readRVFDocument(const QByteArray &bytes, const RVStyleCounts &counts, const RVReadOptions &options)
{
    RVDocument document;
    DocumentReader(bytes, counts, options, document).run();
    return document;
}

// On failure the result is marked incomplete and carries the message; the items read before the
// failure stay in result.document.
RVReadResult readRVFDocumentPartially(const QByteArray &bytes, const RVStyleCounts &counts,
                                      const RVReadOptions &options)
{
    RVReadResult result;
    try {
        DocumentReader(bytes, counts, options, result.document).run();
    } catch (const RichTextLoadError &error) {
        result.isComplete = false;
        result.error = error.Message();
    }
    return result;
}

// Items go only to the sink. result.document gets just the version fields from version records.
RVReadResult readRVFItems(const QByteArray &bytes, const RVStyleCounts &counts, const RVReadOptions &options,
                          const RVItemSink &sink)
{
    RVReadResult result;
    try {
        DocumentReader(bytes, counts, options, result.document, &sink).run();
    } catch (const RichTextLoadError &error) {
        result.isComplete = false;
        result.error = error.Message();
    }
    return result;
}

QByteArray writeRVFDocument(const RVDocument &document)
{
    // An empty document gives no bytes at all, not even a version record.
    if (document.items.isEmpty())
        return {};
    // Room for the usual document at once: each item's text or body and a header line.
    qsizetype expected = 16;
    for (const RVItem &item : document.items)
        expected += 48 + 2 * item.text.size() + item.body.size() + item.name.size() + item.className.size();
    Output out(expected);
    const bool withOptions = document.version >= 1 && document.subVersion >= 2;
    out += "-8 ";
    appendNumber(out, document.version);
    out += ' ';
    appendNumber(out, document.subVersion);
    appendLineEnd(out);
    const QList<RVItem> &items = document.items;
    // For two text items with the same style and paragraph followed by a picture, one header with
    // line count 2 is written, then both lines, then the picture record.
    for (qsizetype index = 0; index < items.size();) {
        const RVItem &item = items[index];
        if (item.kind != RVItemKind::Text) {
            appendOther(out, item, withOptions);
            ++index;
            continue;
        }
        qsizetype end = index + 1;
        while (end < items.size() && sameTextRecord(item, items[end]))
            ++end;
        appendHeader(out, item.styleNo, end - index, item, withOptions, false);
        for (; index < end; ++index)
            appendTextLine(out, items[index]);
    }
    return out.take();
}

// A text record's lines wait in their own buffer until the record ends, since its header,
// written first, counts them.
struct RVFWriter::State
{
    Output document{64};
    Output record{64};
    // Copied from the record's first item with its text cleared, so that it holds only the header
    // fields.
    RVItem recordHead; // the first item of the open text record, without its text
    qint64 recordLines = 0;
    bool hasItems = false;
    // By default the writer writes version 1 subversion 2, which includes the options field in
    // every header.
    qint32 version = 1;
    qint32 subVersion = 2;

    bool withOptions() const { return version >= 1 && subVersion >= 2; }
    // Does nothing when no text record is open. Otherwise it writes the header now that the line
    // count is known, then the lines, and leaves the record buffer empty for the next record.
    void endRecord()
    {
        if (recordLines == 0)
            return;
        appendHeader(document, recordHead.styleNo, recordLines, recordHead, withOptions(), false);
        document.append(record.constData(), record.size());
        record.truncate(0);
        recordLines = 0;
    }
};

RVFWriter::RVFWriter() : m_state(std::make_unique<State>())
{
}

RVFWriter::RVFWriter(qint32 version, qint32 subVersion) : RVFWriter()
{
    m_state->version = version;
    m_state->subVersion = subVersion;
}

RVFWriter::~RVFWriter() = default;

// The version line is written with the first item, so a writer that never gets an item writes
// nothing.
void RVFWriter::append(const RVItem &item)
{
    State &state = *m_state;
    if (!state.hasItems) {
        state.document += "-8 ";
        appendNumber(state.document, state.version);
        state.document += ' ';
        appendNumber(state.document, state.subVersion);
        appendLineEnd(state.document);
        state.hasItems = true;
    }
    // Any item that is not text closes the open text record first, which keeps the records in the
    // same order as the items.
    if (item.kind != RVItemKind::Text) {
        state.endRecord();
        appendOther(state.document, item, state.withOptions());
        return;
    }
    // A text line that cannot be stored throws before recordHead or recordLines change. Its bytes
    // are truncated away, so the writer stays consistent and can go on.
    if (state.recordLines == 0 || !sameTextRecord(state.recordHead, item)) {
        state.endRecord();
        appendTextLine(state.record, item);
        state.recordHead = item;
        state.recordHead.text.clear();
    } else {
        appendTextLine(state.record, item);
    }
    ++state.recordLines;
}

// True until the first append, and again after take.
bool RVFWriter::isEmpty() const
{
    return !m_state->hasItems;
}

// Closes the open record and hands over the bytes. The new State keeps the same version, so the
// writer can start another document, which begins with its own version line. A writer with no
// items gives empty bytes.
QByteArray RVFWriter::take()
{
    m_state->endRecord();
    const QByteArray bytes = m_state->document.take();
    const qint32 version = m_state->version;
    const qint32 subVersion = m_state->subVersion;
    m_state = std::make_unique<State>();
    m_state->version = version;
    m_state->subVersion = subVersion;
    return bytes;
}
