#include "CaseStudyItemEditorUnit.h"

#include "CaptionListEditing.h"
#include "CasePageUnit.h"
#include "CaseStudyPagesHost.h"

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

TFlatBorderListView *titleList(QWidget *parent, const QString &name, QRect geometry, int helpContext)
{
    auto *list = new TFlatBorderListView(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->setHeaderLabels({u"Title"_s});
    list->setColumnWidth(0, 210);
    list->setRootIsDecorated(false);
    HelpSystem::setHelpContext(list, helpContext);
    return list;
}

// The state marks of the item rows: a filled mark for the selected row, an empty one otherwise.
QIcon itemMark(bool selected)
{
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
    lvPages = titleList(this, u"lvPages"_s, QRect(8, 24, 236, 190), 491);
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
    lvPageItems = titleList(this, u"lvPageItems"_s, QRect(286, 24, 236, 190), 492);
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

    m_pagesEditing = new CaptionListEditing(*lvPages, *cmdClose, *this);
    m_itemsEditing = new CaptionListEditing(*lvPageItems, *cmdClose, *this);
}

void TCaseStudyPagesForm::connectSignals()
{
    // Close is both the default and the cancel button: Escape closes as Enter does.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(this, &QDialog::rejected, this, [this] { setResult(QDialog::Accepted); });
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
    connect(lvPages, &QTreeWidget::itemSelectionChanged, this, [this] { lvPagesSelectItem(); });
    connect(lvPageItems, &QTreeWidget::itemSelectionChanged, this, [this] {
        lvPageItemsSelectItem();
        updateItemMarks();
        updateActions();
    });
    m_pagesEditing->SetKeyHandlers([this] { acRenamePageExecute(); }, [this] { acDeletePageExecute(); });
    m_pagesEditing->SetEditedHandler(
        [this](QTreeWidgetItem *item, const QString &text) { lvPagesEdited(item, text); });
    m_itemsEditing->SetKeyHandlers([this] { acRenameItemExecute(); }, [this] { acDeleteItemExecute(); });
    m_itemsEditing->SetEditedHandler(
        [this](QTreeWidgetItem *item, const QString &text) { lvPageItemsEdited(item, text); });
}

void TCaseStudyPagesForm::Setup(ICaseStudyPages &frame)
{
    m_frame = &frame;
    {
        const QScopedValueRollback guard(m_pagesGuard, true);
        lvPages->clear();
        for (int i = 0; i < frame.PageCount(); ++i) {
            auto *row = new QTreeWidgetItem(lvPages, {frame.PageTitle(i)});
            row->setIcon(0, style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        }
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

void TCaseStudyPagesForm::selectPageRow(int row, bool guarded)
{
    const QScopedValueRollback guard(m_pagesGuard, guarded);
    if (row < 0 || row >= lvPages->topLevelItemCount()) {
        lvPages->setCurrentItem(nullptr);
        lvPages->clearSelection();
        lvPagesSelectItem();
        return;
    }
    // The handler runs for the row even when it is already the current one, so that both lists
    // and the editor agree after every change.
    const QSignalBlocker blocker(lvPages);
    m_pagesEditing->SelectRow(row);
    lvPagesSelectItem();
}

void TCaseStudyPagesForm::selectItemRow(int row, bool guarded)
{
    const QScopedValueRollback guard(m_itemsGuard, guarded);
    if (row < 0 || row >= lvPageItems->topLevelItemCount()) {
        lvPageItems->setCurrentItem(nullptr);
        lvPageItems->clearSelection();
    } else {
        m_itemsEditing->SelectRow(row);
        lvPageItemsSelectItem();
    }
    updateItemMarks();
    updateActions();
}

void TCaseStudyPagesForm::lvPagesSelectItem()
{
    const int row = SelectedPageRow();
    if (m_frame == nullptr || row < 0 || row >= m_frame->PageCount()) {
        const QScopedValueRollback guard(m_itemsGuard, true);
        lvPageItems->clear();
        updateActions();
        return;
    }
    fillItems();
    if (!m_pagesGuard)
        m_frame->ActivatePage(row);
    updateActions();
}

void TCaseStudyPagesForm::fillItems()
{
    TCasePage &page = m_frame->Page(SelectedPageRow());
    const QScopedValueRollback guard(m_itemsGuard, true);
    lvPageItems->clear();
    for (int i = 0; i < page.ItemCount(); ++i)
        new QTreeWidgetItem(lvPageItems, {page.GetItemTitle(i)});
    if (page.CurrentItem() >= 0)
        selectItemRow(page.CurrentItem(), true);
    updateItemMarks();
}

void TCaseStudyPagesForm::lvPageItemsSelectItem()
{
    const int pageRow = SelectedPageRow();
    const int itemRow = SelectedItemRow();
    if (m_itemsGuard || m_frame == nullptr || pageRow < 0 || itemRow < 0)
        return;
    m_frame->Page(pageRow).SelectItem(itemRow);
}

void TCaseStudyPagesForm::updateItemMarks()
{
    for (int i = 0; i < lvPageItems->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lvPageItems->topLevelItem(i);
        const bool selected = row->isSelected();
        if (row->data(0, Qt::UserRole).toInt() != (selected ? 1 : 2)) {
            row->setData(0, Qt::UserRole, selected ? 1 : 2);
            row->setIcon(0, itemMark(selected));
        }
    }
}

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
    auto *row = new QTreeWidgetItem(lvPages, {title});
    row->setIcon(0, style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    selectPageRow(lvPages->indexOfTopLevelItem(row), true);
    m_pagesEditing->StartEdit(row);
}

void TCaseStudyPagesForm::acRenamePageExecute()
{
    const int row = SelectedPageRow();
    if (row < 0 || m_pagesEditing->IsEditing())
        return;
    m_pagesEditing->StartEdit(lvPages->topLevelItem(row));
}

void TCaseStudyPagesForm::lvPagesEdited(QTreeWidgetItem *item, const QString &text)
{
    const int row = lvPages->indexOfTopLevelItem(item);
    if (m_frame == nullptr || row < 0 || row >= m_frame->PageCount())
        return;
    const QString title = text.trimmed();
    if (title.isEmpty()) {
        WarningBox(this, u"You must type the title."_s);
    } else {
        m_frame->Page(row).SetTitle(title);
    }
    item->setText(0, m_frame->Page(row).GetTitle());
}

void TCaseStudyPagesForm::acDeletePageExecute()
{
    const int row = SelectedPageRow();
    if (m_frame == nullptr || row < 0 || m_pagesEditing->IsEditing())
        return;
    if (WarningYesNoBox(this, u"Are you sure you want to delete this tab?"_s) != IDYES)
        return;
    const int count = lvPages->topLevelItemCount();
    const int next = row + 1 < count ? row : row - 1; // the index it has once the row is gone
    {
        const QScopedValueRollback guard(m_pagesGuard, true);
        const QSignalBlocker blocker(lvPages);
        lvPages->clearSelection();
        lvPages->setCurrentItem(nullptr);
        m_frame->DeletePage(row);
        delete lvPages->takeTopLevelItem(row);
    }
    selectPageRow(next, true);
    if (next >= 0)
        m_frame->ActivatePage(next);
    if (m_frame->PageCount() == 0)
        m_frame->BuildAllView();
    updateActions();
}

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
    QTreeWidgetItem *row;
    {
        const QScopedValueRollback guard(m_itemsGuard, true);
        row = new QTreeWidgetItem(lvPageItems, {title});
    }
    selectItemRow(lvPageItems->indexOfTopLevelItem(row), true);
    m_itemsEditing->StartEdit(row);
}

void TCaseStudyPagesForm::acRenameItemExecute()
{
    const int row = SelectedItemRow();
    if (row < 0 || m_itemsEditing->IsEditing())
        return;
    m_itemsEditing->StartEdit(lvPageItems->topLevelItem(row));
}

void TCaseStudyPagesForm::lvPageItemsEdited(QTreeWidgetItem *item, const QString &text)
{
    const int pageRow = SelectedPageRow();
    const int row = lvPageItems->indexOfTopLevelItem(item);
    if (m_frame == nullptr || pageRow < 0 || row < 0 || row >= m_frame->Page(pageRow).ItemCount())
        return;
    TCasePage &page = m_frame->Page(pageRow);
    const QString title = text.trimmed();
    if (title.isEmpty())
        WarningBox(this, u"You must type the title."_s);
    else
        page.SetItemTitle(row, title);
    item->setText(0, page.GetItemTitle(row));
}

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
        const QSignalBlocker blocker(lvPageItems);
        lvPageItems->clearSelection();
        lvPageItems->setCurrentItem(nullptr);
        page.DeleteItem(row);
        delete lvPageItems->takeTopLevelItem(row);
    }
    if (page.ItemCount() > 0)
        selectItemRow(page.CurrentItem(), true);
    updateItemMarks();
    updateActions();
}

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

void TCaseStudyPagesForm::updateActions()
{
    const int pageRow = SelectedPageRow();
    const int pageCount = lvPages->topLevelItemCount();
    const int itemRow = SelectedItemRow();
    const int itemCount = lvPageItems->topLevelItemCount();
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

void TCaseStudyPagesForm::showEvent(QShowEvent *event)
{
    TUIStateForm::showEvent(event);
    lvPages->setFocus(Qt::OtherFocusReason);
}
