/*
 * Builds the Objects dialog: a one-column caption list over CaptionListModel, Add, Rename and
 * Delete buttons driven by actions, and a footer with Close. CaptionListEditing handles selection,
 * in-place editing, the keys and the delete confirmation. SetEditFrame must be called before the
 * actions do anything, because the model reads the object count and captions straight from the
 * frame. After each change the form tells the model which rows changed and refreshes whether
 * Rename and Delete are enabled.
 */
#include "ObjectsFormUnit.h"

#include "CaptionListEditing.h"
#include "CaptionListModel.h"
#include "DragNConnectEditFrameUnit.h"

#include <FlatBorderReportView.h>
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
    m_model = new CaptionListModel({u"Caption"_s}, this);
    lvObjects = CaptionListEditing::CreateList(this, u"lvObjects"_s, QRect(8, 8, 468, 200), m_model, 457);
    lvObjects->setColumnWidth(0, 440);
    lvObjects->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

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
    m_editing = new CaptionListEditing(*lvObjects, *m_model, *cmdClose, *this);
}

void TObjectsForm::connectSignals()
{
    connect(acAddObject, &QAction::triggered, this, [this] { acAddObjectExecute(); });
    connect(acRenameObject, &QAction::triggered, this, [this] { acRenameObjectExecute(); });
    connect(acDeleteObject, &QAction::triggered, this, [this] { acDeleteObjectExecute(); });
    connect(m_editing, &CaptionListEditing::CurrentChanged, this, [this] { refreshActions(); });
    connect(m_editing, &CaptionListEditing::SelectionChanged, this, [this] { refreshActions(); });
    m_editing->SetKeyHandlers([this] { acRenameObjectExecute(); }, [this] { acDeleteObjectExecute(); });
    m_editing->SetEditedHandler([this](int row, const QString &text) { lvObjectsEdited(row, text); });
}

void TObjectsForm::SetEditFrame(TDragNConnectEditFrame *frame)
{
    m_frame = frame;
    // Rows are read from the frame each time they are needed; a row at or past the count gives an
    // empty caption.
    m_model->SetSource([this] { return m_frame->ObjectCount(); },
                       [this](int row, int) {
                           return row < m_frame->ObjectCount() ? m_frame->State().Objects()[row].Caption : QString();
                       });
    // The selection goes to the frame's first selected object if it is valid, else its second,
    // else row 0. It is -1 when there are no objects.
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
    // Nothing is added while a caption edit is open, so the new row never interrupts an edit.
    if (m_frame == nullptr || m_editing->IsEditing())
        return;
    if (m_frame->ObjectCount() >= MaxObjects) {
        WarningBox(this, u"A maximum of %1 objects is permitted."_s.arg(MaxObjects));
        return;
    }
    // The caption is numbered from the current count, so with 3 objects the new one is "Object 4".
    const QString caption = u"Object %1"_s.arg(m_frame->ObjectCount() + 1);
    m_frame->AddObject(caption);
    m_model->RowAppended();
    // The new row is always the last one; it is selected and then opened for editing at once.
    const int row = m_model->rowCount() - 1;
    m_editing->SelectRow(row);
    m_editing->StartEdit(row);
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
    // DeleteSelected asks with this message and calls back with the row to remove it from the
    // frame.
    m_editing->DeleteSelected(u"Are you sure you want to delete this object?"_s,
                              [this](int row) { m_frame->DeleteObject(row); });
    refreshActions();
}

void TObjectsForm::lvObjectsEdited(int row, const QString &text)
{
    if (m_frame == nullptr || row < 0 || row >= m_frame->ObjectCount())
        return;
    // When no caption is accepted, the frame is left unchanged.
    const std::optional<QString> caption = m_editing->AcceptedCaption(text, u"You must type the object title."_s);
    if (caption) {
        m_frame->SetObjectCaption(row, *caption);
        m_frame->SetModified();
    }
    // The row is refreshed either way, so a refused edit shows the stored caption again.
    m_model->RowsChanged(row, row);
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
    // Focus goes to the list only when the list is enabled.
    if (lvObjects->isEnabled())
        lvObjects->setFocus(Qt::OtherFocusReason);
}
