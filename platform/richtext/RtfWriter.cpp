/*
 * Writes a QTextDocument as RTF by walking its root frame: writeFrame hands blocks to writeBlock
 * and tables to writeTable, and these write paragraph, character and picture formats as they go.
 * fontIndex and colorIndex fill the font and colour tables when the walk first meets each font and
 * colour. So build writes the body first and then puts those tables ahead of it. Each WriteRtf
 * call uses a fresh builder, so the tables never carry over from one document to the next.
 */
#include "RtfWriter.h"

#include <CodePage.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int twipsPerPixel = 15; // at 96 pixels per inch
constexpr int defaultTableWidth = 650;

int twips(double pixels)
{
    // Rounds half away from zero: 10.5 pixels give 157.5, so 158 twips.
    return int(std::lround(pixels * twipsPerPixel));
}

class RtfBuilder
{
public:
    explicit RtfBuilder(const QTextDocument &document) : m_document(document) {}

    QByteArray build()
    {
        QByteArray body;
        writeFrame(body, m_document.rootFrame(), false);
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl";
        for (qsizetype i = 0; i < m_fonts.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fswiss\\fcharset0 " + escapeText(m_fonts[i]) + ";}";
        // The empty entry before the first ';' is colour 0, the automatic one, which is why
        // colorIndex adds one.
        out += "}\r\n{\\colortbl ;";
        for (const QColor &color : std::as_const(m_colors))
            out += "\\red" + QByteArray::number(color.red()) + "\\green" + QByteArray::number(color.green())
                   + "\\blue" + QByteArray::number(color.blue()) + ';';
        out += "}\r\n\\viewkind4\r\n";
        out += body;
        out += "}\r\n";
        return out;
    }

private:
    int fontIndex(const QString &family)
    {
        const QString name = family.isEmpty() ? u"Arial"_s : family;
        qsizetype index = m_fonts.indexOf(name);
        if (index < 0) {
            m_fonts.append(name);
            index = m_fonts.size() - 1;
        }
        return int(index);
    }

    // 1-based; 0 is the automatic colour.
    int colorIndex(const QColor &color)
    {
        const QColor opaque = color.toRgb();
        qsizetype index = m_colors.indexOf(opaque);
        if (index < 0) {
            m_colors.append(opaque);
            index = m_colors.size() - 1;
        }
        return int(index) + 1;
    }

    static QByteArray escapeText(const QString &text)
    {
        QByteArray out;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            if (u == u'\\' || u == u'{' || u == u'}') {
                out += '\\';
                out += char(u);
            } else if (u == u'\t') {
                out += "\\tab ";
            } else if (u == 0x2028 || u == u'\n') {
                out += "\\line ";
            } else if (u >= 0x20 && u < 0x7F) {
                out += char(u);
            } else if (const std::optional<quint8> byte = CodePage::encodeChar(ch); byte && *byte >= 0x80) {
                out += "\\'" + QByteArray::number(*byte, 16).rightJustified(2, '0');
            } else if (u >= 0x20) {
                out += "\\u" + QByteArray::number(qint16(u)) + '?';
            }
        }
        return out;
    }

    QByteArray charFormat(const QTextCharFormat &format)
    {
        const QFont font = format.font();
        QByteArray out = "\\plain\\f" + QByteArray::number(fontIndex(font.family()));
        // A font sized in pixels reports no point size and is written as 10 points. Sizes go in
        // half points, so 10.5 points become \fs21.
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 10;
        out += "\\fs" + QByteArray::number(qint64(std::lround(points * 2)));
        if (font.bold())
            out += "\\b";
        if (font.italic())
            out += "\\i";
        if (font.underline())
            out += "\\ul";
        if (font.strikeOut())
            out += "\\strike";
        // Without a foreground brush the run keeps the automatic colour and no \cf is written; the
        // background is never written.
        if (format.foreground().style() != Qt::NoBrush)
            out += "\\cf" + QByteArray::number(colorIndex(format.foreground().color()));
        return out + ' ';
    }

    QByteArray paragraphFormat(const QTextBlockFormat &format, bool inTable)
    {
        QByteArray out = "\\pard";
        if (inTable)
            out += "\\intbl";
        const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        if (alignment & Qt::AlignHCenter)
            out += "\\qc";
        else if (alignment & Qt::AlignRight)
            out += "\\qr";
        else if (alignment & Qt::AlignJustify)
            out += "\\qj";
        else
            out += "\\ql";
        // Margins are written only when they are positive. The first-line indent is also written
        // when it is negative: textIndent -20 gives \fi-300, a hanging indent.
        if (format.topMargin() > 0)
            out += "\\sb" + QByteArray::number(twips(format.topMargin()));
        if (format.bottomMargin() > 0)
            out += "\\sa" + QByteArray::number(twips(format.bottomMargin()));
        if (format.leftMargin() > 0)
            out += "\\li" + QByteArray::number(twips(format.leftMargin()));
        if (format.rightMargin() > 0)
            out += "\\ri" + QByteArray::number(twips(format.rightMargin()));
        if (format.textIndent() != 0)
            out += "\\fi" + QByteArray::number(twips(format.textIndent()));
        return out + ' ';
    }

    QByteArray picture(const QTextImageFormat &format)
    {
        // The image comes from the document's resource of that name, or else from the local file
        // the name points to; with neither, the picture is left out.
        QImage image = m_document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
        if (image.isNull())
            image = QImage(QUrl(format.name()).toLocalFile());
        if (image.isNull())
            return {};
        // deviceIndependentSize is the pixel size over the device pixel ratio, so a 200×100 image
        // at ratio 2 shows at 100×50 unless the format sets a size.
        const QSizeF logical = image.deviceIndependentSize();
        const double width = format.width() > 0 ? format.width() : logical.width();
        const double height = format.height() > 0 ? format.height() : logical.height();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // \picw and \pich give the stored pixels, \picwgoal and \pichgoal the shown size in twips:
        // 100×50 pixels shown become 1500×750.
        QByteArray out = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich"
                         + QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(twips(width))
                         + "\\pichgoal" + QByteArray::number(twips(height)) + "\r\n";
        const QByteArray hex = png.toHex();
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += hex.mid(i, 128) + "\r\n";
        return out + '}';
    }

    // A block's text runs and pictures, then its end (\par, or \cell for a cell's last block).
    void writeBlock(QByteArray &out, const QTextBlock &block, bool inTable, const QByteArray &end)
    {
        // A block's length counts its closing separator, so a length of 1 below means an empty
        // paragraph.
        out += paragraphFormat(block.blockFormat(), inTable);
        // An empty paragraph is as high as its own font.
        if (block.length() <= 1)
            out += charFormat(block.charFormat());
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                out += picture(format.toImageFormat());
                continue;
            }
            // Each run sits in its own group, so its format ends with it; the object replacement
            // character of non-image objects is removed from the text.
            out += '{' + charFormat(format) + escapeText(fragment.text().remove(QChar::ObjectReplacementCharacter))
                   + '}';
        }
        out += end + "\r\n";
    }

    // The right edges of the columns, in twips from the table's left.
    QList<int> columnEdges(const QTextTable *table)
    {
        const QTextTableFormat format = table->format();
        const int columns = table->columns();
        const double total = format.width().type() == QTextLength::FixedLength ? format.width().rawValue()
                                                                                : defaultTableWidth;
        QList<double> widths(columns, -1);
        const QList<QTextLength> constraints = format.columnWidthConstraints();
        double fixed = 0;
        int open = columns;
        // Fixed widths are taken in pixels and percentages of the total; columns with no such
        // constraint share what is left equally, never less than zero.
        for (int c = 0; c < columns && c < constraints.size(); ++c) {
            if (constraints[c].type() == QTextLength::FixedLength) {
                widths[c] = constraints[c].rawValue();
                fixed += widths[c];
                --open;
            } else if (constraints[c].type() == QTextLength::PercentageLength) {
                widths[c] = total * constraints[c].rawValue() / 100.0;
                fixed += widths[c];
                --open;
            }
        }
        // E.g. three columns over 650 pixels with constraints of fixed 100 and 20%: the widths are
        // 100 and 130, the third gets 420, and the edges are 1500, 3450 and 9750 twips.
        const double share = open > 0 ? std::max(total - fixed, 0.0) / open : 0;
        QList<int> edges;
        double x = 0;
        for (int c = 0; c < columns; ++c) {
            x += widths[c] >= 0 ? widths[c] : share;
            edges.append(twips(x));
        }
        return edges;
    }

    void writeTable(QByteArray &out, const QTextTable *table)
    {
        const QList<int> edges = columnEdges(table);
        const Qt::Alignment alignment = table->format().alignment();
        for (int r = 0; r < table->rows(); ++r) {
            QByteArray row = "\\trowd\\trgaph0\\trpaddl0\\trpaddr0";
            if (alignment & Qt::AlignHCenter)
                row += "\\trqc";
            else if (alignment & Qt::AlignRight)
                row += "\\trqr";
            // RTF wants the row properties and every \cellx before the row's cell text, so the
            // text is gathered apart and appended after them.
            QByteArray cells;
            for (int c = 0; c < table->columns();) {
                const QTextTableCell cell = table->cellAt(r, c);
                // cellAt gives the cell covering column c; span counts that cell's columns from c
                // on, and is at least one so the loop always moves on. A cell at column 1 spanning
                // 3 gives one \cellx at the third column's edge.
                const int span = std::max(1, cell.column() + cell.columnSpan() - c);
                if (cell.format().toTableCellFormat().verticalAlignment() == QTextCharFormat::AlignMiddle)
                    row += "\\clvertalc";
                row += "\\cellx" + QByteArray::number(edges.value(c + span - 1));
                // A cell that spans rows has its text only in the row where it begins; in the rows
                // below it stands as an empty cell.
                if (cell.row() == r) {
                    for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it) {
                        // Only blocks that sit directly in the cell are written. A block that is
                        // the cell's last item ends with \cell, the others with \par.
                        if (it.currentBlock().isValid()) {
                            QTextFrame::iterator next = it;
                            ++next;
                            writeBlock(cells, it.currentBlock(), true, next.atEnd() ? "\\cell" : "\\par");
                        }
                    }
                } else {
                    cells += "\\pard\\intbl\\cell\r\n";
                }
                c += span;
            }
            out += row + "\r\n" + cells + "\\row\r\n";
        }
        // Ends \intbl, so the paragraph after the table is not read as part of a cell.
        out += "\\pard\r\n";
    }

    void writeFrame(QByteArray &out, const QTextFrame *frame, bool inTable)
    {
        for (QTextFrame::iterator it = frame->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame *child = it.currentFrame()) {
                if (const auto *table = qobject_cast<const QTextTable *>(child))
                    writeTable(out, table);
                else
                    writeFrame(out, child, inTable);
            } else if (it.currentBlock().isValid()) {
                writeBlock(out, it.currentBlock(), inTable, "\\par");
            }
        }
    }

    const QTextDocument &m_document;
    QStringList m_fonts;
    QList<QColor> m_colors;
};

} // namespace

QByteArray WriteRtf(const QTextDocument &document)
{
    return RtfBuilder(document).build();
}
