/*
 * Reads and writes the property lists that store one text or paragraph style: a TPF0 signature,
 * then name and typed-value pairs ending with an empty name. Reading runs a ByteCursor over bytes
 * that outlive it, turns each value into a Value variant and hands it with its name to
 * applyFontProperty or applyParaProperty, which match names case-insensitively and throw
 * EReadError for an unknown name or an unfitting value. Writing goes through ListWriter, which
 * leaves out values equal to their defaults and picks the smallest encoding for each. A styles
 * record is two counts each followed by that many lists, text styles first, holding only the
 * entries past the built-in ones; byte-identical lists share one value when read.
 */
#include "RVPropertyList.h"

#include "BuiltInStyles.h"

#include <CodePage.h>
#include <Exceptions.h>

#include <QBuffer>
#include <QHash>
#include <QIODevice>
#include <QStringDecoder>
#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <variant>

using namespace Qt::Literals::StringLiterals;

namespace {

// The type byte before every value; readValue throws for any other code.
enum ValueType : quint8 {
    vaInt8 = 2, vaInt16 = 3, vaInt32 = 4, vaString = 6, vaIdent = 7, vaFalse = 8, vaTrue = 9,
    vaSet = 11, vaLString = 12, vaWString = 18, vaUTF8String = 20,
};

// Never returns, so each conversion below ends with it instead of a return.
[[noreturn]] void invalidValue(const QString &name)
{
    throw EReadError(u"Invalid property value: %1"_s.arg(name));
}

// ---- reading --------------------------------------------------------------------------

class ByteCursor
{
public:
    // Holds a reference, so the bytes must outlive the cursor and every view taken from it.
    explicit ByteCursor(const QByteArray &bytes) : m_bytes(bytes) {}

    qsizetype position() const { return m_position; }
    // The bytes read since the position start.
    QByteArrayView bytesFrom(qsizetype start) const
    {
        // Used to key style entries by the raw bytes of their lists.
        return QByteArrayView(m_bytes.constData() + start, m_position - start);
    }
    qsizetype remaining() const { return m_bytes.size() - m_position; }

    // A view into the bytes, which outlive the cursor: reading copies nothing.
    QByteArrayView take(qsizetype count)
    {
        // Every read below goes through here, so short or negative lengths throw instead of
        // reading past the data.
        if (count < 0 || count > remaining())
            throw EReadError();
        const QByteArrayView data(m_bytes.constData() + m_position, count);
        m_position += count;
        return data;
    }
    quint8 byte() { return quint8(take(1)[0]); }
    qint32 int32() { return qFromLittleEndian<qint32>(take(4).data()); }
    qint16 int16() { return qFromLittleEndian<qint16>(take(2).data()); }
    // A length byte of 0 to 255, then that many code-page bytes; an empty result ends lists and
    // sets.
    QString shortString() { return ansi(take(byte())); }

    static QString ansi(QByteArrayView bytes) { return CodePage::decodeAnsi(bytes.data(), bytes.size()); }

private:
    const QByteArray &m_bytes;
    qsizetype m_position = 0;
};

// Kept apart from QString so the conversions can tell an identifier from a text value.
struct Ident
{
    QString name;
};
struct SetValue
{
    QStringList elements;
};
using Value = std::variant<qint32, bool, Ident, SetValue, QString>;

Value readValue(ByteCursor &cursor)
{
    switch (cursor.byte()) {
    // Every integer width is widened to qint32; a one-byte value is sign-extended, so 0xFF reads
    // as -1.
    case vaInt8: return qint32(qint8(cursor.byte()));
    case vaInt16: return qint32(cursor.int16());
    case vaInt32: return cursor.int32();
    case vaString: return cursor.shortString();
    case vaIdent: return Ident{cursor.shortString()};
    case vaFalse: return false;
    case vaTrue: return true;
    case vaSet: {
        SetValue set;
        // Set elements run until an empty name.
        for (QString element = cursor.shortString(); !element.isEmpty(); element = cursor.shortString())
            set.elements.append(element);
        return set;
    }
    // A negative count is rejected by take.
    case vaLString: return ByteCursor::ansi(cursor.take(cursor.int32()));
    case vaWString: {
        const qint32 count = cursor.int32();
        // Checked against half the remaining bytes before doubling, so the product cannot overflow
        // or pass the end: a count of 3 needs 6 bytes.
        if (count < 0 || count > cursor.remaining() / 2)
            throw EReadError();
        const QByteArrayView units = cursor.take(qsizetype(count) * 2);
        QString text(count, Qt::Uninitialized);
        for (qint32 index = 0; index < count; ++index)
            text[index] = QChar(qFromLittleEndian<quint16>(units.constData() + 2 * index));
        return text;
    }
    case vaUTF8String: {
        // A text that starts with U+FEFF keeps it: the bytes are the text, not a marked file.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(cursor.take(cursor.int32()));
    }
    default: throw EReadError(u"Invalid property value"_s);
    }
}

using IdentTable = std::optional<qint32> (*)(const QString &);

// Integers pass; an identifier passes only when a table is given and knows it; anything else,
// booleans included, throws.
qint32 toInteger(const QString &name, const Value &value, IdentTable idents = nullptr)
{
    if (const auto *number = std::get_if<qint32>(&value))
        return *number;
    if (const auto *ident = std::get_if<Ident>(&value); ident && idents) {
        if (const std::optional<qint32> named = idents(ident->name))
            return *named;
    }
    invalidValue(name);
}

// Takes a boolean value or the identifiers True and False in any case.
bool toBoolean(const QString &name, const Value &value)
{
    if (const auto *flag = std::get_if<bool>(&value))
        return *flag;
    if (const auto *ident = std::get_if<Ident>(&value)) {
        if (ident->name.compare("True"_L1, Qt::CaseInsensitive) == 0)
            return true;
        if (ident->name.compare("False"_L1, Qt::CaseInsensitive) == 0)
            return false;
    }
    invalidValue(name);
}

QString toText(const QString &name, const Value &value)
{
    // Every string encoding readValue knows yields a QString, so all are accepted; identifiers are
    // not.
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    invalidValue(name);
}

// A style or font name as the table keeps it: without the characters no name can hold (U+0000,
// which ends a name wherever it is passed on, and halves of surrogate pairs standing alone, which
// no single-byte or UTF-8 form keeps), so that the name is written back as it was read.
QString toName(const QString &name, const Value &value)
{
    // Example: "A\0B" keeps "AB"; a high surrogate followed by a low one is kept as a pair, either
    // alone is dropped.
    const QString text = toText(name, value);
    QString kept;
    kept.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character = text[index];
        if (character.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
            kept += character;
            kept += text[++index];
        } else if (!character.isNull() && !character.isSurrogate()) {
            kept += character;
        }
    }
    return kept;
}

template<std::size_t N>
int toEnum(const QString &name, const Value &value, const std::array<const char *, N> &names)
{
    // The matching name's index is the value, in any case; integer values are rejected.
    if (const auto *ident = std::get_if<Ident>(&value)) {
        for (std::size_t index = 0; index < N; ++index) {
            if (ident->name.compare(QLatin1StringView(names[index]), Qt::CaseInsensitive) == 0)
                return int(index);
        }
    }
    invalidValue(name);
}

template<std::size_t N>
int toSet(const QString &name, const Value &value, const std::array<const char *, N> &names)
{
    const auto *set = std::get_if<SetValue>(&value);
    if (!set)
        invalidValue(name);
    int bits = 0;
    // Each element sets the bit of its index: {fsBold, fsUnderline} gives 1 | 4 = 5; an empty set
    // gives 0 and an unknown element throws.
    for (const QString &element : set->elements) {
        std::size_t index = 0;
        while (index < N && element.compare(QLatin1StringView(names[index]), Qt::CaseInsensitive) != 0)
            ++index;
        if (index == N)
            invalidValue(name);
        bits |= 1 << index;
    }
    return bits;
}

// A name's position is the value it reads as and the value it is written from, so reordering these
// changes what stored data means.
constexpr std::array<const char *, 3> kBiDiModes = {"rvbdUnspecified", "rvbdLeftToRight", "rvbdRightToLeft"};
constexpr std::array<const char *, 4> kAlignments = {"rvaLeft", "rvaRight", "rvaCenter", "rvaJustify"};
constexpr std::array<const char *, 6> kBorderStyles = {"rvbNone", "rvbSingle", "rvbDouble", "rvbTriple",
                                                       "rvbThickInside", "rvbThickOutside"};
constexpr std::array<const char *, 2> kLineSpacingTypes = {"rvlsPercent", "rvlsSpaceBetween"};
constexpr std::array<const char *, 4> kFontStyles = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
constexpr std::array<const char *, 2> kFontStylesEx = {"rvfsOverline", "rvfsAllCaps"};
constexpr std::array<const char *, 8> kProtections = {
    "rvprStyleProtect", "rvprModifyProtect", "rvprDeleteProtect", "rvprConcateProtect",
    "rvprRVFInsertProtect", "rvprDoNotAutoSwitch", "rvprParaStartProtect", "rvprSticking"};
constexpr std::array<const char *, 2> kTextOptions = {"rvteoHTMLCode", "rvteoRTFCode"};
constexpr std::array<const char *, 4> kParaOptions = {"rvpaoNoWrap", "rvpaoReadOnly", "rvpaoStyleProtect",
                                                      "rvpaoDoNotWantReturns"};

// Adapt the identifier lookups to the IdentTable pointer type that toInteger takes.
std::optional<qint32> colorIdent(const QString &name) { return RVIdentifiers::identToColor(name); }
std::optional<qint32> charsetIdent(const QString &name) { return RVIdentifiers::identToCharset(name); }
std::optional<qint32> cursorIdent(const QString &name) { return RVIdentifiers::identToCursor(name); }

// A property listed twice takes its last value.
void applyFontProperty(TFontInfo &font, const QString &name, const Value &value)
{
    const auto is = [&name](const char *property) {
        return name.compare(QLatin1StringView(property), Qt::CaseInsensitive) == 0;
    };
    if (is("BaseStyleNo")) font.BaseStyleNo = toInteger(name, value);
    else if (is("StyleName")) font.StyleName = toName(name, value);
    else if (is("Standard")) font.Standard = toBoolean(name, value);
    else if (is("Charset")) font.Charset = toInteger(name, value, charsetIdent);
    else if (is("FontName")) {
        // An empty font name is what the writer leaves out, so it reads as the absent one.
        font.FontName = toName(name, value);
        if (font.FontName.isEmpty())
            font.FontName = TFontInfo().FontName;
    }
    else if (is("Size")) font.Size = toInteger(name, value);
    else if (is("Style")) font.Style = toSet(name, value, kFontStyles);
    else if (is("VShift")) font.VShift = toInteger(name, value);
    else if (is("Color")) font.Color = toInteger(name, value, colorIdent);
    else if (is("BackColor")) font.BackColor = toInteger(name, value, colorIdent);
    else if (is("HoverBackColor")) font.HoverBackColor = toInteger(name, value, colorIdent);
    else if (is("HoverColor")) font.HoverColor = toInteger(name, value, colorIdent);
    else if (is("StyleEx")) font.StyleEx = toSet(name, value, kFontStylesEx);
    else if (is("Jump")) font.Jump = toBoolean(name, value);
    else if (is("JumpCursor")) font.JumpCursor = toInteger(name, value, cursorIdent);
    else if (is("CharScale")) font.CharScale = toInteger(name, value);
    else if (is("CharSpacing")) font.CharSpacing = toInteger(name, value);
    else if (is("NextStyleNo")) font.NextStyleNo = toInteger(name, value);
    else if (is("BiDiMode")) font.BiDiMode = TRVBiDiMode(toEnum(name, value, kBiDiModes));
    else if (is("Unicode")) font.Unicode = toBoolean(name, value);
    else if (is("Protection")) font.Protection = toSet(name, value, kProtections);
    else if (is("Options")) font.Options = toSet(name, value, kTextOptions);
    else if (is("SingleSymbols")) {
        // True adds protection bits and false leaves them as they are; a Protection property read
        // later replaces them, and fontList never writes this property.
        if (toBoolean(name, value))
            font.Protection |= RVProtection::rvprStyleProtect | RVProtection::rvprDoNotAutoSwitch;
    } else
        throw EReadError(u"Property %1 does not exist"_s.arg(name));
}

// The member of sides a side's name picks, in any case; nullptr for a name that is no side.
template<typename T>
T *sideNamed(RVSides<T> &sides, const QString &side)
{
    if (side.compare("Left"_L1, Qt::CaseInsensitive) == 0) return &sides.Left;
    if (side.compare("Right"_L1, Qt::CaseInsensitive) == 0) return &sides.Right;
    if (side.compare("Top"_L1, Qt::CaseInsensitive) == 0) return &sides.Top;
    if (side.compare("Bottom"_L1, Qt::CaseInsensitive) == 0) return &sides.Bottom;
    return nullptr;
}

bool applySides(RVSides<int> &sides, const QString &side, const QString &name, const Value &value)
{
    // A name that is no side gives false, which makes the caller report the property as unknown.
    int *target = sideNamed(sides, side);
    if (!target)
        return false;
    *target = toInteger(name, value);
    return true;
}

bool applyVisible(RVSides<bool> &sides, const QString &side, const QString &name, const Value &value)
{
    bool *target = sideNamed(sides, side);
    if (!target)
        return false;
    *target = toBoolean(name, value);
    return true;
}

bool applyNestedParaProperty(TParaInfo &para, const QStringList &path, const QString &name, const Value &value)
{
    const auto is = [](const QString &part, const char *expected) {
        return part.compare(QLatin1StringView(expected), Qt::CaseInsensitive) == 0;
    };
    // Dotted names are split into parts: "Border.Width" has two, "Border.VisibleBorders.Top"
    // three; any other shape gives false.
    if (path.size() == 2 && is(path[0], "Border")) {
        if (is(path[1], "Width")) para.Border.Width = toInteger(name, value);
        else if (is(path[1], "InternalWidth")) para.Border.InternalWidth = toInteger(name, value);
        else if (is(path[1], "Color")) para.Border.Color = toInteger(name, value, colorIdent);
        else if (is(path[1], "Style")) para.Border.Style = TRVBorderStyle(toEnum(name, value, kBorderStyles));
        else return false;
        return true;
    }
    if (path.size() == 2 && is(path[0], "Background") && is(path[1], "Color")) {
        para.Background.Color = toInteger(name, value, colorIdent);
        return true;
    }
    if (path.size() != 3)
        return false;
    if (is(path[0], "Border") && is(path[1], "VisibleBorders"))
        return applyVisible(para.Border.VisibleBorders, path[2], name, value);
    if (is(path[0], "Border") && is(path[1], "BorderOffsets"))
        return applySides(para.Border.BorderOffsets, path[2], name, value);
    if (is(path[0], "Background") && is(path[1], "BorderOffsets"))
        return applySides(para.Background.BorderOffsets, path[2], name, value);
    return false;
}

void applyParaProperty(TParaInfo &para, const QString &name, const Value &value)
{
    const auto is = [&name](const char *property) {
        return name.compare(QLatin1StringView(property), Qt::CaseInsensitive) == 0;
    };
    if (is("BaseStyleNo")) para.BaseStyleNo = toInteger(name, value);
    else if (is("StyleName")) para.StyleName = toName(name, value);
    else if (is("Standard")) para.Standard = toBoolean(name, value);
    else if (is("FirstIndent")) para.FirstIndent = toInteger(name, value);
    else if (is("LeftIndent")) para.LeftIndent = toInteger(name, value);
    else if (is("RightIndent")) para.RightIndent = toInteger(name, value);
    else if (is("SpaceBefore")) para.SpaceBefore = toInteger(name, value);
    else if (is("SpaceAfter")) para.SpaceAfter = toInteger(name, value);
    else if (is("Alignment")) para.Alignment = TRVAlignment(toEnum(name, value, kAlignments));
    else if (is("NextParaNo")) para.NextParaNo = toInteger(name, value);
    else if (is("LineSpacing")) para.LineSpacing = toInteger(name, value);
    else if (is("LineSpacingType")) para.LineSpacingType = TRVLineSpacingType(toEnum(name, value, kLineSpacingTypes));
    else if (is("Options")) para.Options = toSet(name, value, kParaOptions);
    else if (is("BiDiMode")) para.BiDiMode = TRVBiDiMode(toEnum(name, value, kBiDiModes));
    else if (!applyNestedParaProperty(para, name.split(u'.'), name, value))
        throw EReadError(u"Property %1 does not exist"_s.arg(name));
}

template<typename Item>
void readList(ByteCursor &cursor, Item &item, void (*apply)(Item &, const QString &, const Value &))
{
    // Fields the list does not name keep the values item already has.
    if (cursor.remaining() < 4 || cursor.take(4) != QByteArrayView("TPF0"))
        throw EReadError(u"Invalid stream format"_s);
    for (QString name = cursor.shortString(); !name.isEmpty(); name = cursor.shortString())
        apply(item, name, readValue(cursor));
}

template<typename Item>
void readFromDevice(Item &item, QIODevice &stream, void (*apply)(Item &, const QString &, const Value &))
{
    // A sequential device is read only as far as its bytes are already available.
    const qint64 available = stream.isSequential() ? stream.bytesAvailable() : stream.size() - stream.pos();
    const QByteArray bytes = stream.peek(qMax<qint64>(available, 0));
    ByteCursor cursor(bytes);
    readList(cursor, item, apply);
    // Peeks everything, then skips only the bytes the list used, so the stream stops right after
    // its end byte; when reading throws, the stream has not moved.
    stream.skip(cursor.position());
}

// ---- writing --------------------------------------------------------------------------

class ListWriter
{
public:
    // finish's zero byte reads back as the empty name that ends the list.
    ListWriter() { m_out += "TPF0"; }

    QByteArray finish()
    {
        m_out += '\0';
        return m_out;
    }

    void integer(const char *name, qint32 value, std::optional<qint32> fallback)
    {
        // Without a fallback the value is always written.
        if (fallback && value == *fallback)
            return;
        writeName(name);
        writeInteger(value);
    }

    void named(const char *name, qint32 value, qint32 fallback, std::optional<QString> (*ident)(qint32))
    {
        if (value == fallback)
            return;
        writeName(name);
        // Writes an identifier when the table has one, else the number; toInteger reads either.
        if (const std::optional<QString> text = ident(value)) {
            m_out += char(vaIdent);
            writeShort(*text);
        } else {
            writeInteger(value);
        }
    }

    void boolean(const char *name, bool value, bool fallback)
    {
        if (value == fallback)
            return;
        writeName(name);
        m_out += char(value ? vaTrue : vaFalse);
    }

    template<std::size_t N>
    void enumeration(const char *name, int value, int fallback, const std::array<const char *, N> &names)
    {
        if (value == fallback)
            return;
        writeName(name);
        m_out += char(vaIdent);
        // value must be a valid index into names.
        writeShort(QString::fromLatin1(names[std::size_t(value)]));
    }

    template<std::size_t N>
    void set(const char *name, int bits, std::optional<int> fallback, const std::array<const char *, N> &names)
    {
        if (fallback && bits == *fallback)
            return;
        writeName(name);
        m_out += char(vaSet);
        // Elements go out in bit order followed by a zero byte: bits 5 write fsBold, fsUnderline;
        // bits at N or above are not written.
        for (std::size_t index = 0; index < N; ++index) {
            if (bits & (1 << index))
                writeShort(QString::fromLatin1(names[index]));
        }
        m_out += '\0';
    }

    void text(const char *name, const QString &value);

private:
    void writeName(const char *name) { writeShort(QString::fromLatin1(name)); }

    // Names and the short texts given here are plain ASCII, which the code page holds.
    void writeShort(const QString &text)
    {
        const QByteArray bytes = CodePage::encodeAnsi(text).value_or(QByteArray());
        // Asserts one byte per character and at most 255 bytes, as the length goes in one byte.
        Q_ASSERT(bytes.size() == text.size() && bytes.size() <= 255);
        m_out += char(quint8(bytes.size()));
        m_out += bytes;
    }

    void writeInteger(qint32 value)
    {
        // Picks the smallest form: 100 takes one value byte, 200 or -129 two, 40000 four.
        if (value >= -128 && value <= 127) {
            m_out += char(vaInt8);
            m_out += char(qint8(value));
        } else if (value >= -32768 && value <= 32767) {
            m_out += char(vaInt16);
            appendLittleEndian<qint16>(qint16(value));
        } else {
            m_out += char(vaInt32);
            appendLittleEndian<qint32>(value);
        }
    }

    template<typename T>
    void appendLittleEndian(T value)
    {
        char buffer[sizeof(T)];
        qToLittleEndian<T>(value, buffer);
        m_out.append(buffer, sizeof(T));
    }

    QByteArray m_out;
};

void ListWriter::text(const char *name, const QString &value)
{
    // Empty texts are not written and read back as the field's default.
    if (value.isEmpty())
        return;
    writeName(name);
    bool isAscii = true;
    for (const QChar character : value)
        isAscii = isAscii && character.unicode() < 0x80;
    const QByteArray utf8 = value.toUtf8();
    // ASCII up to 255 characters is a short string and longer ASCII a four-byte count with
    // code-page bytes. Other text is UTF-16 when UTF-8 needs at least twice the UTF-16 units in
    // bytes: "é" (2 UTF-8 bytes, 1 unit) goes as UTF-16, "aé" (3 bytes, 2 units) as UTF-8.
    if (isAscii && value.size() <= 255) {
        m_out += char(vaString);
        writeShort(value);
    } else if (isAscii) {
        m_out += char(vaLString);
        appendLittleEndian<qint32>(qint32(value.size()));
        m_out += CodePage::encodeAnsi(value).value_or(QByteArray());
    } else if (utf8.size() >= 2 * value.size()) {
        m_out += char(vaWString);
        appendLittleEndian<qint32>(qint32(value.size()));
        for (const QChar character : value)
            appendLittleEndian<quint16>(character.unicode());
    } else {
        m_out += char(vaUTF8String);
        appendLittleEndian<qint32>(qint32(utf8.size()));
        m_out += utf8;
    }
}

std::optional<QString> colorName(qint32 value) { return RVIdentifiers::colorToIdent(value); }
std::optional<QString> charsetName(qint32 value) { return RVIdentifiers::charsetToIdent(value); }
std::optional<QString> cursorName(qint32 value) { return RVIdentifiers::cursorToIdent(value); }

// Writes in a fixed order and skips defaults, so equal styles give equal bytes, which
// readStyleEntries and writeStyleEntries rely on to share values.
QByteArray fontList(const TFontInfo &font)
{
    const TFontInfo fallback;
    ListWriter out;
    out.integer("BaseStyleNo", font.BaseStyleNo, fallback.BaseStyleNo);
    out.text("StyleName", font.StyleName);
    out.boolean("Standard", font.Standard, fallback.Standard);
    out.named("Charset", font.Charset, fallback.Charset, charsetName);
    out.text("FontName", font.FontName);
    out.integer("Size", font.Size, fallback.Size);
    out.set("Style", font.Style, 0, kFontStyles);
    out.integer("VShift", font.VShift, fallback.VShift);
    out.named("Color", font.Color, fallback.Color, colorName);
    out.named("BackColor", font.BackColor, fallback.BackColor, colorName);
    out.named("HoverBackColor", font.HoverBackColor, fallback.HoverBackColor, colorName);
    out.named("HoverColor", font.HoverColor, fallback.HoverColor, colorName);
    out.set("StyleEx", font.StyleEx, 0, kFontStylesEx);
    out.boolean("Jump", font.Jump, fallback.Jump);
    out.named("JumpCursor", font.JumpCursor, fallback.JumpCursor, cursorName);
    out.integer("CharScale", font.CharScale, fallback.CharScale);
    out.integer("CharSpacing", font.CharSpacing, fallback.CharSpacing);
    out.integer("NextStyleNo", font.NextStyleNo, fallback.NextStyleNo);
    out.enumeration("BiDiMode", int(font.BiDiMode), int(fallback.BiDiMode), kBiDiModes);
    out.boolean("Unicode", font.Unicode, fallback.Unicode);
    out.set("Protection", font.Protection, 0, kProtections);
    out.set("Options", font.Options, 0, kTextOptions);
    return out.finish();
}

QByteArray paraList(const TParaInfo &para)
{
    const TParaInfo fallback;
    ListWriter out;
    out.integer("BaseStyleNo", para.BaseStyleNo, fallback.BaseStyleNo);
    out.text("StyleName", para.StyleName);
    out.boolean("Standard", para.Standard, fallback.Standard);
    // Here several defaults are literal values, and Options has none, so it is written even when
    // empty.
    out.integer("FirstIndent", para.FirstIndent, 0);
    out.integer("LeftIndent", para.LeftIndent, 0);
    out.integer("RightIndent", para.RightIndent, 0);
    out.integer("SpaceBefore", para.SpaceBefore, 0);
    out.integer("SpaceAfter", para.SpaceAfter, 0);
    out.enumeration("Alignment", int(para.Alignment), 0, kAlignments);
    const TRVBorder &border = para.Border;
    // Dotted names are read back through applyNestedParaProperty.
    out.integer("Border.Width", border.Width, 1);
    out.integer("Border.InternalWidth", border.InternalWidth, 1);
    out.named("Border.Color", border.Color, clWindowText, colorName);
    out.enumeration("Border.Style", int(border.Style), 0, kBorderStyles);
    out.boolean("Border.VisibleBorders.Left", border.VisibleBorders.Left, true);
    out.boolean("Border.VisibleBorders.Right", border.VisibleBorders.Right, true);
    out.boolean("Border.VisibleBorders.Top", border.VisibleBorders.Top, true);
    out.boolean("Border.VisibleBorders.Bottom", border.VisibleBorders.Bottom, true);
    out.integer("Border.BorderOffsets.Left", border.BorderOffsets.Left, 0);
    out.integer("Border.BorderOffsets.Right", border.BorderOffsets.Right, 0);
    out.integer("Border.BorderOffsets.Top", border.BorderOffsets.Top, 0);
    out.integer("Border.BorderOffsets.Bottom", border.BorderOffsets.Bottom, 0);
    out.named("Background.Color", para.Background.Color, clNone, colorName);
    out.integer("Background.BorderOffsets.Left", para.Background.BorderOffsets.Left, 0);
    out.integer("Background.BorderOffsets.Right", para.Background.BorderOffsets.Right, 0);
    out.integer("Background.BorderOffsets.Top", para.Background.BorderOffsets.Top, 0);
    out.integer("Background.BorderOffsets.Bottom", para.Background.BorderOffsets.Bottom, 0);
    out.integer("NextParaNo", para.NextParaNo, fallback.NextParaNo);
    out.integer("LineSpacing", para.LineSpacing, fallback.LineSpacing);
    out.enumeration("LineSpacingType", int(para.LineSpacingType), 0, kLineSpacingTypes);
    out.set("Options", para.Options, std::nullopt, kParaOptions);
    out.enumeration("BiDiMode", int(para.BiDiMode), 0, kBiDiModes);
    return out.finish();
}

void writeBytes(QIODevice &stream, const QByteArray &bytes)
{
    // A short write throws EWriteError.
    if (stream.write(bytes) != bytes.size())
        throw EWriteError();
}

void appendCount(QByteArray &out, qint32 count)
{
    char buffer[4];
    qToLittleEndian<qint32>(count, buffer);
    out.append(buffer, 4);
}

// The smallest list is the signature and the end byte.
constexpr qsizetype kSmallestList = 5;

qint32 readCount(ByteCursor &cursor)
{
    const qint32 count = cursor.int32();
    // Each list takes at least five bytes, so a count larger than that allows is rejected before
    // any entry is read: 100 bytes left allow at most 20. A negative count reads as none.
    if (count > cursor.remaining() / kSmallestList)
        throw EReadError();
    return qMax(count, 0);
}

// Reads the count and the lists of one kind of entries and appends an entry for each. Entries
// whose lists have the same bytes share one value, so a record of millions of equal styles
// costs a pointer a style.
template<typename Item>
void readStyleEntries(ByteCursor &cursor, RVStyleEntries<Item> &entries,
                      void (*apply)(Item &, const QString &, const Value &))
{
    const qint32 count = readCount(cursor);
    // The views point into the payload, which lives across the whole loop; lists equal in meaning
    // but not in bytes are not shared.
    QHash<QByteArrayView, std::size_t> seen;
    for (qint32 index = 0; index < count; ++index) {
        const qsizetype start = cursor.position();
        Item item;
        readList(cursor, item, apply);
        const QByteArrayView bytes = cursor.bytesFrom(start);
        if (const auto found = seen.constFind(bytes); found != seen.cend()) {
            entries.appendSameAs(*found);
        } else {
            seen.insert(bytes, entries.size());
            entries.push_back(std::move(item));
        }
    }
    entries.shrink_to_fit();
}

// Appends the count and the lists of the entries from index builtIn; an entry that shares its
// value with the one before it is written from that one's bytes.
template<typename Item>
void writeStyleEntries(QByteArray &out, const RVStyleEntries<Item> &entries, int builtIn,
                       QByteArray (*list)(const Item &))
{
    const std::size_t first = std::size_t(builtIn);
    // Entries before builtIn are not written; a table no longer than that writes a count of 0.
    appendCount(out, qint32(entries.size() > first ? entries.size() - first : 0));
    QByteArray previous;
    for (std::size_t index = first; index < entries.size(); ++index) {
        // A run of entries sharing one value is encoded once and its bytes reused.
        if (index == first || !entries.sharesValue(index, index - 1))
            previous = list(entries[index]);
        // Grown by halves of what it holds: appending millions of small lists stays linear.
        if (out.capacity() - out.size() < previous.size())
            out.reserve((out.size() + previous.size()) * 3 / 2);
        out.append(previous.constData(), previous.size());
    }
}

} // namespace

// The public read and write entry points for single style lists; reading leaves the stream just
// past the list.
void WriteItemProperties(const TFontInfo &Item, QIODevice &Stream) { writeBytes(Stream, fontList(Item)); }
void WriteItemProperties(const TParaInfo &Item, QIODevice &Stream) { writeBytes(Stream, paraList(Item)); }
void ReadItemProperties(TFontInfo &Item, QIODevice &Stream) { readFromDevice(Item, Stream, applyFontProperty); }
void ReadItemProperties(TParaInfo &Item, QIODevice &Stream) { readFromDevice(Item, Stream, applyParaProperty); }

RVAddedStyles readStylesRecord(const QByteArray &payload)
{
    RVAddedStyles styles;
    ByteCursor cursor(payload);
    // Holds only the entries in the record, without built-in ones.
    readStyleEntries(cursor, styles.textStyles, applyFontProperty);
    readStyleEntries(cursor, styles.paraStyles, applyParaProperty);
    return styles;
}

QByteArray writeStylesRecord(const TRVStyle &styles)
{
    QByteArray out;
    // Built-in entries are skipped, as loading supplies them from the table.
    writeStyleEntries(out, styles.TextStyles(), kBuiltInTextStyleCount, fontList);
    writeStyleEntries(out, styles.ParaStyles(), kBuiltInParaStyleCount, paraList);
    return out;
}

void loadStylesRecord(TRVStyle &styles, const QByteArray &payload)
{
    // Read behind copies of the built-in entries (which share their values), then swapped in:
    // the table is left as it was when the record cannot be read, and never held twice.
    RVAddedStyles loaded;
    // Copies up to builtIn entries as shared values, so the record's entries take the indices
    // after them.
    const auto keepBuiltIn = [](auto &kept, const auto &entries, int builtIn) {
        for (std::size_t index = 0; index < std::min(entries.size(), std::size_t(builtIn)); ++index)
            kept.appendSameAs(entries, index);
    };
    keepBuiltIn(loaded.textStyles, styles.TextStyles(), kBuiltInTextStyleCount);
    keepBuiltIn(loaded.paraStyles, styles.ParaStyles(), kBuiltInParaStyleCount);
    ByteCursor cursor(payload);
    readStyleEntries(cursor, loaded.textStyles, applyFontProperty);
    readStyleEntries(cursor, loaded.paraStyles, applyParaProperty);
    // Reached only when both reads succeed; when either throws, styles is left untouched.
    std::swap(styles.TextStyles(), loaded.textStyles);
    std::swap(styles.ParaStyles(), loaded.paraStyles);
}
