/*
 * Builds the lines of a text or RTF import source: the file is read whole within the size limit, a
 * text file is decoded and split at its line ends, and an RTF file is appended paragraph by
 * paragraph with list marker, runs and pictures. All characters go into one growing text. Style
 * changes, pictures and markers are recorded at the text's size when they are added, so their
 * positions never decrease. The binary searches in styleAt, firstPictureFrom and listMarkerAt
 * depend on that order. plainText then gives one line's text without its picture characters, for
 * the line tests.
 */
#include "ImportSource.h"

#include <BuiltInStyles.h>
#include <CodePage.h>
#include <RVDocument.h>
#include <RtfReader.h>
#include <RtfStyles.h>

#include <FileErrors.h>
#include <ReadLockedFile.h>

#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char16_t PictureCharacter = QChar::ObjectReplacementCharacter;

// The built-in text style closest to a run's formatting, colours left out.
int builtInStyleOfFormat(const RtfCharFormat &format)
{
    // Fixed pitch outranks every other attribute: a monospace run keeps only its boldness and
    // drops underline. Bold outranks underline, so bold underlined text maps to MainTextBold.
    const bool isMonospace = format.fixedPitch || IsMonospaceFace(format.fontName);
    if (isMonospace)
        return format.bold ? RVBuiltIn::MonowidthBold : RVBuiltIn::MonowidthFont;
    if (format.bold)
        return RVBuiltIn::MainTextBold;
    if (format.underline)
        return RVBuiltIn::Underline;
    return RVBuiltIn::MainText;
}

// The text style of a run: the closest built-in one, or for coloured text a copy of it with the
// run's colours.
int styleOfFormat(const RtfCharFormat &format, ImportLines &lines)
{
    const int builtIn = builtInStyleOfFormat(format);
    // Uncoloured runs use the built-in index directly, so the table grows only for coloured text,
    // and textStyleOf reuses an equal entry when a colour repeats.
    if (!format.color && !format.background)
        return builtIn;
    TFontInfo font = lines.styles().textStyle(builtIn);
    setRtfColors(font, format);
    return lines.textStyleOf(font);
}

// Dropping CR and LF here means the only '\n' in the text is the one endLine writes.
bool isDroppedControl(char16_t u)
{
    return (u < 0x20 && u != u'\t') || u == 0x7F;
}

} // namespace

ImportLines::ImportLines() : m_styleTable(makeBuiltInStyleTable())
{
}

void ImportLines::setStyle(int styleNo)
{
    // An unchanged style records nothing, so a run of equal styles costs no entry.
    if (styleNo == m_currentStyle)
        return;
    // A change at the current end has covered no character yet and is replaced, keeping positions
    // strictly increasing. For example, switching to style 1 and then to 2 before any text leaves
    // the single entry {end, 2}.
    if (!m_styles.empty() && m_styles.back().position == m_text.size())
        m_styles.pop_back();
    m_styles.push_back(ImportStyleChange{m_text.size(), styleNo});
    m_currentStyle = styleNo;
}

void ImportLines::appendText(QStringView text, int styleNo)
{
    if (text.isEmpty())
        return;
    setStyle(styleNo);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x2028 || u == 0x2029)
            m_text += u' ';
        else if (!isDroppedControl(u))
            m_text += c;
    }
}

void ImportLines::appendPicture(const QByteArray &jpeg, QSize displaySize)
{
    // The position is taken before the U+FFFC is appended, so it points at that character; the
    // current style is not changed by a picture.
    m_pictures.push_back(ImportPicture{m_text.size(), jpeg, displaySize});
    m_text += QChar(PictureCharacter);
}

void ImportLines::appendListMarker(const RVItem &marker, QStringView text)
{
    // The marker text is appended in style 0 so that the line tests read it like a typed number.
    // textLength is measured after appendText, so dropped control characters are not counted.
    const qsizetype position = m_text.size();
    appendText(text);
    m_markers.push_back(ImportListMarker{position, m_text.size() - position, marker.listNo(), marker.startFrom(),
                                         marker.isReset()});
}

int ImportLines::textStyleOf(const TFontInfo &font)
{
    return findOrAppendTextStyle(m_styleTable, font);
}

void ImportLines::endLine()
{
    m_text += u'\n';
    ++m_lineCount;
}

int ImportLines::styleAt(qsizetype position) const
{
    // upper_bound finds the first change after position, and the one before it is in force. With
    // changes {0,0} and {5,2}, position 5 gives style 2 and position 4 gives style 0. Before the
    // first change, or with none, the style is 0.
    const auto after = std::upper_bound(m_styles.cbegin(), m_styles.cend(), position,
                                        [](qsizetype at, const ImportStyleChange &change) { return at < change.position; });
    return after == m_styles.cbegin() ? 0 : std::prev(after)->styleNo;
}

std::size_t ImportLines::firstPictureFrom(qsizetype position) const
{
    const auto first = std::lower_bound(m_pictures.cbegin(), m_pictures.cend(), position,
                                        [](const ImportPicture &picture, qsizetype at) { return picture.position < at; });
    return std::size_t(first - m_pictures.cbegin());
}

const ImportListMarker *ImportLines::listMarkerAt(qsizetype lineStart) const
{
    // Only a marker at exactly lineStart counts; any other nearest match gives nullptr.
    const auto found = std::lower_bound(m_markers.cbegin(), m_markers.cend(), lineStart,
                                        [](const ImportListMarker &marker, qsizetype at) { return marker.position < at; });
    return found != m_markers.cend() && found->position == lineStart ? &*found : nullptr;
}

QString ImportLines::plainText(qsizetype start, qsizetype end) const
{
    std::size_t picture = firstPictureFrom(start);
    // When no picture lies in [start, end) the line is copied directly.
    if (picture >= m_pictures.size() || m_pictures[picture].position >= end)
        return m_text.mid(start, end - start);
    QString text;
    text.reserve(end - start);
    // Segments between pictures are copied, and from = to + 1 skips each U+FFFC. For "ab", a
    // picture at 2, then "cd", this copies "ab", jumps to 3 and then copies "cd".
    for (qsizetype from = start; from < end;) {
        const qsizetype to = picture < m_pictures.size() ? std::min(end, m_pictures[picture].position) : end;
        text += QStringView(m_text).mid(from, to - from);
        from = to + 1;
        ++picture;
    }
    return text;
}

QString decodeImportText(const QByteArray &bytes)
{
    // The byte-order marks are tested first and removed, so a UTF-8 mark never reaches the text.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const auto encoding = bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE;
        QStringDecoder utf16(encoding, QStringConverter::Flag::Stateless);
        return utf16.decode(QByteArrayView(bytes).sliced(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sends the whole file to CodePage::decodeAnsi instead.
    if (!utf8.hasError())
        return text;
    return CodePage::decodeAnsi(bytes);
}

ImportLines textSourceLines(const QByteArray &bytes)
{
    const QString text = decodeImportText(bytes);
    const QStringView view(text);
    ImportLines lines;
    // One extra character leaves room for a final '\n' that the file may lack.
    lines.reserve(text.size() + 1);
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t u = text[i].unicode();
        if (u != u'\r' && u != u'\n')
            continue;
        lines.appendText(view.mid(start, i - start));
        lines.endLine();
        // CR followed by LF is one line end, so "a\r\nb\rc\n" gives the lines a, b, c. An empty
        // line still gets its '\n' because endLine runs even when appendText adds nothing.
        if (u == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text after the last line end forms a final line; a file ending in a line end adds no empty
    // line.
    if (start < size) {
        lines.appendText(view.mid(start));
        lines.endLine();
    }
    return lines;
}

ImportLines rtfSourceLines(const QByteArray &bytes)
{
    ImportLines lines;
    ReadRtf(bytes, [&lines](RtfParagraph &&paragraph) {
        // The marker text goes in before the runs, so it sits at the line's start, where
        // listMarkerAt looks for it.
        if (const std::optional<RVItem> marker = rtfListMarker(paragraph.list, RVBuiltIn::NormalText))
            lines.appendListMarker(*marker, paragraph.listText);
        for (const RtfRun &run : std::as_const(paragraph.runs)) {
            if (run.kind == RtfRun::Kind::Picture)
                lines.appendPicture(run.jpeg, run.displaySize);
            else
                lines.appendText(run.text, styleOfFormat(run.format, lines));
        }
        // Every paragraph, even an empty one, ends one line, so line i stays paragraph i.
        lines.endLine();
    });
    return lines;
}

QString importSourceTooLargeText()
{
    return u"The selected file is too large to import. Files of up to 64 MB can be imported."_s;
}

ImportLines loadImportSource(const QString &fileName, ImportSourceKind kind)
{
    QByteArray bytes;
    try {
        bytes = readWholeFile(fileName, MaxImportSourceSize);
    } catch (const ENotRegularFile &) {
        throw;
    } catch (const EFOpenError &error) {
        throw EFOpenError(CannotOpenFileText(fileName, error.Message()));
    }
    // A read larger than the limit is refused with the too-large warning instead of being parsed.
    if (bytes.size() > MaxImportSourceSize)
        throw EFOpenError(importSourceTooLargeText());
    return kind == ImportSourceKind::Rtf ? rtfSourceLines(bytes) : textSourceLines(bytes);
}
