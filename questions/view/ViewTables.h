#pragma once

#include <RVColors.h>
#include <RVHelpers.h>

#include <QByteArray>
#include <QFont>
#include <QString>

class QTextCursor;
class QTextTable;
class TRVStyle;

// The small pieces the view frames build their question panes from, beside the display
// tables of the rich-text block helpers. A pane without a style table of its own shows the
// built-in styles. Colours given here are for display only; they never add a style.

// The style table a pane shows: the bound one, else the built-in styles.
const TRVStyle &shownStyles(const TRVStyle *styles);
// The font of a text style.
QFont textStyleFont(const TRVStyle *styles, int styleNo);

// Appends a display table for one rich-text block at the end of the cursor's document (see
// CreateBlockTable); the cursor ends after it. In a pane with a LongTextPager a long block shows
// its first part.
QTextTable *appendBlockTable(QTextCursor &cursor, const TRVStyle *styles, const QByteArray &block,
                             bool singleCell, TColor textColor);
// Inserts the same table at the cursor, at the start of an empty paragraph, its label column
// labelWidth wide; the cursor ends at the start of the paragraph after it.
QTextTable *insertBlockTable(QTextCursor &cursor, const TRVStyle *styles, const QByteArray &block,
                             bool singleCell, TColor textColor, qreal labelWidth = ChoiceColumnWidth);
// Appends an empty table of one row and the given number of cells, full width, without
// borders or spacing.
QTextTable *appendTable(QTextCursor &cursor, int columns);
// Appends an information box (SetInfoTableStyle) with the given space above it, the bottom
// border of its cell hidden when it continues into the next box, the top one when it
// continues the previous box. A box in a view grows to hold a picture wider than the view.
void styleInfoBox(QTextTable *table, int verticalBorderSpacing, bool hidesTop, bool hidesBottom);

// Appends a horizontal break: width 1 in clBtnShadow draws a line; width 2 in clWindow is an
// invisible spacer of that height.
void appendBreak(QTextCursor &cursor, int width, TColor color);
// Inserts text at the cursor in a text style, in the colour given (clWindowText: the
// style's own).
void insertStyledText(QTextCursor &cursor, const TRVStyle *styles, int styleNo, const QString &text,
                      TColor color = clWindowText);
// Inserts one stored rich-text document at the cursor; what a damaged document holds before
// its fault is shown.
void insertRichText(QTextCursor &cursor, const TRVStyle *styles, const QByteArray &document);
