/*
 * Drives the select-and-place Answer page through an SNPState that works on the scroll view's
 * model. The view's mouse signals are forwarded to the state, and after each one the viewport
 * cursor is set from the state. LoadQuestion clears the state, sets the mode and drag type, and
 * only for select and place loads the picture, the objects and any stored answer. StoreAnswer
 * writes the state's response as the answer block.
 */
#include "ImageQuestionAnswerFrameUnit.h"

#include <Exceptions.h>
#include <OXAQuestions.h>
#include <SNPState.h>
#include <SystemColors.h>

#include <ImageView32.h>

#include <QBuffer>

using namespace Qt::StringLiterals;

namespace {


} // namespace

TImageQuestionAnswerFrame::TImageQuestionAnswerFrame(QWidget *parent)
    : PictureAnswerFrame(parent, SystemColors::AppWorkSpace(parent))
    , m_state(std::make_unique<SNPState>(ScrollView()->Model()))
{
    setObjectName(u"ImageQuestionAnswerFrame"_s);
    connect(ScrollView(), &ImageView32::OnMouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point, ImageLayer *) {
                m_state->MouseDown(button, point);
                showStateCursor();
            });
    connect(ScrollView(), &ImageView32::OnMouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint point, ImageLayer *) {
                m_state->MouseMove(point);
                showStateCursor();
            });
    connect(ScrollView(), &ImageView32::OnMouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point, ImageLayer *) {
                mouseUp(button, point);
            });
}

TImageQuestionAnswerFrame::~TImageQuestionAnswerFrame()
{
    // The state's layers live in the view's model; the state goes first.
    m_state.reset();
}

void TImageQuestionAnswerFrame::ClearPicture()
{
    m_state->Clear();
    setLoaded(false);
}

void TImageQuestionAnswerFrame::LoadQuestion(const TImageQuestion &question)
{
    ClearPicture();
    m_kind = question.QuestionKind();
    m_state->SetMode(m_kind);
    m_state->SetDragType(question.DragType());
    // Other kinds still get their mode and drag type set, but the frame stays unloaded.
    if (m_kind != SelectAndPlaceType)
        return;
    // Any Exception while loading clears the state and leaves the frame unloaded, so StoreAnswer
    // then writes nothing back for select and place.
    try {
        m_state->LoadPicture(question.Picture(), question.PictureFormat());
        m_state->LoadObjects(question.QuestionData());
        // An empty answer block means nothing is placed yet, so the response is read only when
        // there are bytes.
        if (!question.AnswerData().isEmpty()) {
            QBuffer stream;
            stream.setData(question.AnswerData());
            stream.open(QIODevice::ReadOnly);
            m_state->LoadResponse(stream);
        }
    } catch (const Exception &) {
        // The Question page has reported it already; nothing here is written back.
        m_state->Clear();
        return;
    }
    setLoaded(true);
}

void TImageQuestionAnswerFrame::StoreAnswer(TImageQuestion &question)
{
    // When unloaded, select and place keeps its answer block as stored, since the load may have
    // failed. Every other kind has its answer block emptied.
    if (!IsLoaded()) {
        if (m_kind != SelectAndPlaceType)
            question.SetAnswerData({});
        return;
    }
    question.SetAnswerData(m_state->SaveResponse());
}

void TImageQuestionAnswerFrame::mouseUp(Qt::MouseButton button, QPoint viewPoint)
{
    // A release counts as a modification only when the saved response differs before and after it,
    // so a release that leaves everything where it was emits nothing.
    const QByteArray before = m_state->SaveResponse();
    m_state->MouseUp(button, viewPoint);
    showStateCursor();
    if (m_state->SaveResponse() != before)
        Q_EMIT OnModified(this);
}

void TImageQuestionAnswerFrame::showStateCursor()
{
    ScrollView()->viewport()->setCursor(m_state->Cursor());
}
