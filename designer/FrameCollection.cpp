/*
 * Builds one authoring frame per FrameSlot through a factory, stacks all of them hidden in one
 * cell of a panel, and maps exam tree nodes and question types to them. StandardFrames supplies
 * the usual factory, which creates each concrete frame and wires it to the shared FrameWiring.
 * SetActiveFrame shows one frame and hides the one before it. SetSplitterHeight keeps the question
 * pane height in step across the frames that have one, fed by their own height-changed signals.
 * ResetFrames and CloseCalculators go through the slots in fixed orders.
 */
#include "FrameCollection.h"

#include "ExamFrameUnit.h"
#include "PropertiesFrameUnit.h"

#include <CaseStudyFrameUnit.h>
#include <CreateTreeFrameUnit.h>
#include <DragNConnectFrameUnit.h>
#include <FillInTheBlankFrameUnit.h>
#include <FrameInterface.h>
#include <HotAreaFrameUnit.h>
#include <ImageQuestionFrameUnit.h>
#include <OXAExceptions.h>
#include <OXAQuestions.h>
#include <PointAndShotFrameUnit.h>
#include <TextQuestionFrameUnit.h>

#include <QGridLayout>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

const std::array<FrameSlot, frameSlotCount> resetOrder{
    FrameSlot::Properties,  FrameSlot::Exam,        FrameSlot::CaseStudy,  FrameSlot::TextQuestion,
    FrameSlot::FillInTheBlank, FrameSlot::ImageQuestion, FrameSlot::PointAndShot, FrameSlot::CreateTree,
    FrameSlot::DragNConnect, FrameSlot::HotArea,
};

const std::array<FrameSlot, frameSlotCount> calculatorOrder{
    FrameSlot::Properties,  FrameSlot::Exam,        FrameSlot::TextQuestion, FrameSlot::ImageQuestion,
    FrameSlot::PointAndShot, FrameSlot::CreateTree, FrameSlot::CaseStudy,    FrameSlot::DragNConnect,
    FrameSlot::FillInTheBlank, FrameSlot::HotArea,
};

// Several codes share a frame: 0 and 1 the text frame, 4 and 5 the tree frame. Any other code, 6
// for one, has no frame, and GetFrameForQuestionType answers null.
std::optional<FrameSlot> slotForQuestionType(quint8 kind)
{
    switch (kind) {
    case 0:
    case 1: return FrameSlot::TextQuestion;
    case 2: return FrameSlot::ImageQuestion;
    case 3: return FrameSlot::PointAndShot;
    case 4:
    case 5: return FrameSlot::CreateTree;
    case 7: return FrameSlot::DragNConnect;
    case 8: return FrameSlot::FillInTheBlank;
    case 9: return FrameSlot::HotArea;
    default: return std::nullopt;
    }
}

} // namespace

TDesignerFrameCollection::TDesignerFrameCollection(QWidget *panel, FrameFactory factory)
{
    // Every frame fills the panel's client area; only the visible one takes room.
    auto *layout = new QGridLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // Slots are made from the integers 0 to frameSlotCount - 1 and m_frames is indexed by them, so
    // the FrameSlot values must run on from zero.
    for (int i = 0; i < frameSlotCount; ++i) {
        QWidget *frame = factory(FrameSlot(i), panel);
        // The check that the frame is a question frame runs only in debug builds; Frame() casts
        // each widget again when asked.
        Q_ASSERT(frame && dynamic_cast<IQuestionDesignerFrame *>(frame));
        frame->hide();
        // Every frame goes into cell (0, 0), so all frames overlap and the visible one fills the
        // panel.
        layout->addWidget(frame, 0, 0);
        m_frames[std::size_t(i)] = frame;
        // A moved splitter of a picture frame sets the pane height of every frame with one.
        if (auto *picture = qobject_cast<PictureQuestionFrame *>(frame))
            QObject::connect(picture, &PictureQuestionFrame::QuestionPaneHeightChanged, picture,
                             [this](int height) { SetSplitterHeight(height); });
    }
    // A splitter moved in the tree or the drop-and-connect frame sets the height every frame
    // with a question pane takes.
    if (auto *tree = qobject_cast<TCreateTreeFrame *>(FrameWidget(FrameSlot::CreateTree)))
        QObject::connect(tree, &TCreateTreeFrame::QuestionPaneHeightChanged, tree,
                         [this](int height) { SetSplitterHeight(height); });
    // Each connection uses the frame as its context, so it ends when the frame is destroyed; the
    // lambda calls back into this collection.
    if (auto *dropAndConnect = qobject_cast<TDragNConnectFrame *>(FrameWidget(FrameSlot::DragNConnect)))
        QObject::connect(dropAndConnect, &TDragNConnectFrame::QuestionPaneHeightChanged, dropAndConnect,
                         [this](int height) { SetSplitterHeight(height); });
}

namespace {

// The question authoring frames take the whole wiring through their class.
void wireAuthoringFrame(QuestionAuthoringFrame &frame, const FrameWiring &wiring)
{
    // Each handler is connected only when it is set; the lambdas keep copies of the std::function
    // and drop the signal arguments the wiring does not take.
    frame.SetInspector(wiring.inspector);
    frame.SetRVStyle(wiring.styles);
    frame.SetEditorPopupMenu(wiring.editorMenu);
    frame.SetHost(wiring.authoringHost);
    if (wiring.modified)
        QObject::connect(&frame, &QuestionAuthoringFrame::OnModified, &frame,
                         [notify = wiring.modified](QObject *) { notify(); });
    if (wiring.editorEnter)
        QObject::connect(&frame, &QuestionAuthoringFrame::OnEditorEnter, &frame,
                         [enter = wiring.editorEnter](TCustomOXAdit *editor, int) { enter(editor); });
    if (wiring.caretLeave)
        QObject::connect(&frame, &QuestionAuthoringFrame::OnCaretLeave, &frame,
                         [leave = wiring.caretLeave](TCustomOXAdit *, bool forward) { leave(forward); });
}

// Takes the frame already built, so the three picture kinds share one wiring path.
QWidget *makePictureFrame(PictureQuestionFrame *frame, const FrameWiring &wiring)
{
    wireAuthoringFrame(*frame, wiring);
    return frame;
}

// The case study frame is wired through its own setters instead of wireAuthoringFrame. Its page
// and answer state are read through lambdas holding the document pointer, which they dereference
// on each call, so that object must outlive the frame.
QWidget *makeCaseStudyFrame(const FrameWiring &wiring, QWidget *panel)
{
    auto *frame = new TCaseStudyFrame(panel);
    const IFrameDocumentState *document = wiring.document;
    frame->SetDocumentPageState([document] { return document->DocumentActivePage(); },
                                [document] { return document->DocumentShowAnswer(); });
    frame->SetRVStyle(wiring.styles);
    frame->SetEditorPopupMenu(wiring.editorMenu);
    frame->SetHost(wiring.authoringHost);
    frame->SetInspector(wiring.inspector);
    frame->SetModifiedNotifier(wiring.modified);
    frame->SetOnEditorEnter(wiring.editorEnter);
    return frame;
}

} // namespace

TDesignerFrameCollection::FrameFactory TDesignerFrameCollection::StandardFrames(const FrameWiring &wiring)
{
    // These four pointers are dereferenced by the factory below; the check runs only in debug
    // builds.
    Q_ASSERT(wiring.document && wiring.styles && wiring.examFile && wiring.propertiesDocument);
    // The wiring is copied into the factory, and each frame is parented to the panel, which then
    // owns it.
    return [wiring](FrameSlot slot, QWidget *panel) -> QWidget * {
        switch (slot) {
        case FrameSlot::TextQuestion: {
            auto *frame = new TTextQuestionFrame(panel);
            wireAuthoringFrame(*frame, wiring);
            return frame;
        }
        case FrameSlot::FillInTheBlank: {
            auto *frame = new TFillInTheBlankFrame(panel);
            wireAuthoringFrame(*frame, wiring);
            return frame;
        }
        case FrameSlot::CreateTree: {
            auto *frame = new TCreateTreeFrame(panel);
            wireAuthoringFrame(*frame, wiring);
            return frame;
        }
        case FrameSlot::DragNConnect: {
            auto *frame = new TDragNConnectFrame(panel);
            wireAuthoringFrame(*frame, wiring);
            frame->SetShowPropertiesWindow(wiring.showProperties);
            return frame;
        }
        case FrameSlot::Exam: {
            auto *frame = new TExamFrame(*wiring.examFile, panel);
            frame->SetCommands(wiring.examCommands);
            frame->SetInspector(wiring.inspector);
            return frame;
        }
        case FrameSlot::CaseStudy:
            return makeCaseStudyFrame(wiring, panel);
        case FrameSlot::ImageQuestion:
            return makePictureFrame(new TImageQuestionFrame(panel), wiring);
        case FrameSlot::PointAndShot:
            return makePictureFrame(new TPointAndShotFrame(panel), wiring);
        case FrameSlot::HotArea:
            return makePictureFrame(new THotAreaFrame(panel), wiring);
        case FrameSlot::Properties: {
            auto *frame = new TPropertiesFrame(*wiring.document, *wiring.propertiesDocument, *wiring.styles, panel);
            frame->SetModifiedNotifier(wiring.modified);
            frame->SetDescriptionEnterHandler(wiring.editorEnter);
            frame->SetDescriptionPopupMenu(wiring.editorMenu);
            return frame;
        }
        }
        // Every slot is handled above; the return only satisfies compilers that do not treat the
        // macro as ending the function.
        Q_UNREACHABLE();
        return nullptr;
    };
}

IPropertiesAccess &TDesignerFrameCollection::Properties()
{
    // Only the properties frame is expected to give this interface; in a release build a failed
    // cast is dereferenced as it is.
    auto *frame = dynamic_cast<IPropertiesAccess *>(FrameWidget(FrameSlot::Properties));
    Q_ASSERT(frame);
    return *frame;
}

void TDesignerFrameCollection::FillNewQuestion(TQuestion &question) const
{
    IQuestionDesignerFrame *frame = GetFrameForQuestionType(question.QuestionType());
    if (!frame)
        return;
    // Loading, storing and then clearing copies the frame's defaults into the new question and
    // leaves the frame holding no item. A type with no frame leaves the question unchanged.
    frame->LoadItem(&question);
    frame->StoreItem(&question);
    frame->ClearItem();
}

QWidget *TDesignerFrameCollection::FrameWidget(FrameSlot slot) const
{
    return m_frames[std::size_t(slot)];
}

IQuestionDesignerFrame *TDesignerFrameCollection::Frame(FrameSlot slot) const
{
    return dynamic_cast<IQuestionDesignerFrame *>(FrameWidget(slot));
}

IQuestionDesignerFrame *TDesignerFrameCollection::GetFrameForNode(const TExamNodeData &data) const
{
    if (IQuestionDesignerFrame *frame = FindFrameForNode(data))
        return frame;
    // A node of kind 3 without a frame throws the question block error, carrying the text of the
    // general block error.
    if (data.Kind == 3)
        throw EUnknownQBlockType(EUnknownBlockType().Message());
    throw EUnknownBlockType();
}

IQuestionDesignerFrame *TDesignerFrameCollection::GetFrameForQuestionType(quint8 kind) const
{
    const std::optional<FrameSlot> slot = slotForQuestionType(kind);
    return slot ? Frame(*slot) : nullptr;
}

IQuestionDesignerFrame *TDesignerFrameCollection::FindFrameForNode(const TExamNodeData &data) const
{
    // SubKind is cut to eight bits first. Kind 2 takes sub kinds 0 and 1 to the exam frame; kind 3
    // takes 0 to the exam frame and 1 to the case study frame; kind 4 looks up the question type,
    // so sub kind 8 gives the fill-in-the-blank frame.
    const quint8 subKind = quint8(data.SubKind);
    switch (data.Kind) {
    case 1:
        return Frame(FrameSlot::Properties);
    case 2:
        return subKind <= 1 ? Frame(FrameSlot::Exam) : nullptr;
    case 3:
        if (subKind == 0)
            return Frame(FrameSlot::Exam);
        return subKind == 1 ? Frame(FrameSlot::CaseStudy) : nullptr;
    case 4:
        return GetFrameForQuestionType(subKind);
    default:
        return nullptr;
    }
}

void TDesignerFrameCollection::SetActiveFrame(IQuestionDesignerFrame *frame)
{
    // Setting the frame already active does nothing; null hides the current frame and leaves none
    // active.
    if (frame && frame == m_activeFrame)
        return;
    // The new frame is shown before the old one is hidden.
    if (frame)
        frame->SetVisible(true);
    if (m_activeFrame)
        m_activeFrame->SetVisible(false);
    m_activeFrame = frame;
}

void TDesignerFrameCollection::ResetFrames()
{
    // Frame(slot) is used without a null test, so each slot must hold a question frame, as the
    // constructor asserts.
    for (FrameSlot slot : resetOrder)
        Frame(slot)->ResetView();
}

void TDesignerFrameCollection::CloseCalculators()
{
    for (FrameSlot slot : calculatorOrder)
        Frame(slot)->CloseCalculator();
}

void TDesignerFrameCollection::SetSplitterHeight(int height)
{
    // The height is kept even when no frame takes it; the frame whose splitter moved also gets its
    // own height back.
    m_splitterHeight = height;
    if (auto *frame = qobject_cast<TDragNConnectFrame *>(FrameWidget(FrameSlot::DragNConnect)))
        frame->SetQuestionPaneHeight(height);
    if (auto *frame = qobject_cast<TCreateTreeFrame *>(FrameWidget(FrameSlot::CreateTree)))
        frame->SetQuestionPaneHeight(height);
    // The image and point-and-shot frames are set through their picture base class, and the hot
    // area frame through its own type.
    for (FrameSlot slot : {FrameSlot::ImageQuestion, FrameSlot::PointAndShot})
        if (auto *frame = qobject_cast<PictureQuestionFrame *>(FrameWidget(slot)))
            frame->SetQuestionPaneHeight(height);
    if (auto *frame = qobject_cast<THotAreaFrame *>(FrameWidget(FrameSlot::HotArea)))
        frame->SetQuestionPaneHeight(height);
}
