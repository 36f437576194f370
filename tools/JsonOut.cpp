/*
 * HeldOutput keeps UTF-8 text in memory up to 4 MiB and in a temporary file beyond that, then
 * gives it to a QTextStream on releaseTo. JsonOut builds JSON text in m_pending. m_isFirst is a
 * stack with one entry per open container that decides the commas, and m_isKeyed suppresses the
 * comma after a key. The pending text goes to its target once it reaches 64 KiB and when the
 * outermost container closes. Callers must pair each begin with an end and call key before each
 * member's value; without a target only the separator state changes.
 */
#include "JsonOut.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QTextStream>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only the low four bits of value pick the digit.
char hexDigit(unsigned value) { return "0123456789abcdef"[value & 0xF]; }

void appendUnicodeEscape(QByteArray &out, char16_t unit)
{
    const char escape[] = {'\\', 'u', hexDigit(unit >> 12), hexDigit(unit >> 8), hexDigit(unit >> 4), hexDigit(unit)};
    out.append(escape, sizeof escape);
}

// Held text beyond this many bytes goes to the temporary file.
constexpr qsizetype heldInMemory = 4 * 1024 * 1024;
// The number of bytes read back from the temporary file per step.
constexpr qint64 releasePiece = 256 * 1024;

} // namespace

HeldOutput::HeldOutput() = default;
HeldOutput::~HeldOutput() = default;

void HeldOutput::append(const QByteArray &utf8)
{
    // Once the file exists, all later text goes to it so that the order is kept. With 3 MiB held,
    // appending 2 MiB passes 4 MiB: the file is made, the 3 MiB are written first and then the 2
    // MiB.
    if (!m_file && m_memory.size() + utf8.size() <= heldInMemory) {
        m_memory += utf8;
        return;
    }
    if (!m_file) {
        m_file = std::make_unique<QTemporaryFile>();
        if (!m_file->open() || m_file->write(m_memory) != m_memory.size())
            throw HeldOutputError(u"Cannot write the temporary file %1"_s.arg(m_file->fileName()));
        m_memory.clear();
    }
    if (m_file->write(utf8) != utf8.size())
        throw HeldOutputError(u"Cannot write the temporary file %1"_s.arg(m_file->fileName()));
}

void HeldOutput::releaseTo(QTextStream &out)
{
    if (!m_file) {
        out << QString::fromUtf8(m_memory);
        return;
    }
    // The flush puts buffered writes into the file before reading it back from the start.
    if (!m_file->flush() || !m_file->seek(0))
        throw HeldOutputError(u"Cannot read the temporary file %1"_s.arg(m_file->fileName()));
    // One decoder for all pieces: a character may fall across two of them.
    QStringDecoder decoder(QStringDecoder::Utf8);
    while (!m_file->atEnd()) {
        const QByteArray piece = m_file->read(releasePiece);
        // A read that gives nothing before the end is a failure; without this check the loop would
        // never end.
        if (piece.isEmpty())
            throw HeldOutputError(u"Cannot read the temporary file %1"_s.arg(m_file->fileName()));
        out << decoder.decode(piece);
    }
}

// Quotes, backslashes and control characters are escaped, the usual ones by letter; every
// other character goes out as UTF-8, and a lone surrogate, which UTF-8 cannot hold, as a
// \u escape of its own.
void JsonOut::appendString(QByteArray &out, const QString &text)
{
    out += '"';
    const char16_t *unit = reinterpret_cast<const char16_t *>(text.constData());
    const char16_t *const end = unit + text.size();
    while (unit != end) {
        // A run of plain ASCII is copied in one resize, each 16-bit unit narrowed to a byte.
        const char16_t *plain = unit;
        while (plain != end && *plain >= 0x20 && *plain < 0x80 && *plain != '"' && *plain != '\\')
            ++plain;
        if (plain != unit) {
            const qsizetype start = out.size();
            out.resize(start + (plain - unit));
            char *to = out.data() + start;
            for (; unit != plain; ++unit)
                *to++ = char(*unit);
            continue;
        }
        const char16_t code = *unit++;
        if (code < 0x80) {
            switch (code) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: appendUnicodeEscape(out, code); break;
            }
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (QChar::isHighSurrogate(code) && unit != end && QChar::isLowSurrogate(*unit)) {
            const char32_t point = QChar::surrogateToUcs4(code, *unit++);
            out += char(0xF0 | (point >> 18));
            out += char(0x80 | ((point >> 12) & 0x3F));
            out += char(0x80 | ((point >> 6) & 0x3F));
            out += char(0x80 | (point & 0x3F));
        } else if (QChar::isSurrogate(code)) {
            appendUnicodeEscape(out, code);
        } else {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }
    out += '"';
}

void JsonOut::key(const QString &name)
{
    separate();
    if (writes()) {
        appendString(m_pending, name);
        m_pending += ':';
    }
    // The value that follows will then skip separate's comma.
    m_isKeyed = true;
}

void JsonOut::value(const QJsonValue &item)
{
    separate();
    if (writes()) {
        appendValue(m_pending, item);
        flushWhenFull();
    }
}

void JsonOut::value(const QString &text)
{
    separate();
    if (writes()) {
        appendString(m_pending, text);
        flushWhenFull();
    }
}

void JsonOut::value(qint64 number)
{
    separate();
    if (writes()) {
        m_pending += QByteArray::number(number);
        flushWhenFull();
    }
}

void JsonOut::value(bool flag)
{
    separate();
    if (writes()) {
        m_pending += flag ? "true" : "false";
        flushWhenFull();
    }
}

void JsonOut::open(char bracket)
{
    separate();
    if (writes())
        m_pending += bracket;
    // Each new container starts with its first element still to come.
    m_isFirst.push_back(true);
}

void JsonOut::close(char bracket)
{
    m_isFirst.pop_back();
    if (writes())
        m_pending += bracket;
    // Closing the outermost container completes the document, so everything pending is sent.
    if (m_isFirst.empty())
        flush();
}

void JsonOut::flush()
{
    if (m_pending.isEmpty())
        return;
    // The constructors set only one of the two targets.
    if (m_out)
        *m_out << QString::fromUtf8(m_pending);
    else if (m_held)
        m_held->append(m_pending);
    m_pending.clear();
}

// A comma before every element but the first of its container; none after a key.
void JsonOut::separate()
{
    // With beginObject, key a, value 1 and key b, this gives {"a":1,"b".
    if (m_isKeyed) {
        m_isKeyed = false;
        return;
    }
    // Top-level values have no container and so get no comma.
    if (!m_isFirst.empty()) {
        if (!m_isFirst.back() && writes())
            m_pending += ',';
        m_isFirst.back() = false;
    }
}

// Texts, flags and arrays and objects of them are written here; numbers and anything else
// go through QJsonDocument, which decides how a double looks.
void JsonOut::appendValue(QByteArray &out, const QJsonValue &item) const
{
    switch (item.type()) {
    case QJsonValue::String:
        appendString(out, item.toString());
        return;
    case QJsonValue::Bool:
        out += item.toBool() ? "true" : "false";
        return;
    case QJsonValue::Null:
        out += "null";
        return;
    case QJsonValue::Array: {
        out += '[';
        bool isFirst = true;
        for (const QJsonValue &element : item.toArray()) {
            if (!isFirst)
                out += ',';
            isFirst = false;
            appendValue(out, element);
        }
        out += ']';
        return;
    }
    case QJsonValue::Object: {
        out += '{';
        const QJsonObject object = item.toObject();
        for (auto member = object.begin(); member != object.end(); ++member) {
            if (member != object.begin())
                out += ',';
            appendString(out, member.key());
            out += ':';
            appendValue(out, member.value());
        }
        out += '}';
        return;
    }
    case QJsonValue::Double:
    case QJsonValue::Undefined:
        break;
    }
    // QJsonDocument takes only an array or an object, so the value is wrapped in an array and the
    // brackets are cut off: 1.5 gives [1.5] and then 1.5.
    const QByteArray wrapped = QJsonDocument(QJsonArray{item}).toJson(QJsonDocument::Compact);
    out += QByteArrayView(wrapped).sliced(1, wrapped.size() - 2);
}

// The text goes to the stream in pieces of some kilobytes: one small write per value costs
// more than the value itself.
void JsonOut::flushWhenFull()
{
    if (m_pending.size() >= 64 * 1024)
        flush();
}
