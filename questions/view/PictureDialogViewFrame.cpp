/*
 * Shows a picture question as its text, a centred button that opens the TSNPForm answer dialog,
 * and, in answer mode, the answer picture with its explanation. ShowQuestion clears the frame and
 * loads the image question's mode, drag type, picture, objects and correct answer into the dialog.
 * It then builds the pane and restores any response. A response is the dialog's own bytes followed
 * by one answered byte, written by SaveResponse and read back in the same order. Switching answer
 * mode rebuilds the pane in place.
 */
#include "PictureDialogViewFrame.h"

#include "PictureItems.h"
#include "QuestionView.h"
#include "SNPFormUnit.h"
#include "ViewTables.h"

#include <MessageService.h>
#include <OXAQuestions.h>
#include <OXAStream.h>
#include <QuestionLayouts.h>
#include <RVHelpers.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;

PictureDialogViewFrame::PictureDialogViewFrame(QWidget *parent, const QString &caption)
    : QuestionViewFrame(parent)
    , m_kindCaption(caption)
    , m_dialog(new TSNPForm(this))
{
    // Application modality blocks the rest of the application while the dialog is open.
    m_dialog->setWindowModality(Qt::ApplicationModal);
}

PictureDialogViewFrame::~PictureDialogViewFrame() = default;

void PictureDialogViewFrame::ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                                          bool applyShowAnswer, bool showAnswer)
{
    ClearItem();
    m_isAnswered = false;
    if (applyShowAnswer)
        SetShowAnswer(showAnswer);
    ScrollToTop();
    const auto *imageQuestion = dynamic_cast<const TImageQuestion *>(question);
    // A question that is not an image question leaves the frame cleared with nothing shown.
    if (imageQuestion == nullptr)
        return;
    takeCommonFields(*imageQuestion, caption);
    // Only the low seven bits of the type are kept as the kind; for example, 0x83 gives 3.
    m_kind = imageQuestion->QuestionType() & 0x7F;

    m_dialog->SetMode(m_kind);
    m_dialog->SetDragType(imageQuestion->DragType());
    m_dialog->LoadPicture(imageQuestion->Picture(), imageQuestion->PictureFormat());
    m_dialog->LoadObjects(imageQuestion->QuestionData());
    m_dialog->LoadCorrectAnswer(imageQuestion->AnswerData());

    // When the text blocks cannot be read, the question text and explanation stay empty as
    // ClearItem left them.
    if (const std::optional<QuestionTextBlocks> blocks = ReadQuestionTextBlocks(imageQuestion->QuestionText())) {
        m_questionText = blocks->QuestionText;
        m_explanation = blocks->Explanation;
    }
    buildDisplay();
    setShown(true);

    // With no response, or an empty one, the dialog keeps the state its loads left and the
    // question counts as unanswered.
    if (response != nullptr && response->size() > 0) {
        // The response is read from a separate buffer opened at its start, so the read position of
        // the caller's buffer is not moved.
        QBuffer stream;
        stream.setData(response->data());
        stream.open(QIODevice::ReadOnly);
        m_dialog->LoadResponse(stream);
        m_isAnswered = ReadBoolean(stream);
    }
}

void PictureDialogViewFrame::SaveResponse(QBuffer &stream)
{
    QByteArray bytes = m_dialog->SaveResponse();
    // One byte, 1 or 0, follows the dialog's bytes; ShowQuestion reads it back with ReadBoolean.
    bytes.append(m_isAnswered ? '\1' : '\0');
    replaceResponse(stream, bytes);
}

void PictureDialogViewFrame::ResetResponse()
{
    m_dialog->Reset();
    m_isAnswered = false;
}

void PictureDialogViewFrame::ClearItem()
{
    m_explanation.clear();
    m_questionText.clear();
    clearCommon();
    m_answerButton = nullptr;
    m_dialog->Clear();
}

QString PictureDialogViewFrame::GetResponseText()
{
    const QString text = u"[%1]"_s.arg(GetResponseSummary());
    // An empty summary gives "[]" and so "[None]"; a summary of "X" gives "[X]".
    return text == "[]"_L1 ? u"[None]"_s : text;
}

void PictureDialogViewFrame::AnswerButtonClick()
{
    centreDialog();
    m_dialog->SetReadOnly(ShowAnswer());
    // Modified starts from the answered flag, so the flag read back after the dialog closes
    // carries on from the previous state.
    m_dialog->SetModified(m_isAnswered);
    messageService().execDialog(*m_dialog);
    m_isAnswered = m_dialog->Modified();
}

QImage PictureDialogViewFrame::AnswerPicture() const
{
    return m_dialog->CreateAnswerBitmap();
}

void PictureDialogViewFrame::applyShowAnswer(bool)
{
    // The display is rebuilt in the new mode; the view stays where the candidate scrolled it.
    rvQuestion->RebuildInPlace([this] { buildDisplay(); });
}

void PictureDialogViewFrame::buildDisplay()
{
    QTextCursor cursor = startQuestionPane(m_questionText, ExhibitCount() > 0);
    appendBreak(cursor, 1, clWindow);

    m_answerButton = appendCentredButton(cursor, m_kindCaption, u"cmdAnswer"_s);
    connect(m_answerButton, &QPushButton::clicked, this, [this] { runGuarded([this] { AnswerButtonClick(); }); });
    appendBreak(cursor, 1, clWindow);

    // The answer section is built only in answer mode; applyShowAnswer rebuilds the pane so it
    // appears or disappears.
    if (ShowAnswer())
        appendAnswer(cursor);
    rvQuestion->LayoutControls();
}

void PictureDialogViewFrame::appendAnswer(QTextCursor &cursor)
{
    appendPictureAnswer(cursor, RVStyle(), m_dialog->CreateAnswerBitmap(), u"oxa-answer-picture"_s, m_explanation,
                        true);
}

void PictureDialogViewFrame::centreDialog()
{
    const QWidget *mainWindow = window();
    const QScreen *screen = mainWindow->screen() != nullptr ? mainWindow->screen() : QGuiApplication::primaryScreen();
    // Falls back to the primary screen and then to a fixed 1024 x 768 area, so that placing the
    // dialog always has a work area.
    const QRect workArea = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    m_dialog->move(SNPFormPosition(mainWindow->frameGeometry(), m_dialog->frameSize(), workArea));
}
