/*
 * Keeps the exam window's question view frames: one frame of each class on the panel, hidden and
 * bound to the shared styles, each filed in its typed pointer and in a slot array. A kind byte
 * selects a slot through slotOfKind, SetActiveFrame shows that frame and hides the last, and the
 * broadcast setters reach every slot still holding a frame. The tree, drop-and-connect and
 * hot-area frames report their question pane height, which the collection keeps and applies to
 * whichever of them is shown.
 */
#include "FrameCollection.h"

#include <CreateTreeViewFrameUnit.h>
#include <DragNConnectViewFrameUnit.h>
#include <FillInTheBlankViewFrameUnit.h>
#include <HotAreaViewFrameUnit.h>
#include <ImageQuestionViewFrameUnit.h>
#include <OXAExceptions.h>
#include <PointAndShotViewFrameUnit.h>
#include <QuestionViewFrame.h>
#include <TextQuestionViewFrameUnit.h>

// m_owner and m_panel are set before CreateFrames runs, since prepare reads both.
TManagerFrameCollection::TManagerFrameCollection(QWidget *panel, QWidget *owner, TRVStyle &styles)
    : m_owner(owner)
    , m_panel(panel)
{
    CreateFrames(styles);
}

// Each frame starts hidden and covers the panel's contents rectangle as it is when the frame is
// made.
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

    m_imageFrame = new TImageQuestionViewFrame(m_panel);
    m_imageFrame->setObjectName(QStringLiteral("ImageFrame"));
    prepare(m_imageFrame, styles);
    m_frames[Image] = m_imageFrame;

    m_pointFrame = new TPointAndShotViewFrame(m_panel);
    m_pointFrame->setObjectName(QStringLiteral("PointFrame"));
    prepare(m_pointFrame, styles);
    m_frames[Point] = m_pointFrame;

    m_treeFrame = new TCreateTreeViewFrame(m_panel);
    m_treeFrame->setObjectName(QStringLiteral("TreeFrame"));
    prepare(m_treeFrame, styles);
    m_frames[Tree] = m_treeFrame;
    // The panel is the connection's context, so the connection ends when the panel goes; any
    // height the tree frame reports becomes the shared height.
    QObject::connect(m_treeFrame, &TCreateTreeViewFrame::QuestionPaneHeightChanged, m_panel,
                     [this](int height) { SetSplitterHeight(height); });

    m_connectFrame = new TDragNConnectViewFrame(m_panel);
    m_connectFrame->setObjectName(QStringLiteral("ConnectFrame"));
    prepare(m_connectFrame, styles);
    m_frames[Connect] = m_connectFrame;
    QObject::connect(m_connectFrame, &TDragNConnectViewFrame::QuestionPaneHeightChanged, m_panel,
                     [this](int height) { SetSplitterHeight(height); });

    m_fillFrame = new TFillInTheBlankViewFrame(m_panel);
    m_fillFrame->setObjectName(QStringLiteral("FillFrame"));
    prepare(m_fillFrame, styles);
    m_frames[Fill] = m_fillFrame;

    m_hotAreaFrame = new THotAreaViewFrame(m_panel);
    m_hotAreaFrame->setObjectName(QStringLiteral("HotAreaFrame"));
    prepare(m_hotAreaFrame, styles);
    m_frames[HotArea] = m_hotAreaFrame;
    QObject::connect(m_hotAreaFrame, &THotAreaViewFrame::QuestionPaneHeightChanged, m_panel,
                     [this](int height) { SetSplitterHeight(height); });
}

// Kind bytes 0 to 5, 7, 8 and 9 map to slots; 6, anything above 9 and every byte with the top bit
// set give -1. Example: 5 gives Tree, 0x85 gives -1.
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
    // QPointer::data() is null once the frame widget has been deleted, so a deleted frame reads as
    // none.
    return slot < 0 ? nullptr : m_frames[size_t(slot)].data();
}

IQuestionFrame &TManagerFrameCollection::GetFrame(quint8 kind) const
{
    QuestionViewFrame *frame = frameWidget(kind);
    if (!frame)
        throw EUnknownQuestionType();
    return *frame;
}

// Null when no frame is active or the active one is not a QuestionViewFrame.
QuestionViewFrame *TManagerFrameCollection::activeFrameWidget() const
{
    return dynamic_cast<QuestionViewFrame *>(m_activeFrame);
}

void TManagerFrameCollection::SetActiveFrame(IQuestionFrame *frame)
{
    // Activating the shown frame again does nothing; a new frame is shown before the old one is
    // hidden, and nullptr only hides the old one.
    if (frame && frame == m_activeFrame)
        return;
    if (frame)
        frame->SetVisible(true);
    if (m_activeFrame)
        m_activeFrame->SetVisible(false);
    m_activeFrame = frame;
    // A hidden frame lays out no splitter: the shared height is applied when it is shown.
    if (frame && m_splitterHeight >= 0)
        applySplitterHeight(frame);
}

void TManagerFrameCollection::applySplitterHeight(IQuestionFrame *frame)
{
    // Only the three splitter frames take the height, and only when theirs differs; any other
    // frame is left alone.
    if (frame == m_hotAreaFrame && m_hotAreaFrame->QuestionPaneHeight() != m_splitterHeight)
        m_hotAreaFrame->SetQuestionPaneHeight(m_splitterHeight);
    else if (frame == m_connectFrame && m_connectFrame->QuestionPaneHeight() != m_splitterHeight)
        m_connectFrame->SetQuestionPaneHeight(m_splitterHeight);
    else if (frame == m_treeFrame && m_treeFrame->QuestionPaneHeight() != m_splitterHeight)
        m_treeFrame->SetQuestionPaneHeight(m_splitterHeight);
}

template <typename Work> void TManagerFrameCollection::forEachFrame(Work work) const
{
    // Walks the slots in enum order, skipping slots left empty and frames already deleted.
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
    // Choice shuffling reaches the text frame only.
    if (m_textFrame)
        m_textFrame->SetShuffleChoices(value);
}

void TManagerFrameCollection::SetSplitterHeight(int height)
{
    // The hot-area, drop-and-connect and tree frames share one question pane height.
    m_splitterHeight = height;
    // Only the shown frame takes the height now; a frame shown later gets it in SetActiveFrame,
    // which skips it while m_splitterHeight is still -1 from before the first report.
    if (m_activeFrame)
        applySplitterHeight(m_activeFrame);
}
