#pragma once

#include "RVDocument.h"
#include "RVFCodec.h"
#include "RVStyle.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextFormat>

#include <functional>

class QTextCursor;
class QTextDocument;

// Shows a document of the model in a QTextDocument and takes it back. Every text fragment
// carries its text style index and every block its paragraph style index as user properties;
// pictures, list markers, breaks, checkpoints and tables are single object characters whose
// format carries the whole stored item, so their bytes come back untouched. A line break
// inside a paragraph is the character U+2028.
namespace RVTextProperty {
constexpr int StyleNo = QTextFormat::UserProperty + 1;   // char format: text style index
constexpr int ParaNo = QTextFormat::UserProperty + 2;    // block format: paragraph style index
constexpr int Item = QTextFormat::UserProperty + 3;      // char format of an object: the RVItem
constexpr int Tag = QTextFormat::UserProperty + 4;       // char format: item tag when not 0
constexpr int PageBreak = QTextFormat::UserProperty + 5; // block format: page break before
constexpr int DisplayColor = QTextFormat::UserProperty + 6; // char format: shown color only
constexpr int LayoutBreak = QTextFormat::UserProperty + 7; // char format: a line break of the layout only
constexpr int ListCounts = QTextFormat::UserProperty + 8;  // block format: see carryListCounts
} // namespace RVTextProperty

// A picture at least this wide (in pixels) that would follow other items on its line starts a
// line of its own, through a line break that the layout adds and saving leaves out. Placed
// beside text, a picture that does not fit the line's width wraps, and the line it left keeps
// the picture's height with its text in the middle; a smaller picture stays in the text.
constexpr int OwnLinePictureWidth = 320;
bool pictureTakesOwnLine(const RVItem &item);

// Object type of the non-picture items in a QTextDocument.
constexpr int RVItemObjectType = QTextFormat::UserObject + 17;

// The visual format of a text style or paragraph style, with its index as user property.
QTextCharFormat textStyleFormat(const TRVStyle &styles, int styleNo);
QTextBlockFormat paraStyleFormat(const TRVStyle &styles, int paraNo);

// Inserts the document at the cursor, which ends after it. The first item starts a new block
// unless the cursor's block is empty. The style table must outlive the QTextDocument.
void insertRVDocument(QTextCursor &cursor, const RVDocument &document, const TRVStyle &styles);
// The same, calling betweenParagraphs before each paragraph after the first, at a point where
// no edit of this insertion is open, so that the callee may lay the document out or drop its
// earlier part.
void insertRVDocument(QTextCursor &cursor, const RVDocument &document, const TRVStyle &styles,
                      const std::function<void()> &betweenParagraphs);
// Removes everything before position, the start of a block of the root frame: that block
// becomes the first, with its own formats, and list markers from there on keep their numbers.
// The pictures of the removed part are dropped from the document's resources.
void dropDocumentStart(QTextDocument &document, int position);
// The same for a document built at its end and dropped at its start over and over (a printout):
// Qt keeps every format a document has used until it is cleared, so the rest is copied out, the
// document cleared and the rest put back. The document's undo history and the cursors on it are
// reset (a cursor at its start ends after the text put back); its resources, default font and
// root frame format are kept.
void restartDocumentAt(QTextDocument &document, int position);
// Marks a block that stands for text left out (an ellipsis): the list markers after it count on
// as if that text's markers, counted in counts, stood in its place.
void carryListCounts(QTextBlockFormat &format, const ListCounts &counts);
ListCounts carriedListCounts(const QTextBlockFormat &format);
// The list markers of the document count on from counts, as if the text counted stood before its
// first block (a page of a longer text).
void continueListCounts(QTextDocument &document, const ListCounts &counts);
// Removes the text the cursor selects and drops the pictures it held from the document's resources.
void removeRVRange(QTextCursor &range);
// Replaces the whole content of the QTextDocument.
void loadRVDocument(QTextDocument &target, const RVDocument &document, const TRVStyle &styles);
// The same with what can be read of a stored document (as readRVFDocumentPartially reads it),
// each item put in as it is read: a long text is never held as items beside the QTextDocument.
// The result tells whether the whole was read and what went wrong, and has no items.
RVReadResult loadRVFBytes(QTextDocument &target, const QByteArray &bytes, const TRVStyle &styles);

// The document between the cursor's anchor and position (the whole document when the cursor
// has no selection). Text that its style's line mode cannot hold is moved to a Unicode copy of
// the style, found or appended in the table.
RVDocument saveRVDocument(const QTextCursor &range, TRVStyle &styles);
RVDocument saveRVDocument(const QTextDocument &source, TRVStyle &styles);
// The document between two positions, such as the first and last positions of a table cell.
RVDocument saveRVRange(const QTextDocument &source, int start, int end, TRVStyle &styles);
// The whole document in the native format, the bytes writeRVFDocument(saveRVDocument(source,
// styles)) gives, written as the items are taken so that they are never all held.
// throws EWriteError as writeRVFDocument does
QByteArray saveRVFBytes(const QTextDocument &source, TRVStyle &styles);

// Inserts an item. A picture item ("TGIFImage" or "TJPEGImage") holds the file's bytes and is
// laid out at the size its header gives; in a document on screen (no largest picture side) it
// is decoded only when painted, within the screen's picture pool, and in a printed document
// at once, into a scaled copy kept as an image resource.
void insertRVItem(QTextCursor &cursor, const RVItem &item, const TRVStyle &styles);
// Inserts an item as a loaded document shows it, in one edit: a picture that takes a line of its
// own, inserted after something on its line, starts a new line (a break that is not saved).
void insertRVItemAsShown(QTextCursor &cursor, const RVItem &item, const TRVStyle &styles);

// Keeps the pictures inserted into the document from now on no larger than pixels on either
// side: a larger picture keeps its place and size in the layout but only a scaled copy of its
// bitmap, so a document of many large pictures (a printed exam) does not hold every one at
// full size. 0 (the default) keeps pictures as decoded.
void setLargestPictureSide(QTextDocument &document, int pixels);
int largestPictureSide(const QTextDocument &document);
// The bitmap scaled down to fit pixels on either side, keeping its proportions; itself when it
// fits already or pixels is 0.
QImage boundedPicture(const QImage &image, int pixels);

class RVObjectHandler;

// Makes sure the QTextDocument can lay out and paint the object items; answers its handler.
RVObjectHandler &registerRVObjectHandler(QTextDocument &document, const TRVStyle &styles);

// The bitmap of a picture item: the decoded GIF or JPEG, or a placeholder.
QImage rvPictureImage(const RVItem &item);

// Changes the text style of every fragment in the cursor's selection: each style is copied,
// changed by Change, and found or appended in the table (Standard false); the fragments take
// the resulting style. Answers whether anything changed.
bool applyTextStyleConversion(QTextCursor &cursor, TRVStyle &styles, const std::function<void(TFontInfo &)> &Change);
// The same for the paragraph styles of the blocks the selection touches.
bool applyParaStyleConversion(QTextCursor &cursor, TRVStyle &styles, const std::function<void(TParaInfo &)> &Change);

// Shows the text between the cursor's anchor and position in a color without touching its
// styles: the color is for display only and never reaches a saved document or the table.
void applyDisplayColor(const QTextCursor &range, const QColor &color);
