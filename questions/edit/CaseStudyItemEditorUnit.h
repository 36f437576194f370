#pragma once

#include <UIStateForm.h>

class CaptionListEditing;
class CaptionListModel;
class FlatBorderReportView;
class ICaseStudyPages;
class QAction;
class QLabel;
class QPushButton;
class TCasePage;
class TXPSpeedButton;

// The "Tabs" dialog of the testlet editor: the case-study tabs on the left, the items of the
// selected tab on the right, with add, rename, delete and move of both. It works on the live
// editor: every change takes effect at once, and closing the dialog undoes nothing. Both lists
// read their captions from the editor as rows are shown, so a testlet of a million tabs costs
// the dialog nothing per tab.
class TCaseStudyPagesForm : public TUIStateForm
{
    Q_OBJECT

public:
    static constexpr int MaxPages = 30;
    static constexpr int MaxItems = 30;

    explicit TCaseStudyPagesForm(QWidget *parent);
    // An edit still open is dropped: its text goes nowhere once the dialog is going away.
    ~TCaseStudyPagesForm() override;

    // Fills the tab list from the editor (which must outlive the dialog) and selects the row of
    // its active tab; with "All" active, the first tab is activated.
    void Setup(ICaseStudyPages &frame);

    void acAddPageExecute();
    void acRenamePageExecute();
    void acDeletePageExecute();
    void acPageMoveUpExecute();
    void acPageMoveDownExecute();
    void acAddItemExecute();
    void acRenameItemExecute();
    void acDeleteItemExecute();
    void acItemMoveUpExecute();
    void acItemMoveDownExecute();
    void lvPagesEdited(int row, const QString &text);
    void lvPageItemsEdited(int row, const QString &text);

    int SelectedPageRow() const;
    int SelectedItemRow() const;
    bool IsEditingPages() const;
    bool IsEditingItems() const;

    QLabel *lblPages;
    FlatBorderReportView *lvPages;
    QPushButton *cmdPagesAdd;
    QPushButton *cmdPagesRename;
    QPushButton *cmdPagesDelete;
    TXPSpeedButton *sbPageMoveUp;
    TXPSpeedButton *sbPageMoveDown;
    QLabel *lblPageItems;
    FlatBorderReportView *lvPageItems;
    QPushButton *cmdSubitemsAdd;
    QPushButton *cmdSubitemsRename;
    QPushButton *cmdSubitemsDelete;
    TXPSpeedButton *sbSubitemsMoveUp;
    TXPSpeedButton *sbSubitemsMoveDown;
    QPushButton *cmdClose;
    QAction *acAddPage;
    QAction *acRenamePage;
    QAction *acDeletePage;
    QAction *acPageMoveUp;
    QAction *acPageMoveDown;
    QAction *acAddItem;
    QAction *acRenameItem;
    QAction *acDeleteItem;
    QAction *acItemMoveUp;
    QAction *acItemMoveDown;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void connectSignals();
    void updateActions();
    void lvPagesSelectItem();
    void lvPageItemsSelectItem();
    // Selects and focuses the row; with the guard on, the selection only refills the lists.
    void selectPageRow(int row, bool guarded);
    void selectItemRow(int row, bool guarded);
    void fillItems();
    // The item list shows the items of page (none when null).
    void showItemsOf(TCasePage *page);
    void updateItemMarks();
    // Move the selected row one place: step -1 up, 1 down.
    void movePage(int step);
    void moveItem(int step);

    ICaseStudyPages *m_frame = nullptr;
    // The page whose items the item list shows.
    TCasePage *m_itemsPage = nullptr;
    CaptionListModel *m_pagesModel = nullptr;
    CaptionListModel *m_itemsModel = nullptr;
    CaptionListEditing *m_pagesEditing = nullptr;
    CaptionListEditing *m_itemsEditing = nullptr;
    bool m_pagesGuard = false;
    bool m_itemsGuard = false;
};
