#pragma once

#include <RVColors.h>

#include <QByteArray>
#include <QFont>
#include <QString>

class QTextCursor;
class QTextTable;
class TRVStyle;

// The pieces the view frames build their question panes from, in a QTextDocument: display
// tables that hold one rich-text block, the spacing and information-box presets, breaks and
// plain text runs in a style of the table. Colours given here are for display only; they
// never add a style to the table.

// A font of a text style; Arial 10 without a table.
QFont textStyleFont(const TRVStyle *styles, int styleNo);

// Appends a table at the end of the cursor's document: singleCell gives one cell holding the
// block, otherwise three cells (two of preferred width 21 for the control and the letter,
// then the content). Spacing preset SetChoiceTableSpacing. The content is shown in
// textColor unless that is clWindowText. Returns the table; the cursor ends after it.
QTextTable *appendBlockTable(QTextCursor &cursor, const TRVStyle *styles, const QByteArray &block,
                             bool singleCell, TColor textColor);
// Appends an empty table of one row and the given number of cells.
QTextTable *appendTable(QTextCursor &cursor, int columns);

// No table border; horizontal border spacing 5, vertical 2; no cell spacing or padding.
void SetChoiceTableSpacing(QTextTable *table);
// Information box: background clInfoBk, 1-pixel cell borders in clBtnShadow, padding 4.
// The vertical border spacing and a hidden top or bottom border are set by the caller.
void SetInfoTableStyle(QTextTable *table, int verticalBorderSpacing);

// Appends a horizontal break: width 1 in clBtnShadow draws a line; width 2 in clWindow is an
// invisible spacer of that height.
void appendBreak(QTextCursor &cursor, int width, TColor color);
// Inserts text at the cursor in a text style of the table, in the colour given (clWindowText:
// the style's own).
void insertStyledText(QTextCursor &cursor, const TRVStyle *styles, int styleNo, const QString &text,
                      TColor color = clWindowText);
// Loads one rich-text document (the payload of a RichTextBlock) at the cursor.
void insertRichText(QTextCursor &cursor, const TRVStyle *styles, const QByteArray &document,
                    TColor textColor);
