#pragma once

#include <UIStateForm.h>

class CaptionListEditing;
class CaptionListModel;
class FlatBorderReportView;
class QAction;
class QFrame;
class QPushButton;
class TDragNConnectEditFrame;

// The "Objects" dialog of drop-and-connect authoring: the object boxes by caption, with Add,
// Rename and Delete applied to the edit frame's canvas at once. Close only closes it.
class TObjectsForm : public TUIStateForm
{
    Q_OBJECT

public:
    static constexpr int MaxObjects = 30;

    explicit TObjectsForm(QWidget *parent);
    // An edit still open is dropped: its text goes nowhere once the dialog is going away.
    ~TObjectsForm() override;

    // Remembers the edit frame (which must outlive the dialog) and fills the list.
    void SetEditFrame(TDragNConnectEditFrame *frame);

    void acAddObjectExecute();
    void acRenameObjectExecute();
    void acDeleteObjectExecute();
    void acRenameObjectUpdate();
    void acDeleteObjectUpdate();
    void lvObjectsEdited(int row, const QString &text);
    bool IsEditing() const;

    FlatBorderReportView *List() const { return lvObjects; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void connectSignals();
    void refreshActions();

    TDragNConnectEditFrame *m_frame = nullptr;
    CaptionListModel *m_model;
    CaptionListEditing *m_editing;

    FlatBorderReportView *lvObjects;
    QAction *acAddObject;
    QAction *acRenameObject;
    QAction *acDeleteObject;
    QPushButton *cmdAdd;
    QPushButton *cmdRename;
    QPushButton *cmdDelete;
    QPushButton *cmdClose;
    QFrame *pnlLine;
};
