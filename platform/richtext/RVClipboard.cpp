#include "RVClipboard.h"

#include "BuiltInStyles.h"
#include "RVDocumentBridge.h"
#include "RVFCodec.h"
#include "RVPropertyList.h"
#include "RtfReader.h"
#include "RtfStyles.h"
#include "RtfWriter.h"

#include <CodePage.h>

#include <QHash>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString rtfMimeType = u"text/rtf"_s;
const QString rtfMimeTypeOld = u"application/rtf"_s;

// Pictures written as RTF are decoded at most this large on either side.
constexpr int largestRtfPicture = 4096;

// The native payload: the length of the styles record (4 bytes, little endian), the styles
// record of the styles the document uses beyond the built-in ones, then the document.
QByteArray packNative(const QByteArray &stylesRecord, const QByteArray &document)
{
    QByteArray packed(4, '\0');
    qToLittleEndian<quint32>(quint32(stylesRecord.size()), packed.data());
    return packed + stylesRecord + document;
}

// Renumbers the added styles a document uses so that they follow the built-in ones in the
// order of first use, and answers the table of those styles alone.
TRVStyle compactStyles(RVDocument &document, const TRVStyle &styles)
{
    TRVStyle used = makeBuiltInStyleTable();
    QHash<int, int> textIndexes;
    QHash<int, int> paraIndexes;
    auto renumber = [](int index, int builtIn, QHash<int, int> &indexes, auto &entries, const auto &source) {
        if (index < builtIn || std::size_t(index) >= source.size())
            return index < builtIn ? index : 0;
        const auto found = indexes.constFind(index);
        if (found != indexes.constEnd())
            return found.value();
        const int next = int(entries.size());
        entries.push_back(source[std::size_t(index)]);
        indexes.insert(index, next);
        return next;
    };
    for (RVItem &item : document.items) {
        if (item.kind == RVItemKind::Text)
            item.styleNo = renumber(item.styleNo, kBuiltInTextStyleCount, textIndexes, used.TextStyles(), styles.TextStyles());
        item.paraNo = renumber(item.paraNo, kBuiltInParaStyleCount, paraIndexes, used.ParaStyles(), styles.ParaStyles());
    }
    return used;
}

// The native document of the data with its styles found or appended in styles; nothing when the
// data holds none or one that cannot be read.
std::optional<RVDocument> readNative(const QByteArray &packed, TRVStyle &styles, int paraNo)
{
    if (packed.size() < 4)
        return std::nullopt;
    const quint32 recordSize = qFromLittleEndian<quint32>(packed.constData());
    if (recordSize > quint32(packed.size() - 4))
        return std::nullopt;
    RVAddedStyles added;
    RVDocument document;
    try {
        added = readStylesRecord(packed.mid(4, qsizetype(recordSize)));
        RVStyleCounts counts;
        counts.textStyles = kBuiltInTextStyleCount + int(added.textStyles.size());
        counts.paraStyles = kBuiltInParaStyleCount + int(added.paraStyles.size());
        counts.listStyles = int(styles.ListStyles().size());
        document = readRVFDocument(packed.mid(4 + qsizetype(recordSize)), counts);
    } catch (const EReadError &) {
        return std::nullopt;
    }
    QHash<int, int> textIndexes;
    QHash<int, int> paraIndexes;
    for (RVItem &item : document.items) {
        if (item.kind == RVItemKind::Text && item.styleNo >= kBuiltInTextStyleCount) {
            const int index = item.styleNo;
            if (!textIndexes.contains(index))
                textIndexes.insert(index, findOrAppendTextStyle(
                                              styles, added.textStyles[std::size_t(index - kBuiltInTextStyleCount)]));
            item.styleNo = textIndexes.value(index);
        }
        if (item.paraNo >= kBuiltInParaStyleCount) {
            const int index = item.paraNo;
            if (!paraIndexes.contains(index))
                paraIndexes.insert(index, findOrAppendParaStyle(
                                              styles, added.paraStyles[std::size_t(index - kBuiltInParaStyleCount)]));
            item.paraNo = paraIndexes.value(index);
        }
        if (styles.paraStyle(item.paraNo).Options & RVParaOptions::rvpaoReadOnly)
            item.paraNo = paraNo;
    }
    return document;
}

// The text style of an RTF run: the main text style in the program's face of the run's pitch,
// with the run's size, weight, slant, underline and colours; a Unicode one for text the code
// page cannot hold.
int textStyleOf(const RtfCharFormat &format, bool isUnicode, TRVStyle &styles)
{
    TFontInfo font = styles.textStyle(RVBuiltIn::MainText);
    font.FontName = format.fixedPitch || IsMonospaceFace(format.fontName) ? u"Courier New"_s : u"Arial"_s;
    if (format.halfPoints >= 2)
        font.Size = qMin(format.halfPoints / 2, LargestFontSize);
    font.Style = (format.bold ? RVFontStyle::fsBold : 0) | (format.italic ? RVFontStyle::fsItalic : 0)
        | (format.underline ? RVFontStyle::fsUnderline : 0);
    font.Unicode = font.Unicode || isUnicode;
    setRtfColors(font, format);
    return findOrAppendTextStyle(styles, font);
}

// throws RtfReadError
RVDocument readRtf(const QByteArray &bytes, TRVStyle &styles, int paraNo)
{
    RVDocument document;
    ReadRtf(bytes, [&](RtfParagraph &&paragraph) {
        int options = 0;
        // A list item opens with its marker; the marker the RTF writer rendered is not text.
        if (const std::optional<RVItem> marker = rtfListMarker(paragraph.list, paraNo)) {
            document.items.append(*marker);
            options = RVItemOption::ContinuesParagraph;
        }
        const qsizetype firstItem = document.items.size();
        for (const RtfRun &run : std::as_const(paragraph.runs)) {
            if (run.kind == RtfRun::Kind::Picture) {
                RVItem picture = RVItem::makePicture("TJPEGImage", run.jpeg, paraNo, options);
                if (run.displaySize.isValid())
                    picture.properties = {"width=" + QByteArray::number(run.displaySize.width()),
                                          "height=" + QByteArray::number(run.displaySize.height())};
                document.items.append(picture);
            } else if (!run.text.isEmpty()) {
                const int styleNo = textStyleOf(run.format, !CodePage::canEncodeAnsi(run.text), styles);
                document.items.append(RVItem::makeText(styleNo, paraNo, run.text,
                                                       styles.textStyle(styleNo).Unicode, options));
            } else {
                continue;
            }
            options = RVItemOption::ContinuesParagraph;
        }
        // An empty paragraph, or list item, holds an empty text item of the main style.
        if (document.items.size() == firstItem)
            document.items.append(RVItem::makeText(RVBuiltIn::MainText, paraNo, QString(), false, options));
    });
    // The paragraph that ends the RTF ends the pasted text; no empty paragraph follows it.
    if (document.items.size() > 1 && document.items.last().kind == RVItemKind::Text
        && document.items.last().text.isEmpty() && document.items.last().startsParagraph())
        document.items.removeLast();
    return document;
}

} // namespace

void putRichText(QMimeData &data, const QTextCursor &range, TRVStyle &styles)
{
    putRichText(data, saveRVDocument(range, styles),
                range.hasSelection() ? range.selectedText() : range.document()->toPlainText(), styles);
}

void putRichText(QMimeData &data, RVDocument document, QString text, TRVStyle &styles)
{
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    text.remove(QChar::ObjectReplacementCharacter);
    data.setText(text);

    QTextDocument scratch;
    setLargestPictureSide(scratch, largestRtfPicture);
    loadRVDocument(scratch, document, styles);
    data.setData(rtfMimeType, WriteRtf(scratch));

    const TRVStyle used = compactStyles(document, styles);
    try {
        data.setData(QString::fromUtf16(RichTextMimeType), packNative(writeStylesRecord(used), writeRVFDocument(document)));
    } catch (const EWriteError &) {
        // The text and RTF still carry it.
    }
}

bool hasRichText(const QMimeData &data)
{
    return data.hasFormat(QString::fromUtf16(RichTextMimeType)) || data.hasFormat(rtfMimeType)
        || data.hasFormat(rtfMimeTypeOld);
}

std::optional<RVDocument> takeRichText(const QMimeData &data, TRVStyle &styles, int paraNo)
{
    const QString native = QString::fromUtf16(RichTextMimeType);
    if (data.hasFormat(native)) {
        if (std::optional<RVDocument> document = readNative(data.data(native), styles, paraNo))
            return document;
    }
    for (const QString &type : {rtfMimeType, rtfMimeTypeOld}) {
        if (data.hasFormat(type))
            return readRtf(data.data(type), styles, paraNo);
    }
    return std::nullopt;
}

RVDocument joinParagraphs(const RVDocument &document)
{
    RVDocument joined;
    joined.version = document.version;
    joined.subVersion = document.subVersion;
    bool isFirst = true;
    // A paragraph or line opened by an item that is left out (a list marker, a picture) still
    // parts its text from what came before.
    bool breaksBefore = false;
    for (const RVItem &item : document.items) {
        breaksBefore = breaksBefore || item.startsParagraph() || (item.options & RVItemOption::LineBreakBefore);
        if (item.kind != RVItemKind::Text)
            continue;
        if (!isFirst && breaksBefore)
            joined.items.append(
                RVItem::makeText(item.styleNo, item.paraNo, u" "_s, item.isUnicode(), RVItemOption::ContinuesParagraph));
        RVItem continued = item;
        continued.options = (item.options & RVItemOption::Unicode) | RVItemOption::ContinuesParagraph;
        joined.items.append(continued);
        isFirst = false;
        breaksBefore = false;
    }
    return joined;
}
