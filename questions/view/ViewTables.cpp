#include "ViewTables.h"

#include <BuiltInStyles.h>
#include <RVDocument.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>
#include <RVStyle.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;

namespace {

QTextTableFormat plainTableFormat()
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setMargin(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    return format;
}

// Without a table of their own, the panes show the built-in styles.
const TRVStyle &builtInStyles()
{
    static const TRVStyle styles = makeBuiltInStyleTable();
    return styles;
}

QTextCharFormat styleFormat(const TRVStyle *styles, int styleNo, TColor color)
{
    if (styles == nullptr)
        styles = &builtInStyles();
    QTextCharFormat format = textStyleFormat(*styles, styleNo);
    TColor shown = color;
    if (shown == clWindowText && styles != nullptr)
        shown = styles->textStyle(styleNo).Color;
    const QColor qColor = toQColor(shown);
    if (qColor.isValid())
        format.setForeground(qColor);
    return format;
}

RVStyleCounts countsOf(const TRVStyle *styles)
{
    RVStyleCounts counts;
    if (styles != nullptr) {
        counts.textStyles = int(styles->TextStyles().size());
        counts.paraStyles = int(styles->ParaStyles().size());
        counts.listStyles = int(styles->ListStyles().size());
    }
    return counts;
}

} // namespace

QFont textStyleFont(const TRVStyle *styles, int styleNo)
{
    if (styles == nullptr)
        styles = &builtInStyles();
    if (styles->TextStyles().empty())
        return QFont(u"Arial"_s, 10);
    const TFontInfo &info = styles->textStyle(styleNo);
    QFont font(info.FontName, info.Size);
    font.setBold(info.Style & RVFontStyle::fsBold);
    font.setItalic(info.Style & RVFontStyle::fsItalic);
    font.setUnderline(info.Style & RVFontStyle::fsUnderline);
    font.setStrikeOut(info.Style & RVFontStyle::fsStrikeOut);
    return font;
}

QTextTable *appendTable(QTextCursor &cursor, int columns)
{
    cursor.movePosition(QTextCursor::End);
    QTextTable *table = cursor.insertTable(1, columns, plainTableFormat());
    cursor.movePosition(QTextCursor::End);
    return table;
}

QTextTable *appendBlockTable(QTextCursor &cursor, const TRVStyle *styles, const QByteArray &block,
                             bool singleCell, TColor textColor)
{
    QTextTable *table = appendTable(cursor, singleCell ? 1 : 3);
    SetChoiceTableSpacing(table);
    if (!singleCell) {
        QTextTableFormat format = table->format();
        format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 21),
                                          QTextLength(QTextLength::FixedLength, 21),
                                          QTextLength(QTextLength::VariableLength, 0)});
        table->setFormat(format);
    }
    QTextCursor content = table->cellAt(0, singleCell ? 0 : 2).firstCursorPosition();
    insertRichText(content, styles, block, textColor);
    cursor.movePosition(QTextCursor::End);
    return table;
}

void SetChoiceTableSpacing(QTextTable *table)
{
    QTextTableFormat format = table->format();
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    // Border spacing: horizontal 5, vertical 2 around the table.
    format.setLeftMargin(5);
    format.setRightMargin(5);
    format.setTopMargin(2);
    format.setBottomMargin(2);
    table->setFormat(format);
}

void SetInfoTableStyle(QTextTable *table, int verticalBorderSpacing)
{
    QTextTableFormat format = table->format();
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    format.setMargin(0);
    format.setTopMargin(verticalBorderSpacing);
    format.setBackground(toQColor(clInfoBk));
    table->setFormat(format);
    QTextTableCellFormat cellFormat = table->cellAt(0, 0).format().toTableCellFormat();
    cellFormat.setBackground(toQColor(clInfoBk));
    cellFormat.setBorder(1);
    cellFormat.setBorderBrush(toQColor(clBtnShadow));
    cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    table->cellAt(0, 0).setFormat(cellFormat);
}

void appendBreak(QTextCursor &cursor, int width, TColor color)
{
    cursor.movePosition(QTextCursor::End);
    QTextBlockFormat format;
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
    cursor.insertBlock(QTextBlockFormat());
}

void insertStyledText(QTextCursor &cursor, const TRVStyle *styles, int styleNo, const QString &text,
                      TColor color)
{
    cursor.insertText(text, styleFormat(styles, styleNo, color));
}

void insertRichText(QTextCursor &cursor, const TRVStyle *styles, const QByteArray &document,
                    TColor textColor)
{
    if (document.isEmpty())
        return;
    const TRVStyle &table = styles != nullptr ? *styles : builtInStyles();
    // Whatever part of a damaged block can be read is shown; the rest is left out.
    const RVReadResult result = readRVFDocumentPartially(document, countsOf(&table));
    QTextDocument *target = cursor.document();
    registerRVObjectHandler(*target, table);
    const int start = cursor.position();
    insertRVDocument(cursor, result.document, table);
    const QColor color = toQColor(textColor);
    if (textColor == clWindowText || !color.isValid())
        return;
    // Recoloured for display only: no style is added to the table.
    QTextCursor range(target);
    range.setPosition(start);
    range.setPosition(cursor.position(), QTextCursor::KeepAnchor);
    QTextCharFormat recolor;
    recolor.setForeground(color);
    recolor.setProperty(RVTextProperty::DisplayColor, color);
    range.mergeCharFormat(recolor);
}
