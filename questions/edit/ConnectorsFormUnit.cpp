/*
 * Lists a drag-and-connect frame's connectors through a CaptionListModel that reads rows from the
 * frame on demand. CaptionListEditing owns selection, in-place editing, the rename and delete
 * keys, and delete confirmation. Every action writes straight to the frame, then tells the model
 * which rows changed, and refreshActions re-derives the enabled state and the kind combo. Until
 * SetEditFrame has run, m_frame is null and the actions do nothing.
 */
#include "ConnectorsFormUnit.h"

#include "CaptionListEditing.h"
#include "CaptionListModel.h"
#include "DragNConnectEditFrameUnit.h"

#include <FlatBorderReportView.h>
#include <HelpSystem.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

using namespace Qt::Literals::StringLiterals;

namespace {

bool hasFixedName(quint8 kind)
{
    // Relies on enum order: every kind from OneToOne onward has a predefined name.
    return kind >= quint8(ConnectorKind::OneToOne);
}

} // namespace

TConnectorsForm::TConnectorsForm(QWidget *parent) : TUIStateForm(parent)
{
    CaptionListEditing::SetUpDialog(*this, u"ConnectorsForm"_s, u"Connectors"_s);
    createControls();
    connectSignals();
}

TConnectorsForm::~TConnectorsForm()
{
    m_editing->CancelEdit();
}

void TConnectorsForm::createControls()
{
    m_model = new CaptionListModel({u"Title"_s, u"Type"_s}, this);
    lvConnectors = CaptionListEditing::CreateList(this, u"lvConnectors"_s, QRect(8, 8, 468, 200), m_model, 458);
    lvConnectors->setColumnWidth(0, 315);
    lvConnectors->setColumnWidth(1, 130);
    lvConnectors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    acAdd = new QAction(u"&Add"_s, this);
    acAdd->setObjectName(u"acAdd"_s);
    acRename = new QAction(u"&Rename"_s, this);
    acRename->setObjectName(u"acRename"_s);
    acDelete = new QAction(u"&Delete"_s, this);
    acDelete->setObjectName(u"acDelete"_s);
    cmdAdd = CaptionListEditing::CreateActionButton(this, acAdd, u"cmdAdd"_s, 8, 459);
    cmdRename = CaptionListEditing::CreateActionButton(this, acRename, u"cmdRename"_s, 89, 460);
    cmdDelete = CaptionListEditing::CreateActionButton(this, acDelete, u"cmdDelete"_s, 170, 461);

    stConnectorType = new QLabel(u"&Connector type:"_s, this);
    stConnectorType->setObjectName(u"stConnectorType"_s);
    stConnectorType->setGeometry(250, 220, 96, 16);
    cmbConnectorType = new QComboBox(this);
    cmbConnectorType->setObjectName(u"cmbConnectorType"_s);
    cmbConnectorType->setGeometry(348, 217, 128, 21);
    for (int kind = 0; kind < ConnectorKindCount; ++kind)
        cmbConnectorType->addItem(GetConnectorName(kind));
    // No kind is shown until a connector is selected; acRenameUpdate fills the combo in then.
    cmbConnectorType->setCurrentIndex(-1);
    HelpSystem::setHelpContext(cmbConnectorType, 463);
    stConnectorType->setBuddy(cmbConnectorType);
    stConnectorType->setEnabled(false);
    cmbConnectorType->setEnabled(false);

    const CaptionListEditing::DialogFooter footer = CaptionListEditing::CreateFooter(*this, 462);
    pnlLine = footer.pnlLine;
    cmdClose = footer.cmdClose;
    // Built last because it needs the list, the model and the Close button created above.
    m_editing = new CaptionListEditing(*lvConnectors, *m_model, *cmdClose, *this);
}

void TConnectorsForm::connectSignals()
{
    connect(acAdd, &QAction::triggered, this, [this] { acAddExecute(); });
    connect(acRename, &QAction::triggered, this, [this] { acRenameExecute(); });
    connect(acDelete, &QAction::triggered, this, [this] { acDeleteExecute(); });
    connect(cmbConnectorType, &QComboBox::activated, this, [this] { cmbConnectorTypeChange(); });
    connect(m_editing, &CaptionListEditing::CurrentChanged, this, [this] { lvConnectorsSelectItem(); });
    connect(m_editing, &CaptionListEditing::SelectionChanged, this, [this] { lvConnectorsSelectItem(); });
    // Keyboard rename and delete go through the same handlers as the buttons, including the
    // fixed-name refusal.
    m_editing->SetKeyHandlers([this] { acRenameExecute(); }, [this] { acDeleteExecute(); });
    m_editing->SetEditedHandler([this](int row, const QString &text) { lvConnectorsEdited(row, text); });
}

void TConnectorsForm::SetEditFrame(TDragNConnectEditFrame *frame)
{
    m_frame = frame;
    // The model asks for the count and cells through these lambdas each time, so the frame must
    // stay valid while the list is shown.
    m_model->SetSource([this] { return m_frame->ConnectorCount(); },
                       [this](int row, int column) { return cellText(row, column); });
    // Selection starts on the connector used by the frame's selected connection. For example, if
    // connection 2 uses connector 1, row 1 is selected; otherwise the first row is selected, or
    // none when the list is empty.
    int selected = frame->ConnectorCount() > 0 ? 0 : -1;
    const int connection = frame->SelectedConnection();
    if (connection >= 0 && connection < int(frame->State().Connections().size()))
        selected = frame->State().Connections()[size_t(connection)].Connector;
    m_editing->SelectRow(selected);
    lvConnectorsSelectItem();
}

bool TConnectorsForm::IsEditing() const
{
    return m_editing->IsEditing();
}

void TConnectorsForm::acAddExecute()
{
    if (m_frame == nullptr || m_editing->IsEditing())
        return;
    // The number comes from the current count: with three connectors, the new one is "Connector
    // 4".
    const QString caption = u"Connector %1"_s.arg(m_frame->ConnectorCount() + 1);
    m_frame->AddConnector(caption, 0);
    // The new connector has kind 0 and the last row. It is selected and opened for editing so the
    // title can be typed at once.
    m_model->RowAppended();
    const int row = m_model->rowCount() - 1;
    m_editing->SelectRow(row);
    m_editing->StartEdit(row);
    refreshActions();
}

void TConnectorsForm::acRenameExecute()
{
    const int row = selectedRow();
    if (m_frame == nullptr || row < 0 || m_editing->IsEditing())
        return;
    // Fixed-name kinds are refused with a warning before any edit opens.
    if (hasFixedName(m_frame->GetConnector(row)->Kind())) {
        WarningBoxEx(this, u"Connectors"_s,
                     u"This type of connector has a predefined name. You cannot rename it."_s);
        return;
    }
    m_editing->RenameSelected();
}

void TConnectorsForm::acDeleteExecute()
{
    if (m_frame == nullptr || selectedRow() < 0)
        return;
    // CaptionListEditing asks for confirmation and calls back with the row; the frame does the
    // deletion.
    m_editing->DeleteSelected(u"Are you sure you want to delete this connector?"_s,
                              [this](int row) { m_frame->DeleteConnector(row); });
    lvConnectorsSelectItem();
}

void TConnectorsForm::lvConnectorsEdited(int row, const QString &text)
{
    if (m_frame == nullptr || row < 0 || row >= m_frame->ConnectorCount())
        return;
    const std::optional<QString> name = m_editing->AcceptedCaption(text, u"You must type the connector title."_s);
    // A refused caption leaves the name as it was. The kind is checked again so that a fixed name
    // is never overwritten.
    if (name && !hasFixedName(m_frame->GetConnector(row)->Kind()))
        m_frame->RenameConnector(row, *name);
    // The row is redrawn either way, so the list shows the frame's caption rather than the typed
    // text.
    m_model->RowsChanged(row, row);
}

void TConnectorsForm::cmbConnectorTypeChange()
{
    const int row = selectedRow();
    const int kind = cmbConnectorType->currentIndex();
    if (m_frame == nullptr || row < 0 || kind < 0)
        return;
    m_frame->SetConnectorKind(row, quint8(kind));
    m_model->RowsChanged(row, row);
    // The current caption is passed back through RenameConnector, so whatever renaming does in the
    // frame also runs after a kind change.
    m_frame->RenameConnector(row, m_frame->GetConnector(row)->Caption());
}

void TConnectorsForm::lvConnectorsSelectItem()
{
    refreshActions();
}

void TConnectorsForm::acRenameUpdate()
{
    acRename->setEnabled(selectedRow() >= 0);
    // The kind can be chosen exactly while a connector is selected.
    const bool hasSelection = selectedRow() >= 0;
    // The combo is refreshed when its enabled state must change or whenever a connector is
    // selected, so it follows that connector's kind.
    if (hasSelection != cmbConnectorType->isEnabled() || hasSelection) {
        // Blocks the combo's signals while its index is set here rather than by the user.
        const QSignalBlocker blocker(cmbConnectorType);
        cmbConnectorType->setEnabled(hasSelection);
        stConnectorType->setEnabled(hasSelection);
        cmbConnectorType->setCurrentIndex(hasSelection && m_frame != nullptr
                                              ? m_frame->GetConnector(selectedRow())->Kind()
                                              : -1);
    }
}

void TConnectorsForm::acDeleteUpdate()
{
    acDelete->setEnabled(selectedRow() >= 0);
}

void TConnectorsForm::refreshActions()
{
    acRenameUpdate();
    acDeleteUpdate();
}

int TConnectorsForm::selectedRow() const
{
    const int row = m_editing->SelectedRow();
    // A stale selection past the end, for example after a delete, counts as no selection.
    return m_frame != nullptr && row < m_frame->ConnectorCount() ? row : -1;
}

QString TConnectorsForm::cellText(int row, int column) const
{
    const TConnector *connector =
        m_frame != nullptr && row >= 0 && row < m_frame->ConnectorCount() ? m_frame->GetConnector(row) : nullptr;
    if (connector == nullptr)
        return QString();
    return column == 0 ? connector->Caption() : GetConnectorName(connector->Kind());
}
