#include "ImportSource.h"

#include <BuiltInStyles.h>
#include <CodePage.h>
#include <RtfReader.h>

#include <FileErrors.h>

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>

using namespace Qt::Literals::StringLiterals;

namespace {

int styleOfFormat(const RtfCharFormat &format)
{
    if (format.fixedPitch)
        return RVBuiltIn::MonowidthFont;
    if (format.bold)
        return RVBuiltIn::MainTextBold;
    return RVBuiltIn::MainText;
}

} // namespace

QString ImportLine::plainText() const
{
    QString text;
    for (const ImportSegment &segment : segments) {
        if (!segment.isPicture)
            text += segment.text;
    }
    return text;
}

QString ImportLine::displayText() const
{
    QString text;
    for (const ImportSegment &segment : segments)
        text += segment.isPicture ? QString(QChar::ObjectReplacementCharacter) : segment.text;
    return text;
}

QString cleanImportText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0x2028 || u == 0x2029)
            clean += u' ';
        else if ((u < 0x20 && u != u'\t') || u == 0x7F)
            continue;
        else
            clean += c;
    }
    return clean;
}

QString decodeImportText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return CodePage::decodeAnsi(bytes);
}

QList<ImportLine> textSourceLines(const QByteArray &bytes)
{
    const QString text = decodeImportText(bytes);
    QList<ImportLine> lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    auto addLine = [&lines, &text](qsizetype from, qsizetype to) {
        ImportLine line;
        line.segments.append(ImportSegment{false, cleanImportText(text.mid(from, to - from)), 0, {}, {}});
        lines.append(line);
    };
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        addLine(start, i);
        if (c == u'\r' && i + 1 < size && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < size)
        addLine(start, size);
    return lines;
}

QList<ImportLine> rtfSourceLines(const QByteArray &bytes)
{
    const RtfDocument document = ReadRtf(bytes);
    QList<ImportLine> lines;
    lines.reserve(document.paragraphs.size());
    for (const RtfParagraph &paragraph : document.paragraphs) {
        ImportLine line;
        for (const RtfRun &run : paragraph.runs) {
            if (run.kind == RtfRun::Kind::Picture) {
                line.segments.append(ImportSegment{true, {}, 0, run.jpeg, run.displaySize});
                continue;
            }
            const QString text = cleanImportText(run.text);
            const int styleNo = styleOfFormat(run.format);
            if (text.isEmpty())
                continue;
            if (!line.segments.isEmpty() && !line.segments.back().isPicture
                && line.segments.back().styleNo == styleNo) {
                line.segments.back().text += text;
            } else {
                line.segments.append(ImportSegment{false, text, styleNo, {}, {}});
            }
        }
        lines.append(line);
    }
    return lines;
}

QString importSourceTooLargeText()
{
    return u"The selected file is too large to import. Files of up to 64 MB can be imported."_s;
}

QList<ImportLine> loadImportSource(const QString &fileName, ImportSourceKind kind)
{
    QFile file(fileName);
    if (QFileInfo(fileName).isDir())
        throw EFOpenError(u"Cannot open file \"%1\". %2"_s.arg(fileName, qt_error_string(EISDIR)));
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(u"Cannot open file \"%1\". %2"_s.arg(fileName, file.errorString()));
    if (file.size() > MaxImportSourceSize)
        throw EFOpenError(importSourceTooLargeText());
    // One byte more than the limit tells a file that grew since its size was taken.
    const QByteArray bytes = file.read(MaxImportSourceSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(file.errorString());
    if (bytes.size() > MaxImportSourceSize)
        throw EFOpenError(importSourceTooLargeText());
    return kind == ImportSourceKind::Rtf ? rtfSourceLines(bytes) : textSourceLines(bytes);
}
