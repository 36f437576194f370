#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QDialog;
class QFrame;
class QPushButton;
class QRect;
class QString;
class QTreeWidgetItem;
class TFlatBorderListView;
class TXPSpeedButton;
class QWidget;

// The caption editing the Objects and Connectors dialogs share on their list: an edit starts
// only from an action (Add, Rename, or F2 through Rename), never from a click; while it runs,
// Enter and Escape end it instead of closing the dialog; F2 and Delete in the list run Rename
// and Delete; after a deletion the neighbour is selected. Typed text the single-byte code page
// cannot hold is refused as it is typed.
class CaptionListEditing : public QObject
{
    Q_OBJECT

public:
    using EditedHandler = std::function<void(QTreeWidgetItem *item, const QString &text)>;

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

    // The list, the Close button and the dialog must outlive this object (it is their child).
    CaptionListEditing(TFlatBorderListView &list, QPushButton &closeButton, QDialog &dialog);

    void SetKeyHandlers(std::function<void()> rename, std::function<void()> remove);
    // Called with the typed text when an edit ends with Enter (not with Escape).
    void SetEditedHandler(EditedHandler handler) { m_edited = std::move(handler); }

    bool IsEditing() const { return m_isEditing; }
    // The list's tag: 1 while an action allows the next edit to start.
    int Tag() const { return m_tag; }
    // Allows an edit (tag 1) and starts it on the item's caption.
    void StartEdit(QTreeWidgetItem *item);
    // The editing handler: an edit starts only when the tag allows it.
    bool Editing();
    // Selects and focuses the item now at the deleted row, else the one before; none when empty.
    void SelectAfterDelete(int deletedRow);
    void SelectRow(int row);
    // Ends a running edit as Enter would: the typed text goes to the edited handler.
    void FinishEdit();
    // Ends a running edit as Escape would: the typed text is dropped. A dialog calls this from
    // its destructor, so that the editor's last loss of focus reaches none of its handlers.
    void CancelEdit();
    // The selected row, -1 when none.
    int SelectedRow() const;
    // Moves the selected row one place up (step -1) or down (step 1) among rowCount rows: a
    // running edit ends first, swap exchanges the two entries of the data, then the two rows
    // exchange their texts. Answers the row the entry moved to, -1 when it could not move.
    int MoveSelectedRow(int step, int rowCount, const std::function<void(int from, int to)> &swap);

    // Rename: with a selected item and no edit running, starts the edit on it.
    void RenameSelected();
    // Delete: with a selected item and no edit running, asks the question (a warning Yes/No
    // box); on Yes runs remove on the row, takes the item out and selects the neighbour.
    // Answers whether it deleted.
    bool DeleteSelected(const QString &question, const std::function<void(int row)> &remove);
    // The text an edit ended with, trimmed; blank text is refused with the warning.
    std::optional<QString> AcceptedCaption(const QString &typed, const QString &blankWarning) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Closes an open edit, keeping its text or dropping it.
    void closeEditor(bool keepText);
    void endEdit();

    TFlatBorderListView &m_list;
    QPushButton &m_closeButton;
    QDialog &m_dialog;
    std::function<void()> m_rename;
    std::function<void()> m_remove;
    EditedHandler m_edited;
    int m_tag = 0;
    bool m_isEditing = false;
};

// The flat arrow button beside a list that moves its selected row; a click runs action. up
// chooses the arrow; tag is the button's help tag.
TXPSpeedButton *CreateMoveButton(QWidget *parent, QAction *action, const QString &name, bool up, int tag,
                                 const QRect &geometry);
