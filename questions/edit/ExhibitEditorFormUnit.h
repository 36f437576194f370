#pragma once

#include "ExhibitEditorState.h"

#include <UIStateForm.h>

class CaptionListEditing;
class CaptionListModel;
class FlatBorderReportView;
class QAction;
class QLabel;
class QPushButton;
class TXPSpeedButton;

// The file dialogs of the Exhibits dialog, so that tests can answer them. Each returns the
// chosen path, or an empty string when the author cancels.
class IExhibitFileDialogs
{
public:
    virtual ~IExhibitFileDialogs() = default;
    // "Add Exhibit": an existing GIF or JPEG file.
    virtual QString OpenPicture(QWidget *owner) = 0;
    // Save As: the file name proposed, one filter ("GIF Image File (*.gif)") and its extension.
    virtual QString SavePicture(QWidget *owner, const QString &fileName, const QString &filter,
                                const QString &defaultExtension) = 0;
};

// The file dialogs of the desktop.
IExhibitFileDialogs &desktopExhibitFileDialogs();

// The "Exhibits" dialog: an ordered list of up to 20 titled GIF or JPEG pictures, written back
// into the caller's exhibits stream only on OK. The bytes of every picture are kept as they were
// loaded or read from the file and written back unchanged.
class TExhibitEditorForm : public TUIStateForm
{
    Q_OBJECT

public:
    explicit TExhibitEditorForm(QWidget *parent, IExhibitFileDialogs &fileDialogs = desktopExhibitFileDialogs());
    // An edit still open is dropped: its text goes nowhere once the dialog is going away.
    ~TExhibitEditorForm() override;

    // Reads count exhibits from the stream and remembers both for OK.
    // throws Exception when the stream cannot be read
    void LoadExhibits(QByteArray &stream, qint32 count);
    // The exhibit count after OK.
    qint32 ExhibitCount() const { return m_count; }

    void AddExhibit(const ExhibitRecord &record);
    void acAddExecute();
    void acRenameExecute();
    void acRemoveExecute();
    void acMoveUpExecute();
    void acMoveDownExecute();
    void acSaveAsExecute();
    void cmdTestExhibitClick();
    void cmdOKClick();
    void lvExhibitEdited(int row, const QString &text);

    const ExhibitEditorState &State() const { return m_state; }
    FlatBorderReportView *List() const { return lvExhibit; }
    bool IsEditing() const;
    int SelectedRow() const;

    QLabel *lblExhibit1;
    QLabel *lblExhibit2;
    FlatBorderReportView *lvExhibit;
    TXPSpeedButton *cmdMoveUp;
    TXPSpeedButton *cmdMoveDown;
    QPushButton *cmdSaveAs;
    QPushButton *cmdAdd;
    QPushButton *cmdRename;
    QPushButton *cmdRemove;
    QLabel *lblExhibit4;
    QPushButton *cmdTestExhibit;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QAction *acAdd;
    QAction *acRename;
    QAction *acRemove;
    QAction *acSaveAs;
    QAction *acMoveUp;
    QAction *acMoveDown;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void connectSignals();
    void updateActions();
    // The cells of the list: title, resolution, type and size.
    QString cellText(int row, int column) const;
    void selectRow(int row);
    // Moves the selected exhibit one place: step -1 up, 1 down.
    void move(int step);

    IExhibitFileDialogs &m_fileDialogs;
    ExhibitEditorState m_state;
    CaptionListModel *m_model = nullptr;
    CaptionListEditing *m_editing = nullptr;
    QByteArray *m_stream = nullptr;
    qint32 m_count = 0;
};

// Opens the Exhibits dialog owned by owner on the stream and count and answers whether OK
// wrote them. A stream that cannot be read is reported and the dialog is not opened.
bool EditExhibits(QWidget *owner, QByteArray &stream, qint32 &count,
                  IExhibitFileDialogs &fileDialogs = desktopExhibitFileDialogs());
