#pragma once

#include <OXAExceptions.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The Exam Mode dialog's result, kept by the exam window for the whole run and stored in the
// answers block of the history file.
struct TStartExamOptions
{
    QString CandidateName{};
    quint8 Mode = 0;          // 0 the selected exam, 1 chosen sections, 2 a number of questions
    qint32 ExamIndex = 0;     // exam letter = 'A' + ExamIndex
    bool IncludeNoSection = false;
    QList<bool> Sections{};   // one entry per section row, without the "(none)" row
    qint32 QuestionCount = 0; // mode 2
    bool TimerOn = false;
    qint32 TimeLimit = 0;     // minutes

    bool operator==(const TStartExamOptions &) const = default;
};

// One question of a running exam.
struct TQuestionTableItem
{
    quint8 QuestionType = 0; // kind byte as read from the file, top bit included
    qint32 ExamIndex = 0;
    qint32 BlockIndex = 0;
    qint32 QuestionIndex = 0;
    qint32 SectionId = -1;
    qint32 MaxPoints = 0;    // the question's complexity
    qint32 EarnedPoints = 0;
    QString ResponseText;    // case-study exams only; a standard exam keeps it in the grid row
    std::optional<QByteArray> ResponseStream; // none until the item is first saved
    bool Incomplete = false;
    bool Marked = false;     // case-study exams only
};

using TQuestionTableItemArray = std::vector<TQuestionTableItem>;

// One section of the exam file that has questions.
struct ExamSection
{
    qint32 Id = -1;
    QString Name;
    qint32 ItemCount = 0; // filled at the end of the exam
};

// The fixed fields at the start of an indexed question's record.
struct QuestionHeader
{
    quint8 Kind = 0;
    qint32 SectionId = -1;
    qint32 Complexity = 0;
};

// What building an item table needs of the open exam file. The exam window hands in an
// adapter over its reader; tests hand in a table.
class ExamItemSource
{
public:
    virtual ~ExamItemSource() = default;

    virtual int ExamCount() const = 0;
    virtual int QuestionCount(int exam) const = 0;
    virtual int SectionIdOf(int exam, int question) const = 0;
    virtual int TotalQuestionCount() const = 0;
    virtual int CountInSections(const QList<qint32> &ids) const = 0;
    // Seeks to the question and reads its kind, section id and complexity.
    // throws EReadError and the reader's format errors
    virtual QuestionHeader ReadQuestionHeader(int exam, int question) = 0;
};

// A question whose kind no view frame shows: such an exam could never be taken to its end, so it
// is refused before it starts.
class UnshowableQuestionError : public EOXAFileException
{
public:
    UnshowableQuestionError(int exam, int question, quint8 kind);
};

// True when the Manager has a view frame for the kind byte (the whole byte is compared).
bool IsShowableQuestionKind(quint8 kind);

// Items and the display order of a standard exam. Items stays in the order in which it was
// built; Order[P] is the index in Items of the item shown at display position P.
class ExamItemTable
{
public:
    enum class BuildResult { Built, ExamIsEmpty, NothingMatches, UnknownMode };
    using Shuffle = std::function<void(QList<qint32> &)>;

    ExamItemTable();

    // The order of a randomized table; the program's one generator unless replaced.
    void setShuffle(Shuffle shuffle) { m_shuffle = std::move(shuffle); }
    void setRandomizeQuestions(bool value) { m_randomize = value; }
    bool RandomizeQuestions() const { return m_randomize; }
    // Puts the values into the table's random order (the blocks of a case-study exam use it).
    void ShuffleOrder(QList<qint32> &values) const { m_shuffle(values); }

    // The three builds. Each first clears the table. Every item's kind is checked: an item
    // that cannot be shown leaves the table empty.
    // throws UnshowableQuestionError, and what the source throws while reading headers
    BuildResult BuildExamItems(ExamItemSource &source, int exam);
    BuildResult BuildSectionItems(ExamItemSource &source, const std::vector<ExamSection> &sectionList,
                                  const QList<bool> &sections, bool includeNoSection);
    BuildResult BuildRandomItems(ExamItemSource &source, int count);

    void ClearItems();
    // A table rebuilt from stored items and their display order (the replay of a finished exam).
    void RestoreItems(TQuestionTableItemArray items, QList<qint32> order);

    int count() const { return int(m_order.size()); }
    bool isEmpty() const { return m_order.isEmpty(); }
    // The item at display position P.
    TQuestionTableItem &itemAt(int position);
    const TQuestionTableItem &itemAt(int position) const;

    const TQuestionTableItemArray &Items() const { return m_items; }
    TQuestionTableItemArray &Items() { return m_items; }
    const QList<qint32> &Order() const { return m_order; }

private:
    TQuestionTableItem readItem(ExamItemSource &source, int exam, int question) const;
    void checkShowable() const;

    TQuestionTableItemArray m_items;
    QList<qint32> m_order;
    Shuffle m_shuffle;
    bool m_randomize = false;
};

// The user-visible texts of the build failures.
QString BuildFailureText(ExamItemTable::BuildResult result);
