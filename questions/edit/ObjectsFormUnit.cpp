#include "ObjectsFormUnit.h"

#include "CaptionListEditing.h"
#include "DragNConnectEditFrameUnit.h"

#include <FillInTheBlankState.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>

#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>

using namespace Qt::Literals::StringLiterals;

namespace {

QPushButton *actionButton(QWidget *parent, QAction *action, const QString &name, QRect geometry)
{
    auto *button = new QPushButton(action->text(), parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

} // namespace

TObjectsForm::TObjectsForm(QWidget *parent) : TUIStateForm(parent)
{
    setObjectName(u"ObjectsForm"_s);
    setWindowTitle(u"Objects"_s);
    QFont tahoma(u"Tahoma"_s);
    tahoma.setPixelSize(11);
    setFont(tahoma);
    setFixedSize(484, 273);
    createControls();
    connectSignals();
}

void TObjectsForm::createControls()
{
    lvObjects = new TFlatBorderListView(this);
    lvObjects->setObjectName(u"lvObjects"_s);
    lvObjects->setGeometry(8, 8, 468, 200);
    lvObjects->setHeaderLabels({u"Caption"_s});
    lvObjects->setColumnWidth(0, 440);
    lvObjects->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    acAddObject = new QAction(u"&Add"_s, this);
    acAddObject->setObjectName(u"acAddObject"_s);
    acRenameObject = new QAction(u"&Rename"_s, this);
    acRenameObject->setObjectName(u"acRenameObject"_s);
    acDeleteObject = new QAction(u"&Delete"_s, this);
    acDeleteObject->setObjectName(u"acDeleteObject"_s);
    cmdAdd = actionButton(this, acAddObject, u"cmdAdd"_s, QRect(8, 216, 75, 23));
    cmdRename = actionButton(this, acRenameObject, u"cmdRename"_s, QRect(89, 216, 75, 23));
    cmdDelete = actionButton(this, acDeleteObject, u"cmdDelete"_s, QRect(170, 216, 75, 23));

    pnlLine = new QFrame(this);
    pnlLine->setObjectName(u"pnlLine"_s);
    pnlLine->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    pnlLine->setGeometry(8, 244, 468, 2);
    cmdClose = new QPushButton(u"Close"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    cmdClose->setGeometry(401, 248, 75, 23);
    cmdClose->setDefault(true);
    m_editing = new CaptionListEditing(*lvObjects, *cmdClose, *this);
}

void TObjectsForm::connectSignals()
{
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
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
    QTreeWidgetItem *item = lvObjects->currentItem();
    if (item == nullptr || !item->isSelected() || m_editing->IsEditing())
        return;
    m_editing->StartEdit(item);
}

void TObjectsForm::acDeleteObjectExecute()
{
    QTreeWidgetItem *item = lvObjects->currentItem();
    if (m_frame == nullptr || item == nullptr || !item->isSelected() || m_editing->IsEditing())
        return;
    if (WarningYesNoBox(this, u"Are you sure you want to delete this object?"_s) != IDYES)
        return;
    const int row = lvObjects->indexOfTopLevelItem(item);
    m_frame->DeleteObject(row);
    delete lvObjects->takeTopLevelItem(row);
    m_editing->SelectAfterDelete(row);
    refreshActions();
}

void TObjectsForm::lvObjectsEdited(QTreeWidgetItem *item, const QString &text)
{
    const int row = lvObjects->indexOfTopLevelItem(item);
    if (m_frame == nullptr || row < 0 || row >= m_frame->ObjectCount())
        return;
    const QString caption = FillInTheBlankState::TrimControl(text);
    if (caption.isEmpty()) {
        WarningBox(this, u"You must type the object title."_s);
        item->setText(0, m_frame->State().Objects()[row].Caption);
        return;
    }
    m_frame->SetObjectCaption(row, caption);
    item->setText(0, m_frame->GetObject(row)->ObjectCaption());
    m_frame->SetModified();
}

void TObjectsForm::acRenameObjectUpdate()
{
    const QTreeWidgetItem *item = lvObjects->currentItem();
    acRenameObject->setEnabled(item != nullptr && item->isSelected());
}

void TObjectsForm::acDeleteObjectUpdate()
{
    const QTreeWidgetItem *item = lvObjects->currentItem();
    acDeleteObject->setEnabled(item != nullptr && item->isSelected());
}

void TObjectsForm::refreshActions()
{
    acRenameObjectUpdate();
    acDeleteObjectUpdate();
    cmdRename->setEnabled(acRenameObject->isEnabled());
    cmdDelete->setEnabled(acDeleteObject->isEnabled());
}

void TObjectsForm::showEvent(QShowEvent *event)
{
    TUIStateForm::showEvent(event);
    if (lvObjects->isEnabled())
        lvObjects->setFocus(Qt::OtherFocusReason);
}
