#pragma once

#include <UIStateForm.h>

class CaptionListEditing;
class CaptionListModel;
class FlatBorderReportView;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class TDragNConnectEditFrame;

// The "Connectors" dialog of drop-and-connect authoring: the connectors with their kinds, with
// Add, Rename, Delete and the kind applied to the edit frame at once, so the pane and every
// label follow. Close only closes it.
class TConnectorsForm : public TUIStateForm
{
    Q_OBJECT

public:
    explicit TConnectorsForm(QWidget *parent);
    // An edit still open is dropped: its text goes nowhere once the dialog is going away.
    ~TConnectorsForm() override;

    // Remembers the edit frame (which must outlive the dialog) and fills the list.
    void SetEditFrame(TDragNConnectEditFrame *frame);

    void acAddExecute();
    void acRenameExecute();
    void acDeleteExecute();
    void acRenameUpdate();
    void acDeleteUpdate();
    void cmbConnectorTypeChange();
    void lvConnectorsEdited(int row, const QString &text);
    void lvConnectorsSelectItem();
    bool IsEditing() const;

    FlatBorderReportView *List() const { return lvConnectors; }
    QComboBox *ConnectorType() const { return cmbConnectorType; }

private:
    void createControls();
    void connectSignals();
    void refreshActions();
    int selectedRow() const;
    // The cells of the list: the connector's caption and its kind's name.
    QString cellText(int row, int column) const;

    TDragNConnectEditFrame *m_frame = nullptr;
    CaptionListModel *m_model;
    CaptionListEditing *m_editing;

    FlatBorderReportView *lvConnectors;
    QAction *acAdd;
    QAction *acRename;
    QAction *acDelete;
    QPushButton *cmdAdd;
    QPushButton *cmdRename;
    QPushButton *cmdDelete;
    QLabel *stConnectorType;
    QComboBox *cmbConnectorType;
    QPushButton *cmdClose;
    QFrame *pnlLine;
};
