/*
 * Builds the pieces of question panes in a QTextDocument at a cursor. Style lookups fall back to
 * one static built-in table. Block tables go through the document's LongTextPager when it has one,
 * else through CreateBlockTable. The append helpers move the cursor to the document end before and
 * after inserting, so each piece lands below the last one.
 */
#include "ViewTables.h"

#include "LongTextPager.h"

#include <BuiltInStyles.h>
#include <RVDocument.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>
#include <RVHelpers.h>
#include <RVStyle.h>
#include <WideObjectScroll.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counts the text, paragraph and list styles of a table, for the reader of stored documents.
RVStyleCounts countsOf(const TRVStyle &styles)
{
    RVStyleCounts counts;
    counts.textStyles = int(styles.TextStyles().size());
    counts.paraStyles = int(styles.ParaStyles().size());
    counts.listStyles = int(styles.ListStyles().size());
    return counts;
}

} // namespace

const TRVStyle &shownStyles(const TRVStyle *styles)
{
    // Built once, on first use, and shared by every pane that has no table of its own.
    static const TRVStyle builtIn = makeBuiltInStyleTable();
    return styles != nullptr ? *styles : builtIn;
}

QFont textStyleFont(const TRVStyle *styles, int styleNo)
{
    const TRVStyle &table = shownStyles(styles);
    // An empty text-style table has no style to look up, so a fixed 10-point Arial is answered
    // instead.
    if (table.TextStyles().empty())
        return QFont(u"Arial"_s, 10);
    const TFontInfo &info = table.textStyle(styleNo);
    QFont font(info.FontName, shownFontSize(info.Size));
    font.setBold(info.Style & RVFontStyle::fsBold);
    font.setItalic(info.Style & RVFontStyle::fsItalic);
    font.setUnderline(info.Style & RVFontStyle::fsUnderline);
    font.setStrikeOut(info.Style & RVFontStyle::fsStrikeOut);
    return font;
}

QTextTable *appendBlockTable(QTextCursor &cursor, const TRVStyle *styles, const QByteArray &block,
                             bool singleCell, TColor textColor)
{
    cursor.movePosition(QTextCursor::End);
    QTextTable *table = insertBlockTable(cursor, styles, block, singleCell, textColor);
    cursor.movePosition(QTextCursor::End);
    return table;
}

QTextTable *insertBlockTable(QTextCursor &cursor, const TRVStyle *styles, const QByteArray &block,
                             bool singleCell, TColor textColor, qreal labelWidth)
{
    // A pane that pages long texts shows a long block a part at a time.
    LongTextPager *pager = LongTextPager::of(*cursor.document());
    // The pager may answer null for a block; the ordinary table is then built. Without a pager the
    // ordinary table is always built.
    QTextTable *table = pager != nullptr
                            ? pager->appendBlockTable(cursor, block, singleCell, textColor, shownStyles(styles),
                                                      labelWidth)
                            : nullptr;
    if (table == nullptr)
        table = CreateBlockTable(cursor, block, singleCell, textColor, shownStyles(styles), labelWidth);
    return table;
}

QTextTable *appendTable(QTextCursor &cursor, int columns)
{
    cursor.movePosition(QTextCursor::End);
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setMargin(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    QTextTable *table = cursor.insertTable(1, columns, format);
    // insertTable leaves the cursor in the first cell; moving to the end puts the next append
    // below the table.
    cursor.movePosition(QTextCursor::End);
    return table;
}

void styleInfoBox(QTextTable *table, int verticalBorderSpacing, bool hidesTop, bool hidesBottom)
{
    SetInfoTableStyle(*table);
    QTextTableFormat format = table->format();
    format.setMargin(0);
    // A box that continues the previous one starts a pixel higher, over that box's bottom
    // padding: the layout leaves a pixel between two tables that would show as a seam.
    format.setTopMargin(hidesTop ? verticalBorderSpacing - 1 : verticalBorderSpacing);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    // A picture wider than the view widens the box instead of running past its edge.
    format.setProperty(WideObjectScroll::HoldsPicturesProperty, true);
    table->setFormat(format);
    QTextTableCell cell = table->cellAt(0, 0);
    QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
    // Only cell 0,0 has its borders changed; a zero top or bottom border lets two adjoining boxes
    // read as one.
    if (hidesTop)
        cellFormat.setTopBorder(0);
    if (hidesBottom)
        cellFormat.setBottomBorder(0);
    cell.setFormat(cellFormat);
}

void appendBreak(QTextCursor &cursor, int width, TColor color)
{
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat format;
    // clWindow makes a spacer: a block of fixed line height width, whose 1-point font keeps the
    // text from adding height. Every other colour inserts a block with a full-width horizontal
    // rule.
    if (color == clWindow) {
        format.setLineHeight(width, QTextBlockFormat::FixedHeight);
        QTextCharFormat tiny;
        tiny.setFontPointSize(1);
        cursor.insertBlock(format, tiny);
    } else {
        format.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                           QTextLength(QTextLength::PercentageLength, 100));
        cursor.insertBlock(format);
    }
    // An empty ordinary block follows in both cases, so later text does not take the spacer's or
    // the rule's format.
    cursor.insertBlock(QTextBlockFormat());
}

void insertStyledText(QTextCursor &cursor, const TRVStyle *styles, int styleNo, const QString &text,
                      TColor color)
{
    const TRVStyle &table = shownStyles(styles);
    QTextCharFormat format = textStyleFormat(table, styleNo);
    // clWindowText means the style's own colour. Any other colour is used as given and is also
    // stored on the format as DisplayColor.
    const QColor shown = toQColor(color == clWindowText ? table.textStyle(styleNo).Color : color);
    if (shown.isValid())
        format.setForeground(shown);
    if (color != clWindowText)
        format.setProperty(RVTextProperty::DisplayColor, shown);
    cursor.insertText(text, format);
}

void insertRichText(QTextCursor &cursor, const TRVStyle *styles, const QByteArray &document)
{
    if (document.isEmpty())
        return;
    const TRVStyle &table = shownStyles(styles);
    const RVReadResult result = readRVFDocumentPartially(document, countsOf(table));
    // The object handler is registered on the cursor's document before the content is inserted
    // into it.
    registerRVObjectHandler(*cursor.document(), table);
    insertRVDocument(cursor, result.document, table);
}
