#pragma once

#include "CasePageList.h"
#include "CaseStudyPagesHost.h"
#include "PropertyGridBinding.h"
#include "PropertyGridItemHelp.h"

#include <EditRun.h>
#include <FrameInterface.h>
#include <LeftItemRelease.h>
#include <PagedTextReplace.h>
#include <RVStyle.h>

#include <QFrame>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class IAuthoringHost;
class PagedTextUndo;
class QMenu;
class RichTextEditor;
class RichTextPagedView;
class RichTextView;
class TCasePage;
class TOXATabSet;
class TabPageControl;
class TTestlet;

// The content frame of testlet nodes: the overview text on the "Overview" strip tab, the
// case-study tabs (each a TCasePage, followed by the read-only "All" sheet) on the "Case Study"
// strip tab, and the testlet's title, time limit, exhibits and tabs in the property inspector.
// The testlet belongs to the document; the frame writes it back on StoreItem when modified.
// Loading, showing items, switching tabs and building "All" never mark the frame modified.
class TCaseStudyFrame : public QFrame, public IQuestionDesignerFrame, public ICaseStudyPages
{
    Q_OBJECT

public:
    static constexpr int overviewTab = 0;
    static constexpr int caseStudyTab = 1;

    explicit TCaseStudyFrame(QWidget *parent);
    ~TCaseStudyFrame() override;

    // Set up by the frame collection.
    // The page code and show-answer state the document keeps (the frame has no pages of its own).
    void SetDocumentPageState(std::function<quint8()> page, std::function<bool()> showAnswer);
    void SetRVStyle(TRVStyle *style);
    void SetEditorPopupMenu(QMenu *menu);
    void SetHost(IAuthoringHost *host) { m_host = host; }
    void SetInspector(IInspectorBinding *inspector) { m_inspector = inspector; }
    // The document's MarkModified.
    void SetModifiedNotifier(std::function<void()> notifier) { m_modifiedNotifier = std::move(notifier); }
    // Runs whenever one of the frame's editors takes the focus.
    void SetOnEditorEnter(std::function<void(QWidget *editor)> handler) { m_editorEnter = std::move(handler); }

    // ---- IQuestionDesignerFrame --------------------------------------------------------------
    bool GetVisible() const override { return isVisible(); }
    void SetVisible(bool value) override;
    void SetActivePage(quint8) override {}
    quint8 GetActivePage() const override;
    void SetShowAnswer(bool) override {}
    bool GetShowAnswer() const override;
    void ResetView() override;
    void ShowEditorPage() override;
    void FocusQuestionText() override;
    bool SearchText(const QString &text, int flags) override;
    bool InsertText(const QString &text) override;
    QString GetSelectedText() const override;
    void BeginReplaceAll() override;
    void EndReplaceAll() override;
    void CloseReplaceEdit() override { closeReplaceRun(); }
    void MoveCaretToEnd() override;
    void LoadItem(DocumentItem *item) override;
    // throws EWriteError
    void StoreItem(DocumentItem *item) override;
    void ClearItem() override;
    void RefreshPreview() override {}
    void CloseCalculator() override {}

    // ---- ICaseStudyPages (the Tabs dialog) ----------------------------------------------------
    int PageCount() const override { return m_pages.Count(); }
    TCasePage &Page(int index) override { return m_pages.Page(index); }
    QString PageTitle(int index) const override { return m_pages.Title(index); }
    int ActivePageIndex() const override;
    void ActivatePage(int index) override;
    void AddPage(const QString &title) override;
    void DeletePage(int index) override;
    void SwapPages(int a, int b) override;
    void BuildAllView() override;

    // modified := true and the modified notifier; the change handler of every editor.
    void EditorChange();
    // A tab's editor reports its changes here and runs the editor-enter handler on focus.
    void BindPageEditor(TCasePage &page);
    void FillDefaultOverview();
    void GoToFirstTab();
    void GoToLastTab();
    void BeginRedrawLock();
    void EndRedrawLock();
    // The page strip: "Overview" shows the overview editor, "Case Study" the tabs.
    void SelectStripTab(int tab);

    // The inspector items' edit buttons.
    void EditExhibits();
    void EditTabs();
    void RebuildInspector();
    void ShowPropertyHelp(InspectorItemId item);
    InspectorItemId ItemNamed(const QString &name) const;

    bool IsModified() const { return m_isModified; }
    TTestlet *Testlet() const { return m_testlet; }
    RichTextEditor *OverviewEditor() const { return m_overview; }
    // Shows a long overview a part at a time until the author begins to change it.
    RichTextPagedView *PagedOverview() const { return m_pagedOverview; }
    bool IsOverviewPaged() const;
    TabPageControl *PageControl() const { return pcCaseStudy; }
    RichTextView *AllView() const { return rvAll; }
    // Shows "All" a part at a time where it is long.
    RichTextPagedView *PagedAllView() const { return m_pagedAll; }
    TOXATabSet *PageStrip() const { return tsQuestion; }
    int RedrawLockCount() const { return m_redrawLock; }
    // The editor the author types into on the strip tab shown: the overview editor, the active
    // tab's editor, or none on "All".
    RichTextView *ActiveEditor() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pageChanged(int index);
    // Puts the sheet of the current tab into the page control.
    void showCurrentSheet();
    // Tells the page control of the number of tabs, "All" included, without a change of tab.
    void setTabCount();
    void applyStripTab();
    void buildInspector();
    InspectorItemId remember(InspectorItemId item, const QString &name, const QString &description);
    void refreshItem(const QString &name);
    bool isAllActive() const;
    // The number of items of tab index, its page made or not.
    int pageItemCount(int index) const;
    // Runs the editor-enter handler for the editor holding a hit and makes it the active control.
    void enterEditor(RichTextView &editor);
    bool searchFromCaret(RichTextView &editor, int flags, const QString &text);
    // Puts the caret at the start (forward) or end of the editor, then searches from it.
    bool searchFromEdge(RichTextView &editor, int flags, const QString &text);
    // Searches the text of page, which shows a part at a time or in its editor, from its caret
    // or from its start (forward) or end.
    bool searchPage(TCasePage &page, int flags, const QString &text, bool fromEdge);
    bool searchPaged(RichTextPagedView &paged, int flags, const QString &text, bool fromEdge);
    // The overview in the editor, or a part at a time where it is long.
    void loadOverview(const QByteArray &bytes);
    // Moves a paged overview into the editor with start to end selected; false when it stays paged.
    bool editPagedOverview(qsizetype start, qsizetype end);
    // The tab shown when it shows its text a part at a time, else null.
    TCasePage *activePagedPage() const;
    // The view of the text shown (overview or tab) when it shows it a part at a time, else null.
    RichTextPagedView *activePagedView() const;
    // Replace All's replacement of the selection of a text shown a part at a time, made in a copy
    // of the text (PagedTextReplace); false when the author would not have it changed.
    bool replaceInPaged(RichTextPagedView &paged, const QString &text);
    // After Replace All through a text shown a part at a time: its text after the run is shown
    // and kept, and its view's undo takes the run back.
    void keepReplaced(const PagedTextReplace::Change &change);
    // Shows bytes in the paged overview, start to end selected, as the overview from now on.
    void putOverview(const QByteArray &bytes, qsizetype start, qsizetype end);
    // Ends Replace All's edit in the text it replaces in (the run goes on).
    void closeReplaceRun();
    // Shows the page whose stored texts hold a hit (the item that holds it selected, where one
    // does) and searches it from its start (forward) or end.
    bool searchHitPage(int pageIndex, int item, int flags, const QString &text);
    bool searchPagesForward(int firstPage, int firstItem, int flags, const QString &text);
    bool searchPagesBackward(int firstPage, int firstItem, int flags, const QString &text);
    bool searchOverviewFromEnd(int flags, const QString &text);

    TRVStyle m_ownStyles;
    TRVStyle *m_styles = &m_ownStyles;
    QMenu *m_editorMenu = nullptr;
    IAuthoringHost *m_host = nullptr;
    IInspectorBinding *m_inspector = nullptr;
    std::function<void()> m_modifiedNotifier;
    std::function<void(QWidget *)> m_editorEnter;
    std::function<quint8()> m_documentPage;
    std::function<bool()> m_documentShowAnswer;

    TTestlet *m_testlet = nullptr;
    // A tab makes its page when it is first asked for, also by a query.
    mutable CasePageList m_pages;
    bool m_isModified = false;
    // While set, editor changes are loading, not editing.
    int m_quiet = 0;
    int m_redrawLock = 0;
    // The page active before the last change of the page control; null for "All".
    TCasePage *m_lastPage = nullptr;
    bool m_isNotifierConnected = true;
    bool m_isEnterConnected = true;
    // Replace All's replacements in the text being replaced in.
    EditRun m_replaceRun;
    // Replace All through a text shown a part at a time: the copy it replaces in.
    PagedTextReplace m_pagedReplace;
    // Frees what each tab Replace All leaves lets go of.
    LeftItemRelease m_leftTabs;

    TOXATabSet *tsQuestion;
    RichTextEditor *m_overview;
    RichTextPagedView *m_pagedOverview;
    // The undo of the Replace All runs through the paged overview; the view's child.
    PagedTextUndo *m_overviewUndo;
    // The bytes of the overview the paged view shows.
    QByteArray m_overviewBytes;
    TabPageControl *pcCaseStudy;
    QWidget *tshAll;
    RichTextView *rvAll;
    RichTextPagedView *m_pagedAll;

    QString m_exhibitsText;
    QString m_tabsText;
    QString m_title;
    qint32 m_timeLimit = 0;
    InspectorItemHelp m_itemHelp;
};
