#pragma once

#include "ExamTable.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ItemReviewRows;
class QIODevice;

// The answers block of a history record: everything needed to show a finished exam again.
// Little-endian, written with the stream primitives, nothing scrambled inside (the history
// file scrambles the block as a whole). The layout of the items depends on the exam file's
// kind and on the run's mode, so the items are read only once the exam file is known.

// One entry of the items part. Which fields are stored depends on the layout.
struct AnswersBlockItem
{
    // Random-count runs only: the item itself.
    quint8 QuestionType = 0;
    qint32 ExamIndex = 0;
    qint32 QuestionIndex = 0;
    qint32 SectionId = -1;
    qint32 MaxPoints = 0;
    // Case-study runs with randomized questions only: the block's order entry.
    qint32 Order = 0;

    qint32 EarnedPoints = 0;
    QString Text; // the response summary
    bool Marked = false;
    bool Incomplete = false;
    std::optional<QByteArray> Stream;

    bool operator==(const AnswersBlockItem &) const = default;
};

enum class AnswersLayout {
    ExamOrSections, // standard file, mode 0 or 1: entries in table order, then the order array
    RandomCount,    // standard file, mode 2: entries carry their items
    CaseStudy,      // one list of entries per block
    Unknown         // a standard file with a mode outside 0..2: no items can be read
};

AnswersLayout AnswersLayoutOf(bool isCaseStudy, quint8 mode);

struct TAnswersBlock
{
    QString ExamPath;   // as the program carries names (FileNameFromSystem)
    quint32 Checksum = 0;
    bool RandomizeChoices = false;
    bool RandomizeQuestions = false;
    TStartExamOptions StartOptions;
    bool EnableCalculator = false;

    // Standard files: one entry per item; modes 0 and 1 with randomized questions add Order.
    std::vector<AnswersBlockItem> Items;
    QList<qint32> Order;
    // Case-study files: per block in file order, its entries.
    std::vector<std::vector<AnswersBlockItem>> Blocks;

    bool operator==(const TAnswersBlock &) const = default;
};

// ---- the exam path ---------------------------------------------------------------------
// The block stores the exam path as single-byte text. Where the code page holds the path, it
// is stored so (as every earlier record has it); where it does not (a folder named in
// Cyrillic or CJK), the system's own bytes of the name are stored, so that the replay finds
// the same file for any path the program can open.

// The stored bytes of path.
QByteArray StoredExamPath(const QString &path);
// The paths the stored bytes may name, the likelier first: the system's bytes where they are
// text the code page cannot hold (only such a path is stored so), else the code page's text.
QStringList ExamPathsOfStored(const QByteArray &bytes);

// ---- writing ---------------------------------------------------------------------------

// Writes the whole block in the layout of the file kind and StartOptions.Mode. Entries are
// written as they stand; the order array (modes 0 and 1) has Items.size() entries taken from
// Order, which must have that length when RandomizeQuestions is set.
// throws EWriteError (also for a mode outside 0..2 of a standard file, and for text other
// than the exam path that the code page cannot hold)
void WriteAnswersBlock(const TAnswersBlock &block, bool isCaseStudy, QIODevice &stream);
// throws EWriteError
[[nodiscard]] QByteArray AnswersBlockBytes(const TAnswersBlock &block, bool isCaseStudy);

// The entries of a finished standard run: entry k is item k of the table with row k of the
// review grid (modes 0 and 1), or item k and row k together (mode 2, the table being in
// display order); Order is the table's display order.
void FillStandardAnswers(TAnswersBlock &block, const ExamItemTable &table, const ItemReviewRows &rows);
// The entries of a finished case-study run: block b's entry j is BlockItems[b][j], with its
// own flags and summary, and BlockOrder[b][j].
void FillCaseStudyAnswers(TAnswersBlock &block, const std::vector<TQuestionTableItemArray> &blockItems,
                          const std::vector<QList<qint32>> &blockOrder);

// ---- reading ---------------------------------------------------------------------------

// The stored exam path's bytes (field 1). throws EReadError
[[nodiscard]] QByteArray ReadStoredExamPath(QIODevice &stream);
// Every count is checked against the bytes left before anything is sized by it; a count below
// 1 reads as no entries (the restore refuses it with its own message).

// Fields 3 to 14: the options and the Exam Mode dialog's result, into block.
// throws EReadError
void ReadAnswersRunOptions(QIODevice &stream, TAnswersBlock &block);
// The items part in the given layout, into block. throws EReadError (also for Unknown)
void ReadAnswersItems(QIODevice &stream, AnswersLayout layout, TAnswersBlock &block);
// The whole block, for a file of the given kind. throws EReadError
[[nodiscard]] TAnswersBlock ReadAnswersBlock(QIODevice &stream, bool isCaseStudy);
[[nodiscard]] TAnswersBlock ReadAnswersBlock(const QByteArray &bytes, bool isCaseStudy);
