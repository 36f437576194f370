#include "RVHelpers.h"

#include "OXAStream.h"

#include <BuiltInStyles.h>
#include <RVDocumentBridge.h>
#include <RVFCodec.h>

#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;

namespace {

// Cell format properties remembering what the cell was loaded from.
constexpr int kOriginalBytes = QTextFormat::UserProperty + 40;
// kLoadedDocument holds the document saved from the cell right after display, which is the
// baseline saveCellDocument compares against.
constexpr int kLoadedDocument = QTextFormat::UserProperty + 41;
constexpr int kBordersVisible = QTextFormat::UserProperty + 42;
constexpr int kStandInDocument = QTextFormat::UserProperty + 44;

// Saves the span from the cell's first to last cursor position. saveRVRange takes the styles by
// non-const reference, so callers that only compare pass a scratch copy.
RVDocument saveCell(const QTextTableCell &cell, TRVStyle &styles)
{
    const QTextCursor first = cell.firstCursorPosition();
    return saveRVRange(*first.document(), first.position(), cell.lastCursorPosition().position(), styles);
}

void clearCell(const QTextTableCell &cell)
{
    QTextCursor range = cellRange(cell);
    range.removeSelectedText();
}

// Keeps the bytes and the shown document together; saveCellDocument returns the bytes only while
// the bytes are present and the cell still saves to the stored document.
void remember(QTextTableCell &cell, const QByteArray &bytes, const RVDocument &shown)
{
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    format.setProperty(kOriginalBytes, bytes);
    format.setProperty(kLoadedDocument, QVariant::fromValue(shown));
    cell.setFormat(format);
}

// Clearing both keys makes a later save re-encode the cell instead of returning old bytes.
void forget(QTextTableCell &cell)
{
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    format.clearProperty(kOriginalBytes);
    format.clearProperty(kLoadedDocument);
    cell.setFormat(format);
}

RVDocument emptyCellDocument()
{
    RVDocument document;
    // A single empty text item, so a cell with no stored block still has a document to show and
    // save.
    document.items = {RVItem::makeText(0, 0, QString(), true)};
    return document;
}

void showInCell(const QTextTableCell &cell, const RVDocument &document, const TRVStyle &styles)
{
    // Old content is removed and the first block is reset to paragraph and text style 0 before
    // inserting, so new content does not pick up leftover formatting.
    clearCell(cell);
    QTextCursor cursor = cell.firstCursorPosition();
    cursor.setBlockFormat(paraStyleFormat(styles, 0));
    cursor.setBlockCharFormat(textStyleFormat(styles, 0));
    insertRVDocument(cursor, document, styles);
}

// A one-pixel solid clBtnShadow border round every cell; the first cell also takes
// firstCellBackground unless that is an empty brush.
void outlineCells(QTextTable &table, const QBrush &firstCellBackground)
{
    for (int row = 0; row < table.rows(); ++row) {
        for (int column = 0; column < table.columns(); ++column) {
            QTextTableCell cell = table.cellAt(row, column);
            QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
            // Width 1, clBtnShadow colour and solid style are set on each cell's own format; its
            // other settings are kept.
            cellFormat.setBorder(1);
            cellFormat.setBorderBrush(toQColor(clBtnShadow));
            cellFormat.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
            if (row == 0 && column == 0 && firstCellBackground.style() != Qt::NoBrush)
                cellFormat.setBackground(firstCellBackground);
            cell.setFormat(cellFormat);
        }
    }
}

// No border, no spacing or padding between cells, 2 pixels above and below, sideMargin
// pixels left and right.
void setBorderlessSpacing(QTextTable &table, int sideMargin)
{
    QTextTableFormat format = table.format();
    format.setBorder(0);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setLeftMargin(sideMargin);
    format.setRightMargin(sideMargin);
    format.setTopMargin(2);
    format.setBottomMargin(2);
    table.setFormat(format);
}

} // namespace


QTextCursor cellRange(const QTextTableCell &cell)
{
    QTextCursor range = cell.firstCursorPosition();
    range.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return range;
}

void ReadCellContent(QIODevice &Stream, QTextTableCell cell, const TRVStyle &styles)
{
    QByteArray bytes;
    // A block that ReadBlock reports as zero or negative length shows an empty cell and drops any
    // remembered bytes.
    if (ReadBlock(Stream, bytes) <= 0) {
        showInCell(cell, emptyCellDocument(), styles);
        forget(cell);
        return;
    }
    loadCellDocument(cell, bytes, styles);
}

void loadCellDocument(QTextTableCell cell, const QByteArray &bytes, const TRVStyle &styles)
{
    // The partial read shows whatever could be decoded, while the original bytes are kept whole,
    // so an untouched cell saves exactly what was read.
    const RVReadResult result = readRVFDocumentPartially(bytes, styleCountsOf(styles), RVReadOptions{true});
    showInCell(cell, result.document, styles);
    keepCellBytes(cell, bytes, styles);
}

void keepCellBytes(QTextTableCell cell, const QByteArray &bytes, const TRVStyle &styles)
{
    TRVStyle scratch = styles;
    // The baseline is the document the cell saves back to after display, not the decoded one, so
    // saveCellDocument later compares two saves of the same cell.
    remember(cell, bytes, saveCell(cell, scratch));
}

void setCellStandIn(QTextTableCell cell, QTextDocument *document)
{
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    format.setProperty(kStandInDocument, QVariant::fromValue(QPointer<QTextDocument>(document)));
    cell.setFormat(format);
}

QByteArray saveCellDocument(const QTextTableCell &cell, TRVStyle &styles)
{
    const QTextTableCellFormat format = cell.format().toTableCellFormat();
    if (const auto standIn = format.property(kStandInDocument).value<QPointer<QTextDocument>>()) {
        if (!standIn->isModified() && format.hasProperty(kOriginalBytes))
            return format.property(kOriginalBytes).toByteArray();
        return saveRVFBytes(*standIn, styles);
    }
    TRVStyle scratch = styles;
    // The comparison save uses a scratch copy of the styles; only the final re-encode below passes
    // the caller's styles.
    const RVDocument current = saveCell(cell, scratch);
    if (format.hasProperty(kOriginalBytes) && format.property(kLoadedDocument).value<RVDocument>() == current)
        return format.property(kOriginalBytes).toByteArray();
    return writeRVFDocument(saveCell(cell, styles));
}

void WriteCellContent(QIODevice &Stream, const QTextTableCell &cell, TRVStyle &styles)
{
    WriteBlock(saveCellDocument(cell, styles), Stream);
}

RVDocument recoloredItems(const RVDocument &document)
{
    RVDocument result;
    result.version = document.version;
    result.subVersion = document.subVersion;
    QList<RVItem> checkpoints;
    // Keeps only text items, the two named picture classes, and list markers turned into empty
    // text items; all other kinds are dropped.
    for (const RVItem &item : document.items) {
        switch (item.kind) {
        // Checkpoints are held back and emitted only just before the next text item. Any other
        // item clears them, so checkpoint, other picture, text yields just the text.
        case RVItemKind::Checkpoint:
            checkpoints.append(item);
            continue;
        case RVItemKind::Text:
            result.items.append(checkpoints);
            result.items.append(item);
            break;
        case RVItemKind::Picture:
            if (item.className == "TGIFImage" || item.className == "TJPEGImage")
                result.items.append(item);
            break;
        case RVItemKind::ListMarker:
            // The marker becomes an empty text item in the same paragraph, with ContinuesParagraph
            // cleared so the item opens that paragraph.
            result.items.append(RVItem::makeText(0, item.paraNo, QString(), true,
                                                 item.options & ~RVItemOption::ContinuesParagraph));
            break;
        default:
            break;
        }
        checkpoints.clear();
    }
    return result;
}

void RecolorRVData(QTextTableCell cell, TColor Color, const TRVStyle &styles)
{
    TRVStyle scratch = styles;
    // The cell is rebuilt from its own filtered items before the colour is applied across the
    // whole cell range.
    const RVDocument shown = saveCell(cell, scratch);
    showInCell(cell, recoloredItems(shown), scratch);
    applyDisplayColor(cellRange(cell), toQColor(Color));
}

QTextTable *CreateBlockTable(QTextCursor &View, const QByteArray &Stream, bool SingleCell, TColor TextColor,
                             const TRVStyle &styles, qreal labelWidth)
{
    // A single-cell table holds only the content; otherwise there are three columns, with the
    // content in the last.
    const int columns = SingleCell ? 1 : 3;
    QTextTable *table = View.insertTable(1, columns);
    SetChoiceTableSpacing(*table);
    QTextTableFormat format = table->format();
    if (!SingleCell) {
        // Multi-column tables replace the 5-pixel side margins from SetChoiceTableSpacing with 4.
        // They also fix the first two column widths while the third takes the rest.
        format.setProperty(QTextFormat::UserProperty + 43, 4); // horizontal border spacing
        format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, ChoiceColumnWidth),
                                          QTextLength(QTextLength::FixedLength, labelWidth),
                                          QTextLength(QTextLength::VariableLength, 0)});
        format.setLeftMargin(4);
        format.setRightMargin(4);
    }
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    table->setFormat(format);
    // Every cell first gets the empty document, so each starts with style 0 formatting, including
    // cells no block is loaded into.
    for (int column = 0; column < columns; ++column)
        showInCell(table->cellAt(0, column), emptyCellDocument(), styles);
    const QTextTableCell content = table->cellAt(0, columns - 1);
    if (!Stream.isEmpty())
        loadCellDocument(content, Stream, styles);
    // Recolouring runs only when the colour differs from clWindowText.
    if (TextColor != clWindowText)
        RecolorRVData(content, TextColor, styles);
    // The caller's cursor is moved to the block after the table so further inserts follow it.
    View = table->lastCursorPosition();
    View.movePosition(QTextCursor::NextBlock);
    return table;
}

void SetInfoTableStyle(QTextTable &table)
{
    QTextTableFormat format = table.format();
    // The first cell also gets the clInfoBk background through outlineCells.
    format.setBackground(toQColor(clInfoBk));
    format.setBorder(0);
    format.setCellSpacing(0);
    format.setCellPadding(4);
    format.setBorderCollapse(true);
    table.setFormat(format);
    outlineCells(table, toQColor(clInfoBk));
}

void SetChoiceTableSpacing(QTextTable &table)
{
    setBorderlessSpacing(table, 5);
}

void SetRenderTableSpacing(QTextTable &table)
{
    setBorderlessSpacing(table, 0);
}

void SetEditorTableStyle(QTextTable &table)
{
    QTextTableFormat format = table.format();
    // The table gets width 2 with no border style, while outlineCells draws a 1-pixel border on
    // each cell and gives no first-cell background.
    format.setBorder(2);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_None);
    format.setCellSpacing(0);
    format.setCellPadding(0);
    format.setTopMargin(4);
    format.setBottomMargin(4);
    table.setFormat(format);
    outlineCells(table, QBrush());
}

void SetCellBordersVisible(QTextTableCell cell, bool Value)
{
    QTextTableCellFormat format = cell.format().toTableCellFormat();
    const QTextFrameFormat::BorderStyle style = Value ? QTextFrameFormat::BorderStyle_Solid
                                                      : QTextFrameFormat::BorderStyle_None;
    // All four sides switch together. Border width is left unchanged, and the chosen value is
    // recorded under kBordersVisible.
    format.setLeftBorderStyle(style);
    format.setRightBorderStyle(style);
    format.setTopBorderStyle(style);
    format.setBottomBorderStyle(style);
    format.setProperty(kBordersVisible, Value);
    cell.setFormat(format);
}
