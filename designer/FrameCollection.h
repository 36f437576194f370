#pragma once

#include "DesignerSeams.h"

#include <DocumentHost.h>

#include <QPointer>

#include <array>
#include <functional>

class IAuthoringHost;
class IExamFrameCommands;
class IInspectorBinding;
class IPropertiesDocument;
class IQuestionDesignerFrame;
class QMenu;
class QWidget;
class TExamFile;
class TQuestion;
class TRVStyle;

// The slots of the content frames, in the order they are made.
enum class FrameSlot {
    TextQuestion,
    FillInTheBlank,
    Properties,
    Exam,
    ImageQuestion,
    PointAndShot,
    CreateTree,
    CaseStudy,
    DragNConnect,
    HotArea,
};
constexpr int frameSlotCount = 10;

// What a frame without pages of its own hands back: the page and the show-answer state the
// document carries from node to node.
class IFrameDocumentState
{
public:
    virtual ~IFrameDocumentState() = default;
    virtual quint8 DocumentActivePage() const = 0;
    virtual bool DocumentShowAnswer() const = 0;
};

// What the content frames receive right after they are made: the document's page state, the
// authoring host, the inspector, the style table, the editors' popup menu, the modified
// notifier, the editor-enter handler (the formatting controller binds that editor) and the
// caret-leave handler (the main window focuses the next pane). Empty parts are left out.
struct FrameWiring
{
    const IFrameDocumentState *document = nullptr;
    // What the properties frame reads of the document.
    IPropertiesDocument *propertiesDocument = nullptr;
    IAuthoringHost *authoringHost = nullptr;
    // The document and the main window's commands for the item list of exams and question sets.
    TExamFile *examFile = nullptr;
    IExamFrameCommands *examCommands = nullptr;
    IInspectorBinding *inspector = nullptr;
    TRVStyle *styles = nullptr;
    QMenu *editorMenu = nullptr;
    std::function<void()> modified;
    std::function<void(QWidget *editor)> editorEnter;
    std::function<void(bool forward)> caretLeave;
    // The main window's properties window, shown from a frame's menu.
    std::function<void()> showProperties;
};

// The Designer's content frames: one instance of each frame class, made once on the work
// panel (which owns them), hidden, with exactly one of them visible at a time. The frame
// switch of the document controller picks the frame of a node here.
class TDesignerFrameCollection
{
public:
    // Makes the frame of a slot as a hidden child of panel; the widget implements
    // IQuestionDesignerFrame, and the properties slot's also IPropertiesAccess.
    using FrameFactory = std::function<QWidget *(FrameSlot slot, QWidget *panel)>;

    TDesignerFrameCollection(QWidget *panel, FrameFactory factory);
    TDesignerFrameCollection(const TDesignerFrameCollection &) = delete;
    TDesignerFrameCollection &operator=(const TDesignerFrameCollection &) = delete;

    // The Designer's frames, wired as given. wiring.document, wiring.styles, wiring.examFile and
    // wiring.propertiesDocument are required.
    static FrameFactory StandardFrames(const FrameWiring &wiring);

    IQuestionDesignerFrame *Frame(FrameSlot slot) const;
    QWidget *FrameWidget(FrameSlot slot) const;

    // Gives a new question the default content of its kind's authoring frame: loaded into the
    // frame, stored back and cleared, without showing it. Nothing for a kind without a frame.
    // throws EWriteError
    void FillNewQuestion(TQuestion &question) const;

    // throws EUnknownBlockType, EUnknownQBlockType ("Unknown node type.")
    IQuestionDesignerFrame *GetFrameForNode(const TExamNodeData &data) const;
    // Null for kind 6 and every code without a frame (the top bit included).
    IQuestionDesignerFrame *GetFrameForQuestionType(quint8 kind) const;
    // The frame of a node, or null where GetFrameForNode raises.
    IQuestionDesignerFrame *FindFrameForNode(const TExamNodeData &data) const;

    IQuestionDesignerFrame *ActiveFrame() const { return m_activeFrame; }
    void SetActiveFrame(IQuestionDesignerFrame *frame);
    void ResetFrames();
    void CloseCalculators();
    // The question-pane height of the picture, tree and drop-and-connect frames; kept here
    // while none of them is built, so a stored height survives.
    int GetSplitterHeight() const { return m_splitterHeight; }
    void SetSplitterHeight(int height);

    // The file's properties, as the properties frame keeps them.
    IPropertiesAccess &Properties();

private:
    std::array<QPointer<QWidget>, frameSlotCount> m_frames;
    IQuestionDesignerFrame *m_activeFrame = nullptr;
    int m_splitterHeight = 140;
};
