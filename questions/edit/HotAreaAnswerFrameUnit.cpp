/*
 * Shows a hot-area question's picture and areas and lets a press on the picture toggle which areas
 * count as correct; those flags are stored as the question's answer data. Mouse signals from the
 * scroll view go to a HotAreaState built on the view's model. LoadQuestion fills the state from
 * the question's picture, area list and answer data, and StoreAnswer writes the state's response
 * back. The stored answer is the response without its last byte: one zero byte is appended on
 * reading and one byte chopped on writing.
 */
#include "HotAreaAnswerFrameUnit.h"

#include <Exceptions.h>
#include <HotAreaState.h>
#include <OXAQuestions.h>
#include <SystemColors.h>

#include <ImageView32.h>

#include <QBuffer>

using namespace Qt::StringLiterals;

namespace {


} // namespace

THotAreaAnswerFrame::THotAreaAnswerFrame(QWidget *parent)
    : PictureAnswerFrame(parent, SystemColors::BtnShadow(parent))
    , m_state(std::make_unique<HotAreaState>(ScrollView()->Model()))
{
    setObjectName(u"HotAreaAnswerFrame"_s);
    // Only the press goes through mouseDown, which compares the correct flags before and after;
    // move, up and leave go straight to the state.
    connect(ScrollView(), &ImageView32::OnMouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point, ImageLayer *) {
                mouseDown(button, point);
            });
    connect(ScrollView(), &ImageView32::OnMouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint point, ImageLayer *) {
                m_state->MouseMove(point);
            });
    connect(ScrollView(), &ImageView32::OnMouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint, ImageLayer *) {
                m_state->MouseUp(button);
            });
    connect(ScrollView(), &ImageView32::OnMouseLeave, this, [this] { m_state->MouseLeave(); });
}

THotAreaAnswerFrame::~THotAreaAnswerFrame()
{
    // The state's layers live in the view's model; the state goes first.
    m_state.reset();
}

void THotAreaAnswerFrame::ClearPicture()
{
    m_state->Clear();
    setLoaded(false);
}

void THotAreaAnswerFrame::LoadQuestion(const TImageQuestion &question)
{
    // The earlier picture and areas are cleared first; for a question of another kind the page
    // stays unloaded.
    ClearPicture();
    m_kind = question.QuestionKind();
    m_state->SetKind(m_kind);
    if (m_kind != HotAreaType)
        return;
    try {
        m_state->LoadPicture(question.Picture(), question.PictureFormat());
        m_state->LoadAreas(question.QuestionData());
    } catch (const Exception &) {
        // The Question page has reported it already; nothing here is written back.
        m_state->Clear();
        return;
    }
    // The flags block is the candidate's response without its answered flag.
    if (!question.AnswerData().isEmpty()) {
        QBuffer stream;
        stream.setData(question.AnswerData() + QByteArray(1, '\0'));
        stream.open(QIODevice::ReadOnly);
        try {
            m_state->LoadResponse(stream);
        } catch (const Exception &) {
            // Unreadable flags fall back to the state's Reset; the picture and areas stay, and the
            // page is still marked loaded.
            m_state->Reset();
        }
    }
    setLoaded(true);
}

void THotAreaAnswerFrame::StoreAnswer(TImageQuestion &question)
{
    // With nothing loaded, answer data is cleared only for a question of another kind; a hot-area
    // question whose picture failed to load keeps its stored answer.
    if (!IsLoaded()) {
        if (m_kind != HotAreaType)
            question.SetAnswerData({});
        return;
    }
    // chopped(1) drops the last byte, which stands for the byte LoadQuestion appended.
    question.SetAnswerData(m_state->SaveResponse().chopped(1));
}

QList<bool> THotAreaAnswerFrame::CorrectFlags() const
{
    QList<bool> flags;
    for (int i = 0; i < m_state->AreaCount(); ++i)
        flags.append(m_state->Area(i).Chosen);
    return flags;
}

void THotAreaAnswerFrame::mouseDown(Qt::MouseButton button, QPoint viewPoint)
{
    // OnModified fires only when a press changed some correct flag, not on presses that leave
    // every flag as it was.
    const QList<bool> before = CorrectFlags();
    m_state->MouseDown(button, viewPoint);
    if (CorrectFlags() != before)
        Q_EMIT OnModified(this);
}
