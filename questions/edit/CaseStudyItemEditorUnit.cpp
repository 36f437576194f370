/*
 * The "Tabs" dialog edits the case-study tabs of an ICaseStudyPages frame and the items of the
 * selected tab. Two caption lists read their rows through CaptionListModel callbacks: the tab list
 * from the frame, the item list from the page in m_itemsPage. Actions wired to buttons add,
 * rename, delete and move rows. Selecting a tab fills the item list and activates that tab in the
 * frame; selecting an item selects it in its page. The dialog raises m_pagesGuard or m_itemsGuard
 * around its own changes, so that the frame and page are told only where the code tells them
 * explicitly. Setup must run first; until then both lists count zero rows.
 */
#include "CaseStudyItemEditorUnit.h"

#include "CaptionListEditing.h"
#include "CaptionListModel.h"
#include "CasePageUnit.h"
#include "CaseStudyPagesHost.h"

#include <FlatBorderReportView.h>
#include <HelpSystem.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

// A button that shows the action's text and triggers the action when clicked. Its enabled state is
// not tied to the action, so updateActions copies it across. With autoDefault off, a focused
// button does not take Enter away from Close, the default button.
QPushButton *actionButton(QWidget *parent, QAction *action, const QString &name, QRect geometry, int helpContext)
{
    auto *button = new QPushButton(action->text(), parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    HelpSystem::setHelpContext(button, helpContext);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

QAction *action(QObject *parent, const QString &text, const QString &name)
{
    auto *result = new QAction(text, parent);
    result->setObjectName(name);
    return result;
}

// Builds the list through CaptionListEditing and sets its single title column to 210 pixels.
FlatBorderReportView *titleList(QWidget *parent, const QString &name, QRect geometry, CaptionListModel *model,
                                int helpContext)
{
    FlatBorderReportView *list = CaptionListEditing::CreateList(parent, name, geometry, model, helpContext);
    list->setColumnWidth(0, 210);
    return list;
}

// The state marks of the item rows: a filled mark for the selected row, an empty one otherwise.
QIcon itemMark(bool selected)
{
    // The 7-pixel circle starts at 4.5, so its centre lies at 8, the middle of the 16-pixel mark.
    QPixmap mark(16, 16);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(selected ? QBrush(Qt::black) : QBrush(Qt::white));
    painter.drawEllipse(QRectF(4.5, 4.5, 7, 7));
    return QIcon(mark);
}

} // namespace

// The order of the calls matters: connectSignals needs the actions and editings that
// createControls makes, and updateActions then disables every action that needs a selected row.
TCaseStudyPagesForm::TCaseStudyPagesForm(QWidget *parent) : TUIStateForm(parent)
{
    setObjectName(u"CaseStudyPagesForm"_s);
    setWindowTitle(u"Tabs"_s);
    QFont tahoma(u"Tahoma"_s);
    tahoma.setPixelSize(11);
    setFont(tahoma);
    setFixedSize(562, 284);
    createControls();
    connectSignals();
    updateActions();
}

// Cancels any in-place title edit that is still open, while the lists and the frame it writes to
// are still there.
TCaseStudyPagesForm::~TCaseStudyPagesForm()
{
    m_pagesEditing->CancelEdit();
    m_itemsEditing->CancelEdit();
}

void TCaseStudyPagesForm::createControls()
{
    lblPages = new QLabel(u"&Tabs:"_s, this);
    lblPages->setObjectName(u"lblPages"_s);
    lblPages->setGeometry(8, 8, 200, 14);
    m_pagesModel = new CaptionListModel({u"Title"_s}, this);
    // With no frame the tab list has no rows. The row check returns an empty title for a row past
    // the frame's current count.
    m_pagesModel->SetSource([this] { return m_frame != nullptr ? m_frame->PageCount() : 0; },
                            [this](int row, int) {
                                return m_frame != nullptr && row < m_frame->PageCount() ? m_frame->PageTitle(row)
                                                                                       : QString();
                            });
    const QIcon tabIcon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    // Every tab row shows the same standard icon.
    m_pagesModel->SetIcon([tabIcon](int) { return tabIcon; });
    lvPages = titleList(this, u"lvPages"_s, QRect(8, 24, 236, 190), m_pagesModel, 491);
    lblPages->setBuddy(lvPages);

    acAddPage = action(this, u"&Add"_s, u"acAddPage"_s);
    acRenamePage = action(this, u"&Rename"_s, u"acRenamePage"_s);
    acDeletePage = action(this, u"D&elete"_s, u"acDeletePage"_s);
    acPageMoveUp = action(this, QString(), u"acPageMoveUp"_s);
    acPageMoveDown = action(this, QString(), u"acPageMoveDown"_s);
    acAddItem = action(this, u"A&dd"_s, u"acAddItem"_s);
    acRenameItem = action(this, u"Re&name"_s, u"acRenameItem"_s);
    acDeleteItem = action(this, u"De&lete"_s, u"acDeleteItem"_s);
    acItemMoveUp = action(this, QString(), u"acItemMoveUp"_s);
    acItemMoveDown = action(this, QString(), u"acItemMoveDown"_s);

    cmdPagesAdd = actionButton(this, acAddPage, u"cmdPagesAdd"_s, QRect(8, 220, 75, 23), 485);
    cmdPagesRename = actionButton(this, acRenamePage, u"cmdPagesRename"_s, QRect(88, 220, 75, 23), 486);
    cmdPagesDelete = actionButton(this, acDeletePage, u"cmdPagesDelete"_s, QRect(169, 220, 75, 23), 487);
    sbPageMoveUp = CreateMoveButton(this, acPageMoveUp, u"sbPageMoveUp"_s, true, 494, QRect(250, 24, 26, 26));
    sbPageMoveDown =
        CreateMoveButton(this, acPageMoveDown, u"sbPageMoveDown"_s, false, 495, QRect(250, 54, 26, 26));

    lblPageItems = new QLabel(u"Tab &items:"_s, this);
    lblPageItems->setObjectName(u"lblPageItems"_s);
    lblPageItems->setGeometry(286, 8, 200, 14);
    m_itemsModel = new CaptionListModel({u"Title"_s}, this);
    // The item list shows the page that showItemsOf last set; a null page gives an empty list.
    m_itemsModel->SetSource([this] { return m_itemsPage != nullptr ? m_itemsPage->ItemCount() : 0; },
                            [this](int row, int) {
                                return m_itemsPage != nullptr && row < m_itemsPage->ItemCount()
                                           ? m_itemsPage->GetItemTitle(row)
                                           : QString();
                            });
    const QIcon marks[2] = {itemMark(false), itemMark(true)};
    // The mark is chosen when a row is drawn, from the selection of lvPageItems. That list is
    // assigned on the next line, before any row can be drawn. updateItemMarks forces the redraw
    // after the selection changes.
    m_itemsModel->SetIcon([this, selected = marks[1], unselected = marks[0]](int row) {
        return lvPageItems->selectionModel()->isRowSelected(row, {}) ? selected : unselected;
    });
    lvPageItems = titleList(this, u"lvPageItems"_s, QRect(286, 24, 236, 190), m_itemsModel, 492);
    lblPageItems->setBuddy(lvPageItems);
    cmdSubitemsAdd = actionButton(this, acAddItem, u"cmdSubitemsAdd"_s, QRect(286, 220, 75, 23), 488);
    cmdSubitemsRename = actionButton(this, acRenameItem, u"cmdSubitemsRename"_s, QRect(366, 220, 75, 23), 489);
    cmdSubitemsDelete = actionButton(this, acDeleteItem, u"cmdSubitemsDelete"_s, QRect(447, 220, 75, 23), 490);
    sbSubitemsMoveUp =
        CreateMoveButton(this, acItemMoveUp, u"sbSubitemsMoveUp"_s, true, 496, QRect(528, 24, 26, 26));
    sbSubitemsMoveDown =
        CreateMoveButton(this, acItemMoveDown, u"sbSubitemsMoveDown"_s, false, 497, QRect(528, 54, 26, 26));

    auto *line = new QFrame(this);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(8, 250, 546, 2);
    cmdClose = new QPushButton(u"Close"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    cmdClose->setGeometry(479, 256, 75, 23);
    cmdClose->setDefault(true);
    HelpSystem::setHelpContext(cmdClose, 493);

    m_pagesEditing = new CaptionListEditing(*lvPages, *m_pagesModel, *cmdClose, *this);
    m_itemsEditing = new CaptionListEditing(*lvPageItems, *m_itemsModel, *cmdClose, *this);
}

void TCaseStudyPagesForm::connectSignals()
{
    // Close is both the default and the cancel button: Escape closes as Enter does.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    // Whichever way the dialog closes, the dialog's result is set back to Accepted after a reject.
    connect(this, &QDialog::rejected, this, [this] { setResult(QDialog::Accepted); });
    // Each action's triggered signal calls its handler through a pointer to member; the checked
    // flag the signal carries is ignored.
    const std::pair<QAction *, void (TCaseStudyPagesForm::*)()> handlers[] = {
        {acAddPage, &TCaseStudyPagesForm::acAddPageExecute},
        {acRenamePage, &TCaseStudyPagesForm::acRenamePageExecute},
        {acDeletePage, &TCaseStudyPagesForm::acDeletePageExecute},
        {acPageMoveUp, &TCaseStudyPagesForm::acPageMoveUpExecute},
        {acPageMoveDown, &TCaseStudyPagesForm::acPageMoveDownExecute},
        {acAddItem, &TCaseStudyPagesForm::acAddItemExecute},
        {acRenameItem, &TCaseStudyPagesForm::acRenameItemExecute},
        {acDeleteItem, &TCaseStudyPagesForm::acDeleteItemExecute},
        {acItemMoveUp, &TCaseStudyPagesForm::acItemMoveUpExecute},
        {acItemMoveDown, &TCaseStudyPagesForm::acItemMoveDownExecute},
    };
    for (const auto &entry : handlers) {
        const auto handler = entry.second;
        connect(entry.first, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    }
    // A row counts once it is selected: a mouse press makes the row current before selecting
    // it, so the selection, not the current row, drives the editor behind the dialog.
    connect(m_pagesEditing, &CaptionListEditing::SelectionChanged, this, [this] { lvPagesSelectItem(); });
    // Besides telling the page, a change of item selection redraws the marks and refreshes the
    // actions. The tab handler refreshes the actions itself.
    connect(m_itemsEditing, &CaptionListEditing::SelectionChanged, this, [this] {
        lvPageItemsSelectItem();
        updateItemMarks();
        updateActions();
    });
    // The editings route their two key handlers, and the end of an in-place edit, to the same code
    // the buttons run.
    m_pagesEditing->SetKeyHandlers([this] { acRenamePageExecute(); }, [this] { acDeletePageExecute(); });
    m_pagesEditing->SetEditedHandler([this](int row, const QString &text) { lvPagesEdited(row, text); });
    m_itemsEditing->SetKeyHandlers([this] { acRenameItemExecute(); }, [this] { acDeleteItemExecute(); });
    m_itemsEditing->SetEditedHandler([this](int row, const QString &text) { lvPageItemsEdited(row, text); });
}

// The model is reset under the tab guard so that no selection change during the reset activates a
// tab. When no tab is active but tabs exist, the first tab is activated. The row is then selected
// under the guard, so the frame is not asked to activate it again.
void TCaseStudyPagesForm::Setup(ICaseStudyPages &frame)
{
    m_frame = &frame;
    {
        const QScopedValueRollback guard(m_pagesGuard, true);
        m_pagesModel->Reset();
    }
    int active = frame.ActivePageIndex();
    if (active < 0 && frame.PageCount() > 0) {
        frame.ActivatePage(0);
        active = 0;
    }
    selectPageRow(active, true);
    updateActions();
}

int TCaseStudyPagesForm::SelectedPageRow() const
{
    return m_pagesEditing->SelectedRow();
}

int TCaseStudyPagesForm::SelectedItemRow() const
{
    return m_itemsEditing->SelectedRow();
}

bool TCaseStudyPagesForm::IsEditingPages() const
{
    return m_pagesEditing->IsEditing();
}

bool TCaseStudyPagesForm::IsEditingItems() const
{
    return m_itemsEditing->IsEditing();
}

// The signal blocker stops SelectRow from running the handler itself. The handler then runs
// exactly once, below, with the guard as the caller asked.
void TCaseStudyPagesForm::selectPageRow(int row, bool guarded)
{
    const QScopedValueRollback guard(m_pagesGuard, guarded);
    // The handler runs for the row even when it is already the current one, so that both lists
    // and the editor agree after every change.
    {
        const QSignalBlocker blocker(m_pagesEditing);
        m_pagesEditing->SelectRow(row);
    }
    lvPagesSelectItem();
}

// SelectRow may emit SelectionChanged. With guarded true, both that handler and the call below
// return early, so the page keeps its own current item. For a row outside the list, only the marks
// and the actions are refreshed.
void TCaseStudyPagesForm::selectItemRow(int row, bool guarded)
{
    const QScopedValueRollback guard(m_itemsGuard, guarded);
    m_itemsEditing->SelectRow(row);
    if (row >= 0 && row < m_itemsModel->rowCount())
        lvPageItemsSelectItem();
    updateItemMarks();
    updateActions();
}

// With no frame, or with no valid tab row, the item list is emptied under the item guard and
// nothing is sent to the frame. Otherwise the items are filled, and the tab is activated unless
// m_pagesGuard is set.
void TCaseStudyPagesForm::lvPagesSelectItem()
{
    const int row = SelectedPageRow();
    if (m_frame == nullptr || row < 0 || row >= m_frame->PageCount()) {
        const QScopedValueRollback guard(m_itemsGuard, true);
        showItemsOf(nullptr);
        updateActions();
        return;
    }
    fillItems();
    if (!m_pagesGuard)
        m_frame->ActivatePage(row);
    updateActions();
}

// Called only after lvPagesSelectItem has checked the row. The page's own current item is
// preselected under the guard, so it is not told to select what it already holds. A page with no
// current item (negative) leaves the list unselected.
void TCaseStudyPagesForm::fillItems()
{
    TCasePage &page = m_frame->Page(SelectedPageRow());
    const QScopedValueRollback guard(m_itemsGuard, true);
    showItemsOf(&page);
    if (page.CurrentItem() >= 0)
        selectItemRow(page.CurrentItem(), true);
    updateItemMarks();
}

// Sends a user's item selection to the page; returns while the dialog is changing the items
// itself.
void TCaseStudyPagesForm::lvPageItemsSelectItem()
{
    const int pageRow = SelectedPageRow();
    const int itemRow = SelectedItemRow();
    if (m_itemsGuard || m_frame == nullptr || pageRow < 0 || itemRow < 0)
        return;
    m_frame->Page(pageRow).SelectItem(itemRow);
}

// Any open title edit is cancelled before the page changes, because its row belongs to the page
// being replaced.
void TCaseStudyPagesForm::showItemsOf(TCasePage *page)
{
    m_itemsEditing->CancelEdit();
    m_itemsPage = page;
    m_itemsModel->Reset();
}

void TCaseStudyPagesForm::updateItemMarks()
{
    // A row's mark follows its selection when the row is drawn.
    m_itemsModel->RowsChanged(0, m_itemsModel->rowCount() - 1);
}

// Does nothing while a title is being edited, and stops at MaxPages tabs. The new row is selected
// under the guard, which does not activate it, and the title editor opens on it at once.
void TCaseStudyPagesForm::acAddPageExecute()
{
    if (m_frame == nullptr || m_pagesEditing->IsEditing())
        return;
    if (m_frame->PageCount() >= MaxPages) {
        WarningBox(this, u"A maximum of %1 case study tabs is permitted."_s.arg(MaxPages));
        return;
    }
    const QString title = u"New Tab"_s;
    m_frame->AddPage(title);
    m_pagesModel->RowAppended();
    const int row = m_pagesModel->rowCount() - 1;
    selectPageRow(row, true);
    m_pagesEditing->StartEdit(row);
}

void TCaseStudyPagesForm::acRenamePageExecute()
{
    const int row = SelectedPageRow();
    if (row < 0 || m_pagesEditing->IsEditing())
        return;
    m_pagesEditing->StartEdit(row);
}

// The title is trimmed, so "  Data " becomes "Data". An empty title warns and leaves the old one.
// The row is redrawn in both cases, so it shows the title the page actually holds.
void TCaseStudyPagesForm::lvPagesEdited(int row, const QString &text)
{
    if (m_frame == nullptr || row < 0 || row >= m_frame->PageCount())
        return;
    const QString title = text.trimmed();
    if (title.isEmpty()) {
        WarningBox(this, u"You must type the title."_s);
    } else {
        m_frame->Page(row).SetTitle(title);
    }
    m_pagesModel->RowsChanged(row, row);
}

// next is the row selected after the delete. With 3 rows, deleting row 2 gives 1, deleting row 0
// gives 0 (the old row 1 moves up), and deleting the only row gives -1. Inside the guarded block,
// the selection is cleared and the item list emptied while signals are blocked, so no handler sees
// the row vanish. RemoveRow then runs the frame's delete inside the model's removal.
void TCaseStudyPagesForm::acDeletePageExecute()
{
    const int row = SelectedPageRow();
    if (m_frame == nullptr || row < 0 || m_pagesEditing->IsEditing())
        return;
    if (WarningYesNoBox(this, u"Are you sure you want to delete this tab?"_s) != IDYES)
        return;
    const int count = m_pagesModel->rowCount();
    const int next = row + 1 < count ? row : row - 1; // the index it has once the row is gone
    {
        const QScopedValueRollback guard(m_pagesGuard, true);
        const QSignalBlocker blocker(m_pagesEditing);
        m_pagesEditing->ClearSelection();
        {
            // The items shown may be the tab's that goes.
            const QScopedValueRollback itemsGuard(m_itemsGuard, true);
            showItemsOf(nullptr);
        }
        m_pagesModel->RemoveRow(row, [this, row] { m_frame->DeletePage(row); });
    }
    selectPageRow(next, true);
    if (next >= 0)
        m_frame->ActivatePage(next);
    // Once the last tab is gone, the frame rebuilds its "All" view.
    if (m_frame->PageCount() == 0)
        m_frame->BuildAllView();
    updateActions();
}

// MoveSelectedRow swaps the tab in the frame through the callback and returns the moved row, or a
// negative value when nothing moved. The tab is then selected under the guard and activated
// explicitly.
void TCaseStudyPagesForm::movePage(int step)
{
    if (m_frame == nullptr)
        return;
    const int row = m_pagesEditing->MoveSelectedRow(step, m_frame->PageCount(),
                                                    [this](int from, int to) { m_frame->SwapPages(from, to); });
    if (row < 0)
        return;
    selectPageRow(row, true);
    m_frame->ActivatePage(row);
}

void TCaseStudyPagesForm::acPageMoveUpExecute()
{
    movePage(-1);
}

void TCaseStudyPagesForm::acPageMoveDownExecute()
{
    movePage(1);
}

// Stops at MaxItems items on the selected tab. The row is appended under the item guard, then
// selected and opened for its title, as for a new tab.
void TCaseStudyPagesForm::acAddItemExecute()
{
    const int pageRow = SelectedPageRow();
    if (m_frame == nullptr || pageRow < 0 || m_itemsEditing->IsEditing())
        return;
    TCasePage &page = m_frame->Page(pageRow);
    if (page.ItemCount() >= MaxItems) {
        WarningBox(this, u"A maximum of %1 items per case study tab is permitted."_s.arg(MaxItems));
        return;
    }
    const QString title = u"New Tab Item"_s;
    page.AddItem(title, true);
    {
        const QScopedValueRollback guard(m_itemsGuard, true);
        m_itemsModel->RowAppended();
    }
    const int row = m_itemsModel->rowCount() - 1;
    selectItemRow(row, true);
    m_itemsEditing->StartEdit(row);
}

void TCaseStudyPagesForm::acRenameItemExecute()
{
    const int row = SelectedItemRow();
    if (row < 0 || m_itemsEditing->IsEditing())
        return;
    m_itemsEditing->StartEdit(row);
}

// Works as lvPagesEdited does, on the items of the selected tab; a row past the page's item count
// is ignored.
void TCaseStudyPagesForm::lvPageItemsEdited(int row, const QString &text)
{
    const int pageRow = SelectedPageRow();
    if (m_frame == nullptr || pageRow < 0 || row < 0 || row >= m_frame->Page(pageRow).ItemCount())
        return;
    TCasePage &page = m_frame->Page(pageRow);
    const QString title = text.trimmed();
    if (title.isEmpty())
        WarningBox(this, u"You must type the title."_s);
    else
        page.SetItemTitle(row, title);
    m_itemsModel->RowsChanged(row, row);
}

// The item is removed under the guard with selection signals blocked. The row selected afterwards
// is whichever item the page reports as current after the delete.
void TCaseStudyPagesForm::acDeleteItemExecute()
{
    const int pageRow = SelectedPageRow();
    const int row = SelectedItemRow();
    if (m_frame == nullptr || pageRow < 0 || row < 0 || m_itemsEditing->IsEditing())
        return;
    if (WarningYesNoBox(this, u"Are you sure you want to delete this tab item?"_s) != IDYES)
        return;
    TCasePage &page = m_frame->Page(pageRow);
    {
        const QScopedValueRollback guard(m_itemsGuard, true);
        const QSignalBlocker blocker(m_itemsEditing);
        m_itemsEditing->ClearSelection();
        m_itemsModel->RemoveRow(row, [&page, row] { page.DeleteItem(row); });
    }
    if (page.ItemCount() > 0)
        selectItemRow(page.CurrentItem(), true);
    updateItemMarks();
    updateActions();
}

// The swap runs under the item guard, so a selection change during the move is not sent to the
// page. The moved row is then selected.
void TCaseStudyPagesForm::moveItem(int step)
{
    const int pageRow = SelectedPageRow();
    if (m_frame == nullptr || pageRow < 0)
        return;
    TCasePage &page = m_frame->Page(pageRow);
    const int row = m_itemsEditing->MoveSelectedRow(step, page.ItemCount(), [this, &page](int from, int to) {
        const QScopedValueRollback guard(m_itemsGuard, true);
        page.SwapItems(from, to);
    });
    if (row >= 0)
        selectItemRow(row, true);
}

void TCaseStudyPagesForm::acItemMoveUpExecute()
{
    moveItem(-1);
}

void TCaseStudyPagesForm::acItemMoveDownExecute()
{
    moveItem(1);
}

// A tab row enables rename, delete and item add; moving needs a neighbour row. With 3 tabs and row
// 2 selected, 2 + 1 < 3 fails, so Move Down is disabled. The add-tab button is left out and stays
// enabled; its handler checks for a frame itself.
void TCaseStudyPagesForm::updateActions()
{
    const int pageRow = SelectedPageRow();
    const int pageCount = m_pagesModel->rowCount();
    const int itemRow = SelectedItemRow();
    const int itemCount = m_itemsModel->rowCount();
    acRenamePage->setEnabled(pageRow >= 0);
    acDeletePage->setEnabled(pageRow >= 0);
    acPageMoveUp->setEnabled(pageRow > 0);
    acPageMoveDown->setEnabled(pageRow >= 0 && pageRow + 1 < pageCount);
    acAddItem->setEnabled(pageRow >= 0);
    acRenameItem->setEnabled(itemRow >= 0);
    acDeleteItem->setEnabled(itemRow >= 0);
    acItemMoveUp->setEnabled(itemRow > 0);
    acItemMoveDown->setEnabled(itemRow >= 0 && itemRow + 1 < itemCount);
    const std::pair<QAbstractButton *, QAction *> buttons[] = {
        {cmdPagesRename, acRenamePage},   {cmdPagesDelete, acDeletePage},     {sbPageMoveUp, acPageMoveUp},
        {sbPageMoveDown, acPageMoveDown}, {cmdSubitemsAdd, acAddItem},        {cmdSubitemsRename, acRenameItem},
        {cmdSubitemsDelete, acDeleteItem}, {sbSubitemsMoveUp, acItemMoveUp}, {sbSubitemsMoveDown, acItemMoveDown},
    };
    for (const auto &[button, act] : buttons)
        button->setEnabled(act->isEnabled());
}

// Each time the dialog shows, the tab list takes the focus.
void TCaseStudyPagesForm::showEvent(QShowEvent *event)
{
    TUIStateForm::showEvent(event);
    lvPages->setFocus(Qt::OtherFocusReason);
}
