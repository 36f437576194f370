#include "DragNConnectViewFrameUnit.h"

#include "ConnectFormUnit.h"
#include "FillInTheBlankState.h"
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

constexpr int questionPaneHeight = 140;
const QString answerPictureName = u"oxa-connect-answer"_s;
const QColor outlineColour(0x99, 0x88, 0x88);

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

QFont dragAreaFont()
{
    QFont font(u"Arial"_s);
    font.setPixelSize(12);
    return font;
}

// The rectangle a drag shows: two pixels wide, drawn over everything in the drag area.
class DragOutline : public QWidget
{
public:
    explicit DragOutline(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(outlineColour, 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
};

} // namespace

// ---- TSimpleLine -------------------------------------------------------------------------

TSimpleLine::TSimpleLine(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    updateBounds();
}

void TSimpleLine::SetX1(int value)
{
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
    const int left = std::min(m_x1, m_x2) - 2;
    const int top = std::min(m_y1, m_y2) - 2;
    setGeometry(left, top, std::abs(m_x2 - m_x1) + 4, std::abs(m_y2 - m_y1) + 4);
    update();
}

void TSimpleLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(PictureColors::WindowText(), 2));
    painter.drawLine(QPoint(m_x1, m_y1) - pos(), QPoint(m_x2, m_y2) - pos());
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
    PictureDrawing::DrawPushButton(painter, rect, selected ? PictureColors::Window() : PictureColors::BtnFace());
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
    m_caption = FillInTheBlankState::TrimControl(caption).left(100);
}

void TConnector::SetKind(quint8 kind)
{
    m_kind = kind;
    m_isDirectional = ConnectGeometry::IsDirectional(kind);
    if (kind >= quint8(ConnectorKind::OneToOne) && kind < ConnectorKindCount)
        m_caption = GetConnectorName(kind);
}

// ---- TDragNConnectViewFrame --------------------------------------------------------------

TDragNConnectViewFrame::TDragNConnectViewFrame(QWidget *parent)
    : QuestionViewFrame(parent)
    , m_state([this](const QString &text, bool bold) {
        const QFontMetrics metrics(labelFont(bold));
        return QSize(metrics.horizontalAdvance(text), metrics.height());
    })
{
    setObjectName(u"DragNConnectViewFrame"_s);
    createControls();
    connectSignals();
    showAnswerArea(false);
}

TDragNConnectViewFrame::~TDragNConnectViewFrame() = default;

void TDragNConnectViewFrame::createControls()
{
    setAutoFillBackground(true);
    QPalette face = palette();
    face.setColor(QPalette::Window, PictureColors::BtnFace());
    setPalette(face);

    splDrag = new QSplitter(Qt::Vertical, this);
    splDrag->setObjectName(u"splDrag"_s);
    splDrag->setHandleWidth(3);
    splDrag->setChildrenCollapsible(false);
    splDrag->setOpaqueResize(false);
    splDrag->addWidget(rvQuestion);
    m_answerArea = new QWidget(splDrag);
    splDrag->addWidget(m_answerArea);
    splDrag->setStretchFactor(0, 0);
    splDrag->setStretchFactor(1, 1);
    splDrag->setSizes({questionPaneHeight, 400});
    m_answerStack = new QStackedLayout(m_answerArea);
    m_answerStack->setContentsMargins(0, 0, 0, 0);

    scrDragArea = new TFlatScrollBox(m_answerArea);
    scrDragArea->setObjectName(u"scrDragArea"_s);
    scrDragArea->setFocusPolicy(Qt::StrongFocus);
    scrDragArea->setWidgetResizable(false);
    m_content = new QWidget;
    m_content->setObjectName(u"DragContent"_s);
    m_content->setAutoFillBackground(true);
    QPalette window = m_content->palette();
    window.setColor(QPalette::Window, PictureColors::Window());
    m_content->setPalette(window);
    m_content->setFont(dragAreaFont());
    m_content->installEventFilter(this);
    scrDragArea->setWidget(m_content);
    scrDragArea->viewport()->installEventFilter(this);
    m_outline = new DragOutline(m_content);
    m_connectForm = new TConnectForm(m_content);
    m_connectForm->SetConnectorCallback([this](int connector) { ConnectorChosen(connector); });
    rvExplanation = new QuestionView(m_answerArea);
    rvExplanation->setObjectName(u"rvExplanation"_s);
    rvExplanation->SetMargins(10, 10, 10, 0);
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
        if (IsShown())
            mnuRelationshipDeleteClick();
    });
}

void TDragNConnectViewFrame::ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                                          bool applyShowAnswer, bool showAnswer)
{
    ClearItem();
    if (applyShowAnswer)
        SetShowAnswer(showAnswer);
    showAnswerArea(ShowAnswer());
    const auto *connectQuestion = dynamic_cast<const TDropAndConnectQuestion *>(question);
    if (connectQuestion == nullptr)
        return;
    takeCommonFields(*connectQuestion, caption);
    m_state.Start(fieldsOf(*connectQuestion));
    m_state.SetLocked(ShowAnswer());
    m_connectForm->SetCaption(connectQuestion->ConnectorsTitle());
    const std::optional<QuestionTextBlocks> blocks = ReadQuestionTextBlocks(connectQuestion->QuestionText());
    buildQuestionPane(blocks.has_value() ? blocks->QuestionText : QByteArray());

    TTreeViewEx *tree = m_connectForm->Connections();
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
    m_connectForm->raise();
    createObjects();
    m_answerPicture = CreateAnswerPicture(*connectQuestion);
    buildExplanation(blocks.has_value() ? blocks->Explanation : QByteArray());
    setShown(true);

    std::exception_ptr failure;
    if (response != nullptr && !response->data().isEmpty()) {
        try {
            m_state.LoadResponse(response->data());
        } catch (...) {
            failure = std::current_exception();
        }
    }
    syncAll();
    if (failure)
        std::rethrow_exception(failure);
}

void TDragNConnectViewFrame::SaveResponse(QBuffer &stream)
{
    replaceResponse(stream, m_state.SaveResponse());
}

void TDragNConnectViewFrame::ResetResponse()
{
    m_state.Reset();
    syncAll();
}

void TDragNConnectViewFrame::ClearItem()
{
    clearCommon();
    m_state.Clear();
    placeConnectForm();
    rvExplanation->ClearContent();
    m_connectForm->Connections()->Clear();
    m_connectors.clear();
    for (QPointer<TDragObjectControl> &object : m_objects)
        delete object.data();
    m_objects.clear();
    syncConnections();
    scrDragArea->horizontalScrollBar()->setValue(0);
    scrDragArea->verticalScrollBar()->setValue(0);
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
    if (scrDragArea->isEnabled() && scrDragArea->isVisible())
        scrDragArea->setFocus(Qt::OtherFocusReason);
}

void TDragNConnectViewFrame::FitToParent()
{
    if (parentWidget() == nullptr)
        return;
    resize(parentWidget()->contentsRect().size());
    splDrag->setGeometry(rect());
    placeConnectForm();
}

void TDragNConnectViewFrame::SetQuestionPaneHeight(int height)
{
    const QList<int> sizes = splDrag->sizes();
    splDrag->setSizes({height, std::max(0, sizes.value(0) + sizes.value(1) - height)});
}

int TDragNConnectViewFrame::QuestionPaneHeight() const
{
    return splDrag->sizes().value(0);
}

bool TDragNConnectViewFrame::AddConnection(int first, int second, bool atMidpoint, QPoint labelPosition,
                                           quint8 direction, int connector)
{
    const bool isAdded = m_state.AddConnection(first, second, atMidpoint, labelPosition, direction, connector);
    if (isAdded)
        syncAll();
    return isAdded;
}

void TDragNConnectViewFrame::ConnectorChosen(int connector)
{
    switch (m_state.ChooseConnector(connector)) {
    case DropAndConnectState::ChooseResult::Added:
        syncAll();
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
    syncConnections();
}

void TDragNConnectViewFrame::mnuRelationshipReverseClick()
{
    if (m_state.ReverseDirection())
        syncConnections();
}

void TDragNConnectViewFrame::mnuRelationshipDeleteClick()
{
    if (m_state.DeleteConnection())
        syncConnections();
}

const TConnector *TDragNConnectViewFrame::GetConnector(int index) const
{
    return index >= 0 && index < int(m_connectors.size()) ? &m_connectors[size_t(index)] : nullptr;
}

TDragObjectControl *TDragNConnectViewFrame::GetObject(int index) const
{
    return index >= 0 && index < int(m_objects.size()) ? m_objects[size_t(index)].data() : nullptr;
}

QLabel *TDragNConnectViewFrame::GetConnectionLabel(int index) const
{
    return index >= 0 && index < int(m_connections.size()) ? m_connections[size_t(index)].label.data() : nullptr;
}

void TDragNConnectViewFrame::applyShowAnswer(bool value)
{
    showAnswerArea(value);
}

QWidget *TDragNConnectViewFrame::calculatorParent() const
{
    return const_cast<TDragNConnectViewFrame *>(this);
}

void TDragNConnectViewFrame::resizeEvent(QResizeEvent *event)
{
    QuestionViewFrame::resizeEvent(event);
    splDrag->setGeometry(rect());
}

bool TDragNConnectViewFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == scrDragArea->viewport() && event->type() == QEvent::Resize) {
        updateContentSize();
        placeConnectForm();
        return QuestionViewFrame::eventFilter(watched, event);
    }
    auto *control = qobject_cast<QWidget *>(watched);
    const bool isOurs = control != nullptr && (control == m_content || control->parentWidget() == m_content);
    if (!isOurs)
        return QuestionViewFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        pressControl(control, static_cast<QMouseEvent *>(event));
        return control != m_content;
    case QEvent::MouseMove:
        if (m_drag.control == control)
            moveDrag(static_cast<QMouseEvent *>(event));
        return control != m_content;
    case QEvent::MouseButtonRelease:
        if (m_drag.control == control)
            releaseDrag();
        return control != m_content;
    default:
        return QuestionViewFrame::eventFilter(watched, event);
    }
}

void TDragNConnectViewFrame::showAnswerArea(bool showAnswer)
{
    m_state.SetLocked(showAnswer);
    if (showAnswer) {
        rvExplanation->ScrollToTop();
        m_answerStack->setCurrentWidget(rvExplanation);
    } else {
        m_answerStack->setCurrentWidget(scrDragArea);
        placeConnectForm();
    }
}

void TDragNConnectViewFrame::placeConnectForm()
{
    // The window goes to the top-right corner of the visible drag area; between placings it
    // scrolls with the boxes.
    const int clientWidth = scrDragArea->viewport()->width();
    const int left = scrDragArea->horizontalScrollBar()->value() + clientWidth - m_connectForm->width() - 5;
    m_connectForm->move(std::max(0, left), 5);
    m_connectForm->raise();
}

void TDragNConnectViewFrame::buildQuestionPane(const QByteArray &questionText)
{
    startQuestionPane(questionText, ExhibitCount() > 0);
    rvQuestion->LayoutControls();
    rvQuestion->ScrollToTop();
}

void TDragNConnectViewFrame::buildExplanation(const QByteArray &explanation)
{
    rvExplanation->ClearContent();
    QTextDocument *document = rvExplanation->document();
    document->addResource(QTextDocument::ImageResource, QUrl(answerPictureName), m_answerPicture);
    QTextCursor cursor(document);
    QTextTable *answer = appendTable(cursor, 1);
    styleInfoBox(answer, 0, false, !explanation.isEmpty());
    QTextCursor cell = answer->cellAt(0, 0).firstCursorPosition();
    insertStyledText(cell, RVStyle(), RVBuiltIn::MainText, u"Answer: "_s);
    if (!m_answerPicture.isNull()) {
        QTextBlockFormat indented;
        indented.setLeftMargin(30);
        cell.insertBlock(indented);
        QTextImageFormat picture;
        picture.setName(answerPictureName);
        picture.setWidth(m_answerPicture.width());
        picture.setHeight(m_answerPicture.height());
        cell.insertImage(picture);
    }
    cursor.movePosition(QTextCursor::End);
    if (!explanation.isEmpty()) {
        QTextTable *table = appendBlockTable(cursor, RVStyle(), explanation, true, clWindowText);
        styleInfoBox(table, 0, true, false);
    }
}

void TDragNConnectViewFrame::createObjects()
{
    const QList<DropAndConnectState::ObjectBox> &objects = m_state.Objects();
    for (qsizetype i = 0; i < objects.size(); ++i) {
        auto *box = new TDragObjectControl(m_content);
        box->setObjectName(u"Object%1"_s.arg(i));
        box->SetIndex(int(i));
        box->SetObjectCaption(objects[i].Caption);
        box->installEventFilter(this);
        box->show();
        m_objects.push_back(box);
    }
}

void TDragNConnectViewFrame::syncObjects()
{
    for (size_t i = 0; i < m_objects.size(); ++i) {
        if (!m_objects[i])
            continue;
        m_objects[i]->setGeometry(m_state.ObjectRect(int(i)));
        m_objects[i]->SetSelected(m_state.IsObjectSelected(int(i)));
    }
}

void TDragNConnectViewFrame::syncConnections()
{
    const std::vector<DropAndConnectState::ConnectionRecord> &records = m_state.Connections();
    while (m_connections.size() > records.size()) {
        ConnectionWidgets &last = m_connections.back();
        delete last.label.data();
        delete last.lineOne.data();
        delete last.lineTwo.data();
        m_connections.pop_back();
    }
    while (m_connections.size() < records.size()) {
        ConnectionWidgets widgets;
        widgets.label = new QLabel(m_content);
        widgets.label->setObjectName(u"lblConnection"_s);
        widgets.label->setContextMenuPolicy(Qt::PreventContextMenu);
        widgets.label->installEventFilter(this);
        widgets.lineOne = new TSimpleLine(m_content);
        widgets.lineTwo = new TSimpleLine(m_content);
        m_connections.push_back(widgets);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        ConnectionWidgets &widgets = m_connections[i];
        const bool isSelected = int(i) == m_state.SelectedConnection();
        widgets.label->setFont(labelFont(isSelected));
        widgets.label->setText(records[i].LabelText);
        widgets.label->setProperty("tag", int(i));
        widgets.label->setGeometry(m_state.LabelRect(int(i)));
        const ConnectGeometry::Route route = m_state.RouteOf(int(i));
        widgets.lineOne->SetPoints(route.lineOneFrom, route.lineOneTo);
        widgets.lineTwo->SetPoints(route.lineTwoFrom, route.lineTwoTo);
        widgets.lineOne->lower();
        widgets.lineTwo->lower();
        widgets.lineOne->show();
        widgets.lineTwo->show();
        widgets.label->show();
        widgets.label->raise();
    }
    updateContentSize();
    m_connectForm->raise();
}

void TDragNConnectViewFrame::syncAll()
{
    syncObjects();
    syncConnections();
}

void TDragNConnectViewFrame::updateContentSize()
{
    QRect extent(QPoint(0, 0), scrDragArea->viewport()->size());
    for (const QPointer<TDragObjectControl> &object : m_objects) {
        if (object)
            extent = extent.united(object->geometry().adjusted(0, 0, 5, 5));
    }
    for (const ConnectionWidgets &widgets : m_connections) {
        if (widgets.label)
            extent = extent.united(widgets.label->geometry().adjusted(0, 0, 5, 5));
    }
    m_content->resize(extent.right() + 1, extent.bottom() + 1);
}

QFont TDragNConnectViewFrame::labelFont(bool bold) const
{
    QFont font(u"Arial"_s, 10);
    font.setBold(bold);
    return font;
}

void TDragNConnectViewFrame::pressControl(QWidget *control, QMouseEvent *event)
{
    scrDragArea->setFocus(Qt::MouseFocusReason);
    if (auto *box = qobject_cast<TDragObjectControl *>(control)) {
        m_state.PressObject(box->Index(), event->modifiers().testFlag(Qt::ShiftModifier));
        syncObjects();
    } else if (control == m_content) {
        SelectConnection(-1);
        return;
    } else if (control->property("tag").isValid()) {
        const int connection = control->property("tag").toInt();
        SelectConnection(connection);
        if (event->button() == Qt::RightButton) {
            showRelationshipMenu(connection, event->globalPosition().toPoint());
            return;
        }
    } else {
        return;
    }
    if (event->button() != Qt::LeftButton || m_state.IsLocked())
        return;
    m_drag = DragState();
    m_drag.control = control;
    m_drag.grabOffset = event->position().toPoint();
    m_drag.screenRect = QRect(control->mapToGlobal(QPoint(0, 0)), control->size());
}

void TDragNConnectViewFrame::moveDrag(QMouseEvent *event)
{
    if (!m_drag.control || !event->buttons().testFlag(Qt::LeftButton))
        return;
    m_drag.isStarted = true;
    const QPoint pointer = event->globalPosition().toPoint();
    m_drag.screenRect.moveTopLeft(pointer - m_drag.grabOffset);
    QWidget *viewport = scrDragArea->viewport();
    const QPoint inViewport = viewport->mapFromGlobal(pointer);
    const QPoint inForm = m_connectForm->mapFromGlobal(pointer);
    m_drag.isDropAllowed = viewport->rect().contains(inViewport) && !m_connectForm->rect().contains(inForm);
    if (m_drag.isDropAllowed) {
        m_outline->setGeometry(QRect(m_content->mapFromGlobal(m_drag.screenRect.topLeft()), m_drag.screenRect.size()));
        m_outline->show();
        m_outline->raise();
        m_drag.control->unsetCursor();
    } else {
        m_outline->hide();
        m_drag.control->setCursor(Qt::ForbiddenCursor);
    }
}

void TDragNConnectViewFrame::releaseDrag()
{
    m_outline->hide();
    QPointer<QWidget> control = m_drag.control;
    const DragState drag = m_drag;
    m_drag = DragState();
    if (!control)
        return;
    control->unsetCursor();
    if (!drag.isStarted || !drag.isDropAllowed)
        return;
    const QPoint position = m_content->mapFromGlobal(drag.screenRect.topLeft());
    if (auto *box = qobject_cast<TDragObjectControl *>(control.data()))
        m_state.MoveObject(box->Index(), position);
    else
        m_state.MoveLabel(control->property("tag").toInt(), position);
    syncAll();
}

void TDragNConnectViewFrame::showRelationshipMenu(int connection, const QPoint &globalPoint)
{
    if (m_state.IsLocked() || connection != m_state.SelectedConnection())
        return;
    mnuRelationshipReverse->setVisible(m_state.CanReverse());
    mnuRelationship->popup(globalPoint);
}
