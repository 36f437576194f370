#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class CaptionListModel;
class FlatBorderReportView;
class QAction;
class QDialog;
class QFrame;
class QPushButton;
class QRect;
class QString;
class TXPSpeedButton;
class QWidget;

// The caption editing the list dialogs (objects, connectors, exhibits, case-study tabs and
// their items) share on a list: an edit starts only from an action (Add, Rename, or F2 through
// Rename), never from a click; while it runs, Enter and Escape end it instead of closing the
// dialog; F2 and Delete in the list run Rename and Delete; after a deletion the neighbour is
// selected. Typed text the single-byte code page cannot hold is refused as it is typed. The
// list shows a caption model: nothing is kept per row. Closing the dialog during an edit, by its
// close button or its title bar alike, first ends the edit as Enter does, then closes.
class CaptionListEditing : public QObject
{
    Q_OBJECT

public:
    using EditedHandler = std::function<void(int row, const QString &text)>;

    // What the list dialogs place alike under their list: the separator line and "Close"
    // (default and cancel, closing with OK).
    struct DialogFooter
    {
        QFrame *pnlLine;
        QPushButton *cmdClose;
    };
    // A dialog of 484 by 273 in Tahoma of 11 pixels, with its caption.
    static void SetUpDialog(QDialog &dialog, const QString &name, const QString &caption);
    static DialogFooter CreateFooter(QDialog &dialog, int closeHelpContext);
    // A button that runs the action and shows its caption; Enter never presses it.
    static QPushButton *CreateActionButton(QWidget *parent, QAction *action, const QString &name, int left,
                                           int helpContext);

    // A report list with the columns of the model's headers over model, a child of parent;
    // rows are selected whole.
    static FlatBorderReportView *CreateList(QWidget *parent, const QString &name, const QRect &geometry,
                                            CaptionListModel *model, int helpContext);

    // The list (showing model), the close button and the dialog must outlive this object (it is
    // the dialog's child). closeButton is the dialog's default button, which closes it.
    CaptionListEditing(FlatBorderReportView &list, CaptionListModel &model, QPushButton &closeButton,
                       QDialog &dialog);

    CaptionListModel &Model() const { return m_model; }

    void SetKeyHandlers(std::function<void()> rename, std::function<void()> remove);
    // Called with the typed text when an edit ends with Enter (not with Escape).
    void SetEditedHandler(EditedHandler handler) { m_edited = std::move(handler); }

    bool IsEditing() const { return m_isEditing; }
    // The list's tag: 1 while an action allows the next edit to start.
    int Tag() const { return m_tag; }
    // Allows an edit (tag 1) and starts it on the row's caption.
    void StartEdit(int row);
    // The editing handler: an edit starts only when the tag allows it.
    bool Editing();
    // Selects and focuses the item now at the deleted row, else the one before; none when empty.
    void SelectAfterDelete(int deletedRow);
    // Selects, shows and focuses the row; a row outside the list clears the selection.
    void SelectRow(int row);
    void ClearSelection();
    // Ends a running edit as Enter would: the typed text goes to the edited handler.
    void FinishEdit();
    // Ends a running edit as Escape would: the typed text is dropped. A dialog calls this from
    // its destructor, so that the editor's last loss of focus reaches none of its handlers.
    void CancelEdit();
    // The selected row, -1 when none.
    int SelectedRow() const;
    // Moves the selected row one place up (step -1) or down (step 1) among rowCount rows: a
    // running edit ends first, swap exchanges the two entries of the data, then the two rows
    // show their new texts. Answers the row the entry moved to, -1 when it could not move.
    int MoveSelectedRow(int step, int rowCount, const std::function<void(int from, int to)> &swap);

    // Rename: with a selected row and no edit running, starts the edit on it.
    void RenameSelected();
    // Delete: with a selected row and no edit running, asks the question (a warning Yes/No
    // box); on Yes runs remove on the row, takes the row out and selects the neighbour.
    // Answers whether it deleted.
    bool DeleteSelected(const QString &question, const std::function<void(int row)> &remove);
    // The text an edit ended with, trimmed; blank text is refused with the warning.
    std::optional<QString> AcceptedCaption(const QString &typed, const QString &blankWarning) const;

Q_SIGNALS:
    // The current row changed; the selected row changed.
    void CurrentChanged();
    void SelectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Closes an open edit, keeping its text or dropping it.
    void closeEditor(bool keepText);
    void endEdit();
    // The close button pressed during an edit: the edit ends first, then the button acts.
    void closeDuringEdit();

    FlatBorderReportView &m_list;
    CaptionListModel &m_model;
    QPushButton &m_closeButton;
    QDialog &m_dialog;
    std::function<void()> m_rename;
    std::function<void()> m_remove;
    EditedHandler m_edited;
    int m_tag = 0;
    bool m_isEditing = false;
    Qt::FocusPolicy m_closeFocusPolicy;
};

// The flat arrow button beside a list that moves its selected row; a click runs action. up
// chooses the arrow; tag is the button's help tag.
TXPSpeedButton *CreateMoveButton(QWidget *parent, QAction *action, const QString &name, bool up, int tag,
                                 const QRect &geometry);
