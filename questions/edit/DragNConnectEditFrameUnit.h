#pragma once

#include "DragNConnectEditState.h"
#include "QuestionTextTables.h"

#include <DragNConnectViewFrameUnit.h>

#include <QFrame>

#include <functional>
#include <memory>
#include <vector>

class DragNConnectCanvas;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QuestionTableEditor;
class TConnectForm;
class TDropAndConnectQuestion;
class TFlatScrollBox;

// The "Question and Answer" page of drop-and-connect authoring: the question editor above a
// splitter, below it the canvas with the object boxes, the correct connections and the
// connectors pane. The author adds, arranges and connects objects here and through the Objects
// and Connectors dialogs; every change is on the canvas at once and fires OnModified. The
// editing rules live in DragNConnectEditState; this widget turns input into its calls.
class TDragNConnectEditFrame : public QFrame
{
    Q_OBJECT

public:
    // Takes the authoring frame's question editor into its upper pane.
    TDragNConnectEditFrame(QuestionTableEditor &editor, QWidget *parent);
    TDragNConnectEditFrame(const TDragNConnectEditFrame &) = delete;
    TDragNConnectEditFrame &operator=(const TDragNConnectEditFrame &) = delete;
    ~TDragNConnectEditFrame() override;

    // Builds the "Question" and "Explanation/Reference" tables and the canvas. throws EReadError
    void LoadQuestion(const TDropAndConnectQuestion &question);
    // Writes the question text and the drop-and-connect streams and fields while modified
    // (which stays set). throws EWriteError
    void StoreQuestion(TDropAndConnectQuestion &question);
    // The same whether modified or not: the authoring frame keeps the modified flag.
    // throws EWriteError
    void WriteQuestion(TDropAndConnectQuestion &question);
    void ClearEditor();
    void ArrangePanes();

    void AddObject(const QString &caption);
    void DeleteObject(int index);
    void SetObjectCaption(int index, const QString &caption);
    void AddConnector(const QString &name, quint8 kind);
    void RenameConnector(int index, const QString &name);
    void SetConnectorKind(int index, quint8 kind);
    void DeleteConnector(int index);
    // The connectors pane's callback: joins the two selected objects.
    void ConnectSelected(int connectorIndex);
    void SelectConnection(int index);
    void SetObjectHeight(int value);
    void SetObjectWidth(int value);
    QString GetConnectorsTitle() const;
    // Also fires OnModified; the title is already the question's.
    void SetConnectorsTitle(const QString &text);
    void SetModified();
    bool IsModified() const { return m_state.IsModified(); }

    int ObjectCount() const;
    int ConnectorCount() const;
    const TConnector *GetConnector(int index) const;
    int FirstSelected() const { return m_state.FirstSelected(); }
    int SecondSelected() const { return m_state.SecondSelected(); }
    int SelectedConnection() const { return m_state.SelectedConnection(); }
    const DragNConnectEditState &State() const { return m_state; }

    void SetQuestionPaneHeight(int height);
    int QuestionPaneHeight() const;
    // What "Properties" runs: the host's properties window.
    void SetShowPropertiesWindow(std::function<void()> handler) { m_showProperties = std::move(handler); }

    void mnuObjectsClick();
    void mnuConnectorsClick();
    void mnuResetClick();
    void mnuObjectDeleteClick();
    void mnuRelationshipReverseClick();
    void mnuRelationshipDeleteClick();

    TFlatScrollBox *DragArea() const { return scrDragArea; }
    QWidget *DragContent() const;
    TConnectForm *ConnectForm() const;
    QMenu *CanvasMenu() const { return mnuDragNConnect; }
    QMenu *ObjectMenu() const { return mnuObject; }
    QMenu *RelationshipMenu() const { return mnuRelationship; }

Q_SIGNALS:
    void OnModified();
    void OnEditorEnter(QWidget *editor);
    void OnCaretLeave(QWidget *editor, bool forward);
    // The splitter moved: the host hands the new question-pane height to its other frames.
    void QuestionPaneHeightChanged(int height);

private:
    void createControls(QuestionTableEditor &editor);
    void buildTextTables(const QByteArray &questionText);
    void createMenus();
    void connectSignals();
    void edited();
    void syncAll();
    void syncConnectors();
    // The node of one connector shows what the state holds for it now.
    void syncConnector(int index);
    void pressObject(int index, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint globalPoint);
    void pressLabel(int connection, Qt::MouseButton button, QPoint globalPoint);
    void pressCanvas(Qt::MouseButton button, QPoint globalPoint);

    DragNConnectEditState m_state;
    std::vector<TConnector> m_connectors;
    QuestionTextTables m_textTables;
    std::function<void()> m_showProperties;
    int m_popupObject = -1;

    QSplitter *splDrag;
    QuestionTableEditor *oxaQuestion;
    DragNConnectCanvas *m_canvas;
    TFlatScrollBox *scrDragArea;
    QMenu *mnuDragNConnect;
    QAction *mnuObjects;
    QAction *mnuConnectors;
    QAction *mnuReset;
    QAction *TBXItem1;
    QMenu *mnuObject;
    QAction *mnuObjectDelete;
    QMenu *mnuRelationship;
    QAction *mnuRelationshipReverse;
    QAction *mnuRelationshipDelete;
};
