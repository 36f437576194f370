/*
 * Parses RTF bytes into paragraphs of formatted text and picture runs and hands each finished
 * paragraph to a sink. RtfParser reads the bytes once. A brace pushes a copy of the current
 * GroupState or pops it, and a backslash goes to readControl, which dispatches by the current
 * group's destination. Plain bytes wait in a buffer that flushBytes decodes in their font's code
 * page before any control word or group change. The font, colour, list and override tables read
 * along the way are looked up later, when runs are formatted and when endParagraph works out list
 * formats. Malformed input throws RtfReadError, and ReadRtf either collects the paragraphs or
 * streams them to the caller's sink.
 */
#include "RtfReader.h"

#include "RtfCodePages.h"

#include <JpegWriter.h>

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// readControl fails on the 33rd letter, so a word of exactly 32 letters is still accepted.
constexpr int MaxWordLength = 32;
// Ten digits can still exceed 32 bits, so readNumber adds them up in a 64-bit value and checks the
// range afterwards.
constexpr int MaxDigits = 10;
// Converts twips to pixels in finishPicture: a \picwgoal of 1440 at 100 percent gives 96 pixels.
constexpr int TwipsPerPixel = 15;
// Bounds on what the tables of a document may hold; a longer table is read but not kept.
constexpr std::size_t MaxColors = 4096;
// Caps both m_lists and m_overrides; once the cap is reached, an id already present may still be
// replaced, but no new one is added.
constexpr std::size_t MaxLists = 4096;
// Levels past the ninth of a list are marked ignored, and \ilvl is clamped to 0..8.
constexpr int MaxListLevels = 9;
// appendText adds at most the room left, so a marker never exceeds 64 characters.
constexpr qsizetype MaxListText = 64;
// List level formats of the list table.
constexpr int BulletFormat = 23;
// A level with this format gives a list kind of None, which carries no marker.
constexpr int NoNumberFormat = 255;

// Every error leaves the parse by this exception; no parser state is restored, so a failed parser
// is not reused.
[[noreturn]] void fail(const QString &detail)
{
    throw RtfReadError(detail);
}

// What ends a paragraph: a paragraph mark, a line break, or the end of a table cell or row.
enum class ParagraphEnd { Paragraph, Line, Cell };

// Chooses which handler gets a group's control words and bytes; a child group inherits it, so a
// group set to Skip hides everything nested inside it.
enum class Destination { Text, Skip, FontTable, Picture, ColorTable, ListTable, ListOverrideTable, ListText,
                         ParagraphNumbering };

// The older paragraph numbering of a paragraph (\pn): none, bullets, numbers, or a paragraph
// that continues a numbered item without a number of its own.
enum class OldNumbering { None, Bullet, Numbered, Continued };

// A paragraph's list properties; \pard takes them back to none.
struct ParagraphList
{
    // A key into m_overrides, which leads on to the list table.
    std::optional<int> listOverride; // \ls
    int level = 0;               // \ilvl
    // Set from inside a {\pn ...} group by numberingWord, which writes into the enclosing group's
    // properties.
    OldNumbering old = OldNumbering::None;
    int oldStart = 1;            // \pnstart
};

// Other and Unknown pictures are collected but never decoded, so finishPicture drops them.
enum class PictureKind { Unknown, Jpeg, Png, Other };

// A \cpg code page greater than 0 wins over the charset in currentCodePage; a charset of -1 leaves
// the choice to the document's code page.
struct FontEntry
{
    QString name;
    int charset = -1;
    int codePage = 0;
    // Set by \fprq1 or \fmodern; once set for an entry it stays set, since the \fprq branch only
    // ORs it in.
    bool fixedPitch = false;
};

// What a group inherits from its parent and gets back when it ends.
struct GroupState
{
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // A \f number, looked up in m_fonts; -1 or an unknown number gives no font name and the
    // document's code page.
    int font = -1;
    // Half points, so the default of 24 is 12 points; \plain restores it.
    int halfPoints = 24;
    int unicodeSkip = 1;
    int color = -1;      // index into the colour table, -1 for none
    int background = -1;
    bool isHidden = false; // \v: text the document does not show
    ParagraphList list;
    // The three owner flags are cleared for each new child in openGroup, so only the group that
    // holds the word finishes the item, not its children.
    bool isPictureOwner = false; // the group that opened the picture being collected
    bool isFontEntryOwner = false;
    bool isListOwner = false;    // the group of a list table entry being read
};

struct ListLevel
{
    int format = 0; // \levelnfc: 0 decimal, 23 bullet, 255 no number, others letters or numerals
    // Used only for numbered levels, as the first number of the list.
    int startAt = 1;
};

struct ListDefinition
{
    // A list with no \listid is dropped by finishList.
    std::optional<int> id;
    std::vector<ListLevel> levels;
};

// A colour table entry being read: its components so far.
struct ColorEntry
{
    // Tells the automatic colour (no components) apart from black, whose components are all 0.
    bool isSet = false;
    int red = 0;
    int green = 0;
    int blue = 0;
};

// The bytes come from pairs of hex digits or from \bin; the size fields apply only when
// finishPicture keeps the picture.
struct Picture
{
    PictureKind kind = PictureKind::Unknown;
    QByteArray data;
    // The first hex digit of a byte, or -1; a lone digit left over at the end never becomes a
    // byte.
    int pendingNibble = -1;
    int goalWidth = 0;  // twips
    int goalHeight = 0;
    int scaleX = 100;   // percent
    int scaleY = 100;
};

// Returns -1 for a non-hex character; pictureByte ignores such characters and \'hh drops the byte.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// ASCII letters only, so a byte above 127 never extends a control word.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Destinations whose content is never shown as running text.
const QSet<QByteArray> &skippedDestinations()
{
    // A group that opens with one of these words turns to Skip, which drops its content and all
    // nested groups.
    static const QSet<QByteArray> words{
        "annotation", "atnauthor", "atnid", "author", "background", "bkmkend", "bkmkstart", "buptim",
        "comment", "company", "creatim", "datastore", "doccomm", "docvar", "falt",
        "fldinst", "filetbl", "footer", "footerf", "footerl", "footerr", "footnote", "ftncn", "ftnsep",
        "ftnsepc", "aftncn", "aftnsep", "aftnsepc", "generator", "header", "headerf", "headerl",
        "headerr", "info", "keywords", "latentstyles", "listpicture", "listname", "manager",
        // What a writer of nested tables leaves for readers that know none: the cells are read.
        "nonesttables", "nonshppict", "object", "objdata", "operator", "panose", "pgdsctbl", "printim",
        "private", "revtbl", "revtim", "rsidtbl", "shpinst", "stylesheet", "subject", "tc", "tcn",
        "template", "themedata", "colorschememapping", "title", "userprops", "xe", "xmlnstbl",
        "pntxta", "pntxtb", "mmathPr", "fchars", "lchars"};
    return words;
}

// Control words that stand for one character.
const QHash<QByteArray, char16_t> &symbolWords()
{
    // Each appends its single character in the current format; for example \emdash gives U+2014.
    static const QHash<QByteArray, char16_t> words{
        {"tab", u'\t'},        {"emdash", 0x2014},    {"endash", 0x2013},  {"lquote", 0x2018},
        {"rquote", 0x2019},    {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"bullet", 0x2022},
        {"emspace", 0x2003},   {"enspace", 0x2002},   {"qmspace", 0x2005}};
    return words;
}

bool isUnderlineOn(const QByteArray &word)
{
    static const QSet<QByteArray> words{"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave",
                                        "ulldash", "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd",
                                        "ulthldash", "ululdbwave", "ulw", "ulwave"};
    return words.contains(word);
}

// Holds references to the caller's bytes, limits and sink, which must outlive parse(). Its
// position is never reset, so each parser reads once.
class RtfParser
{
public:
    RtfParser(const QByteArray &bytes, const RtfReadLimits &limits, const RtfParagraphSink &sink)
        : m_bytes(bytes), m_limits(limits), m_sink(sink)
    {
    }

    // The loop ends at the brace that closes the outermost group. Bytes after it are ignored, and
    // running out of bytes while still inside a group is an error.
    void parse()
    {
        if (!m_bytes.startsWith("{\\rtf"))
            fail(u"the file does not begin as an RTF file"_s);
        const qsizetype size = m_bytes.size();
        while (m_position < size) {
            const char c = m_bytes[m_position];
            if (c == '{') {
                ++m_position;
                openGroup();
            } else if (c == '}') {
                ++m_position;
                closeGroup();
                if (m_groups.empty())
                    break; // what follows the document's last brace is not part of it
            } else if (c == '\\') {
                ++m_position;
                readControl();
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks are not content in RTF; only a backslash before one ends a
                // paragraph, and controlSymbol handles that.
                ++m_position;
            } else {
                ++m_position;
                if (m_groups.empty())
                    fail(u"text stands outside the document group"_s);
                byteCharacter(quint8(c));
            }
        }
        if (!m_groups.empty())
            fail(u"the file ends inside a group"_s);
    }

private:
    GroupState &state()
    {
        if (m_groups.empty())
            fail(u"a control word stands outside the document group"_s);
        return m_groups.back();
    }

    void openGroup()
    {
        flushBytes();
        m_unicodeSkipLeft = 0;
        // The depth is checked before the push, so at most maxNesting groups are ever open.
        if (int(m_groups.size()) >= m_limits.maxNesting)
            fail(u"groups are nested too deeply"_s);
        GroupState next = m_groups.empty() ? GroupState{} : m_groups.back();
        next.isPictureOwner = false;
        next.isFontEntryOwner = false;
        next.isListOwner = false;
        m_groups.push_back(next);
        m_starPending = false;
    }

    void closeGroup()
    {
        flushBytes();
        m_unicodeSkipLeft = 0;
        m_starPending = false;
        if (m_groups.empty())
            fail(u"a group is closed that was never opened"_s);
        // Copied because the group is popped last; finishPicture still needs the owner on the
        // stack to find its parent at size minus 2.
        const GroupState closing = m_groups.back();
        if (closing.isPictureOwner)
            finishPicture();
        if (closing.isFontEntryOwner)
            m_currentFont = -1;
        if (closing.isListOwner)
            finishList();
        // Closing the \listlevel group clears the ignored flag, so the next list's levels are read
        // again.
        if (m_levelOwner == m_groups.size()) {
            m_levelOwner = 0;
            m_isLevelIgnored = false;
        }
        // The outermost group is closing: a last paragraph that has runs is emitted. A paragraph
        // that holds only a list marker is not.
        if (m_groups.size() == 1 && !m_paragraph.runs.isEmpty()) {
            // The document's last paragraph, not ended by a paragraph mark.
            endParagraph(ParagraphEnd::Paragraph, false);
        }
        m_groups.pop_back();
    }

    // A number after a control word: optional minus, at most ten digits, within 32 bits.
    std::optional<qint32> readNumber()
    {
        const qsizetype size = m_bytes.size();
        bool isNegative = false;
        if (m_position < size && m_bytes[m_position] == '-'
            && m_position + 1 < size && isDigit(m_bytes[m_position + 1])) {
            isNegative = true;
            ++m_position;
        }
        if (m_position >= size || !isDigit(m_bytes[m_position]))
            return std::nullopt;
        qint64 value = 0;
        int digits = 0;
        while (m_position < size && isDigit(m_bytes[m_position])) {
            if (++digits > MaxDigits)
                fail(u"a number is too long"_s);
            value = value * 10 + (m_bytes[m_position] - '0');
            ++m_position;
        }
        if (isNegative)
            value = -value;
        if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
            fail(u"a number is out of range"_s);
        return qint32(value);
    }

    // Letters form the word and an optional number follows. One space after them is a delimiter
    // and is consumed: "\b0 text" gives b with 0 and text starting at "t", while "\fs24\b" has no
    // space to consume. Any other character after the backslash is a control symbol.
    void readControl()
    {
        const qsizetype size = m_bytes.size();
        if (m_position >= size)
            fail(u"the file ends inside a control word"_s);
        const char c = m_bytes[m_position];
        if (!isLetter(c)) {
            ++m_position;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_position;
        while (m_position < size && isLetter(m_bytes[m_position])) {
            if (m_position - start >= MaxWordLength)
                fail(u"a control word is too long"_s);
            ++m_position;
        }
        const QByteArray word = m_bytes.mid(start, m_position - start);
        const std::optional<qint32> number = readNumber();
        if (m_position < size && m_bytes[m_position] == ' ')
            ++m_position;
        controlWord(word, number);
    }

    void controlSymbol(char c)
    {
        // Both hex characters are consumed even when invalid, and then no byte is produced.
        if (c == '\'') {
            if (m_position + 2 > m_bytes.size())
                fail(u"the file ends inside a character"_s);
            const int high = hexValue(m_bytes[m_position]);
            const int low = hexValue(m_bytes[m_position + 1]);
            m_position += 2;
            if (high < 0 || low < 0)
                return;
            byteCharacter(quint8(high * 16 + low));
            return;
        }
        if (c == '\\' || c == '{' || c == '}') {
            byteCharacter(quint8(c));
            return;
        }
        if (c == '*') {
            // Applies only to the next control word; that word, or a group boundary, clears it.
            m_starPending = true;
            return;
        }
        flushBytes();
        if (consumeUnicodeSkip())
            return;
        switch (c) {
        case '~':
            appendText(QString(QChar(0x00A0)));
            break;
        case '_':
            appendText(QString(QChar(0x2011)));
            break;
        // A backslash before a line break ends the paragraph, just as \par does.
        case '\r':
        case '\n':
            endParagraph(ParagraphEnd::Paragraph, state().isHidden);
            break;
        default:
            break; // \- optional hyphen, \| formula, \: index entry
        }
    }

    bool consumeUnicodeSkip()
    {
        if (m_unicodeSkipLeft <= 0)
            return false;
        --m_unicodeSkipLeft;
        return true;
    }

    void controlWord(const QByteArray &word, std::optional<qint32> number)
    {
        flushBytes();
        GroupState &group = state();
        const bool wasStarred = m_starPending;
        m_starPending = false;
        if (word == "bin") {
            binary(number.value_or(0));
            return;
        }
        if (word == "u") {
            if (number && (group.destination == Destination::Text || group.destination == Destination::ListText)) {
                qint32 code = *number;
                if (code < 0)
                    code += 65536;
                // Values outside 16 bits are dropped; the fallback count is still set.
                if (code >= 0 && code <= 0xFFFF)
                    appendText(QString(QChar(char16_t(code))));
            }
            m_unicodeSkipLeft = group.unicodeSkip;
            return;
        }
        if (consumeUnicodeSkip())
            return;
        if (destinationWord(word, wasStarred, group))
            return;
        switch (group.destination) {
        case Destination::Skip:
            break;
        case Destination::FontTable:
            fontTableWord(word, number);
            break;
        case Destination::Picture:
            pictureWord(word, number);
            break;
        case Destination::ColorTable:
            colorTableWord(word, number);
            break;
        case Destination::ListTable:
            listTableWord(word, number, group);
            break;
        case Destination::ListOverrideTable:
            listOverrideWord(word, number);
            break;
        case Destination::ParagraphNumbering:
            numberingWord(word, number);
            break;
        case Destination::Text:
        case Destination::ListText:
            documentWord(word, number, group);
            break;
        }
    }

    // Words that decide what a group holds; true when the word was one of them.
    bool destinationWord(const QByteArray &word, bool wasStarred, GroupState &group)
    {
        if (group.destination == Destination::Skip)
            return true;
        if (word == "fonttbl") {
            group.destination = Destination::FontTable;
            return true;
        }
        if (word == "colortbl") {
            group.destination = Destination::ColorTable;
            // A second colour table replaces the first instead of extending it.
            m_colors.clear();
            m_colorEntry = {};
            return true;
        }
        if (word == "listtable") {
            group.destination = Destination::ListTable;
            return true;
        }
        if (word == "listoverridetable") {
            group.destination = Destination::ListOverrideTable;
            return true;
        }
        if (word == "listtext" || word == "pntext") {
            // The marker the writer rendered: kept beside the paragraph, not as its text.
            if (group.destination == Destination::Text)
                group.destination = Destination::ListText;
            else
                group.destination = Destination::Skip;
            return true;
        }
        // The paragraph properties sit in the group around {\pn ...}, so its index is kept for
        // numberingWord to write into.
        if (word == "pn" && group.destination == Destination::Text && m_groups.size() >= 2) {
            // The numbering of the paragraph of the group around this one.
            group.destination = Destination::ParagraphNumbering;
            m_numberingTarget = m_groups.size() - 2;
            return true;
        }
        if (word == "pict") {
            // A \pict met while another picture is still collected finishes the earlier one first.
            if (m_picture)
                finishPicture();
            m_picture.emplace();
            group.destination = Destination::Picture;
            group.isPictureOwner = true;
            return true;
        }
        // These groups keep their destination, so their content is read as text of the surrounding
        // group.
        if (word == "shppict" || word == "fldrslt" || word == "shprslt" || word == "result")
            return true; // shown as running text
        if (wasStarred || skippedDestinations().contains(word)) {
            group.destination = Destination::Skip;
            return true;
        }
        return false;
    }

    // \f starts an entry, replacing any earlier entry with that number, and makes its group the
    // owner so that closing the group ends the entry. Other words apply only while an entry is
    // current.
    void fontTableWord(const QByteArray &word, std::optional<qint32> number)
    {
        if (word == "f" && number) {
            m_currentFont = *number;
            m_fonts[*number] = FontEntry{};
            GroupState &group = state();
            group.isFontEntryOwner = true;
            return;
        }
        const auto entry = m_fonts.find(m_currentFont);
        if (m_currentFont < 0 || entry == m_fonts.end())
            return;
        if (word == "fcharset" && number)
            entry->second.charset = *number;
        else if (word == "cpg" && number)
            entry->second.codePage = *number;
        else if (word == "fprq" && number)
            entry->second.fixedPitch = entry->second.fixedPitch || *number == 1;
        else if (word == "fmodern")
            entry->second.fixedPitch = true;
    }

    void colorTableWord(const QByteArray &word, std::optional<qint32> number)
    {
        // A component without a number is 0; values are clamped to 0..255.
        const int value = std::clamp(number.value_or(0), 0, 255);
        if (word == "red")
            m_colorEntry.red = value;
        else if (word == "green")
            m_colorEntry.green = value;
        else if (word == "blue")
            m_colorEntry.blue = value;
        else
            return;
        m_colorEntry.isSet = true;
    }

    // A ';' of the colour table: the entry read so far is done. One without components is the
    // automatic colour.
    void endColorEntry()
    {
        // Past 4096 entries the entry is still reset but not kept, so an index beyond the table
        // resolves to no colour in colorAt.
        if (m_colors.size() < MaxColors)
            m_colors.push_back(m_colorEntry.isSet
                                   ? std::optional<QRgb>(qRgb(m_colorEntry.red, m_colorEntry.green, m_colorEntry.blue))
                                   : std::nullopt);
        m_colorEntry = {};
    }

    // Index -1 (no colour) and any index beyond the table give nullopt.
    std::optional<QRgb> colorAt(int index) const
    {
        if (index < 0 || std::size_t(index) >= m_colors.size())
            return std::nullopt;
        return m_colors[std::size_t(index)];
    }

    // \list starts a definition that its group finishes on close, and each \listlevel appends a
    // level, up to nine. \levelnfc and \levelstartat set the last level appended; for a tenth
    // \listlevel the ignored flag keeps them from overwriting the ninth.
    void listTableWord(const QByteArray &word, std::optional<qint32> number, GroupState &group)
    {
        if (word == "list") {
            m_list.emplace();
            group.isListOwner = true;
            return;
        }
        if (!m_list)
            return;
        if (word == "listid" && number) {
            m_list->id = *number;
        } else if (word == "listlevel") {
            if (int(m_list->levels.size()) < MaxListLevels)
                m_list->levels.emplace_back();
            else
                m_isLevelIgnored = true;
            m_levelOwner = m_groups.size();
        } else if (!m_list->levels.empty() && !m_isLevelIgnored && number) {
            if (word == "levelnfc" || word == "levelnfcn")
                m_list->levels.back().format = *number;
            else if (word == "levelstartat")
                m_list->levels.back().startAt = *number;
        }
    }

    void finishList()
    {
        // The id must be set; when an id is already stored, the new definition replaces it even
        // past the cap.
        if (m_list && m_list->id && (m_lists.size() < MaxLists || m_lists.contains(*m_list->id)))
            m_lists[*m_list->id] = std::move(*m_list);
        m_list.reset();
    }

    // \listid must come before \ls within an entry: {\listoverride\listid5\ls1} maps override 1 to
    // list 5. \listoverride clears the id so that no entry inherits the previous one.
    void listOverrideWord(const QByteArray &word, std::optional<qint32> number)
    {
        if (word == "listoverride")
            m_overrideList.reset();
        else if (word == "listid" && number)
            m_overrideList = *number;
        else if (word == "ls" && number && m_overrideList
                 && (m_overrides.size() < MaxLists || m_overrides.contains(*number)))
            m_overrides[*number] = *m_overrideList;
    }

    // Writes into the list properties of the group recorded by destinationWord; \pnlvl followed by
    // any number counts as numbered.
    void numberingWord(const QByteArray &word, std::optional<qint32> number)
    {
        if (m_numberingTarget >= m_groups.size())
            return;
        ParagraphList &list = m_groups[m_numberingTarget].list;
        if (word == "pnlvlblt")
            list.old = OldNumbering::Bullet;
        else if (word == "pnlvlbody" || (word == "pnlvl" && number))
            list.old = OldNumbering::Numbered;
        else if (word == "pnlvlcont")
            list.old = OldNumbering::Continued;
        else if (word == "pnstart" && number)
            list.oldStart = *number;
    }

    // Only JPEG and PNG are decoded later; goal sizes are in twips and scales in percent.
    void pictureWord(const QByteArray &word, std::optional<qint32> number)
    {
        if (!m_picture)
            return;
        Picture &picture = *m_picture;
        if (word == "jpegblip")
            picture.kind = PictureKind::Jpeg;
        else if (word == "pngblip")
            picture.kind = PictureKind::Png;
        else if (word == "emfblip" || word == "wmetafile" || word == "macpict" || word == "pmmetafile"
                 || word == "dibitmap" || word == "wbitmap")
            picture.kind = PictureKind::Other;
        else if (word == "picwgoal" && number)
            picture.goalWidth = *number;
        else if (word == "pichgoal" && number)
            picture.goalHeight = *number;
        else if (word == "picscalex" && number)
            picture.scaleX = *number;
        else if (word == "picscaley" && number)
            picture.scaleY = *number;
    }

    void documentWord(const QByteArray &word, std::optional<qint32> number, GroupState &group)
    {
        // A missing number means on, so "\b" turns bold on and "\b0" turns it off.
        const int value = number.value_or(1);
        if (word == "line") {
            endParagraph(ParagraphEnd::Line, group.isHidden);
        } else if (word == "par" || word == "page" || word == "sect") {
            endParagraph(ParagraphEnd::Paragraph, group.isHidden);
        } else if (word == "cell" || word == "nestcell" || word == "row" || word == "nestrow") {
            endParagraph(ParagraphEnd::Cell, group.isHidden);
        } else if (const auto symbol = symbolWords().constFind(word); symbol != symbolWords().constEnd()) {
            appendText(QString(QChar(*symbol)));
        } else if (word == "b") {
            group.bold = value != 0;
        } else if (word == "i") {
            group.italic = value != 0;
        } else if (word == "v") {
            group.isHidden = value != 0;
        } else if (word == "ulnone" || (word == "ul" && number == 0)) {
            group.underline = false;
        } else if (isUnderlineOn(word)) {
            group.underline = value != 0;
        } else if (word == "plain") {
            group.bold = group.italic = group.underline = group.isHidden = false;
            group.font = m_defaultFont;
            group.halfPoints = 24;
            group.color = group.background = -1;
        } else if (word == "cf") {
            // \cf without a number selects index 0, the first table entry.
            group.color = number.value_or(0);
        } else if (word == "highlight" || word == "cb" || word == "chcbpat") {
            // Index 0 is no highlight (and the automatic colour of the table).
            group.background = number.value_or(0) > 0 ? *number : -1;
        } else if (word == "ls" && number) {
            group.list.listOverride = *number;
        } else if (word == "ilvl" && number) {
            group.list.level = std::clamp(*number, 0, MaxListLevels - 1);
        } else if (word == "f" && number) {
            group.font = *number;
        } else if (word == "fs" && number) {
            group.halfPoints = *number;
        } else if (word == "uc" && number) {
            group.unicodeSkip = std::clamp(*number, 0, 16);
        } else if (word == "pard") {
            // Clears only the list properties; character formatting is left as it was.
            group.list = {};
        } else if (word == "deff" && number) {
            // Also used by \plain, which returns to this font.
            m_defaultFont = *number;
            group.font = *number;
        } else if (word == "ansicpg" && number) {
            // The code page for fonts that name neither \cpg nor a mapped charset.
            m_codePage = *number;
        } else if (word == "mac") {
            m_codePage = 10000;
        } else if (word == "pc") {
            m_codePage = 437;
        } else if (word == "pca") {
            m_codePage = 850;
        }
    }

    // The length must fit in the bytes that remain. The data is never parsed as RTF: it is kept
    // only for a picture being collected and skipped otherwise. \bin with no number skips nothing.
    void binary(qint32 length)
    {
        if (length < 0)
            fail(u"binary data has a negative length"_s);
        if (length > m_bytes.size() - m_position)
            fail(u"binary data runs past the end of the file"_s);
        const GroupState &group = state();
        if (group.destination == Destination::Picture && m_picture)
            m_picture->data += m_bytes.mid(m_position, length);
        m_position += length;
    }

    // One byte of text: a plain character, an escaped one or a \'hh.
    void byteCharacter(quint8 byte)
    {
        GroupState &group = state();
        if (group.destination == Destination::Picture) {
            pictureByte(char(byte));
            return;
        }
        if (m_unicodeSkipLeft > 0) {
            --m_unicodeSkipLeft;
            return;
        }
        if (group.destination == Destination::FontTable) {
            fontNameByte(byte);
            return;
        }
        if (group.destination == Destination::ColorTable) {
            if (byte == ';')
                endColorEntry();
            return;
        }
        if (group.destination != Destination::Text && group.destination != Destination::ListText)
            return;
        const int codePage = currentCodePage();
        if (!m_pendingBytes.isEmpty() && codePage != m_pendingCodePage)
            flushBytes();
        m_pendingCodePage = codePage;
        m_pendingBytes += char(byte);
    }

    // Characters that are not hex digits, such as line breaks in the data, are ignored; every two
    // digits make one byte.
    void pictureByte(char c)
    {
        if (!m_picture)
            return;
        const int nibble = hexValue(c);
        if (nibble < 0)
            return;
        if (m_picture->pendingNibble < 0) {
            m_picture->pendingNibble = nibble;
        } else {
            m_picture->data += char(m_picture->pendingNibble * 16 + nibble);
            m_picture->pendingNibble = -1;
        }
    }

    // ';' ends the entry, so later bytes are ignored until the next \f. Names are capped at 256
    // characters and decoded one byte at a time as 1252, whatever the font's charset.
    void fontNameByte(quint8 byte)
    {
        const auto entry = m_fonts.find(m_currentFont);
        if (m_currentFont < 0 || entry == m_fonts.end())
            return;
        if (byte == ';') {
            m_currentFont = -1;
            return;
        }
        if (entry->second.name.size() < 256)
            entry->second.name += RtfCodePages::decode(QByteArray(1, char(byte)), 1252);
    }

    // A \cpg greater than 0 comes first, then the charset, then the document's code page. A font
    // with \fcharset204 and no \cpg gives 1251.
    int currentCodePage() const
    {
        const GroupState &group = m_groups.back();
        const auto font = m_fonts.find(group.font);
        if (font == m_fonts.end())
            return m_codePage;
        if (font->second.codePage > 0)
            return font->second.codePage;
        return RtfCodePages::codePageOfCharset(font->second.charset, m_codePage);
    }

    void flushBytes()
    {
        if (m_pendingBytes.isEmpty())
            return;
        const QByteArray bytes = std::exchange(m_pendingBytes, {});
        appendText(RtfCodePages::decode(bytes, m_pendingCodePage));
    }

    // Colours are resolved when the run is made, so a later colour table does not change runs
    // already made.
    RtfCharFormat currentFormat() const
    {
        const GroupState &group = m_groups.back();
        RtfCharFormat format;
        format.bold = group.bold;
        format.italic = group.italic;
        format.underline = group.underline;
        format.halfPoints = group.halfPoints;
        format.color = colorAt(group.color);
        format.background = colorAt(group.background);
        if (const auto font = m_fonts.find(group.font); font != m_fonts.end()) {
            format.fontName = font->second.name.trimmed();
            format.fixedPitch = font->second.fixedPitch;
        }
        return format;
    }

    // Hidden text is only noted, and only in Text, so endParagraph can drop the paragraph. List
    // text goes to the marker, and other destinations drop it. Text in the same format as the last
    // text run joins that run instead of starting a new one.
    void appendText(const QString &text)
    {
        if (text.isEmpty() || m_groups.empty())
            return;
        if (m_groups.back().isHidden) {
            m_hasHiddenText = m_hasHiddenText || m_groups.back().destination == Destination::Text;
            return;
        }
        if (m_groups.back().destination == Destination::ListText) {
            // With 60 characters held, only the first 4 of the next text are added; at 64, left(0)
            // adds nothing.
            m_paragraph.listText += text.left(MaxListText - m_paragraph.listText.size());
            return;
        }
        if (m_groups.back().destination != Destination::Text)
            return;
        const RtfCharFormat format = currentFormat();
        QList<RtfRun> &runs = m_paragraph.runs;
        if (!runs.isEmpty() && runs.back().kind == RtfRun::Kind::Text && runs.back().format == format) {
            runs.back().text += text;
            return;
        }
        RtfRun run;
        run.text = text;
        run.format = format;
        runs.append(run);
    }

    // Ends the paragraph being read; a \line ends it as a line break, so the next one goes on
    // with its list item. A table's cells become paragraphs of their own, in the order they are
    // read, as the document model holds no editable tables; the end of a cell or row with
    // nothing before it since the last paragraph mark ends no paragraph of its own. A hidden
    // line break breaks nothing, and the text before a hidden paragraph mark goes on in the next
    // paragraph; a paragraph that held hidden text alone, or nothing before its hidden mark, is
    // left out whole, list marker and all. The cells of a table stay cells.
    void endParagraph(ParagraphEnd end, bool isMarkHidden)
    {
        // Only running text ends paragraphs; a \par inside list text ends nothing.
        if (m_groups.empty() || m_groups.back().destination != Destination::Text)
            return;
        if (isMarkHidden && end == ParagraphEnd::Line)
            return;
        // For example "{\v note}\par": there are no runs and hidden text was seen, so the
        // paragraph is dropped.
        const bool isHiddenAlone = m_paragraph.runs.isEmpty() && (m_hasHiddenText || isMarkHidden);
        if (isMarkHidden && end == ParagraphEnd::Paragraph && !isHiddenAlone)
            return;
        m_hasHiddenText = false;
        if (isHiddenAlone) {
            // After a line break the next paragraph goes on as this one would have.
            m_paragraph = {};
            if (end != ParagraphEnd::Line)
                m_continuesItem = false;
            return;
        }
        // An empty cell, for example "\cell\cell", emits nothing and ends any list continuation.
        if (end == ParagraphEnd::Cell && m_paragraph.runs.isEmpty() && m_paragraph.listText.isEmpty()) {
            m_continuesItem = false;
            return;
        }
        RtfParagraph paragraph = std::exchange(m_paragraph, {});
        // The paragraph ended here uses the previous flag. For "1. a\line b\par", "1. a" gets the
        // list format, and "b" gets none and its marker is cleared.
        const bool continuesItem = std::exchange(m_continuesItem, end == ParagraphEnd::Line);
        // The list properties are those of the current group when the mark is read.
        paragraph.list = continuesItem ? RtfListFormat{} : listFormatOf(m_groups.back().list, paragraph.listText);
        if (continuesItem)
            paragraph.listText.clear();
        // The sink runs at once, inside the parse; an exception it throws ends the parse.
        m_sink(std::move(paragraph));
    }

    // A paragraph's list format from its list properties, or from the marker alone where a
    // writer gave no properties.
    RtfListFormat listFormatOf(const ParagraphList &properties, const QString &listText)
    {
        using Kind = RtfListFormat::Kind;
        RtfListFormat format;
        // The level in the list table decides the kind, and the marker is used only when no level
        // is found. startsList is true for the first numbered paragraph of each \ls number in the
        // whole document.
        if (properties.listOverride) {
            format.kind = markerKind(listText);
            if (const ListLevel *level = levelOf(*properties.listOverride, properties.level)) {
                format.kind = level->format == BulletFormat     ? Kind::Bullet
                    : level->format == NoNumberFormat           ? Kind::None
                                                                : Kind::Numbered;
                if (format.kind == Kind::Numbered)
                    format.startAt = level->startAt;
            }
            // Each list of the tables numbers on its own, from its first item.
            if (format.kind == Kind::Numbered)
                format.startsList = m_startedLists.insert(*properties.listOverride).second;
        } else if (properties.old != OldNumbering::None) {
            // Any old numbering other than Bullet or Numbered (that is, Continued) gives no
            // marker.
            format.kind = properties.old == OldNumbering::Bullet ? Kind::Bullet
                : properties.old == OldNumbering::Numbered      ? Kind::Numbered
                                                                : Kind::None;
            if (format.kind != Kind::None)
                format.startAt = properties.oldStart;
            // Older numbering runs over consecutive paragraphs and starts anew after any other.
            format.startsList = format.kind == Kind::Numbered && m_previousOld != OldNumbering::Numbered;
        } else if (!listText.trimmed().isEmpty()) {
            format.kind = markerKind(listText);
            format.startsList = format.kind == Kind::Numbered && m_previousKind != Kind::Numbered;
        }
        // A paragraph that continues an item without a number of its own keeps the count going.
        if (properties.old != OldNumbering::Continued) {
            // A paragraph in an \ls list sets the previous old numbering to None, so \pn numbering
            // that follows starts anew.
            m_previousOld = properties.listOverride ? OldNumbering::None : properties.old;
            m_previousKind = format.kind;
        }
        return format;
    }

    // Goes from \ls to \listid to the definition. A level past the last one defined uses the last:
    // \ilvl5 in a list of 3 levels gives the third level.
    const ListLevel *levelOf(int listOverride, int level) const
    {
        const auto listId = m_overrides.find(listOverride);
        if (listId == m_overrides.end())
            return nullptr;
        const auto list = m_lists.find(listId->second);
        if (list == m_lists.end() || list->second.levels.empty())
            return nullptr;
        const std::vector<ListLevel> &levels = list->second.levels;
        return &levels[std::size_t(std::min(level, int(levels.size()) - 1))];
    }

    // A marker with a number or letter before its "." or ")" is a numbered one; any other a bullet.
    static RtfListFormat::Kind markerKind(const QString &listText)
    {
        // "1." and "a)" are numbered; "•", a lone ")" and an empty marker are bullets.
        const QString marker = listText.trimmed();
        if (marker.isEmpty())
            return RtfListFormat::Kind::Bullet;
        const QChar last = marker.back();
        const bool isNumbered = (last == u'.' || last == u')') && marker.size() >= 2 && marker[marker.size() - 2].isLetterOrNumber();
        return isNumbered ? RtfListFormat::Kind::Numbered : RtfListFormat::Kind::Bullet;
    }

    // A JPEG is kept as it is once it decodes. A PNG is decoded and re-encoded as JPEG, and other
    // kinds are dropped. The picture becomes a run only when its parent group holds running text.
    // In a hidden parent it counts as hidden text.
    void finishPicture()
    {
        if (!m_picture)
            return;
        const Picture picture = std::move(*m_picture);
        m_picture.reset();
        QByteArray jpeg;
        QImage image;
        if (picture.kind == PictureKind::Jpeg) {
            image = tryDecodePicture(picture.data, PictureCoding::Jpeg, m_limits.pictures);
            if (!image.isNull())
                jpeg = picture.data;
        } else if (picture.kind == PictureKind::Png) {
            // A PictureError from decoding or encoding drops the picture without failing the
            // parse.
            try {
                image = DecodePng(picture.data, m_limits.pictures);
                jpeg = EncodeJpeg(image, ConvertedPictureQuality);
            } catch (const PictureError &) {
                return;
            }
        }
        if (jpeg.isEmpty() || m_groups.size() < 2)
            return;
        // The group that owned the picture is still on the stack; its parent decides whether
        // the picture stands in running text.
        const GroupState &parent = m_groups[m_groups.size() - 2];
        if (parent.destination != Destination::Text)
            return;
        if (parent.isHidden) {
            m_hasHiddenText = true;
            return;
        }
        RtfRun run;
        run.kind = RtfRun::Kind::Picture;
        run.jpeg = jpeg;
        // The picture group copied its parent's character properties, so the run takes the
        // surrounding text's format.
        run.format = currentFormat();
        // 64-bit arithmetic keeps large goal sizes from overflowing. For
        // \picwgoal2880\picscalex50: 2880 * 50 / 100 / 15 = 96 pixels. A size outside the limits
        // is left unset.
        const qint64 width = qint64(picture.goalWidth) * picture.scaleX / 100 / TwipsPerPixel;
        const qint64 height = qint64(picture.goalHeight) * picture.scaleY / 100 / TwipsPerPixel;
        if (width > 0 && height > 0 && width <= m_limits.pictures.maxWidth
            && height <= m_limits.pictures.maxHeight)
            run.displaySize = QSize(int(width), int(height));
        m_paragraph.runs.append(run);
    }

    const QByteArray &m_bytes;
    const RtfReadLimits &m_limits;
    const RtfParagraphSink &m_sink;
    qsizetype m_position = 0;
    // back() is the innermost open group; its state applies to the next byte or word.
    std::vector<GroupState> m_groups;
    // Keyed by the \f number used in \f and \deff.
    std::map<int, FontEntry> m_fonts;
    int m_currentFont = -1;
    int m_defaultFont = -1;
    // Set by \ansicpg, \mac, \pc and \pca; used for fonts without a code page of their own.
    int m_codePage = 1252;
    bool m_starPending = false;
    int m_unicodeSkipLeft = 0;
    QByteArray m_pendingBytes;
    // The code page in which all of m_pendingBytes are decoded.
    int m_pendingCodePage = 1252;
    std::optional<Picture> m_picture;
    RtfParagraph m_paragraph;
    // nullopt marks the automatic colour.
    std::vector<std::optional<QRgb>> m_colors;
    ColorEntry m_colorEntry;
    std::map<int, ListDefinition> m_lists;     // by \listid
    std::map<int, int> m_overrides;            // \ls to \listid
    std::optional<ListDefinition> m_list;      // the list table entry being read
    std::optional<int> m_overrideList;         // the \listid of the override being read
    std::size_t m_levelOwner = 0;              // the depth of the \listlevel group being read
    bool m_isLevelIgnored = false;             // the level being read is past the last kept
    std::size_t m_numberingTarget = 0;         // the group whose paragraph \pn numbers
    std::set<int> m_startedLists;              // the \ls lists whose first item was read
    OldNumbering m_previousOld = OldNumbering::None;
    RtfListFormat::Kind m_previousKind = RtfListFormat::Kind::None;
    bool m_continuesItem = false;              // the paragraph being read began at a \line
    bool m_hasHiddenText = false;              // the paragraph being read held hidden text
};

} // namespace

// The full message wraps the reason, which is kept on its own as well.
RtfReadError::RtfReadError(const QString &reason)
    : EReadError(u"The RTF file cannot be read: %1."_s.arg(reason))
    , m_reason(reason)
{
}

// Pictures add nothing, so a paragraph of pictures alone gives an empty string.
QString RtfParagraph::plainText() const
{
    QString text;
    for (const RtfRun &run : runs) {
        if (run.kind == RtfRun::Kind::Text)
            text += run.text;
    }
    return text;
}

bool IsMonospaceFace(const QString &name)
{
    static const QStringList faces{u"Courier New"_s, u"Courier"_s,
                                   u"Consolas"_s, u"Lucida Console"_s,
                                   u"Liberation Mono"_s, u"DejaVu Sans Mono"_s,
                                   u"Cousine"_s};
    // A match needs the whole name, in any case: "courier new" matches and "Courier New Bold" does
    // not.
    return faces.contains(name, Qt::CaseInsensitive);
}

// Collects every paragraph in reading order; on an error the exception propagates and no partial
// document is returned.
RtfDocument ReadRtf(const QByteArray &bytes, const RtfReadLimits &limits)
{
    RtfDocument document;
    ReadRtf(bytes, [&document](RtfParagraph &&paragraph) { document.paragraphs.append(std::move(paragraph)); },
            limits);
    return document;
}

// One parser per call. On malformed input RtfReadError is thrown, and the sink may already have
// received the paragraphs before the error.
void ReadRtf(const QByteArray &bytes, const RtfParagraphSink &sink, const RtfReadLimits &limits)
{
    RtfParser parser(bytes, limits, sink);
    parser.parse();
}
