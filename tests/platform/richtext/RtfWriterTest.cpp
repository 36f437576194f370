/*
 * Checks the bytes that WriteRtf produces for a QTextDocument by searching them for expected RTF
 * control words, so each expectation fixes an exact spelling, order and unit in the output. The
 * first test covers fonts, colours, paragraph alignment, escaping and line breaks. The second
 * covers tables with merged cells and a picture drawn smaller than its pixel size. Every case also
 * runs groupsBalance, which requires the output to form a single top-level group.
 */
#include <RtfWriter.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// Braces balance once escaped braces are left out, and the document is one group.
bool groupsBalance(const QByteArray &rtf)
{
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        // Closing the outermost group with three or more bytes still after it means stray text or
        // a second top-level group follows, and the check fails; at most two trailing bytes, such
        // as "\r\n", may follow.
        if (rtf[i] == '{')
            ++depth;
        else if (rtf[i] == '}' && --depth == 0 && i + 3 < rtf.size())
            return false;
    }
    // A group left open keeps depth above zero, so the check fails.
    return depth == 0;
}

} // namespace

TEST(RtfWriter, WritesParagraphsRunsAndEscapes)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // Lengths are converted at 15 twips per pixel, so this 20-pixel margin appears as \sa300.
    centred.setBottomMargin(20);
    cursor.setBlockFormat(centred);
    QTextCharFormat bold;
    bold.setFontFamilies({u"Arial"_s});
    // RTF font sizes are in half-points, so 16 points is written as \fs32.
    bold.setFontPointSize(16);
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(255, 0, 0));
    cursor.insertText(u"Title {x} \\ caf\u00e9 \u20ac \u0416"_s, bold);
    cursor.insertBlock(QTextBlockFormat());
    // U+2028 is a line break inside a paragraph and must come out as \line, not as a new
    // paragraph.
    cursor.insertText(u"line"_s + QChar(0x2028) + u"two"_s);

    const QByteArray rtf = WriteRtf(document);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    EXPECT_TRUE(groupsBalance(rtf));
    EXPECT_TRUE(rtf.contains("\\fswiss\\fcharset0 Arial;}"));
    EXPECT_TRUE(rtf.contains("\\red255\\green0\\blue0;"));
    EXPECT_TRUE(rtf.contains("\\pard\\qc\\sa300 "));
    EXPECT_TRUE(rtf.contains("\\fs32\\b\\cf1 Title \\{x\\} \\\\ caf\\'e9 \\'80 \\u1046?}"));
    EXPECT_TRUE(rtf.contains("line\\line two}"));
}

TEST(RtfWriter, TablesSpanCellsAndPicturesKeepTheirShownSize)
{
    QTextDocument document;
    QImage picture(30, 10, QImage::Format_RGB32);
    picture.fill(Qt::green);
    document.addResource(QTextDocument::ImageResource, QUrl(u"chart"_s), picture);
    QTextCursor cursor(&document);
    QTextTableFormat format;
    format.setWidth(QTextLength(QTextLength::FixedLength, 650));
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 110), QTextLength()});
    format.setAlignment(Qt::AlignHCenter);
    QTextTable *table = cursor.insertTable(2, 2, format);
    // Merging the first row leaves it with a single cell, so that row has only one \cellx
    // boundary.
    table->mergeCells(0, 0, 1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(u"wide"_s);
    QTextImageFormat image;
    image.setName(u"chart"_s);
    image.setWidth(449);
    image.setHeight(93);
    table->cellAt(1, 1).firstCursorPosition().insertImage(image);

    const QByteArray rtf = WriteRtf(document);
    EXPECT_TRUE(groupsBalance(rtf));
    // The table width of 650 pixels times 15 gives the right edge at 9750 twips.
    EXPECT_TRUE(rtf.contains("\\trqc\\cellx9750\r\n"));              // the merged cell spans the table
    // 110 × 15 = 1650 for the fixed first column; the unconstrained second column runs to the
    // table edge.
    EXPECT_TRUE(rtf.contains("\\trqc\\cellx1650\\cellx9750\r\n"));   // 110 pixels, then the rest
    EXPECT_TRUE(rtf.contains("wide}\\cell"));
    // \picw and \pich give the image's own 30 × 10 pixels, while the goal sizes give the shown 449
    // × 93 pixels times 15 (6735, 1395). The hex data that follows starts with the PNG signature.
    EXPECT_TRUE(rtf.contains("{\\pict\\pngblip\\picw30\\pich10\\picwgoal6735\\pichgoal1395\r\n89504e47"));
    // Each of the two table rows ends with exactly one \row.
    EXPECT_EQ(rtf.count("\\row"), 2);
}
