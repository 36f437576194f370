#pragma once

#include <RVColors.h>
#include <RVDocument.h>
#include <RVStyle.h>

#include <QTextTableCell>

class QIODevice;
class QTextCursor;
class QTextDocument;
class QTextTable;

// Moving one rich-text block between a stream and a table cell of a QTextDocument, the
// display tables of questions and choices, recolouring and the table presets.
//
// A cell remembers the bytes it was loaded from and the items it showed; as long as what it
// holds is still those items it is written back as those bytes, so a block that could only be
// read in part is never saved truncated.

// Reads one RichTextBlock into the cell, replacing its content; an empty block leaves one empty
// text item in text style 0 and paragraph style 0. throws EReadError (the block itself)
void ReadCellContent(QIODevice &Stream, QTextTableCell cell, const TRVStyle &styles);
// Loads a stored document into the cell, replacing its content.
void loadCellDocument(QTextTableCell cell, const QByteArray &bytes, const TRVStyle &styles);
// Lets what the cell holds now stand for bytes: as long as it holds that, it is saved as bytes.
// A cell that shows a stored document only in part keeps its bytes so.
void keepCellBytes(QTextTableCell cell, const QByteArray &bytes, const TRVStyle &styles);

// Lets document, the text of an editor of its own placed over the cell, stand for what the cell
// holds when it is saved: while document is unmodified the cell is saved as the bytes it keeps,
// else as document. The cell's format only points at document, which may go before it.
void setCellStandIn(QTextTableCell cell, QTextDocument *document);

// Writes the cell's whole document as a RichTextBlock. throws EWriteError
void WriteCellContent(QIODevice &Stream, const QTextTableCell &cell, TRVStyle &styles);
// The stored form of the cell's document.
QByteArray saveCellDocument(const QTextTableCell &cell, TRVStyle &styles);

// The width in pixels of the answer control's and the letter's cells of a choice table.
constexpr int ChoiceColumnWidth = 21;

// Inserts a display table for one document at the cursor and answers it (owned by the
// QTextDocument): one cell holding the document, or one row of three cells whose first two are
// empty (answer control, letter) and whose third holds the document. The first is
// ChoiceColumnWidth pixels wide, the second labelWidth (wider for labels past Z). The
// document is loaded when Stream is not empty; a TextColor other than clWindowText recolours it.
QTextTable *CreateBlockTable(QTextCursor &View, const QByteArray &Stream, bool SingleCell, TColor TextColor,
                             const TRVStyle &styles, qreal labelWidth = ChoiceColumnWidth);

// Rebuilds the cell's content in Color: text keeps its text and paragraphs, pictures stay, a
// list marker becomes an empty paragraph start, other items are dropped. The color is for
// display only: no style is added to any table.
void RecolorRVData(QTextTableCell cell, TColor Color, const TRVStyle &styles);
// The items RecolorRVData keeps, as a document.
RVDocument recoloredItems(const RVDocument &document);

void SetInfoTableStyle(QTextTable &table);
void SetChoiceTableSpacing(QTextTable &table);
void SetRenderTableSpacing(QTextTable &table);
void SetEditorTableStyle(QTextTable &table);
void SetCellBordersVisible(QTextTableCell cell, bool Value);

// Cursor over the whole content of a cell.
QTextCursor cellRange(const QTextTableCell &cell);
