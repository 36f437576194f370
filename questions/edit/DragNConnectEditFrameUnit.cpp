/*
 * Edits drop-and-connect questions: a vertical splitter holds the question text editor above a
 * canvas of objects and connection labels, with pop-up menus for the canvas, objects and
 * connections. All data lives in m_state; each edit calls into the state, resyncs the canvas or
 * the connectors tree, and emits OnModified through edited(). m_connectors mirrors the state's
 * connectors as TConnector entries, each tied to a node in the connect form's tree whose Tag is
 * its index; syncConnectors rebuilds them whole and DeleteConnector renumbers them in place.
 * LoadQuestion clears, builds the text tables under a change lock, then loads the state and syncs.
 */
#include "DragNConnectEditFrameUnit.h"

#include "ConnectorsFormUnit.h"
#include "ObjectsFormUnit.h"
#include "QuestionTableEditor.h"

#include <ConnectFormUnit.h>
#include <DragNConnectCanvas.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>
#include <OXAQuestions.h>
#include <TreeViewEx.h>

#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Initial question pane height; the canvas pane starts at 400 and its stretch factor gives it all
// later growth.
constexpr int questionPaneHeight = 140;
const QString dropAndConnect = u"Drop and Connect"_s;

// While it lives the editor reports no change, so building its tables is no edit.
class ChangesLocked
{
public:
    // Locks on construction and unlocks on destruction, so the unlock also happens when the code
    // in scope throws.
    explicit ChangesLocked(QuestionTableEditor &editor)
        : m_editor(editor)
    {
        m_editor.LockChanges();
    }
    ~ChangesLocked() { m_editor.UnlockChanges(); }
    ChangesLocked(const ChangesLocked &) = delete;
    ChangesLocked &operator=(const ChangesLocked &) = delete;

private:
    QuestionTableEditor &m_editor;
};

} // namespace

TDragNConnectEditFrame::TDragNConnectEditFrame(QuestionTableEditor &editor, QWidget *parent)
    : QFrame(parent)
    , m_state(&DragNConnectCanvas::LabelSize)
{
    // Controls first: connectSignals connects to the splitter, editor, menu actions and canvas
    // these two calls create.
    createControls(editor);
    createMenus();
    connectSignals();
}

TDragNConnectEditFrame::~TDragNConnectEditFrame() = default;

void TDragNConnectEditFrame::createControls(QuestionTableEditor &editor)
{
    setObjectName(u"DragNConnectEditFrame"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    splDrag = new QSplitter(Qt::Vertical, this);
    layout->addWidget(splDrag);
    splDrag->setObjectName(u"splDrag"_s);
    splDrag->setHandleWidth(3);
    splDrag->setChildrenCollapsible(false);
    // addWidget makes the splitter the editor's parent.
    oxaQuestion = &editor;
    oxaQuestion->setObjectName(u"oxaQuestion"_s);
    splDrag->addWidget(oxaQuestion);
    oxaQuestion->show();

    m_canvas = new DragNConnectCanvas(m_state, splDrag);
    scrDragArea = m_canvas->ScrollBox();
    splDrag->addWidget(scrDragArea);
    splDrag->setStretchFactor(0, 0);
    splDrag->setStretchFactor(1, 1);
    splDrag->setSizes({questionPaneHeight, 400});
    // Choosing a connector in the connect form connects the selected objects through
    // ConnectSelected.
    m_canvas->ConnectForm()->SetConnectorCallback([this](int connector) { ConnectSelected(connector); });
}

void TDragNConnectEditFrame::createMenus()
{
    mnuDragNConnect = new QMenu(this);
    mnuDragNConnect->setObjectName(u"mnuDragNConnect"_s);
    mnuObjects = mnuDragNConnect->addAction(u"Objects..."_s);
    mnuObjects->setObjectName(u"mnuObjects"_s);
    mnuConnectors = mnuDragNConnect->addAction(u"Connectors..."_s);
    mnuConnectors->setObjectName(u"mnuConnectors"_s);
    mnuDragNConnect->addSeparator();
    mnuReset = mnuDragNConnect->addAction(u"Reset"_s);
    mnuReset->setObjectName(u"mnuReset"_s);
    mnuDragNConnect->addSeparator();
    TBXItem1 = mnuDragNConnect->addAction(u"Properties"_s);
    TBXItem1->setObjectName(u"TBXItem1"_s);

    mnuObject = new QMenu(this);
    mnuObject->setObjectName(u"mnuObject"_s);
    mnuObjectDelete = mnuObject->addAction(u"Delete"_s);
    mnuObjectDelete->setObjectName(u"mnuObjectDelete"_s);

    mnuRelationship = new QMenu(this);
    mnuRelationship->setObjectName(u"mnuRelationship"_s);
    mnuRelationshipReverse = mnuRelationship->addAction(u"Reverse Direction"_s);
    mnuRelationshipReverse->setObjectName(u"mnuRelationshipReverse"_s);
    mnuRelationshipDelete = mnuRelationship->addAction(u"Delete Connection"_s);
    mnuRelationshipDelete->setObjectName(u"mnuRelationshipDelete"_s);
}

void TDragNConnectEditFrame::connectSignals()
{
    connect(splDrag, &QSplitter::splitterMoved, this,
            [this] { Q_EMIT QuestionPaneHeightChanged(oxaQuestion->height()); });
    connect(oxaQuestion, &QuestionTableEditor::CellChanged, this, [this] { SetModified(); });
    connect(oxaQuestion, &QuestionTableEditor::CellEditorEntered, this, [this] { Q_EMIT OnEditorEnter(oxaQuestion); });
    connect(oxaQuestion, &QuestionTableEditor::CaretLeft, this,
            [this](bool forward) { Q_EMIT OnCaretLeave(oxaQuestion, forward); });
    connect(mnuObjects, &QAction::triggered, this, [this] { mnuObjectsClick(); });
    connect(mnuConnectors, &QAction::triggered, this, [this] { mnuConnectorsClick(); });
    connect(mnuReset, &QAction::triggered, this, [this] { mnuResetClick(); });
    connect(TBXItem1, &QAction::triggered, this, [this] {
        if (m_showProperties)
            m_showProperties();
    });
    connect(mnuObjectDelete, &QAction::triggered, this, [this] { mnuObjectDeleteClick(); });
    connect(mnuRelationshipReverse, &QAction::triggered, this, [this] { mnuRelationshipReverseClick(); });
    connect(mnuRelationshipDelete, &QAction::triggered, this, [this] { mnuRelationshipDeleteClick(); });
    connect(m_canvas, &DragNConnectCanvas::ObjectPressed, this, &TDragNConnectEditFrame::pressObject);
    connect(m_canvas, &DragNConnectCanvas::LabelPressed, this, &TDragNConnectEditFrame::pressLabel);
    connect(m_canvas, &DragNConnectCanvas::CanvasPressed, this, &TDragNConnectEditFrame::pressCanvas);
    connect(m_canvas, &DragNConnectCanvas::ObjectDropped, this, [this](int index, QPoint position) {
        // The canvas is synced from the state either way, so it matches the state even when the
        // move is refused.
        if (m_state.MoveObject(index, position))
            edited();
        m_canvas->SyncAll();
    });
    connect(m_canvas, &DragNConnectCanvas::LabelDropped, this, [this](int connection, QPoint position) {
        if (m_state.MoveLabel(connection, position))
            edited();
        m_canvas->SyncAll();
    });
}

void TDragNConnectEditFrame::LoadQuestion(const TDropAndConnectQuestion &question)
{
    ClearEditor();
    {
        const ChangesLocked locked(*oxaQuestion);
        // The lock covers only table building; changes count again before the state loads.
        buildTextTables(question.QuestionText());
    }
    const bool isNewText = question.QuestionText().isEmpty();
    m_state.LoadQuestion(question);
    // A question with no text gets a modified state, so the built tables are written on the first
    // store.
    if (isNewText)
        m_state.SetModified();
    ConnectForm()->SetCaption(m_state.ConnectorsTitle());
    syncAll();
    ArrangePanes();
}

void TDragNConnectEditFrame::buildTextTables(const QByteArray &questionText)
{
    m_textTables.append(*oxaQuestion, questionText);
    // Caret set in the question table, then undo cleared so the built text cannot be undone.
    oxaQuestion->PutCaretInCell(m_textTables.questionTable(), 1, 0);
    oxaQuestion->ClearUndo();
}

void TDragNConnectEditFrame::StoreQuestion(TDropAndConnectQuestion &question)
{
    // Writes only when the state is modified; WriteQuestion itself writes unconditionally.
    if (m_state.IsModified())
        WriteQuestion(question);
}

void TDragNConnectEditFrame::WriteQuestion(TDropAndConnectQuestion &question)
{
    // Without built tables neither the text nor the state is written.
    if (!m_textTables.isBuilt())
        return;
    question.SetQuestionText(m_textTables.write(oxaQuestion->styles()));
    m_state.WriteQuestion(question);
}

void TDragNConnectEditFrame::ClearEditor()
{
    {
        const ChangesLocked locked(*oxaQuestion);
        oxaQuestion->ClearTables();
    }
    m_textTables.clear();
    m_state.ClearEditor();
    // After the state is cleared, syncAll empties the connectors tree and the canvas.
    syncAll();
    m_canvas->ScrollToOrigin();
    m_canvas->PlaceConnectForm();
}

void TDragNConnectEditFrame::ArrangePanes()
{
    m_canvas->PlaceConnectForm();
}

void TDragNConnectEditFrame::AddObject(const QString &caption)
{
    m_state.AddObject(caption);
    m_canvas->SyncAll();
    edited();
}

void TDragNConnectEditFrame::DeleteObject(int index)
{
    // Out-of-range indexes are ignored, such as m_popupObject at -1.
    if (index < 0 || index >= ObjectCount())
        return;
    m_state.DeleteObject(index);
    m_canvas->SyncAll();
    edited();
}

void TDragNConnectEditFrame::SetObjectCaption(int index, const QString &caption)
{
    // A caption is drawn inside its box: only that box is painted again.
    m_state.SetObjectCaption(index, caption);
    m_canvas->RepaintObject(index, m_state.ObjectRect(index));
}

void TDragNConnectEditFrame::AddConnector(const QString &name, quint8 kind)
{
    m_state.AddConnector(name, kind);
    syncAll();
    // A new connector is appended last, so scrolling to the bottom shows its node.
    ConnectForm()->Connections()->scrollToBottom();
    edited();
}

void TDragNConnectEditFrame::RenameConnector(int index, const QString &name)
{
    if (index < 0 || index >= ConnectorCount())
        return;
    m_state.RenameConnector(index, name);
    // Only this connector's entry and node are refreshed, not the whole tree.
    syncConnector(index);
    m_canvas->SyncAll();
    edited();
}

void TDragNConnectEditFrame::SetConnectorKind(int index, quint8 kind)
{
    if (index < 0 || index >= ConnectorCount())
        return;
    m_state.SetConnectorKind(index, kind);
    syncConnector(index);
}

void TDragNConnectEditFrame::DeleteConnector(int index)
{
    if (index < 0 || index >= ConnectorCount())
        return;
    m_state.DeleteConnector(index);
    // Only the deleted connector's node goes; the nodes after it take their new indexes.
    ConnectForm()->Connections()->DeleteNode(m_connectors[size_t(index)].Node());
    m_connectors.erase(m_connectors.begin() + index);
    // Deleting index 1 of four: the entries at 2 and 3 become 1 and 2, both as TConnector index
    // and as node Tag.
    for (size_t i = size_t(index); i < m_connectors.size(); ++i) {
        m_connectors[i].SetIndex(qint32(i));
        m_connectors[i].Node()->Data.Tag = int(i);
    }
    m_canvas->SyncAll();
    edited();
}

void TDragNConnectEditFrame::ConnectSelected(int connectorIndex)
{
    // Only Added is an edit; NeedsTwoObjects asks the author for two objects, and Refused does
    // nothing.
    switch (m_state.ConnectSelected(connectorIndex)) {
    case DropAndConnectState::ChooseResult::Added:
        m_canvas->SyncAll();
        edited();
        break;
    case DropAndConnectState::ChooseResult::NeedsTwoObjects:
        InformationBoxEx(this, dropAndConnect, u"Please select two objects to connect."_s);
        break;
    case DropAndConnectState::ChooseResult::Refused:
        break;
    }
}

void TDragNConnectEditFrame::SelectConnection(int index)
{
    m_state.SelectConnection(index);
    m_canvas->SyncConnections();
}

void TDragNConnectEditFrame::SetObjectHeight(int value)
{
    m_state.SetObjectHeight(value);
    m_canvas->SyncAll();
    edited();
}

void TDragNConnectEditFrame::SetObjectWidth(int value)
{
    m_state.SetObjectWidth(value);
    m_canvas->SyncAll();
    edited();
}

QString TDragNConnectEditFrame::GetConnectorsTitle() const
{
    return m_state.ConnectorsTitle();
}

void TDragNConnectEditFrame::SetConnectorsTitle(const QString &text)
{
    m_state.SetConnectorsTitle(text);
    ConnectForm()->SetCaption(text);
    edited();
}

void TDragNConnectEditFrame::SetModified()
{
    m_state.SetModified();
    edited();
}

int TDragNConnectEditFrame::ObjectCount() const
{
    return int(m_state.Objects().size());
}

int TDragNConnectEditFrame::ConnectorCount() const
{
    return int(m_state.Connectors().size());
}

const TConnector *TDragNConnectEditFrame::GetConnector(int index) const
{
    return index >= 0 && index < int(m_connectors.size()) ? &m_connectors[size_t(index)] : nullptr;
}

void TDragNConnectEditFrame::SetQuestionPaneHeight(int height)
{
    const QList<int> sizes = splDrag->sizes();
    // The total height is kept: panes of 140 and 400 with height 200 become 200 and 340; the
    // second pane never goes below 0.
    splDrag->setSizes({height, std::max(0, sizes.value(0) + sizes.value(1) - height)});
}

int TDragNConnectEditFrame::QuestionPaneHeight() const
{
    // value(0) gives 0 when the splitter has no panes.
    return splDrag->sizes().value(0);
}

void TDragNConnectEditFrame::mnuObjectsClick()
{
    // Modal dialog on the stack, given this frame so its edits go through the frame's methods.
    TObjectsForm dialog(this);
    dialog.SetEditFrame(this);
    messageService().execDialog(dialog);
}

void TDragNConnectEditFrame::mnuConnectorsClick()
{
    TConnectorsForm dialog(this);
    dialog.SetEditFrame(this);
    messageService().execDialog(dialog);
}

void TDragNConnectEditFrame::mnuResetClick()
{
    if (WarningYesNoBoxEx(this, dropAndConnect,
                          u"Are you sure you want to remove all changes you have made to this question?"_s)
        != IDYES)
        return;
    // Reached only when the author answers yes.
    m_state.Reset();
    m_canvas->SyncAll();
    edited();
}

void TDragNConnectEditFrame::mnuObjectDeleteClick()
{
    DeleteObject(m_popupObject);
    // Cleared after the delete so a later menu use does not act on the same object.
    m_popupObject = -1;
}

void TDragNConnectEditFrame::mnuRelationshipReverseClick()
{
    // False means nothing changed: no resync and no modified signal.
    if (!m_state.ReverseDirection())
        return;
    m_canvas->SyncConnections();
    edited();
}

void TDragNConnectEditFrame::mnuRelationshipDeleteClick()
{
    if (!m_state.DeleteConnection())
        return;
    m_canvas->SyncConnections();
    edited();
}

QWidget *TDragNConnectEditFrame::DragContent() const
{
    return m_canvas->Content();
}

TConnectForm *TDragNConnectEditFrame::ConnectForm() const
{
    return m_canvas->ConnectForm();
}

void TDragNConnectEditFrame::edited()
{
    Q_EMIT OnModified();
}

void TDragNConnectEditFrame::syncAll()
{
    syncConnectors();
    m_canvas->SyncAll();
}

void TDragNConnectEditFrame::syncConnectors()
{
    // Every node holds its connector's current index, so a click after a deletion still
    // names the connector it shows.
    TTreeViewEx *tree = ConnectForm()->Connections();
    const QList<Connector> &connectors = m_state.Connectors();
    // Nodes show the names as read, while each TConnector takes Name; value(i) gives an empty
    // caption when the list is shorter.
    const QStringList &names = m_state.ConnectorNamesAsRead();
    // Updates are off while the tree is rebuilt, so it repaints once at the end.
    tree->setUpdatesEnabled(false);
    tree->Clear();
    m_connectors.clear();
    for (qsizetype i = 0; i < connectors.size(); ++i) {
        TConnector connector;
        connector.SetIndex(qint32(i));
        connector.SetCaption(connectors[i].Name);
        connector.SetKind(connectors[i].Kind);
        connector.SetNode(tree->AddNode(nullptr, amAddChildLast, false, int(i), false, true, -1, names.value(i)));
        m_connectors.push_back(connector);
    }
    tree->setUpdatesEnabled(true);
    // Raises the connect form above the canvas content.
    ConnectForm()->raise();
}

void TDragNConnectEditFrame::syncConnector(int index)
{
    // The index is not checked here; the calling methods check its range first.
    TConnector &connector = m_connectors[size_t(index)];
    const Connector &stored = m_state.Connectors()[index];
    connector.SetCaption(stored.Name);
    connector.SetKind(stored.Kind);
    connector.Node()->Data.Caption = m_state.ConnectorNamesAsRead().value(index);
    ConnectForm()->Connections()->NodeChanged(connector.Node());
}

void TDragNConnectEditFrame::pressObject(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                         QPoint globalPoint)
{
    // Whether Shift was held goes to the state with the press, and the objects are resynced to
    // show the selection.
    m_state.PressObject(index, modifiers.testFlag(Qt::ShiftModifier));
    m_canvas->SyncObjects();
    if (button != Qt::RightButton)
        return;
    // Remembered so the Delete item acts on the object the menu was opened for.
    m_popupObject = index;
    mnuObject->popup(globalPoint);
}

void TDragNConnectEditFrame::pressLabel(int connection, Qt::MouseButton button, QPoint globalPoint)
{
    SelectConnection(connection);
    if (button != Qt::RightButton)
        return;
    // Reverse Direction is shown only when the state allows reversing the selected connection.
    mnuRelationshipReverse->setVisible(m_state.CanReverse());
    mnuRelationship->popup(globalPoint);
}

void TDragNConnectEditFrame::pressCanvas(Qt::MouseButton button, QPoint globalPoint)
{
    // A press on empty canvas clears the connection selection by selecting -1.
    SelectConnection(-1);
    if (button == Qt::RightButton)
        mnuDragNConnect->popup(globalPoint);
}
