/*
 * Authoring frame for multiple-choice questions. It builds the Question, optional Case Study,
 * choice and Explanation/Reference tables in the shared table editor, reads and writes their cells
 * as one stream, and keeps one radio or check button per choice in step with the choice state
 * m_state. buildEditor checks the choice count, builds the tables and reads the cells in the same
 * order that writeBlocks writes them; only then does it start the state with the stored answer.
 * Changing the choice count or the answer type rebuilds rows or buttons under EditorQuiet and
 * empties undo. The inspector items bind to member copies whose changed callbacks push the values
 * on to the question.
 */
#include "TextQuestionFrameUnit.h"

#include "AuthoringHost.h"
#include "QuestionLimit.h"
#include "QuestionTableEditor.h"

#include <BuiltInStyles.h>
#include <CodePage.h>
#include <ControlItems.h>
#include <Exceptions.h>
#include <OXAQuestions.h>
#include <OXAStream.h>
#include <RVHelpers.h>
#include <SystemColors.h>
#include <TextQuestionViewFrameUnit.h>

#include <QBuffer>
#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;

namespace {

// The caption of the header row that stands above the choices, in either the question table or the
// case study table.
const QString availableChoices = u"Available Choices (select all choices that are correct)"_s;

// Columns of the choices table: button, letter, then the editable text.
constexpr int buttonColumn = 0;
constexpr int letterColumn = 1;
constexpr int textColumn = 2;

QuestionTableEditor::TableRules singleContentRow()
{
    QuestionTableEditor::TableRules rules;
    // Only row 1 takes the caret. Every other row, the title and the Available Choices caption
    // alike, is a header and gets borders and shading; tag and one-line keep their defaults.
    rules.isContent = [](int row, int) { return row == 1; };
    rules.isHeader = [](int row, int) { return row != 1; };
    return rules;
}

} // namespace

TTextQuestionFrame::TTextQuestionFrame(QWidget *parent)
    : QuestionAuthoringFrame(parent, {u"Question and Answer"_s, u"Preview"_s}, true)
    , m_preview(new TTextQuestionViewFrame(this))
    , m_answerTypes{{u"Single Select"_s, u"Multiple Select"_s}, 0}
{
    setObjectName(u"TextQuestionFrame"_s);
    setPreview(m_preview);
    // Presses on cells that take no caret, such as a button or letter cell, come here and can
    // toggle a choice.
    connect(oxaQuestion, &QuestionTableEditor::InactiveCellPressed, this,
            [this](QTextTable *table, int row, int column) { inactiveCellPressed(table, row, column); });
}

void TTextQuestionFrame::hostChanged()
{
    // The multiple-choice preview's boxes are owned by the main window.
    m_preview->SetMessageOwner(host() != nullptr ? host()->MainWindow() : nullptr);
}

bool TTextQuestionFrame::acceptsItem(const DocumentItem &item) const
{
    return dynamic_cast<const TMultipleChoiceQuestion *>(&item) != nullptr;
}

QString TTextQuestionFrame::kindCategoryName() const
{
    return u"Choice"_s;
}

void TTextQuestionFrame::clearKindState()
{
    m_buttons.clear();
    m_questionTable = m_caseStudyTable = m_choicesTable = m_explanationTable = nullptr;
}

QAbstractButton *TTextQuestionFrame::ChoiceButton(int row) const
{
    // value gives nullptr for a row outside the list.
    return m_buttons.value(row);
}

void TTextQuestionFrame::buildEditor(TQuestion &question)
{
    auto &choiceQuestion = static_cast<TMultipleChoiceQuestion &>(question);
    const qint32 count = choiceQuestion.NumberOfChoices();
    // More choices than the letters A to Z is a question made elsewhere, which the Manager runs:
    // the author is told which question and why it cannot be edited. Fewer than one is damage.
    AuthoringRules::CheckQuestionLimit(question, count, ChoiceAuthoringState::MaximumChoices, u"choices"_s,
                                       u"26 (A-Z)"_s);
    // CheckQuestionLimit deals with too many choices; a count below the minimum is read as damage.
    if (count < ChoiceAuthoringState::MinimumChoices)
        throw EReadError();
    // Answer type 1 is Multiple Select; any other stored type is treated as Single Select (0).
    const quint8 answerType = question.QuestionType() == 1 ? 1 : 0;
    // The state is started with no answer before the tables are built, because createButton picks
    // radio or check buttons from its answer type. It is started again with the stored answer once
    // the cells are read.
    m_state.Start(answerType, count, QString());
    m_hasCaseStudy = choiceQuestion.HasCaseStudy();
    buildTables(choiceQuestion);
    // An empty stream means a new question: its cells stay empty and the question counts as
    // modified.
    if (question.QuestionData().isEmpty()) {
        setModified(true);
    } else {
        QBuffer stream;
        stream.setData(question.QuestionData());
        stream.open(QIODevice::ReadOnly);
        // Cells are read in stream order: question, case study if any, one per choice row, then
        // explanation. This must match writeBlocks.
        oxaQuestion->ReadCell(stream, m_questionTable->cellAt(1, 0), u"question text"_s);
        if (m_caseStudyTable != nullptr)
            oxaQuestion->ReadCell(stream, m_caseStudyTable->cellAt(1, 0), u"case study text"_s);
        for (int row = 0; row < count; ++row)
            oxaQuestion->ReadCell(stream, m_choicesTable->cellAt(row, textColumn), u"choice"_s);
        oxaQuestion->ReadCell(stream, m_explanationTable->cellAt(1, 0), u"explanation"_s);
    }
    // The stored correct letters are single-byte text, decoded through the code page.
    m_state.Start(answerType, count, CodePage::decodeAnsi(question.AnswerData()));
    // The buttons are checked only now, from the answer just started.
    syncButtons();
    oxaQuestion->FormatTables();
}

void TTextQuestionFrame::buildTables(const TMultipleChoiceQuestion &question)
{
    // Without a case study, the question table carries the Available Choices caption in its third
    // row. With one, the case study table carries it instead, so the caption always stands just
    // above the choices.
    m_questionTable = oxaQuestion->AppendTable(m_hasCaseStudy ? 2 : 3, 1, singleContentRow());
    oxaQuestion->SetHeaderCell(m_questionTable, 0, 0, u"Question"_s);
    oxaQuestion->SetEmptyCell(m_questionTable, 1, 0);
    if (!m_hasCaseStudy)
        oxaQuestion->SetHeaderCell(m_questionTable, 2, 0, availableChoices);
    if (m_hasCaseStudy) {
        m_caseStudyTable = oxaQuestion->AppendTable(3, 1, singleContentRow());
        oxaQuestion->SetHeaderCell(m_caseStudyTable, 0, 0, u"Case Study"_s);
        oxaQuestion->SetEmptyCell(m_caseStudyTable, 1, 0);
        oxaQuestion->SetHeaderCell(m_caseStudyTable, 2, 0, availableChoices);
    }
    QuestionTableEditor::TableRules choiceRules;
    // Only the text column takes the caret. Button and letter cells are neither content nor
    // header, so they show no borders, and presses on them raise InactiveCellPressed.
    choiceRules.isContent = [](int, int column) { return column == textColumn; };
    choiceRules.isHeader = [](int, int) { return false; };
    m_choicesTable = oxaQuestion->AppendTable(question.NumberOfChoices(), 3, choiceRules);
    QTextTableFormat format = m_choicesTable->format();
    // Fixed widths of 18 and 24 for the button and letter columns; the text column takes the rest.
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 18),
                                      QTextLength(QTextLength::FixedLength, 24),
                                      QTextLength(QTextLength::VariableLength, 0)});
    m_choicesTable->setFormat(format);
    for (int row = 0; row < question.NumberOfChoices(); ++row)
        fillChoiceRow(row, true);
    m_explanationTable = oxaQuestion->AppendTable(2, 1, singleContentRow());
    oxaQuestion->SetHeaderCell(m_explanationTable, 0, 0, u"Explanation/Reference"_s);
    oxaQuestion->SetEmptyCell(m_explanationTable, 1, 0);
}

void TTextQuestionFrame::fillChoiceRow(int row, bool isBuilding)
{
    // The letter cell holds text such as the row's letter followed by a period, in the
    // protected-data paragraph style.
    oxaQuestion->SetLineCell(m_choicesTable, row, letterColumn, QString(ChoiceAuthoringState::LetterOf(row)) + u'.',
                             RVBuiltIn::MainText, RVBuiltIn::ProtectedData);
    oxaQuestion->SetEmptyCell(m_choicesTable, row, textColumn);
    placeButton(row, isBuilding);
}

QAbstractButton *TTextQuestionFrame::createButton(int row, bool isBuilding)
{
    QAbstractButton *button = nullptr;
    // The ampersand makes the letter the button's mnemonic.
    const QString caption = u"&"_s + ChoiceAuthoringState::LetterOf(row);
    if (m_state.AnswerType() == 0) {
        auto *radio = new QRadioButton(caption, this);
        // Auto-exclusivity is off, so the radio buttons never clear each other; which ones are set
        // comes only from m_state through syncButtons.
        radio->setAutoExclusive(false);
        button = radio;
    } else {
        button = new QCheckBox(caption, this);
    }
    // Object names count from 1, so row 0 is named "1".
    button->setObjectName(QString::number(row + 1));
    // Built with the table: 14 by 16; added later by a larger count: 12 by 16.
    button->setFixedSize(isBuilding ? 14 : 12, 16);
    button->setAutoFillBackground(true);
    QPalette colors = button->palette();
    colors.setColor(QPalette::Window, SystemColors::Window(this));
    button->setPalette(colors);
    // The buttons never take the keyboard focus, which stays with the editor.
    button->setFocusPolicy(Qt::NoFocus);
    // The row is captured by value, so each button reports its own row.
    connect(button, &QAbstractButton::clicked, this, [this, row](bool checked) { buttonClicked(row, checked); });
    return button;
}

void TTextQuestionFrame::placeButton(int row, bool isBuilding)
{
    QTextTableCell cell = m_choicesTable->cellAt(row, buttonColumn);
    // The button cell's old content, such as the button placed before an answer type change, is
    // removed before the new button goes in.
    QTextCursor range = cellRange(cell);
    range.removeSelectedText();
    QTextCursor cursor = cell.firstCursorPosition();
    QAbstractButton *button = createButton(row, isBuilding);
    oxaQuestion->Controls().InsertControl(cursor, button);
    // The list grows to hold the row; an existing row's entry is replaced in place.
    if (m_buttons.size() <= row)
        m_buttons.resize(row + 1);
    m_buttons[row] = button;
}

void TTextQuestionFrame::syncButtons()
{
    for (qsizetype row = 0; row < m_buttons.size(); ++row) {
        QAbstractButton *button = m_buttons.at(row);
        if (button == nullptr)
            continue;
        // Signals are blocked while the check state is set from m_state, so syncing raises no
        // button signal.
        const QSignalBlocker quiet(button);
        button->setChecked(m_state.IsMarked(int(row)));
    }
}

void TTextQuestionFrame::buttonClicked(int row, bool checked)
{
    if (m_state.AnswerType() == 0) {
        // A radio button that is clicked is set, as on the desktop; only its row's cells clear it.
        if (!m_state.IsMarked(row))
            m_state.Toggle(row);
    } else if (m_state.IsMarked(row) != checked) {
        m_state.Toggle(row);
    }
    syncButtons();
    markModified();
}

void TTextQuestionFrame::ToggleChoice(int row)
{
    // Rows outside the current choices are ignored.
    if (row < 0 || row >= m_state.ChoiceCount())
        return;
    m_state.Toggle(row);
    syncButtons();
    markModified();
}

void TTextQuestionFrame::inactiveCellPressed(QTextTable *table, int row, int column)
{
    if (table == m_choicesTable && (column == buttonColumn || column == letterColumn))
        ToggleChoice(row);
}

void TTextQuestionFrame::RepaintChoiceButtons()
{
    // Entries are QPointer, so buttons already destroyed read as null and are skipped.
    for (const QPointer<QAbstractButton> &button : std::as_const(m_buttons)) {
        if (button)
            button->update();
    }
}

void TTextQuestionFrame::writeBlocks(TQuestion &question)
{
    auto &choiceQuestion = static_cast<TMultipleChoiceQuestion &>(question);
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    // Written in the order buildEditor reads: question, case study if any, each choice, then
    // explanation.
    WriteCellContent(stream, m_questionTable->cellAt(1, 0), styles());
    if (m_caseStudyTable != nullptr)
        WriteCellContent(stream, m_caseStudyTable->cellAt(1, 0), styles());
    for (int row = 0; row < m_state.ChoiceCount(); ++row)
        WriteCellContent(stream, m_choicesTable->cellAt(row, textColumn), styles());
    WriteCellContent(stream, m_explanationTable->cellAt(1, 0), styles());
    choiceQuestion.SetQuestionType(m_state.AnswerType());
    choiceQuestion.SetNumberOfChoices(m_state.ChoiceCount());
    choiceQuestion.SetQuestionData(stream.data());
    // The correct letters are stored as Latin-1 bytes.
    choiceQuestion.SetAnswerData(m_state.CorrectLetters().toLatin1());
}

void TTextQuestionFrame::prepareRowChange()
{
    // The caret is first moved into the question cell, out of the choice rows that are about to
    // change.
    oxaQuestion->PutCaretInCell(m_questionTable, 1, 0);
    if (host() != nullptr)
        host()->DetachFormatting();
}

void TTextQuestionFrame::SetChoiceCount(qint32 count)
{
    if (Question() == nullptr || m_choicesTable == nullptr || count == m_state.ChoiceCount())
        return;
    // Clamping keeps the count within the allowed range. For example, 30 becomes the maximum.
    count = std::clamp(count, ChoiceAuthoringState::MinimumChoices, ChoiceAuthoringState::MaximumChoices);
    if (count > m_state.ChoiceCount())
        addChoices(count - m_state.ChoiceCount());
    else if (count < m_state.ChoiceCount())
        removeChoices(m_state.ChoiceCount() - count);
    markModified();
    refreshPreviewIfShown();
}

void TTextQuestionFrame::addChoices(int count)
{
    const EditorQuiet quiet(*this);
    prepareRowChange();
    const int first = m_state.ChoiceCount();
    // New rows go after the last one, and the new rows are filled from index first onwards.
    m_choicesTable->appendRows(count);
    m_state.SetChoiceCount(first + count);
    for (int row = first; row < first + count; ++row)
        fillChoiceRow(row, false);
    oxaQuestion->FormatTables();
    // Undo is emptied so that no earlier edit can be replayed against the changed table.
    oxaQuestion->ClearUndo();
    syncButtons();
}

void TTextQuestionFrame::removeChoices(int count)
{
    // At least one row always stays.
    if (count >= m_state.ChoiceCount())
        return;
    const EditorQuiet quiet(*this);
    prepareRowChange();
    const int kept = m_state.ChoiceCount() - count;
    // The last count rows are removed. For example, going from 5 choices to 3 calls removeRows(3,
    // 2), which drops rows 3 and 4.
    m_choicesTable->removeRows(kept, count);
    // Controls whose cells went with the removed rows are dropped from the control items.
    oxaQuestion->Controls().DropRemovedControls();
    // The list shrinks to the rows that remain.
    m_buttons.resize(kept);
    m_state.SetChoiceCount(kept);
    oxaQuestion->FormatTables();
    oxaQuestion->ClearUndo();
    syncButtons();
}

void TTextQuestionFrame::SetAnswerType(quint8 answerType)
{
    // Any value other than 1 becomes Single Select (0).
    answerType = answerType == 1 ? 1 : 0;
    if (Question() == nullptr || m_choicesTable == nullptr || answerType == m_state.AnswerType())
        return;
    {
        const EditorQuiet quiet(*this);
        m_state.SetAnswerType(answerType);
        for (int row = 0; row < m_state.ChoiceCount(); ++row)
            placeButton(row, true);
        oxaQuestion->Controls().DropRemovedControls();
        oxaQuestion->FormatTables();
        oxaQuestion->ClearUndo();
        syncButtons();
    }
    markModified();
    refreshPreviewIfShown();
}

void TTextQuestionFrame::refreshChoiceItems()
{
    m_numberOfChoices = m_state.ChoiceCount();
    // The last letter is the letter of row count minus 1. For example, 4 choices give the letter
    // of row 3.
    m_lastChoiceLetter = ChoiceAuthoringState::LetterOf(m_numberOfChoices - 1);
    if (inspector() == nullptr)
        return;
    inspector()->Refresh(ItemNamed(u"Number of Choices"_s));
    inspector()->Refresh(ItemNamed(u"Last Choice Letter"_s));
}

void TTextQuestionFrame::buildKindItems(InspectorItemId questionCategory, InspectorItemId kindCategory)
{
    auto *question = static_cast<TMultipleChoiceQuestion *>(Question());
    m_answerTypes.SetSelectedIndex(m_state.AnswerType());
    m_numberOfChoices = m_state.ChoiceCount();
    m_lastChoiceLetter = ChoiceAuthoringState::LetterOf(m_numberOfChoices - 1);
    m_checkNumberOfSelected = question->CheckNumberOfSelected();
    m_allowShuffle = question->AllowShuffleChoices();
    m_caseStudyTitle = question->CaseStudyTitle();

    if (m_hasCaseStudy) {
        StringBinding title;
        title.get = [this] { return m_caseStudyTitle; };
        title.set = [this](const QString &value) { m_caseStudyTitle = value; };
        // The title is stored in the single-byte code page: what it cannot hold is refused.
        title.validate = [](const QString &typed) { return CodePage::canEncodeAnsi(typed); };
        title.changed = [this] {
            static_cast<TMultipleChoiceQuestion *>(Question())->SetCaseStudyTitle(m_caseStudyTitle);
            refreshPreviewIfShown();
            markModified();
        };
        remember(inspector()->AddString(questionCategory, u"Case Study Title"_s, title), u"Case Study Title"_s,
                 u"Defines the title for the case study. This title is displayed before the text in the Case "
                 "Study window."_s);
    }

    ChoiceListBinding answerType;
    answerType.list = [this]() -> const ChoiceList & { return m_answerTypes; };
    answerType.set = [this](int index) { m_answerTypes.SetSelectedIndex(index); };
    answerType.changed = [this] {
        SetAnswerType(quint8(m_answerTypes.SelectedIndex));
        // Check Number of Selected is enabled only for Multiple Select.
        inspector()->SetEnabled(m_checkSelectedItem, m_state.AnswerType() == 1);
    };
    remember(inspector()->AddChoiceList(questionCategory, u"Answer Type"_s, answerType), u"Answer Type"_s,
             u"Defines the number of choices the user can select when answering the question (one or several)."_s);

    IntegerBinding number;
    number.minimum = ChoiceAuthoringState::MinimumChoices;
    number.maximum = ChoiceAuthoringState::MaximumChoices;
    number.get = [this] { return m_numberOfChoices; };
    number.set = [this](const qint32 &value) { m_numberOfChoices = value; };
    number.validate = [this](const QString &typed) {
        // confirm works on the check's result against the current count before the value is taken.
        return confirm(ChoiceAuthoringState::CheckNumberOfChoices(typed, m_state.ChoiceCount()));
    };
    number.changed = [this] {
        SetChoiceCount(m_numberOfChoices);
        refreshChoiceItems();
    };
    remember(inspector()->AddInteger(kindCategory, u"Number of Choices"_s, number), u"Number of Choices"_s,
             u"Defines the number of choices. To specify the number of choices, you can use either the Number "
             "of Choices or Last Choice Letter property."_s);

    CharBinding letter;
    letter.get = [this] { return m_lastChoiceLetter; };
    letter.set = [this](const QChar &value) { m_lastChoiceLetter = value; };
    letter.validate = [this](const QString &typed) {
        return confirm(ChoiceAuthoringState::CheckLastChoiceLetter(typed, m_state.ChoiceCount()));
    };
    letter.changed = [this] {
        // The letter's code minus 64 gives the count. For example, 'D' is 68, so 68 − 64 = 4
        // choices.
        SetChoiceCount(m_lastChoiceLetter.unicode() - 64);
        refreshChoiceItems();
    };
    remember(inspector()->AddChar(kindCategory, u"Last Choice Letter"_s, letter), u"Last Choice Letter"_s,
             u"Defines the number of choices using the letter of the last choice. For example, the letter D "
             "means 4 choices. To specify the number of choices, you can use either the Number of Choices or "
             "Last Choice Letter property."_s);

    BooleanBinding checkSelected;
    checkSelected.get = [this] { return m_checkNumberOfSelected; };
    checkSelected.set = [this](const bool &value) { m_checkNumberOfSelected = value; };
    checkSelected.changed = [this] {
        static_cast<TMultipleChoiceQuestion *>(Question())->SetCheckNumberOfSelected(m_checkNumberOfSelected);
        markModified();
    };
    m_checkSelectedItem = remember(inspector()->AddBoolean(kindCategory, u"Check Number of Selected"_s, checkSelected),
                                   u"Check Number of Selected"_s,
                                   u"Used only with questions that have the Answer Type property set to Multiple "
                                   "Select. If True, the number of choices the user can select will be limited by "
                                   "the number of correct choices."_s);
    // The item starts enabled only when the answer type is already Multiple Select.
    inspector()->SetEnabled(m_checkSelectedItem, m_state.AnswerType() == 1);

    BooleanBinding shuffle;
    shuffle.get = [this] { return m_allowShuffle; };
    shuffle.set = [this](const bool &value) { m_allowShuffle = value; };
    shuffle.changed = [this] {
        static_cast<TMultipleChoiceQuestion *>(Question())->SetAllowShuffleChoices(m_allowShuffle);
        markModified();
    };
    remember(inspector()->AddBoolean(kindCategory, u"Allow Shuffle Choices"_s, shuffle), u"Allow Shuffle Choices"_s,
             u"Defines if choice randomization is allowed. If False, the order of choices will always remain "
             "original."_s);
}
