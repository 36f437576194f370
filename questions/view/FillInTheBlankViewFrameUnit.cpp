/*
 * Shows a fill-in-the-blank question in the rich-text view, with a "Your Response:" label table
 * and a QLineEdit that floats over the viewport beside it. ShowQuestion clears the frame, loads
 * FillInTheBlankState from the question and the stored response, and then builds the document. The
 * edit box mirrors its text into the state, which scores and saves it. AdjustFillField moves the
 * box onto the label's row when the view resizes, scrolls or lays out its controls, and after each
 * build.
 */
#include "FillInTheBlankViewFrameUnit.h"

#include "QuestionView.h"
#include "ViewTables.h"

#include <AnsiTextValidator.h>
#include <BuiltInStyles.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <RVHelpers.h>

#include <QBuffer>
#include <QLabel>
#include <QLineEdit>
#include <QTextCursor>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int editWidth = 200;
constexpr int editHeight = 35;

// Copies the question's settings so the state holds no pointer to the question. The complexity
// becomes the points.
FillInTheBlankQuestionFields fieldsOf(const TFillInTheBlankQuestion &question)
{
    FillInTheBlankQuestionFields fields;
    fields.NumberOfAnswers = question.NumberOfAnswers();
    fields.TrimResponse = question.TrimResponse();
    fields.IgnoreMultipleSpaces = question.IgnoreMultipleSpaces();
    fields.CaseSensitive = question.CaseSensitive();
    fields.Points = question.Complexity();
    fields.AnswerData = question.AnswerData();
    return fields;
}

} // namespace

TFillInTheBlankViewFrame::TFillInTheBlankViewFrame(QWidget *parent)
    : QuestionViewFrame(parent)
    , lblTextWidth(new QLabel(this))
{
    setObjectName(u"FillInTheBlankViewFrame"_s);
    lblTextWidth->setObjectName(u"lblTextWidth"_s);
    // The label is never shown and only measures text in the label's font.
    lblTextWidth->hide();
    connect(rvQuestion, &QuestionView::Resized, this, [this] { AdjustFillField(); });
    connect(rvQuestion, &QuestionView::Scrolled, this, [this] { AdjustFillField(); });
    connect(rvQuestion, &QuestionView::ControlsLaidOut, this, [this] { AdjustFillField(); });
}

void TFillInTheBlankViewFrame::ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                                            bool applyShowAnswer, bool showAnswer)
{
    // Clearing first means a question of another kind, or a read that throws, leaves an empty
    // frame.
    ClearItem();
    const auto *blankQuestion = dynamic_cast<const TFillInTheBlankQuestion *>(question);
    if (applyShowAnswer)
        SetShowAnswer(showAnswer);
    if (blankQuestion == nullptr)
        return;
    const std::optional<QuestionTextBlocks> blocks = ReadQuestionTextBlocks(blankQuestion->QuestionData());
    // The response is read before Start, and the text is set after it, because Start empties the
    // typed text.
    const QString typed = response != nullptr ? FillInTheBlankState::ReadResponse(response->data()) : QString();
    m_state.Start(fieldsOf(*blankQuestion));
    m_state.SetText(typed);
    // Without readable text blocks, the question text and explanation stay empty from ClearItem.
    if (blocks.has_value()) {
        m_questionText = blocks->QuestionText;
        m_explanation = blocks->Explanation;
    }
    takeCommonFields(*blankQuestion, caption);
    buildDisplay();
    setShown(true);
    // This runs after buildDisplay, because the box can only be placed once the label table
    // exists.
    AdjustFillField();
}

void TFillInTheBlankViewFrame::SaveResponse(QBuffer &stream)
{
    replaceResponse(stream, m_state.SaveResponse());
}

void TFillInTheBlankViewFrame::ResetResponse()
{
    // Clearing the box also updates the state through textChanged. The explicit SetText covers a
    // frame with no box.
    if (m_answerEdit)
        m_answerEdit->clear();
    m_state.SetText(QString());
}

void TFillInTheBlankViewFrame::ClearItem()
{
    clearCommon();
    m_state.Clear();
    m_questionText.clear();
    m_explanation.clear();
    // The document owns the table, so only the pointer is dropped here.
    m_labelTable = nullptr;
    if (m_answerEdit) {
        m_answerEdit->hide();
        // Deletion is deferred, so an edit box that is inside one of its own signals is not
        // destroyed under it.
        m_answerEdit->deleteLater();
    }
    m_answerEdit = nullptr;
    ScrollToTop();
}

qint32 TFillInTheBlankViewFrame::GetEarnedPoints()
{
    return m_state.EarnedPoints();
}

QString TFillInTheBlankViewFrame::GetResponseText()
{
    return m_state.ResponseText();
}

QString TFillInTheBlankViewFrame::GetResponseSummary()
{
    return m_state.ResponseSummary();
}

void TFillInTheBlankViewFrame::AdjustFillField()
{
    if (!m_answerEdit || !m_labelTable)
        return;
    const QRect label = LabelRect();
    lblTextWidth->setFont(textStyleFont(RVStyle(), RVBuiltIn::MainTextBold));
    // For example, a label left of 10 and a text width of 100 put the box at 125. A 600-pixel
    // viewport with a 20-pixel right margin ends it at 576, giving a width of 451.
    const int textWidth = lblTextWidth->fontMetrics().horizontalAdvance(u"Your Response:"_s);
    const int left = label.left() + textWidth + 15;
    // The box ends 4 pixels inside the view's right text margin.
    const int right = rvQuestion->viewport()->width() - rvQuestion->Margins().right() - 4;
    // The width is clamped at zero for views narrower than the label.
    m_answerEdit->setGeometry(left, label.top(), qMax(0, right - left), m_answerEdit->height());
}

QRect TFillInTheBlankViewFrame::LabelRect() const
{
    return m_labelTable ? rvQuestion->TableRect(m_labelTable) : QRect();
}

void TFillInTheBlankViewFrame::applyShowAnswer(bool)
{
    // The document is rebuilt, so the label table moves and the box must follow it.
    rvQuestion->RebuildInPlace([this] { buildDisplay(); });
    AdjustFillField();
}

void TFillInTheBlankViewFrame::buildDisplay()
{
    // The pointer is reset before the old document content is replaced, so it never refers to a
    // freed table.
    m_labelTable = nullptr;
    QTextCursor cursor = startQuestionPane(m_questionText, ExhibitCount() > 0);
    appendBreak(cursor, 2, clWindow);

    // The box is created only once per question and survives rebuilds, so typed text is kept when
    // answer mode toggles.
    if (!m_answerEdit) {
        m_answerEdit = new QLineEdit(rvQuestion->viewport());
        m_answerEdit->setObjectName(u"edtAnswer"_s);
        m_answerEdit->setFont(QFont(u"Courier New"_s, 10));
        m_answerEdit->resize(editWidth, editHeight);
        // The validator refuses text that the single-byte code page cannot hold, which keeps
        // SaveResponse from failing on typed input.
        auto *validator = new AnsiTextValidator(m_answerEdit);
        validator->TellRefusalsAs(u"An answer"_s);
        m_answerEdit->setValidator(validator);
        m_answerEdit->setText(m_state.Text());
        connect(m_answerEdit, &QLineEdit::textChanged, this, [this](const QString &text) { m_state.SetText(text); });
        m_answerEdit->show();
    }
    // In answer mode, the response is shown but cannot be changed.
    m_answerEdit->setEnabled(!ShowAnswer());

    m_labelTable = appendTable(cursor, 1);
    SetChoiceTableSpacing(*m_labelTable);
    QTextCursor label = m_labelTable->cellAt(0, 0).firstCursorPosition();
    QTextBlockFormat noBreak;
    noBreak.setNonBreakableLines(true);
    // Non-breaking lines keep the label on one line, so the box beside it has a fixed row.
    label.setBlockFormat(noBreak);
    // The label's line is as high as the edit box, with the label in its middle.
    rvQuestion->InsertLineSpacer(label, editHeight);
    insertStyledText(label, RVStyle(), RVBuiltIn::MainTextBold, u"Your Response:"_s);
    cursor.movePosition(QTextCursor::End);
    appendBreak(cursor, 2, clWindow);

    if (ShowAnswer())
        appendAnswer(cursor);
    rvQuestion->LayoutControls();
}

void TFillInTheBlankViewFrame::appendAnswer(QTextCursor &cursor)
{
    // A one-cell box shows "Answer: " followed by every accepted answer in a monowidth font.
    QTextTable *answer = appendTable(cursor, 1);
    styleInfoBox(answer, 0, false, true);
    QTextCursor cell = answer->cellAt(0, 0).firstCursorPosition();
    insertStyledText(cell, RVStyle(), RVBuiltIn::MainText, u"Answer: "_s);
    insertStyledText(cell, RVStyle(), RVBuiltIn::MonowidthFont, m_state.AnswerDisplay());
    cursor.movePosition(QTextCursor::End);
    // The explanation follows in its own box.
    QTextTable *explanation = appendBlockTable(cursor, RVStyle(), m_explanation, true, clWindowText);
    styleInfoBox(explanation, 0, true, false);
    cursor.movePosition(QTextCursor::End);
}
