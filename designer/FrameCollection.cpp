#include "FrameCollection.h"

#include "PlaceholderFrame.h"
#include "PropertiesFrameUnit.h"

#include <DragNConnectFrameUnit.h>
#include <FillInTheBlankFrameUnit.h>
#include <FrameInterface.h>
#include <OXAExceptions.h>
#include <OXAQuestions.h>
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

QString slotCaption(FrameSlot slot)
{
    switch (slot) {
    case FrameSlot::TextQuestion: return u"Multiple Choice Question"_s;
    case FrameSlot::FillInTheBlank: return u"Fill in the Blank Question"_s;
    case FrameSlot::Properties: return u"Properties"_s;
    case FrameSlot::Exam: return u"Exam Items"_s;
    case FrameSlot::ImageQuestion: return u"Select and Place Question"_s;
    case FrameSlot::PointAndShot: return u"Point and Shot Question"_s;
    case FrameSlot::CreateTree: return u"Create a Tree or Build List Question"_s;
    case FrameSlot::CaseStudy: return u"Testlet"_s;
    case FrameSlot::DragNConnect: return u"Drop and Connect Question"_s;
    case FrameSlot::HotArea: return u"Hot Area Question"_s;
    }
    return QString();
}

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
    for (int i = 0; i < frameSlotCount; ++i) {
        QWidget *frame = factory(FrameSlot(i), panel);
        Q_ASSERT(frame && dynamic_cast<IQuestionDesignerFrame *>(frame));
        frame->hide();
        layout->addWidget(frame, 0, 0);
        m_frames[std::size_t(i)] = frame;
    }
}

namespace {

// The question authoring frames take the whole wiring through their class.
void wireAuthoringFrame(QuestionAuthoringFrame &frame, const FrameWiring &wiring)
{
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

} // namespace

TDesignerFrameCollection::FrameFactory TDesignerFrameCollection::StandardFrames(const FrameWiring &wiring)
{
    Q_ASSERT(wiring.document && wiring.styles);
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
        case FrameSlot::DragNConnect: {
            auto *frame = new TDragNConnectFrame(panel);
            wireAuthoringFrame(*frame, wiring);
            frame->SetShowPropertiesWindow(wiring.showProperties);
            return frame;
        }
        case FrameSlot::Properties:
            if (wiring.propertiesDocument) {
                auto *frame = new TPropertiesFrame(*wiring.document, *wiring.propertiesDocument, *wiring.styles,
                                                   panel);
                frame->SetModifiedNotifier(wiring.modified);
                frame->SetDescriptionEnterHandler(wiring.editorEnter);
                frame->SetDescriptionPopupMenu(wiring.editorMenu);
                return frame;
            }
            return new PlaceholderFrame(slotCaption(slot), *wiring.document, panel);
        default:
            return new PlaceholderFrame(slotCaption(slot), *wiring.document, panel);
        }
    };
}

TDesignerFrameCollection::FrameFactory TDesignerFrameCollection::PlaceholderFrames(const IFrameDocumentState &document)
{
    return [&document](FrameSlot slot, QWidget *panel) -> QWidget * {
        return new PlaceholderFrame(slotCaption(slot), document, panel);
    };
}

IPropertiesAccess &TDesignerFrameCollection::Properties()
{
    if (auto *frame = dynamic_cast<IPropertiesAccess *>(FrameWidget(FrameSlot::Properties)))
        return *frame;
    return m_properties;
}

void TDesignerFrameCollection::FillNewQuestion(TQuestion &question) const
{
    IQuestionDesignerFrame *frame = GetFrameForQuestionType(question.QuestionType());
    if (!frame)
        return;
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
    if (frame && frame == m_activeFrame)
        return;
    if (frame)
        frame->SetVisible(true);
    if (m_activeFrame)
        m_activeFrame->SetVisible(false);
    m_activeFrame = frame;
}

void TDesignerFrameCollection::ResetFrames()
{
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
    m_splitterHeight = height;
    if (auto *frame = qobject_cast<TDragNConnectFrame *>(FrameWidget(FrameSlot::DragNConnect)))
        frame->SetQuestionPaneHeight(height);
}
