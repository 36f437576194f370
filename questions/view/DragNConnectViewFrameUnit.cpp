/*
 * Implements the drop-and-connect view frame and the small classes it uses. TSimpleLine and
 * TDragObjectControl draw a line or a box as widgets of their own, and their static PaintSegment
 * and PaintBox are how the canvas paints the same shapes. TConnector keeps a connector's caption,
 * kind and node in the connectors window. The frame owns a DropAndConnectState and a
 * DragNConnectCanvas reading it: canvas signals, menu actions and the Delete shortcut change the
 * state and then ask the canvas to sync. ShowQuestion clears the frame, starts the state from the
 * question, fills the connectors window and both panes, and loads the response last.
 */
#include "DragNConnectViewFrameUnit.h"

#include "ConnectFormUnit.h"
#include "DragNConnectCanvas.h"
#include "FillInTheBlankState.h"
#include "PictureItems.h"
#include "QuestionView.h"
#include "ViewTables.h"

#include <BuiltInStyles.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>
#include <OXAPictures.h>
#include <OXAQuestions.h>
#include <PictureColors.h>
#include <PictureDrawing.h>
#include <QuestionLayouts.h>
#include <TreeViewEx.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedLayout>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

// The name under which the answer picture is inserted into the explanation document.
const QString connectAnswerPictureName = u"oxa-connect-answer"_s;
// Copies the fields the state's Start needs; the question's Complexity becomes the points.
DropAndConnectQuestionFields fieldsOf(const TDropAndConnectQuestion &question)
{
    DropAndConnectQuestionFields fields;
    fields.ConnectorsTitle = question.ConnectorsTitle();
    fields.ObjectWidth = question.ObjectWidth();
    fields.ObjectHeight = question.ObjectHeight();
    fields.Points = question.Complexity();
    fields.QuestionData = question.QuestionData();
    fields.AnswerData = question.AnswerData();
    fields.Layout = question.Layout();
    return fields;
}

} // namespace

// ---- TSimpleLine -------------------------------------------------------------------------

TSimpleLine::TSimpleLine(QWidget *parent) : QWidget(parent)
{
    // Presses pass through the line to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    updateBounds();
}

void TSimpleLine::SetX1(int value)
{
    // An unchanged value skips moving and repainting the widget.
    if (value != m_x1) {
        m_x1 = value;
        updateBounds();
    }
}

void TSimpleLine::SetY1(int value)
{
    if (value != m_y1) {
        m_y1 = value;
        updateBounds();
    }
}

void TSimpleLine::SetX2(int value)
{
    if (value != m_x2) {
        m_x2 = value;
        updateBounds();
    }
}

void TSimpleLine::SetY2(int value)
{
    if (value != m_y2) {
        m_y2 = value;
        updateBounds();
    }
}

// All four ends change together with one updateBounds, instead of one per setter.
void TSimpleLine::SetPoints(QPoint from, QPoint to)
{
    m_x1 = from.x();
    m_y1 = from.y();
    m_x2 = to.x();
    m_y2 = to.y();
    updateBounds();
}

void TSimpleLine::updateBounds()
{
    // The widget covers the segment plus two pixels on every side for the two-pixel pen: (10,20)
    // to (50,5) gives left 8, top 3, width 44, height 19.
    const int left = std::min(m_x1, m_x2) - 2;
    const int top = std::min(m_y1, m_y2) - 2;
    setGeometry(left, top, std::abs(m_x2 - m_x1) + 4, std::abs(m_y2 - m_y1) + 4);
    update();
}

void TSimpleLine::PaintSegment(QPainter &painter, QPoint from, QPoint to)
{
    painter.setPen(QPen(PictureColors::WindowText(), 2));
    painter.drawLine(from, to);
}

void TSimpleLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The ends are kept in parent coordinates, so the widget's position is subtracted to paint in
    // its own.
    PaintSegment(painter, QPoint(m_x1, m_y1) - pos(), QPoint(m_x2, m_y2) - pos());
}

// ---- TDragObjectControl ------------------------------------------------------------------

TDragObjectControl::TDragObjectControl(QWidget *parent) : QWidget(parent)
{
}

void TDragObjectControl::SetObjectCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TDragObjectControl::SetSelected(bool value)
{
    if (value == m_isSelected)
        return;
    m_isSelected = value;
    update();
}

void TDragObjectControl::PaintBox(QPainter &painter, const QRect &rect, const QString &caption, const QFont &font,
                                  bool selected)
{
    // A selected box is drawn in the window colour, any other in the button face.
    PictureDrawing::DrawPushButton(painter, rect, selected ? PictureColors::Window() : PictureColors::BtnFace());
    // The caption is inset four pixels left and right inside the box.
    PictureDrawing::DrawWrappedText(painter, rect.adjusted(4, 0, -4, 0), caption, font, PictureColors::WindowText(),
                                    true);
}

void TDragObjectControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintBox(painter, rect(), m_caption, font(), m_isSelected);
}

// ---- TConnector --------------------------------------------------------------------------

void TConnector::SetCaption(const QString &caption)
{
    // The caption is passed through FillInTheBlankState::TrimControl and cut to its first 100
    // characters.
    m_caption = FillInTheBlankState::TrimControl(caption).left(100);
}

void TConnector::SetKind(quint8 kind)
{
    m_kind = kind;
    m_isDirectional = ConnectGeometry::IsDirectional(kind);
    // A kind in range replaces the caption with the connector's name; any other kind keeps the
    // caption already set. ShowQuestion sets the caption before the kind, so the name wins for
    // known kinds.
    if (kind >= quint8(ConnectorKind::OneToOne) && kind < ConnectorKindCount)
        m_caption = GetConnectorName(kind);
}

// ---- TDragNConnectViewFrame --------------------------------------------------------------

TDragNConnectViewFrame::TDragNConnectViewFrame(QWidget *parent)
    : QuestionViewFrame(parent)
    , m_state(&DragNConnectCanvas::LabelSize)
{
    setObjectName(u"DragNConnectViewFrame"_s);
    createControls();
    connectSignals();
    // The frame starts in question mode, with the drag area shown.
    showAnswerArea(false);
}

TDragNConnectViewFrame::~TDragNConnectViewFrame() = default;

void TDragNConnectViewFrame::createControls()
{
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, PictureColors::BtnFace());
    setPalette(face);

    // The canvas and the explanation are placed below the splitter, in m_answerArea and
    // m_answerStack.
    splDrag = splitQuestionPane(m_answerArea, m_answerStack);

    m_canvas = new DragNConnectCanvas(m_state, m_answerArea);
    scrDragArea = m_canvas->ScrollBox();
    // A connector picked in the connectors window goes to ConnectorChosen.
    m_canvas->ConnectForm()->SetConnectorCallback([this](int connector) { ConnectorChosen(connector); });
    rvExplanation = new QuestionView(m_answerArea);
    rvExplanation->setObjectName(u"rvExplanation"_s);
    rvExplanation->SetMargins(10, 10, 10, 0);
    // The stack holds the drag area and the explanation; showAnswerArea switches between them by
    // widget.
    m_answerStack->addWidget(scrDragArea);
    m_answerStack->addWidget(rvExplanation);

    mnuRelationship = new QMenu(this);
    mnuRelationship->setObjectName(u"mnuRelationship"_s);
    mnuRelationshipReverse = mnuRelationship->addAction(u"Reverse Direction"_s);
    mnuRelationshipReverse->setObjectName(u"mnuRelationshipReverse"_s);
    mnuRelationshipDelete = mnuRelationship->addAction(u"Delete Connection"_s);
    mnuRelationshipDelete->setObjectName(u"mnuRelationshipDelete"_s);
    acDeleteConnector = new QAction(this);
    acDeleteConnector->setObjectName(u"acDeleteConnector"_s);
    acDeleteConnector->setShortcut(QKeySequence(Qt::Key_Delete));
    // Delete works while focus is anywhere inside the frame, not only on the frame itself.
    acDeleteConnector->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(acDeleteConnector);
}

void TDragNConnectViewFrame::connectSignals()
{
    connect(splDrag, &QSplitter::splitterMoved, this,
            [this] { Q_EMIT QuestionPaneHeightChanged(rvQuestion->height()); });
    connect(mnuRelationshipReverse, &QAction::triggered, this, [this] { mnuRelationshipReverseClick(); });
    connect(mnuRelationshipDelete, &QAction::triggered, this, [this] { mnuRelationshipDeleteClick(); });
    connect(acDeleteConnector, &QAction::triggered, this, [this] {
        // Delete does nothing until a question is shown.
        if (IsShown())
            mnuRelationshipDeleteClick();
    });
    connect(m_canvas, &DragNConnectCanvas::ObjectPressed, this,
            [this](int index, Qt::MouseButton, Qt::KeyboardModifiers modifiers, QPoint) {
                // The state is told whether Shift was held; only the boxes are repainted, since
                // selection moves nothing.
                m_state.PressObject(index, modifiers.testFlag(Qt::ShiftModifier));
                m_canvas->SyncObjects();
            });
    connect(m_canvas, &DragNConnectCanvas::LabelPressed, this,
            [this](int connection, Qt::MouseButton button, QPoint globalPoint) {
                pressLabel(connection, button, globalPoint);
            });
    // A press on empty canvas clears the connection selection.
    connect(m_canvas, &DragNConnectCanvas::CanvasPressed, this, [this] { SelectConnection(-1); });
    connect(m_canvas, &DragNConnectCanvas::ObjectDropped, this, [this](int index, QPoint position) {
        m_state.MoveObject(index, position);
        // A moved box moves its lines and can change the content's extent, hence a full sync.
        m_canvas->SyncAll();
    });
    connect(m_canvas, &DragNConnectCanvas::LabelDropped, this, [this](int connection, QPoint position) {
        m_state.MoveLabel(connection, position);
        m_canvas->SyncAll();
    });
}

void TDragNConnectViewFrame::ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                                          bool applyShowAnswer, bool showAnswer)
{
    // Cleared first, so nothing of the previous question remains, even when this one is of another
    // type.
    ClearItem();
    if (applyShowAnswer)
        SetShowAnswer(showAnswer);
    // Question or answer mode is applied before the type check, for any question.
    showAnswerArea(ShowAnswer());
    const auto *connectQuestion = dynamic_cast<const TDropAndConnectQuestion *>(question);
    // Any other question type leaves the frame cleared and empty.
    if (connectQuestion == nullptr)
        return;
    takeCommonFields(*connectQuestion, caption);
    m_state.Start(fieldsOf(*connectQuestion));
    m_state.SetLocked(ShowAnswer());
    ConnectForm()->SetCaption(connectQuestion->ConnectorsTitle());
    const std::optional<QuestionTextBlocks> blocks = ReadQuestionTextBlocks(connectQuestion->QuestionText());
    // Question text that cannot be read gives an empty question pane.
    buildQuestionPane(blocks.has_value() ? blocks->QuestionText : QByteArray());

    TTreeViewEx *tree = ConnectForm()->Connections();
    tree->Clear();
    const QList<Connector> &connectors = m_state.Connectors();
    const QStringList &namesAsRead = m_state.ConnectorNamesAsRead();
    for (qsizetype i = 0; i < connectors.size(); ++i) {
        TConnector connector;
        connector.SetIndex(qint32(i));
        connector.SetCaption(connectors[i].Name);
        connector.SetKind(connectors[i].Kind);
        // The window lists each connector by its stored name; the labels show its caption.
        connector.SetNode(
            tree->AddNode(nullptr, amAddChildLast, false, int(i), false, true, -1, namesAsRead.value(i)));
        m_connectors.push_back(connector);
    }
    ConnectForm()->raise();
    // The picture must exist before buildExplanation, whose callback inserts it.
    m_answerPicture = CreateAnswerPicture(*connectQuestion);
    buildExplanation(blocks.has_value() ? blocks->Explanation : QByteArray());
    // Marked shown before the response is read, so a bad response still leaves the question on
    // view.
    setShown(true);

    std::exception_ptr failure;
    // With no response, or an empty one, the state stays as Start left it.
    if (response != nullptr && !response->data().isEmpty()) {
        try {
            m_state.LoadResponse(response->data());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // A load failure is held until the canvas has followed the state, then handed on to the
    // caller.
    m_canvas->SyncAll();
    if (failure)
        std::rethrow_exception(failure);
}

void TDragNConnectViewFrame::SaveResponse(QBuffer &stream)
{
    // The stream's content is replaced by the state's saved response.
    replaceResponse(stream, m_state.SaveResponse());
}

void TDragNConnectViewFrame::ResetResponse()
{
    m_state.Reset();
    m_canvas->SyncAll();
}

void TDragNConnectViewFrame::ClearItem()
{
    clearCommon();
    m_state.Clear();
    // The connectors window is placed again for the emptied content.
    m_canvas->PlaceConnectForm();
    rvExplanation->ClearContent();
    ConnectForm()->Connections()->Clear();
    m_connectors.clear();
    m_canvas->SyncAll();
    // The next question starts at the content's top-left.
    m_canvas->ScrollToOrigin();
    // A null picture makes the explanation's callback skip it.
    m_answerPicture = QImage();
}

qint32 TDragNConnectViewFrame::GetEarnedPoints()
{
    return m_state.EarnedPoints();
}

QString TDragNConnectViewFrame::GetResponseText()
{
    return m_state.ResponseText();
}

QString TDragNConnectViewFrame::GetResponseSummary()
{
    return m_state.ResponseSummary();
}

void TDragNConnectViewFrame::FocusQuestion()
{
    // Focus goes to the drag area only where it can take it, as in question mode.
    if (scrDragArea->isEnabled() && scrDragArea->isVisible())
        scrDragArea->setFocus(Qt::OtherFocusReason);
}

void TDragNConnectViewFrame::FitToParent()
{
    if (parentWidget() == nullptr)
        return;
    // The frame takes its parent's contents rectangle and the splitter the whole frame.
    resize(parentWidget()->contentsRect().size());
    splDrag->setGeometry(rect());
    m_canvas->PlaceConnectForm();
}

void TDragNConnectViewFrame::SetQuestionPaneHeight(int height)
{
    setQuestionPaneHeight(*splDrag, height);
}

int TDragNConnectViewFrame::QuestionPaneHeight() const
{
    // The splitter's first pane is the question pane; value gives 0 if there are no sizes.
    return splDrag->sizes().value(0);
}

bool TDragNConnectViewFrame::AddConnection(int first, int second, bool atMidpoint, QPoint labelPosition,
                                           quint8 direction, int connector)
{
    // The canvas syncs only when the state accepted the connection.
    const bool isAdded = m_state.AddConnection(first, second, atMidpoint, labelPosition, direction, connector);
    if (isAdded)
        m_canvas->SyncAll();
    return isAdded;
}

void TDragNConnectViewFrame::ConnectorChosen(int connector)
{
    // Added syncs the canvas, NeedsTwoObjects tells the user why nothing happened, and Refused
    // passes silently.
    switch (m_state.ChooseConnector(connector)) {
    case DropAndConnectState::ChooseResult::Added:
        m_canvas->SyncAll();
        break;
    case DropAndConnectState::ChooseResult::NeedsTwoObjects:
        InformationBoxEx(messageOwner(), u"Drop and Connect"_s, u"Please select two objects to connect."_s);
        break;
    case DropAndConnectState::ChooseResult::Refused:
        break;
    }
}

void TDragNConnectViewFrame::SelectConnection(int index)
{
    m_state.SelectConnection(index);
    m_canvas->SyncConnections();
}

void TDragNConnectViewFrame::mnuRelationshipReverseClick()
{
    if (m_state.ReverseDirection())
        m_canvas->SyncConnections();
}

void TDragNConnectViewFrame::mnuRelationshipDeleteClick()
{
    if (m_state.DeleteConnection())
        m_canvas->SyncConnections();
}

const TConnector *TDragNConnectViewFrame::GetConnector(int index) const
{
    // An index out of range gives nullptr.
    return index >= 0 && index < int(m_connectors.size()) ? &m_connectors[size_t(index)] : nullptr;
}

TFlatScrollBox *TDragNConnectViewFrame::DragArea() const
{
    return scrDragArea;
}

QWidget *TDragNConnectViewFrame::DragContent() const
{
    return m_canvas->Content();
}

TConnectForm *TDragNConnectViewFrame::ConnectForm() const
{
    return m_canvas->ConnectForm();
}

void TDragNConnectViewFrame::applyShowAnswer(bool value)
{
    showAnswerArea(value);
}

QWidget *TDragNConnectViewFrame::calculatorParent() const
{
    // The override is const but must return a widget that can be changed, hence the const_cast.
    return const_cast<TDragNConnectViewFrame *>(this);
}

void TDragNConnectViewFrame::resizeEvent(QResizeEvent *event)
{
    QuestionViewFrame::resizeEvent(event);
    // The splitter follows every resize of the frame.
    splDrag->setGeometry(rect());
}

void TDragNConnectViewFrame::showAnswerArea(bool showAnswer)
{
    // Answer mode locks the state and stops drags; returning to question mode undoes both.
    m_state.SetLocked(showAnswer);
    m_canvas->SetDragAllowed(!showAnswer);
    if (showAnswer) {
        rvExplanation->ScrollToTop();
        m_answerStack->setCurrentWidget(rvExplanation);
    } else {
        m_answerStack->setCurrentWidget(scrDragArea);
        // The viewport may have changed size while hidden, so the connectors window is placed
        // again.
        m_canvas->PlaceConnectForm();
    }
}

void TDragNConnectViewFrame::buildQuestionPane(const QByteArray &questionText)
{
    // The question pane is told whether the question has exhibits.
    startQuestionPane(questionText, ExhibitCount() > 0);
    rvQuestion->LayoutControls();
    rvQuestion->ScrollToTop();
}

void TDragNConnectViewFrame::buildExplanation(const QByteArray &explanation)
{
    rvExplanation->ClearContent();
    QTextCursor cursor(rvExplanation->document());
    // The answer box gets the explanation and whether there is one; its callback adds the answer
    // picture in an indented block of the cell, when there is a picture.
    appendAnswerBox(cursor, RVStyle(), explanation, !explanation.isEmpty(), [this](QTextCursor &cell) {
        if (m_answerPicture.isNull())
            return;
        QTextBlockFormat indented;
        indented.setLeftMargin(30);
        cell.insertBlock(indented);
        insertPictureItem(cell, m_answerPicture, connectAnswerPictureName);
    });
    rvExplanation->CursorToStart();
}

void TDragNConnectViewFrame::pressLabel(int connection, Qt::MouseButton button, QPoint globalPoint)
{
    SelectConnection(connection);
    // A left press only selects the connection; a right press also offers the menu.
    if (button == Qt::RightButton)
        showRelationshipMenu(connection, globalPoint);
}

void TDragNConnectViewFrame::showRelationshipMenu(int connection, const QPoint &globalPoint)
{
    // No menu in answer mode, or when the press did not leave this connection selected.
    if (m_state.IsLocked() || connection != m_state.SelectedConnection())
        return;
    // Reverse Direction is offered only where the state allows reversing.
    mnuRelationshipReverse->setVisible(m_state.CanReverse());
    mnuRelationship->popup(globalPoint);
}
