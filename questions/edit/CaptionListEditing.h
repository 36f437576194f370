#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QDialog;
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
    // The selected row, -1 when none.
    int SelectedRow() const;
    // Moves the selected row one place up (step -1) or down (step 1) among rowCount rows: a
    // running edit ends first, swap exchanges the two entries of the data, then the two rows
    // exchange their texts. Answers the row the entry moved to, -1 when it could not move.
    int MoveSelectedRow(int step, int rowCount, const std::function<void(int from, int to)> &swap);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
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
