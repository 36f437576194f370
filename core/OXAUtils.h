#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QModelIndex;
class QRect;
class QRectF;

// Small stateless routines shared by both programs: integer arrays and their shuffle, the
// one pseudo-random generator, the display names of the question kinds, file-name helpers,
// rectangle measures and the rounding every score and percentage goes through.

// ---- rounding --------------------------------------------------------------------------

// numerator / denominator rounded to the nearest integer, a tie going to the even one, in
// exact integer arithmetic (7 / 2 = 4, 5 / 2 = 2, -5 / 2 = -2). Partial credit
// Round(sum / denominator * points) is RoundHalfEven(sum * points, denominator). The
// denominator must not be 0 (the callers' rules say what a zero denominator gives).
qint64 RoundHalfEven(qint64 numerator, qint64 denominator);

// ---- the one pseudo-random generator ---------------------------------------------------

// A number r with 0 <= r < range; 0 when range < 1. The generator is seeded once from the
// clock on first use, unless a test seeded it first.
int Random(int range);
// Makes every following draw repeatable (tests).
void SetRandomSeed(quint32 seed);

// ---- integer arrays --------------------------------------------------------------------

using TIntArray = QList<qint32>;

// Ascending, in place.
void SortIntArray(TIntArray &values);
// The index of the first element equal to value, -1 when none.
qint32 IndexOfInt(const TIntArray &values, qint32 value);
// Removes the element at index, moving the later ones down; an index outside the array
// changes nothing.
void DeleteIntAt(TIntArray &values, qint32 index);
// A random permutation: each next position takes one of the remaining entries, every one
// equally likely, drawn from Random.
void ShuffleIntArray(TIntArray &values);

// ---- question kinds --------------------------------------------------------------------

// The display name by the low 7 bits of the kind byte ("Multiple Choice", ...); the empty
// string for a kind that has no name (6, 10..127).
QString GetQuestionTypeName(quint8 kind);

// ---- text ------------------------------------------------------------------------------

// The text without the blanks and control characters (U+0000 .. U+0020) at either end; a
// no-break space and everything above it stays.
QString TrimBlanksAndControls(const QString &text);

// ---- files and paths -------------------------------------------------------------------

// The path with '/' appended unless it already ends with one.
QString IncludeTrailingBackSlash(const QString &path);
// The folder for temporary files, ending with '/'.
QString TempPath();
// The size of the file in bytes. throws EStreamError "Cannot open file ..." when the file
// cannot be opened for reading.
qint64 FileSizeByName(const QString &fileName);
// The same path with every existing component in the letter case stored on disk. File
// names are case-sensitive here: an entry of exactly that name wins; otherwise an entry that
// differs only in case gives its stored name; otherwise the component stays as given.
QString ResolveFileNameCase(const QString &path);
// Trims blanks and control characters, makes the path absolute and resolves "." and ".." as
// the system does (after a linked folder, ".." is the parent of where the link leads), with
// every existing component in its stored letter case (see ResolveFileNameCase).
QString NormalizeFileName(const QString &path);
// The file name without folder and without its last extension ("exam" for ".../exam.oxa").
QString ExtractFileTitle(const QString &path);
// The 1-based position of substring in text, 0 when absent or when substring is empty.
qint32 SBPos(const QByteArray &substring, const QByteArray &text);
qint32 SBPos(const QString &substring, const QString &text);

// ---- rectangles ------------------------------------------------------------------------

// A rectangle as the picture layouts store it: whole pixels, Right and Bottom exclusive.
struct PixelRect
{
    qint32 Left = 0;
    qint32 Top = 0;
    qint32 Right = 0;
    qint32 Bottom = 0;

    bool operator==(const PixelRect &) const = default;
};

qint32 RectHeight(const PixelRect &rect);
qint32 RectWidth(const PixelRect &rect);
// A QRect's own width and height (its right and bottom edges are inclusive).
qint32 RectHeight(const QRect &rect);
qint32 RectWidth(const QRect &rect);
// Bottom - Top and Right - Left in single precision, truncated toward zero.
qint32 FloatRectHeight(const QRectF &rect);
qint32 FloatRectWidth(const QRectF &rect);

// ---- tree nodes ------------------------------------------------------------------------

// True when other is one of the siblings that come before node under the same parent;
// false for node itself and for nodes of other parents or models.
bool IsPrecedingSibling(const QModelIndex &node, const QModelIndex &other);
