#include "ObjectsFormUnit.h"

#include "CaptionListEditing.h"
#include "DragNConnectEditFrameUnit.h"

#include <HelpSystem.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>

#include <QAction>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>

using namespace Qt::Literals::StringLiterals;

TObjectsForm::TObjectsForm(QWidget *parent) : TUIStateForm(parent)
{
    CaptionListEditing::SetUpDialog(*this, u"ObjectsForm"_s, u"Objects"_s);
    createControls();
    connectSignals();
}

TObjectsForm::~TObjectsForm()
{
    m_editing->CancelEdit();
}

void TObjectsForm::createControls()
{
    lvObjects = new TFlatBorderListView(this);
    lvObjects->setObjectName(u"lvObjects"_s);
    lvObjects->setGeometry(8, 8, 468, 200);
    lvObjects->setHeaderLabels({u"Caption"_s});
    lvObjects->setColumnWidth(0, 440);
    lvObjects->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HelpSystem::setHelpContext(lvObjects, 457);

    acAddObject = new QAction(u"&Add"_s, this);
    acAddObject->setObjectName(u"acAddObject"_s);
    acRenameObject = new QAction(u"&Rename"_s, this);
    acRenameObject->setObjectName(u"acRenameObject"_s);
    acDeleteObject = new QAction(u"&Delete"_s, this);
    acDeleteObject->setObjectName(u"acDeleteObject"_s);
    cmdAdd = CaptionListEditing::CreateActionButton(this, acAddObject, u"cmdAdd"_s, 8, 453);
    cmdRename = CaptionListEditing::CreateActionButton(this, acRenameObject, u"cmdRename"_s, 89, 454);
    cmdDelete = CaptionListEditing::CreateActionButton(this, acDeleteObject, u"cmdDelete"_s, 170, 455);

    const CaptionListEditing::DialogFooter footer = CaptionListEditing::CreateFooter(*this, 456);
    pnlLine = footer.pnlLine;
    cmdClose = footer.cmdClose;
    m_editing = new CaptionListEditing(*lvObjects, *cmdClose, *this);
}

void TObjectsForm::connectSignals()
{
    connect(acAddObject, &QAction::triggered, this, [this] { acAddObjectExecute(); });
    connect(acRenameObject, &QAction::triggered, this, [this] { acRenameObjectExecute(); });
    connect(acDeleteObject, &QAction::triggered, this, [this] { acDeleteObjectExecute(); });
    connect(lvObjects, &QTreeWidget::currentItemChanged, this, [this] { refreshActions(); });
    connect(lvObjects, &QTreeWidget::itemSelectionChanged, this, [this] { refreshActions(); });
    m_editing->SetKeyHandlers([this] { acRenameObjectExecute(); }, [this] { acDeleteObjectExecute(); });
    m_editing->SetEditedHandler(
        [this](QTreeWidgetItem *item, const QString &text) { lvObjectsEdited(item, text); });
}

void TObjectsForm::SetEditFrame(TDragNConnectEditFrame *frame)
{
    m_frame = frame;
    lvObjects->clear();
    for (int i = 0; i < frame->ObjectCount(); ++i)
        new QTreeWidgetItem(lvObjects, {frame->State().Objects()[i].Caption});
    int selected = -1;
    if (frame->FirstSelected() >= 0 && frame->FirstSelected() < frame->ObjectCount())
        selected = frame->FirstSelected();
    else if (frame->SecondSelected() >= 0 && frame->SecondSelected() < frame->ObjectCount())
        selected = frame->SecondSelected();
    else if (frame->ObjectCount() > 0)
        selected = 0;
    m_editing->SelectRow(selected);
    refreshActions();
}

bool TObjectsForm::IsEditing() const
{
    return m_editing->IsEditing();
}

void TObjectsForm::acAddObjectExecute()
{
    if (m_frame == nullptr || m_editing->IsEditing())
        return;
    if (m_frame->ObjectCount() >= MaxObjects) {
        WarningBox(this, u"A maximum of %1 objects is permitted."_s.arg(MaxObjects));
        return;
    }
    const QString caption = u"Object %1"_s.arg(m_frame->ObjectCount() + 1);
    m_frame->AddObject(caption);
    auto *item = new QTreeWidgetItem(lvObjects, {caption});
    m_editing->SelectRow(lvObjects->indexOfTopLevelItem(item));
    m_editing->StartEdit(item);
    refreshActions();
}

void TObjectsForm::acRenameObjectExecute()
{
    m_editing->RenameSelected();
}

void TObjectsForm::acDeleteObjectExecute()
{
    if (m_frame == nullptr)
        return;
    m_editing->DeleteSelected(u"Are you sure you want to delete this object?"_s,
                              [this](int row) { m_frame->DeleteObject(row); });
    refreshActions();
}

void TObjectsForm::lvObjectsEdited(QTreeWidgetItem *item, const QString &text)
{
    const int row = lvObjects->indexOfTopLevelItem(item);
    if (m_frame == nullptr || row < 0 || row >= m_frame->ObjectCount())
        return;
    const std::optional<QString> caption = m_editing->AcceptedCaption(text, u"You must type the object title."_s);
    if (!caption) {
        item->setText(0, m_frame->State().Objects()[row].Caption);
        return;
    }
    m_frame->SetObjectCaption(row, *caption);
    item->setText(0, m_frame->GetObject(row)->ObjectCaption());
    m_frame->SetModified();
}

void TObjectsForm::acRenameObjectUpdate()
{
    acRenameObject->setEnabled(m_editing->SelectedRow() >= 0);
}

void TObjectsForm::acDeleteObjectUpdate()
{
    acDeleteObject->setEnabled(m_editing->SelectedRow() >= 0);
}

void TObjectsForm::refreshActions()
{
    acRenameObjectUpdate();
    acDeleteObjectUpdate();
}

void TObjectsForm::showEvent(QShowEvent *event)
{
    TUIStateForm::showEvent(event);
    if (lvObjects->isEnabled())
        lvObjects->setFocus(Qt::OtherFocusReason);
}
