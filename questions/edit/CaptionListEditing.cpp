/*
 * Shares caption editing among list dialogs. Static builders lay out the dialog, footer, action
 * buttons and list at fixed pixel positions, and a CaptionListEditing object attached to the list
 * controls the edits. An edit opens only through StartEdit, which sets the tag that Editing
 * consumes. The delegate's line edit then sends its text to the edited handler, not to the model.
 * Event filters on the list, dialog and close button route F2 and Delete, swallow Enter and Escape
 * during an edit, and end the edit before closing. endEdit, reached through the delegate's
 * closeEditor signal, restores Close as default, returns its focus policy and locks the rows
 * again.
 */
#include "CaptionListEditing.h"

#include "CaptionListModel.h"

#include <AnsiTextValidator.h>
#include <FillInTheBlankState.h>
#include <FlatBorderReportView.h>
#include <HelpSystem.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace {

// Edits a caption in a line edit that refuses text the code page cannot hold; the typed text
// goes to the dialog's handler instead of straight into the list.
class CaptionDelegate : public QStyledItemDelegate
{
public:
    // commit receives the edited index and the line edit's text when the view commits the edit.
    CaptionDelegate(QObject *parent, std::function<void(const QModelIndex &, const QString &)> commit)
        : QStyledItemDelegate(parent)
        , m_commit(std::move(commit))
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            line->setObjectName(QStringLiteral("CaptionEditor"));
            // The validator is parented to the line edit, so it is deleted with the editor.
            line->setValidator(new AnsiTextValidator(line));
        }
        return editor;
    }

    // The model argument is ignored: the caption changes only if the commit handler changes the
    // data the model shows.
    void setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            m_commit(index, line->text());
    }

private:
    std::function<void(const QModelIndex &, const QString &)> m_commit;
};

} // namespace

void CaptionListEditing::SetUpDialog(QDialog &dialog, const QString &name, const QString &caption)
{
    dialog.setObjectName(name);
    dialog.setWindowTitle(caption);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    dialog.setFont(tahoma);
    // Fixed size: the hard-coded geometries of the footer and action buttons assume this 484 by
    // 273 area.
    dialog.setFixedSize(484, 273);
}

CaptionListEditing::DialogFooter CaptionListEditing::CreateFooter(QDialog &dialog, int closeHelpContext)
{
    auto *line = new QFrame(&dialog);
    line->setObjectName(QStringLiteral("pnlLine"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(8, 244, 468, 2);
    auto *close = new QPushButton(QStringLiteral("Close"), &dialog);
    close->setObjectName(QStringLiteral("cmdClose"));
    close->setGeometry(401, 248, 75, 23);
    close->setDefault(true);
    HelpSystem::setHelpContext(close, closeHelpContext);
    QObject::connect(close, &QPushButton::clicked, &dialog, &QDialog::accept);
    return DialogFooter{line, close};
}

QPushButton *CaptionListEditing::CreateActionButton(QWidget *parent, QAction *action, const QString &name, int left,
                                                    int helpContext)
{
    auto *button = new QPushButton(action->text(), parent);
    button->setObjectName(name);
    button->setGeometry(left, 216, 75, 23);
    // Not auto-default, so Enter never presses it even when it has the focus; Close stays the
    // dialog's default.
    button->setAutoDefault(false);
    HelpSystem::setHelpContext(button, helpContext);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, button, &QPushButton::setEnabled);
    return button;
}

FlatBorderReportView *CaptionListEditing::CreateList(QWidget *parent, const QString &name, const QRect &geometry,
                                                    CaptionListModel *model, int helpContext)
{
    auto *list = new FlatBorderReportView(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->setModel(model);
    list->header()->setSectionsMovable(false);
    HelpSystem::setHelpContext(list, helpContext);
    return list;
}

CaptionListEditing::CaptionListEditing(FlatBorderReportView &list, CaptionListModel &model, QPushButton &closeButton,
                                       QDialog &dialog)
    : QObject(&dialog)
    , m_list(list)
    , m_model(model)
    , m_closeButton(closeButton)
    , m_dialog(dialog)
    , m_closeFocusPolicy(closeButton.focusPolicy())
{
    Q_ASSERT(m_list.model() == &m_model);
    // No edit triggers, so a double-click or typing never opens an editor; only StartEdit's
    // explicit edit call does.
    m_list.setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list.setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list.setSelectionMode(QAbstractItemView::SingleSelection);
    m_list.header()->setSectionsClickable(false);
    // Ignores the commit when no edited handler is set or the index is invalid.
    auto *delegate = new CaptionDelegate(&m_list, [this](const QModelIndex &index, const QString &text) {
        if (m_edited && index.isValid())
            m_edited(index.row(), text);
    });
    m_list.setItemDelegate(delegate);
    // The end of an edit: Close is the default and cancel button again.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { endEdit(); });
    QItemSelectionModel *selection = m_list.selectionModel();
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this] { Q_EMIT SelectionChanged(); });
    connect(selection, &QItemSelectionModel::currentChanged, this, [this] { Q_EMIT CurrentChanged(); });
    // One filter serves all three objects; eventFilter tells them apart by watched.
    m_list.installEventFilter(this);
    m_dialog.installEventFilter(this);
    m_closeButton.installEventFilter(this);
}

void CaptionListEditing::SetKeyHandlers(std::function<void()> rename, std::function<void()> remove)
{
    m_rename = std::move(rename);
    m_remove = std::move(remove);
}

void CaptionListEditing::StartEdit(int row)
{
    // An out-of-range row does nothing and leaves the tag unchanged.
    if (row < 0 || row >= m_model.rowCount())
        return;
    m_tag = 1;
    if (!Editing())
        return;
    // The model is told the one row that may be edited before edit is called; endEdit sets it back
    // to -1.
    m_model.SetEditableRow(row);
    const QModelIndex index = m_model.index(row, 0);
    m_list.setCurrentIndex(index);
    m_list.scrollTo(index);
    m_list.edit(index);
}

bool CaptionListEditing::Editing()
{
    if (m_tag != 1)
        return false;
    // The tag is consumed, so a second call without a new StartEdit answers false.
    m_tag = 0;
    m_isEditing = true;
    // While editing, Close is not default, so Enter reaches the editor rather than closing the
    // dialog.
    m_closeButton.setDefault(false);
    // A press on the close button leaves the focus in the editor, so that the edit ends
    // before the button acts rather than when the press takes the focus away.
    m_closeButton.setFocusPolicy(Qt::NoFocus);
    return true;
}

void CaptionListEditing::SelectAfterDelete(int deletedRow)
{
    const int count = m_model.rowCount();
    if (count == 0)
        return;
    // With three rows, deleting row 2 leaves two and selects row 1; deleting row 0 selects the new
    // row 0.
    SelectRow(std::min(deletedRow, count - 1));
}

void CaptionListEditing::SelectRow(int row)
{
    if (row < 0 || row >= m_model.rowCount()) {
        ClearSelection();
        return;
    }
    const QModelIndex index = m_model.index(row, 0);
    // ClearAndSelect with Rows makes the row both current and wholly selected, which is what
    // SelectedRow requires.
    m_list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    m_list.scrollTo(index);
    m_list.setFocus(Qt::OtherFocusReason);
}

void CaptionListEditing::ClearSelection()
{
    m_list.selectionModel()->clear();
}

void CaptionListEditing::FinishEdit()
{
    closeEditor(true);
}

void CaptionListEditing::CancelEdit()
{
    closeEditor(false);
}

void CaptionListEditing::closeEditor(bool keepText)
{
    if (!m_isEditing)
        return;
    // Emitting the delegate's own signals does what the view does on Enter or Escape. commitData
    // reaches setModelData and so the edited handler, and closeEditor lets the view close the
    // editor and runs endEdit through the constructor's connection. Without an editor widget, only
    // the editing state is reset.
    QAbstractItemDelegate *delegate = m_list.itemDelegate();
    QWidget *editor = m_list.indexWidget(m_list.currentIndex());
    if (delegate == nullptr || editor == nullptr) {
        endEdit();
        return;
    }
    if (keepText)
        Q_EMIT delegate->commitData(editor);
    Q_EMIT delegate->closeEditor(editor, keepText ? QAbstractItemDelegate::NoHint
                                                  : QAbstractItemDelegate::RevertModelCache);
}

int CaptionListEditing::SelectedRow() const
{
    const QModelIndex current = m_list.currentIndex();
    // A current row that is not selected counts as no selection.
    if (!current.isValid() || !m_list.selectionModel()->isRowSelected(current.row(), current.parent()))
        return -1;
    return current.row();
}

void CaptionListEditing::RenameSelected()
{
    if (SelectedRow() < 0 || m_isEditing)
        return;
    StartEdit(SelectedRow());
}

bool CaptionListEditing::DeleteSelected(const QString &question, const std::function<void(int row)> &remove)
{
    const int row = SelectedRow();
    if (row < 0 || m_isEditing)
        return false;
    if (WarningYesNoBox(&m_dialog, question) != IDYES)
        return false;
    // The caller's remove is handed to the model's RemoveRow together with the row number.
    m_model.RemoveRow(row, [&remove, row] { remove(row); });
    SelectAfterDelete(row);
    return true;
}

std::optional<QString> CaptionListEditing::AcceptedCaption(const QString &typed, const QString &blankWarning) const
{
    // Text that is empty after TrimControl shows the warning and gives no caption.
    const QString caption = FillInTheBlankState::TrimControl(typed);
    if (caption.isEmpty()) {
        WarningBox(&m_dialog, blankWarning);
        return std::nullopt;
    }
    return caption;
}

bool CaptionListEditing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_closeButton) {
        // The press is taken: the edit ends (its warning, if any, shows) and the button acts
        // once the press is over.
        if (event->type() != QEvent::MouseButtonPress || !m_isEditing
            || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        // Queued, so closeDuringEdit runs after the press is over; returning true keeps the press
        // from reaching the button now.
        QMetaObject::invokeMethod(this, &CaptionListEditing::closeDuringEdit, Qt::QueuedConnection);
        return true;
    }
    if (watched == &m_dialog && event->type() == QEvent::Close) {
        // The title bar's close ends the edit as the close button does; the dialog then closes.
        FinishEdit();
        // Returning false lets the close go on once the edit has ended.
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (watched == &m_dialog) {
        // Enter and Escape that reach the dialog during an edit only end the edit.
        const bool isEndKey = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
        // Swallowed only during an edit; otherwise Enter and Escape reach the dialog as usual.
        return m_isEditing && isEndKey;
    }
    // F2 and Delete count only for the list itself, and only while no edit runs.
    if (watched != &m_list || m_isEditing)
        return false;
    if (key == Qt::Key_F2 && m_rename) {
        m_rename();
        return true;
    }
    if (key == Qt::Key_Delete && m_remove) {
        m_remove();
        return true;
    }
    return false;
}

void CaptionListEditing::closeDuringEdit()
{
    FinishEdit();
    // Checked after the edit ends, and the click runs only while Close is still enabled and
    // visible.
    if (m_closeButton.isEnabled() && m_closeButton.isVisible())
        m_closeButton.click();
}

void CaptionListEditing::endEdit()
{
    m_isEditing = false;
    m_closeButton.setDefault(true);
    m_closeButton.setFocusPolicy(m_closeFocusPolicy);
    // -1: no row stays editable.
    m_model.SetEditableRow(-1);
}

int CaptionListEditing::MoveSelectedRow(int step, int rowCount, const std::function<void(int, int)> &swap)
{
    const int from = SelectedRow();
    const int to = from + step;
    // Both rowCount and the model bound the target: a selected row 0 with step -1 gives to = -1,
    // which answers -1 and leaves the edit running.
    if (from < 0 || to < 0 || to >= rowCount || to >= m_model.rowCount())
        return -1;
    FinishEdit();
    swap(from, to);
    // Repaints the span from the lower to the higher of the two rows.
    m_model.RowsChanged(std::min(from, to), std::max(from, to));
    return to;
}

namespace {

// A black arrow in the first cell, the same in grey in the second (the disabled look).
QPixmap arrowGlyph(bool up)
{
    // A 24 by 12 pixmap holds two 12-pixel cells side by side; SetNumGlyphs(2) below tells the
    // button it holds two images.
    constexpr int cell = 12;
    QPixmap glyph(cell * 2, cell);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    const QColor colours[2] = {QColor(0, 0, 0), QColor(128, 128, 128)};
    for (int i = 0; i < 2; ++i) {
        const int x = i * cell;
        QPolygon arrow;
        if (up)
            arrow << QPoint(x + 1, 8) << QPoint(x + 10, 8) << QPoint(x + 5, 3) << QPoint(x + 6, 3);
        else
            arrow << QPoint(x + 1, 3) << QPoint(x + 10, 3) << QPoint(x + 6, 8) << QPoint(x + 5, 8);
        painter.setPen(colours[i]);
        painter.setBrush(colours[i]);
        painter.drawPolygon(arrow);
    }
    return glyph;
}

} // namespace

TXPSpeedButton *CreateMoveButton(QWidget *parent, QAction *action, const QString &name, bool up, int tag,
                                 const QRect &geometry)
{
    auto *button = new TXPSpeedButton(parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // The button paints its glyph, not an icon: without one it would show nothing at all.
    button->SetGlyph(arrowGlyph(up));
    button->SetNumGlyphs(2);
    button->SetFlat(false);
    button->setProperty("Tag", tag);
    // Starts with the action's state; the changed connection below re-reads isEnabled on each
    // later change of the action.
    button->setEnabled(action->isEnabled());
    QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    return button;
}
