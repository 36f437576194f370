/*
 * Edits a fill-in-the-blank question as three one-column tables in a rich-text editor: the
 * question text, one accepted answer per row under a header row, and the explanation. buildEditor
 * reads the stored answer list and question data into these tables. writeBlocks and SetAnswerCount
 * write the row count and the answers back into the question together. Answers maps each row back
 * to its stored form through m_answersAsStored. The inspector binds the answer count and three
 * comparison flags to member copies, which push their changes into the question. After
 * clearKindState, AnswerCount reports zero and SetAnswerCount does nothing.
 */
#include "FillInTheBlankFrameUnit.h"

#include "AuthoringHost.h"
#include "BlankAuthoringRules.h"
#include "QuestionLimit.h"
#include "QuestionTableEditor.h"

#include <BuiltInStyles.h>
#include <Exceptions.h>
#include <FillInTheBlankViewFrameUnit.h>
#include <OXAQuestions.h>
#include <OXAStream.h>
#include <QuestionLayouts.h>
#include <RVHelpers.h>

#include <QBuffer>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;

// The preview frame is created here and handed to the base as its preview page, next to the two
// named pages.
TFillInTheBlankFrame::TFillInTheBlankFrame(QWidget *parent)
    : QuestionAuthoringFrame(parent, {u"Question and Answer"_s, u"Preview"_s}, true)
    , m_preview(new TFillInTheBlankViewFrame(this))
{
    setObjectName(u"FillInTheBlankFrame"_s);
    setPreview(m_preview);
}

bool TFillInTheBlankFrame::acceptsItem(const DocumentItem &item) const
{
    // Any item whose dynamic type is TFillInTheBlankQuestion, or a class derived from it, is
    // accepted; no kind code is checked.
    return dynamic_cast<const TFillInTheBlankQuestion *>(&item) != nullptr;
}

QString TFillInTheBlankFrame::kindCategoryName() const
{
    return u"Answer"_s;
}

void TFillInTheBlankFrame::clearKindState()
{
    // With m_answersTable null, AnswerCount returns 0 and SetAnswerCount returns at once, so
    // tables from the previous question are not touched.
    m_questionTable = m_answersTable = m_explanationTable = nullptr;
    m_answersAsStored.clear();
}

qint32 TFillInTheBlankFrame::AnswerCount() const
{
    // Row 0 is the header, so a table of 4 rows holds 3 answers.
    return m_answersTable == nullptr ? 0 : m_answersTable->rows() - 1;
}

void TFillInTheBlankFrame::setAnswerCell(int row, const QString &text)
{
    // Every answer cell is written in the monowidth style with NoReturn, the same form for rows
    // built from the file and rows added later.
    oxaQuestion->SetLineCell(m_answersTable, row, 0, text, RVBuiltIn::MonowidthFont, RVBuiltIn::NoReturn);
}

void TFillInTheBlankFrame::buildEditor(TQuestion &question)
{
    auto &blankQuestion = static_cast<TFillInTheBlankQuestion &>(question);
    const qint32 count = blankQuestion.NumberOfAnswers();
    // The count must pass the limit check and reach the minimum; a count below the minimum throws
    // EReadError before any table is appended.
    AuthoringRules::CheckQuestionLimit(question, count, BlankAuthoringRules::MaximumAnswers, u"accepted answers"_s,
                                       QString::number(BlankAuthoringRules::MaximumAnswers));
    if (count < BlankAuthoringRules::MinimumAnswers)
        throw EReadError();
    // The stored answers are read first, so that a damaged list leaves nothing half built.
    QStringList answers;
    // Empty answer data leaves the list empty; answers.value then yields empty strings, so every
    // row starts blank.
    if (!question.AnswerData().isEmpty()) {
        QBuffer stream;
        stream.setData(question.AnswerData());
        stream.open(QIODevice::ReadOnly);
        for (qint32 i = 0; i < count; ++i)
            answers.append(ReadString(stream));
    }

    // The tables are appended in a fixed order: question, answers, explanation.
    m_questionTable = oxaQuestion->AppendTable(2, 1, QuestionTableEditor::singleContentRow());
    oxaQuestion->SetHeaderCell(m_questionTable, 0, 0, u"Question"_s);
    oxaQuestion->SetEmptyCell(m_questionTable, 1, 0);
    QuestionTableEditor::TableRules answerRules;
    answerRules.tag = QuestionTableEditor::PlainTextTag;
    answerRules.isOneLine = true;
    // Row 0 is the header; every row below it is one plain-text answer line.
    answerRules.isContent = [](int row, int) { return row >= 1; };
    answerRules.isHeader = [](int row, int) { return row == 0; };
    // count + 1 rows means one header plus one row per answer, which AnswerCount undoes by
    // subtracting 1.
    m_answersTable = oxaQuestion->AppendTable(count + 1, 1, answerRules);
    oxaQuestion->SetHeaderCell(m_answersTable, 0, 0, u"Correct Answer(s)"_s);
    // An answer row is one line, as the answer box the candidate types in: a stored break or
    // tab shows as the space it will be stored as.
    for (int row = 1; row <= count; ++row)
        setAnswerCell(row, AuthoringRules::OneLineText(answers.value(row - 1)));
    // The raw strings are kept so that Answers can return an untouched answer exactly as read,
    // although its cell shows a one-line form.
    m_answersAsStored = answers;
    m_explanationTable = oxaQuestion->AppendTable(2, 1, QuestionTableEditor::singleContentRow());
    oxaQuestion->SetHeaderCell(m_explanationTable, 0, 0, u"Explanation/Reference"_s);
    oxaQuestion->SetEmptyCell(m_explanationTable, 1, 0);

    // No question data means a new question, so the frame is marked modified and the empty cells
    // get written. Otherwise the question cell is read first and the explanation second, the order
    // in which writeBlocks writes them.
    if (question.QuestionData().isEmpty()) {
        setModified(true);
    } else {
        QBuffer stream;
        stream.setData(question.QuestionData());
        stream.open(QIODevice::ReadOnly);
        oxaQuestion->ReadCell(stream, m_questionTable->cellAt(1, 0), u"question text"_s);
        oxaQuestion->ReadCell(stream, m_explanationTable->cellAt(1, 0), u"explanation"_s);
    }
    // Formatting runs once, after all three tables are filled.
    oxaQuestion->FormatTables();
}

QStringList TFillInTheBlankFrame::Answers() const
{
    QStringList answers;
    // Each row's shown text is compared with the one-line form of the stored answer at the same
    // index. A match returns the stored string unchanged; anything else is normalised by
    // OneLineAnswer. For example, if a stored answer holding a tab still shows as its one-line
    // form, the tab is kept; if the author retyped it, the typed text is normalised.
    for (int row = 1; row <= AnswerCount(); ++row) {
        const QString shown = cellRange(m_answersTable->cellAt(row, 0)).selectedText();
        const qsizetype index = row - 1;
        // Rows past the end of the stored list, such as rows just added, are always taken as new
        // text.
        const bool isAsStored =
            index < m_answersAsStored.size() && shown == AuthoringRules::OneLineText(m_answersAsStored.at(index));
        answers.append(isAsStored ? m_answersAsStored.at(index) : AuthoringRules::OneLineAnswer(shown));
    }
    return answers;
}

QByteArray TFillInTheBlankFrame::answerData() const
{
    BlankAnswerList list;
    // The answers are serialised from the current rows each time, so edits in the table reach the
    // stored data.
    list.Answers = Answers();
    return WriteBlankAnswerList(list);
}

void TFillInTheBlankFrame::writeBlocks(TQuestion &question)
{
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // The question cell and then the explanation cell go into one stream, the order buildEditor
    // reads them back.
    WriteCellContent(stream, m_questionTable->cellAt(1, 0), styles());
    WriteCellContent(stream, m_explanationTable->cellAt(1, 0), styles());
    const QByteArray answers = answerData();
    auto &blankQuestion = static_cast<TFillInTheBlankQuestion &>(question);
    // The count, question data and answer data are set together, so the stored count matches the
    // number of answers written.
    blankQuestion.SetNumberOfAnswers(AnswerCount());
    blankQuestion.SetQuestionData(stream.data());
    blankQuestion.SetAnswerData(answers);
}

void TFillInTheBlankFrame::SetAnswerCount(qint32 count)
{
    // Nothing happens without a loaded question or table, or when the count is already current.
    // The request is then clamped to the allowed range; a clamped value equal to the current count
    // leaves the table as it is, but the question is still rewritten and marked modified.
    if (Question() == nullptr || m_answersTable == nullptr || count == AnswerCount())
        return;
    count = std::clamp(count, BlankAuthoringRules::MinimumAnswers, BlankAuthoringRules::MaximumAnswers);
    if (count > AnswerCount())
        addAnswers(count - AnswerCount());
    else if (count < AnswerCount())
        removeAnswers(AnswerCount() - count);
    // The count and the stored answers change together, so the question never holds a
    // count its answer data does not match.
    auto *question = static_cast<TFillInTheBlankQuestion *>(Question());
    question->SetNumberOfAnswers(AnswerCount());
    question->SetAnswerData(answerData());
    markModified();
    refreshPreviewIfShown();
}

void TFillInTheBlankFrame::addAnswers(int count)
{
    // The edit runs under EditorQuiet. The caret is first moved into the question cell, out of the
    // answers table being resized, and formatting is detached.
    const EditorQuiet quiet(*this);
    oxaQuestion->PutCaretInCell(m_questionTable, 1, 0);
    if (host() != nullptr)
        host()->DetachFormatting();
    const int first = m_answersTable->rows();
    // New rows go at the end. Because they lie beyond m_answersAsStored, Answers treats them as
    // new text.
    m_answersTable->appendRows(count);
    for (int row = first; row < first + count; ++row)
        setAnswerCell(row, QString());
    oxaQuestion->FormatTables();
    // Undo history is cleared after the row change, so undo cannot step back across it.
    oxaQuestion->ClearUndo();
}

void TFillInTheBlankFrame::removeAnswers(int count)
{
    // A count at or above the current number of answers is ignored, so this never removes every
    // answer row.
    if (count >= AnswerCount())
        return;
    const EditorQuiet quiet(*this);
    oxaQuestion->PutCaretInCell(m_questionTable, 1, 0);
    if (host() != nullptr)
        host()->DetachFormatting();
    // Rows go from the end. The stored list is cut to the new row count, so it never runs past the
    // rows, and a row added again at that index is not matched against the removed answer.
    m_answersTable->removeRows(m_answersTable->rows() - count, count);
    if (m_answersAsStored.size() > AnswerCount())
        m_answersAsStored.resize(AnswerCount());
    oxaQuestion->FormatTables();
    oxaQuestion->ClearUndo();
}

void TFillInTheBlankFrame::buildKindItems(InspectorItemId questionCategory, InspectorItemId kindCategory)
{
    Q_UNUSED(questionCategory);
    auto *question = static_cast<TFillInTheBlankQuestion *>(Question());
    // The inspector works on member copies of the count and the flags; each binding's changed
    // callback pushes its copy into the question.
    m_numberOfAnswers = AnswerCount();
    m_caseSensitive = question->CaseSensitive();
    m_ignoreMultipleSpaces = question->IgnoreMultipleSpaces();
    m_trimResponse = question->TrimResponse();

    IntegerBinding number;
    number.minimum = BlankAuthoringRules::MinimumAnswers;
    number.maximum = BlankAuthoringRules::MaximumAnswers;
    number.get = [this] { return m_numberOfAnswers; };
    number.set = [this](const qint32 &value) { m_numberOfAnswers = value; };
    // Typed text is checked by BlankAuthoringRules against the current count, and the result goes
    // to confirm.
    number.validate = [this](const QString &typed) {
        return confirm(BlankAuthoringRules::CheckNumberOfAnswers(typed, AnswerCount()));
    };
    // A changed count goes through SetAnswerCount, which resizes the table and rewrites the
    // question's count and answers together.
    number.changed = [this] { SetAnswerCount(m_numberOfAnswers); };
    remember(inspector()->AddInteger(kindCategory, u"Number of Answers"_s, number), u"Number of Answers"_s,
             u"Defines the number of correct answers. If the user's response coincides with one of the correct "
             "answers, it is considered correct."_s);

    // addFlag binds one bool member to the inspector. get and set use the member; changed calls
    // the given setter on the current question with that value and marks the frame modified.
    const auto addFlag = [this, kindCategory](const QString &name, bool *value, void (TFillInTheBlankQuestion::*apply)(bool),
                                             const QString &description) {
        BooleanBinding binding;
        binding.get = [value] { return *value; };
        binding.set = [value](const bool &newValue) { *value = newValue; };
        binding.changed = [this, value, apply] {
            (static_cast<TFillInTheBlankQuestion *>(Question())->*apply)(*value);
            markModified();
        };
        remember(inspector()->AddBoolean(kindCategory, name, binding), name, description);
    };
    addFlag(u"Case Sensitive"_s, &m_caseSensitive, &TFillInTheBlankQuestion::SetCaseSensitive,
            u"Defines the method of comparing the user's response with the correct answer(s). If True, the "
            "comparison is case sensitive."_s);
    addFlag(u"Ignore Multiple Spaces"_s, &m_ignoreMultipleSpaces, &TFillInTheBlankQuestion::SetIgnoreMultipleSpaces,
            u"Defines the method of comparing the user's response with the correct answer(s). If True, multiple "
            "spaces are equal to single ones."_s);
    addFlag(u"Trim User's Response"_s, &m_trimResponse, &TFillInTheBlankQuestion::SetTrimResponse,
            u"Defines the necessity of trimming leading and trailing spaces in the user's response before "
            "comparing it with the correct answer(s)."_s);
}
