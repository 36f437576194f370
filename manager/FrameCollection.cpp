#include "FrameCollection.h"

#include <FillInTheBlankViewFrameUnit.h>
#include <OXAExceptions.h>
#include <QuestionViewFrame.h>
#include <TextQuestionViewFrameUnit.h>

TManagerFrameCollection::TManagerFrameCollection(QWidget *panel, QWidget *owner, TRVStyle &styles)
    : m_owner(owner)
    , m_panel(panel)
{
    CreateFrames(styles);
}

void TManagerFrameCollection::prepare(QuestionViewFrame *frame, TRVStyle &styles)
{
    frame->hide();
    frame->SetDetached(true);
    frame->SetRVStyle(&styles);
    frame->SetMessageOwner(m_owner);
    frame->setGeometry(m_panel->contentsRect());
}

void TManagerFrameCollection::CreateFrames(TRVStyle &styles)
{
    m_textFrame = new TTextQuestionViewFrame(m_panel);
    m_textFrame->setObjectName(QStringLiteral("TextFrame"));
    prepare(m_textFrame, styles);
    m_frames[Text] = m_textFrame;

    m_fillFrame = new TFillInTheBlankViewFrame(m_panel);
    m_fillFrame->setObjectName(QStringLiteral("FillFrame"));
    prepare(m_fillFrame, styles);
    m_frames[Fill] = m_fillFrame;
}

int TManagerFrameCollection::slotOfKind(quint8 kind)
{
    switch (kind) {
    case 0:
    case 1:
        return Text;
    case 2:
        return Image;
    case 3:
        return Point;
    case 4:
    case 5:
        return Tree;
    case 7:
        return Connect;
    case 8:
        return Fill;
    case 9:
        return HotArea;
    default:
        return -1;
    }
}

QuestionViewFrame *TManagerFrameCollection::frameWidget(quint8 kind) const
{
    const int slot = slotOfKind(kind);
    return slot < 0 ? nullptr : m_frames[size_t(slot)].data();
}

IQuestionFrame &TManagerFrameCollection::GetFrame(quint8 kind) const
{
    QuestionViewFrame *frame = frameWidget(kind);
    if (!frame)
        throw EUnknownQuestionType();
    return *frame;
}

QuestionViewFrame *TManagerFrameCollection::activeFrameWidget() const
{
    return dynamic_cast<QuestionViewFrame *>(m_activeFrame);
}

void TManagerFrameCollection::SetActiveFrame(IQuestionFrame *frame)
{
    if (frame && frame == m_activeFrame)
        return;
    if (frame)
        frame->SetVisible(true);
    if (m_activeFrame)
        m_activeFrame->SetVisible(false);
    m_activeFrame = frame;
}

template <typename Work> void TManagerFrameCollection::forEachFrame(Work work) const
{
    for (const QPointer<QuestionViewFrame> &frame : m_frames) {
        if (frame)
            work(*frame);
    }
}

void TManagerFrameCollection::ClearAll()
{
    forEachFrame([](QuestionViewFrame &frame) { frame.ClearItem(); });
}

void TManagerFrameCollection::CloseAllCalculators()
{
    forEachFrame([](QuestionViewFrame &frame) { frame.CloseCalculator(); });
}

void TManagerFrameCollection::SetShowAnswer(bool value)
{
    forEachFrame([value](QuestionViewFrame &frame) { frame.SetShowAnswer(value); });
}

void TManagerFrameCollection::SetCalculatorButton(bool value)
{
    forEachFrame([value](QuestionViewFrame &frame) { frame.SetCalculatorButton(value); });
}

void TManagerFrameCollection::SetShowAnswerButton(bool value)
{
    forEachFrame([value](QuestionViewFrame &frame) { frame.SetShowAnswerButton(value); });
}

void TManagerFrameCollection::SetShuffleChoices(bool value)
{
    if (m_textFrame)
        m_textFrame->SetShuffleChoices(value);
}

void TManagerFrameCollection::SetSplitterHeight(int height)
{
    // The hot-area, drop-and-connect and tree frames share one question pane height; each
    // takes it when its splitter frame is registered here.
    m_splitterHeight = height;
}
