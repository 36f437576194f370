/*
 * Shows a multiple choice question as rich text in the question view. Each choice is a table with
 * a mark, a label and the choice text, followed by the answer and explanation when the answer is
 * shown. Selection lives in m_state, which ShowQuestion starts from the question's fields and any
 * stored response. Clicks on a mark, on a choice's text and letter keys all go through that state
 * and then refresh the marks. buildDisplay is the view's builder and rebuilds the document from
 * m_data and m_state, also when the show answer mode changes.
 */
#include "TextQuestionViewFrameUnit.h"

#include "CaseStudyFormUnit.h"
#include "ChoiceMarks.h"
#include "QuestionView.h"
#include "ViewTables.h"

#include <BuiltInStyles.h>
#include <ChoiceLabel.h>
#include <MessageService.h>
#include <OXAMessageDialog.h>
#include <OXAQuestions.h>
#include <PictureBudget.h>
#include <RVDocumentBridge.h>
#include <RVHelpers.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextCursor>
#include <QTextTable>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

MultipleChoiceQuestionFields fieldsOf(const TMultipleChoiceQuestion &question)
{
    MultipleChoiceQuestionFields fields;
    fields.Kind = question.QuestionKind();
    fields.NumberOfChoices = question.NumberOfChoices();
    // Choice texts count as present whenever the question data is not empty.
    fields.HasChoiceTexts = !question.QuestionData().isEmpty();
    fields.AllowShuffleChoices = question.AllowShuffleChoices();
    fields.CheckNumberOfSelected = question.CheckNumberOfSelected();
    fields.Points = question.Complexity();
    fields.AnswerData = question.AnswerData();
    return fields;
}

} // namespace

TTextQuestionViewFrame::TTextQuestionViewFrame(QWidget *parent)
    : QuestionViewFrame(parent)
{
    setObjectName(u"TextQuestionViewFrame"_s);
    // Choice tables carry position + 1 as tag, so tags outside 1..ChoiceCount, such as 0, are
    // ignored, and so is the button.
    connect(rvQuestion, &QuestionView::RVMouseDown, this, [this](int tag, Qt::MouseButton) {
        if (tag >= 1 && tag <= m_state.ChoiceCount())
            PressChoiceText(tag - 1);
    });
    connect(&Marks(), &ChoiceMarks::MarkClicked, this, [this](int position) { choiceClicked(position); });
    rvQuestion->SetBuilder([this] { buildDisplay(); });
}

void TTextQuestionViewFrame::ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                                          bool applyShowAnswer, bool showAnswer)
{
    // The previous question is cleared even when the new one is not multiple choice; nothing is
    // then shown.
    ClearItem();
    ScrollToTop();
    if (applyShowAnswer)
        SetShowAnswer(showAnswer);
    const auto *choiceQuestion = dynamic_cast<const TMultipleChoiceQuestion *>(question);
    if (choiceQuestion == nullptr)
        return;
    const MultipleChoiceQuestionFields fields = fieldsOf(*choiceQuestion);
    const std::optional<ChoiceQuestionData> data = ReadChoiceQuestionData(
        choiceQuestion->QuestionData(), fields.NumberOfChoices, choiceQuestion->HasCaseStudy());
    // The response is copied into a local so the pointer handed to Start stays valid; with no
    // response the pointer is null.
    const QByteArray storedResponse = response != nullptr ? response->data() : QByteArray();
    m_state.Start(fields, m_shuffleChoices, response != nullptr ? &storedResponse : nullptr);

    // Question data that does not read gives empty texts; the resize pads or trims the texts to
    // the state's choice count.
    m_data = data.value_or(ChoiceQuestionData());
    m_data.ChoiceTexts.resize(m_state.ChoiceCount());
    m_hasCaseStudy = choiceQuestion->HasCaseStudy();
    m_caseStudyTitle = choiceQuestion->CaseStudyTitle();
    takeCommonFields(*choiceQuestion, caption);
    buildDisplay();
    setShown(true);
}

void TTextQuestionViewFrame::SaveResponse(QBuffer &stream)
{
    replaceResponse(stream, m_state.SaveResponse());
}

void TTextQuestionViewFrame::ResetResponse()
{
    SetSelectedLetters(QString());
}

void TTextQuestionViewFrame::ClearItem()
{
    clearCommon();
    m_state.Clear();
    m_data = ChoiceQuestionData();
    m_hasCaseStudy = false;
    m_caseStudyTitle.clear();
    // The button lives in the document, which is rebuilt; buildDisplay sets the pointer again.
    m_caseStudyButton = nullptr;
}

qint32 TTextQuestionViewFrame::GetEarnedPoints()
{
    return m_state.EarnedPoints();
}

QString TTextQuestionViewFrame::GetResponseText()
{
    return m_state.ResponseText();
}

QString TTextQuestionViewFrame::GetResponseSummary()
{
    return m_state.ResponseSummary();
}

void TTextQuestionViewFrame::SetSelectedLetters(const QString &letters)
{
    m_state.SetSelectedLetters(letters);
    syncControls();
}

void TTextQuestionViewFrame::SetCaseStudyPresenter(CaseStudyPresenter presenter)
{
    m_presentCaseStudy = std::move(presenter);
}

void TTextQuestionViewFrame::ShowCaseStudy()
{
    // A presenter set by the host is used in place of the built-in dialog.
    if (m_presentCaseStudy) {
        m_presentCaseStudy(this, m_caseStudyTitle, m_data.CaseStudyText, decodedExhibits());
        return;
    }
    TCaseStudyForm dialog(this);
    dialog.SetCaseStudyTitle(m_caseStudyTitle);
    QStringList titles;
    const std::shared_ptr<PictureBudget> pictures = storedExhibits(titles);
    if (!titles.isEmpty()) {
        // Each exhibit tab decodes its picture when it is shown, within the dialog's budget.
        dialog.EnableTabs(true);
        for (int index = 0; index < titles.size(); ++index)
            dialog.AddExhibitTab(pictures, index, titles[index]);
    }
    QTextCursor cursor(dialog.rvCaseStudy->document());
    // Without exhibit titles no tabs were enabled, so the title goes into the text itself.
    if (!dialog.HasTabs()) {
        // Without tabs the title heads the text, followed by an empty line.
        insertStyledText(cursor, RVStyle(), RVBuiltIn::MainTextBold, m_caseStudyTitle);
        cursor.insertBlock();
        cursor.insertBlock();
    }
    insertRichText(cursor, RVStyle(), m_data.CaseStudyText);
    messageService().execDialog(dialog);
}

ChoiceMarks &TTextQuestionViewFrame::Marks() const
{
    return rvQuestion->Marks();
}

void TTextQuestionViewFrame::PressChoiceText(int position)
{
    // Positions out of range, and any press while the marks are disabled in show answer mode, are
    // ignored.
    if (position < 0 || position >= Marks().Count() || !Marks().IsEnabled())
        return;
    // At the selection limit the warning shows and the marks are not refreshed.
    if (m_state.ToggleChoice(position) == MultipleChoiceState::Change::LimitReached) {
        showLimitWarning();
        return;
    }
    syncControls();
}

bool TTextQuestionViewFrame::PressChoiceKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Only Shift may be held; Key_A to Key_Z give positions 0 to 25, so Key_C selects position 2.
    if ((modifiers & ~Qt::ShiftModifier) != Qt::NoModifier || key < Qt::Key_A || key > Qt::Key_Z)
        return false;
    const int position = key - Qt::Key_A;
    // A letter past the last choice is not handled, so the base class receives the key.
    if (position >= m_state.ChoiceCount())
        return false;
    PressChoiceText(position);
    return true;
}

void TTextQuestionViewFrame::keyPressEvent(QKeyEvent *event)
{
    if (PressChoiceKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    QuestionViewFrame::keyPressEvent(event);
}

void TTextQuestionViewFrame::applyShowAnswer(bool)
{
    // The display is rebuilt from the state in the new mode, the candidate kept in their place.
    rvQuestion->RebuildInPlace([this] { buildDisplay(); });
}

void TTextQuestionViewFrame::buildDisplay()
{
    // Exhibits go into the question pane only when there are some and no case study holds them.
    QTextCursor cursor = startQuestionPane(m_data.QuestionText, ExhibitCount() > 0 && !m_hasCaseStudy);
    // One edit for all choices: the view lays the document out once at the end, not again after
    // every choice, which would cost the square of the number of choices.
    cursor.beginEditBlock();
    rvQuestion->BeginAppending();
    appendBreak(cursor, 2, clWindow);

    if (m_hasCaseStudy) {
        // Every build makes a new button and connects it again, so each button has one connection.
        m_caseStudyButton = appendCentredButton(cursor, u"Case Study"_s, u"cmdCaseStudy"_s);
        connect(m_caseStudyButton, &QPushButton::clicked, this, [this] { runGuarded([this] { ShowCaseStudy(); }); });
        appendBreak(cursor, 2, clWindow);
    }

    // The width is taken before the choices are built, since buildChoice reads it.
    m_labelColumnWidth = labelColumnWidth();
    Marks().Start(m_state.IsMultipleAnswer() ? ChoiceMarks::Kind::Check : ChoiceMarks::Kind::Radio,
                  m_state.ChoiceCount(), [this](int position) { return m_state.IsSelected(position); },
                  [](int position) {
                      // A letter is the mark's access key (Alt+A); a number past Z takes none.
                      const QString label = ChoiceLabel(position);
                      return label.size() == 1 ? u"&"_s + label : label;
                  });
    rvQuestion->AppendChoices(cursor, m_state.ChoiceCount(),
                              [this](QTextCursor &at, int position) { return buildChoice(at, position); });
    // Marks are disabled while the answer is shown, so presses and keys then select nothing.
    Marks().SetEnabled(!ShowAnswer());
    appendBreak(cursor, 2, clWindow);
    if (ShowAnswer())
        appendAnswer(cursor);
    rvQuestion->EndAppending();
    cursor.endEditBlock();
    rvQuestion->LayoutControls();
}

QTextTable *TTextQuestionViewFrame::buildChoice(QTextCursor &cursor, int position)
{
    TColor color = clWindowText;
    // With the answer shown, each choice is green or red by whether its position is correct.
    if (ShowAnswer())
        color = m_state.IsCorrectPosition(position) ? clGreen : clRed;
    // ChoiceAt maps the shown position to a 1-based choice number, so the text is at choice - 1; a
    // missing text reads as empty.
    const qint32 choice = m_state.ChoiceAt(position);
    QTextTable *table =
        insertBlockTable(cursor, RVStyle(), m_data.ChoiceTexts.value(choice - 1), false, color, m_labelColumnWidth);
    // The tag position + 1 is what the RVMouseDown handler in the constructor expects.
    QuestionView::SetTableTag(table, position + 1);

    // Column 1 holds the label and column 0 the mark.
    QTextCursor letterCell = table->cellAt(0, 1).firstCursorPosition();
    insertStyledText(letterCell, RVStyle(), RVBuiltIn::MainText, ChoiceLabel(position) + u'.', color);

    QTextCursor markCell = table->cellAt(0, 0).firstCursorPosition();
    Marks().InsertMark(markCell, table, position);
    return table;
}

// Past Z the labels are numbers, wider than the column a letter takes: every choice's label
// column then takes the width of the question's widest label, so that no number wraps and the
// choice texts stay in line.
qreal TTextQuestionViewFrame::labelColumnWidth() const
{
    const int count = m_state.ChoiceCount();
    // Up to 26 choices all labels are single letters, so the fixed column width suffices.
    if (count <= 26)
        return ChoiceColumnWidth;
    const QFontMetricsF metrics(textStyleFormat(shownStyles(RVStyle()), RVBuiltIn::MainText).font(), rvQuestion);
    // The last label is measured with its dot, rounded up and widened by 2 pixels; with 30 choices
    // that is the label of position 29.
    const qreal widest = std::ceil(metrics.horizontalAdvance(ChoiceLabel(count - 1) + u'.')) + 2;
    return std::max<qreal>(widest, ChoiceColumnWidth);
}

void TTextQuestionViewFrame::appendAnswer(QTextCursor &cursor)
{
    QTextTable *answer = appendTable(cursor, 1);
    styleInfoBox(answer, 9, false, true);
    QTextCursor answerCell = answer->cellAt(0, 0).firstCursorPosition();
    insertStyledText(answerCell, RVStyle(), RVBuiltIn::MainText, u"Answer: "_s + m_state.CorrectLetters());

    // The cursor goes to the end after each table, so the next content follows it and does not
    // land inside the table.
    cursor.movePosition(QTextCursor::End);
    QTextTable *explanation = appendBlockTable(cursor, RVStyle(), m_data.Explanation, true, clWindowText);
    styleInfoBox(explanation, 0, true, false);
    cursor.movePosition(QTextCursor::End);
}

void TTextQuestionViewFrame::syncControls()
{
    Marks().Refresh();
}

void TTextQuestionViewFrame::choiceClicked(int position)
{
    // A radio button ends checked; a check box turns over.
    const bool checked = !m_state.IsMultipleAnswer() || !m_state.IsSelected(position);
    const MultipleChoiceState::Change change = m_state.ClickChoice(position, checked);
    syncControls();
    if (change == MultipleChoiceState::Change::LimitReached)
        showLimitWarning();
}

void TTextQuestionViewFrame::showLimitWarning()
{
    WarningBoxEx(messageOwner(), u"Multiple Choice"_s,
                 u"A maximum of %1 responses is permitted for this item. Clear a selection before you select "
                 "another one."_s.arg(m_state.MaximumSelected()));
}
