// The print preview of the main window and the find, replace and print commands.

#include "MainFormUnit.h"

#include "DesignerPropertyGrid.h"
#include "ExplorerNode.h"
#include "PagePreview.h"
#include "PreviewPages.h"
#include "ScopeGuard.h"

#include <Exceptions.h>
#include <HeapPolicy.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>
#include <OXARender.h>
#include <TreePicturePainter.h>

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTextDocument>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// The find and print commands: name, caption, shortcut, help context.
struct CommandRow
{
    // The name serves as the action's object name, which action() looks up, and as the key into
    // the handler map of createFindAndPrintActions, so every name here needs an entry there or
    // handlers.at throws std::out_of_range; help is passed on to createAction as the action's help
    // context.
    const char16_t *name;
    const char16_t *caption;
    const char16_t *shortcut;
    int help;
};
// The File commands go into the File menu in this order, as one group placed before the
// recent-files separator.
constexpr CommandRow fileCommands[] = {
    {u"acFilePageSetup", u"Page Set&up...", u"", 0},
    {u"acFilePrintPreview", u"Print Pre&view", u"", 102},
    {u"acFilePrint", u"&Print...", u"Ctrl+P", 105},
};
// The Edit commands become a new Edit menu, in this order, when any of them has to be made.
constexpr CommandRow editCommands[] = {
    {u"acEditFind", u"&Find...", u"Ctrl+F", 111},
    {u"acEditFindNext", u"Find &Next", u"F3", 0},
    {u"acEditReplace", u"&Replace...", u"Ctrl+H", 112},
};

} // namespace

// Returns a pointer the caller does not own; the painter belongs to m_renderTree and is null until
// CreateRenderTree has run.
ITreePicturePainter *TAppMainForm::RenderTreePainter()
{
    return m_renderTree.get();
}

void TAppMainForm::createFindAndPrintActions()
{
    // The command set may already hold these actions, routed to the document's commands; only
    // the missing ones are made here, and put into the menus.
    const std::map<QString, std::function<void()>> handlers = {
        {u"acFilePageSetup"_s, [this] { m_examFile->PageSetup(); }},
        {u"acFilePrintPreview"_s, [this] { m_examFile->PrintPreview(); }},
        {u"acFilePrint"_s, [this] { m_examFile->Print(); }},
        {u"acEditFind"_s, [this] { m_examFile->Find(); }},
        {u"acEditFindNext"_s, [this] { m_examFile->FindNext(); }},
        {u"acEditReplace"_s, [this] { m_examFile->Replace(); }},
    };
    // Returns nullptr when an action of that name already exists, so an existing action is neither
    // made again nor added to a menu a second time; otherwise the new action is wired to the
    // document command registered under the same name.
    auto makeMissing = [this, &handlers](const CommandRow &row) -> QAction * {
        const QString name = QString::fromUtf16(row.name);
        if (action(name))
            return nullptr;
        return createAction(name, QString::fromUtf16(row.caption), QKeySequence(QString::fromUtf16(row.shortcut)),
                            row.help, handlers.at(name));
    };
    QList<QAction *> fileActions;
    for (const CommandRow &row : fileCommands)
        if (QAction *made = makeMissing(row))
            fileActions.append(made);
    // The group goes into the File menu only when that menu and its recent-files separator exist,
    // and a separator then parts it from the recent files.
    if (!fileActions.isEmpty() && m_fileMenu && m_recentFilesSeparator) {
        m_fileMenu->insertActions(m_recentFilesSeparator, fileActions);
        m_fileMenu->insertSeparator(m_recentFilesSeparator);
    }
    QList<QAction *> editActions;
    for (const CommandRow &row : editCommands)
        if (QAction *made = makeMissing(row))
            editActions.append(made);
    // The Edit menu is inserted before the second top-level menu, so it sits right after the first
    // one; with fewer than two menus the null position appends it at the end.
    if (!editActions.isEmpty()) {
        auto *edit = new QMenu(u"&Edit"_s, menuBar());
        edit->setObjectName(u"mnuEdit"_s);
        edit->addActions(editActions);
        const QList<QAction *> menus = menuBar()->actions();
        menuBar()->insertMenu(menus.size() > 1 ? menus.at(1) : nullptr, edit);
    }
}

void TAppMainForm::refreshPrintActions()
{
    // Preview is mode 1; any other value of m_previewMode counts as the normal view here.
    const bool preview = m_previewMode == 1;
    const bool open = m_examFile->IsOpen();
    auto enable = [this](const char16_t *name, bool value) {
        if (QAction *found = action(QString::fromUtf16(name)))
            found->setEnabled(value);
    };
    // Print stays available inside the preview, while page setup, preview and the find commands
    // need an open file and the normal view.
    enable(u"acFilePrint", open);
    for (const char16_t *name : {u"acFilePageSetup", u"acFilePrintPreview", u"acEditFind", u"acEditFindNext",
                                 u"acEditReplace"})
        enable(name, open && !preview);
    // Outside the preview, or with no preview widget, the page count is 0 and all four page
    // commands are disabled; with 3 pages on page 1, First and Previous are off and Next and Last
    // on, and on page 3 it is the reverse.
    const int pages = preview && PrintPreview ? PrintPreview->PageCount() : 0;
    const int current = pages > 0 ? PrintPreview->CurrentPage() : 0;
    enable(u"acPreviewClose", preview);
    enable(u"acPreviewFirstPage", pages > 0 && current != 1);
    enable(u"acPreviewPreviousPage", pages > 0 && current > 1);
    enable(u"acPreviewNextPage", pages > 0 && current != pages);
    enable(u"acPreviewLastPage", pages > 0 && current != pages);
    // The find dialogs check their own state again once the commands have changed.
    m_examFile->UpdateFindDialogs();
}

void TAppMainForm::CreatePrintPreview()
{
    // The printer is only used to lay out preview pages: SetPreviewMode applies the document's
    // page layout to it before the pages are counted.
    m_previewPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_previewPrinter->setOutputFormat(QPrinter::PdfFormat);
    PrintFooter = std::make_unique<QTextDocument>();

    // The preview sits beside the work panel and takes its place while it shows.
    QWidget *work = takeCentralWidget();
    // The work panel and the preview panel are stacked in one container, and only one of them
    // shows at a time; the preview gets the stretch when shown.
    auto *centre = new QWidget(this);
    centre->setObjectName(u"pnlCentre"_s);
    auto *centreLayout = new QVBoxLayout(centre);
    centreLayout->setContentsMargins(0, 0, 0, 0);
    centreLayout->setSpacing(0);
    centreLayout->addWidget(work);
    pnlPreview = new QWidget(centre);
    pnlPreview->setObjectName(u"pnlPreview"_s);
    auto *previewLayout = new QVBoxLayout(pnlPreview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->setSpacing(0);
    PrintPreview = new PagePreview(pnlPreview);
    PrintPreview->setObjectName(u"PrintPreview"_s);
    previewLayout->addWidget(PrintPreview, 1);
    sbPrintPreview = new QStatusBar(pnlPreview);
    sbPrintPreview->setObjectName(u"sbPrintPreview"_s);
    sbPrintPreview->setSizeGripEnabled(false);
    m_previewPagePanel = new QLabel(sbPrintPreview);
    m_previewPagePanel->setObjectName(u"sbPrintPreviewPanel0"_s);
    // The fixed panel shows the "Page x of y" text written by updatePreviewStatus; the stretching
    // label after it fills the rest of the bar.
    m_previewPagePanel->setFixedWidth(180);
    m_previewPagePanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *stretch = new QLabel(sbPrintPreview);
    stretch->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sbPrintPreview->addPermanentWidget(m_previewPagePanel);
    sbPrintPreview->addPermanentWidget(stretch, 1);
    // The preview's status bar stays hidden here; SetPreviewMode shows it only when the View
    // status bar command is checked.
    sbPrintPreview->hide();
    previewLayout->addWidget(sbPrintPreview);
    centreLayout->addWidget(pnlPreview, 1);
    pnlPreview->hide();
    setCentralWidget(centre);
    connect(PrintPreview, &PagePreview::OnZoomChanged, this, [this] {
        // Zoom changes the preview makes by itself are copied into the zoom box only while the
        // preview is showing.
        if (m_previewMode == 1)
            showPreviewZoom();
    });

    PreviewToolbar = new QToolBar(u"Print Preview"_s, this);
    PreviewToolbar->setObjectName(u"PreviewToolbar"_s);
    PreviewToolbar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, PreviewToolbar);
    PreviewToolbar->addAction(
        createAction(u"acPreviewClose"_s, u"&Close"_s, {}, 0, [this] { SetPreviewMode(0); }));
    PreviewToolbar->addSeparator();
    const std::pair<const char16_t *, const char16_t *> pages[] = {{u"acPreviewFirstPage", u"&First Page"},
                                                                   {u"acPreviewPreviousPage", u"P&revious Page"},
                                                                   {u"acPreviewNextPage", u"&Next Page"},
                                                                   {u"acPreviewLastPage", u"&Last Page"}};
    // Tags 1 to 4 follow the order of pages and are decoded by acPreviewPageExecute: 1 first, 2
    // previous, 3 next, 4 last.
    int tag = 1;
    for (const auto &[name, caption] : pages) {
        PreviewToolbar->addAction(createAction(QString::fromUtf16(name), QString::fromUtf16(caption), {}, 0,
                                               [this, tag] { acPreviewPageExecute(tag); }));
        ++tag;
    }
    PreviewToolbar->addSeparator();
    tbpZoomPercent = new QComboBox(PreviewToolbar);
    tbpZoomPercent->setObjectName(u"tbpZoomPercent"_s);
    tbpZoomPercent->setEditable(true);
    // Typed values are not added to the list, so the list's indexes keep matching
    // ZoomInput::Items, which tbpZoomPercentSelect depends on.
    tbpZoomPercent->setInsertPolicy(QComboBox::NoInsert);
    // What is typed is taken as typed: completing "20" to "200%" would change the zoom asked for.
    tbpZoomPercent->setCompleter(nullptr);
    tbpZoomPercent->setMaxVisibleItems(10);
    tbpZoomPercent->addItems(ZoomInput::Items());
    tbpZoomPercent->setMinimumContentsLength(10);
    PreviewToolbar->addWidget(tbpZoomPercent);
    // A pick from the list goes through its index; typed text is only applied when Return is
    // pressed.
    connect(tbpZoomPercent, &QComboBox::activated, this, [this](int index) { tbpZoomPercentSelect(index); });
    connect(tbpZoomPercent->lineEdit(), &QLineEdit::returnPressed, this,
            [this] { tbpZoomPercentText(tbpZoomPercent->lineEdit()->text()); });
    PreviewToolbar->hide();
}

// Mode 1 enters the preview and any other value leaves it; asking for the current mode only
// refreshes the commands.
void TAppMainForm::SetPreviewMode(quint8 mode)
{
    if (mode == m_previewMode) {
        refreshActions();
        return;
    }
    if (mode == 1) {
        // The guard sets the progress back to 0 on every way out of this branch, including the
        // early return after an error.
        const ScopeGuard resetProgress([this] { m_examFile->SetProgress(0); });
        // Pending messages are handled and the current item stored first, so the pages show the
        // latest edits; footer and page layout must be ready before PreviewPages is built on them,
        // and Count lays out pages to learn the total. On an Exception the pages and footer are
        // dropped and the mode stays unchanged.
        try {
            ProcessPendingMessages();
            m_examFile->StoreCurrentItem();
            m_examFile->BuildPrintFooter(*PrintFooter);
            m_examFile->ApplyPageLayout(*m_previewPrinter);
            m_previewPages = std::make_unique<PreviewPages>(
                *m_previewPrinter, PrintFooter.get(), [this](PagedPrinter &printer, const PrintedPieces &pieces) {
                    return m_examFile->PrintFile(printer, ::RenderFlag::All, nullptr, pieces);
                });
            m_previewPages->Count();
            m_examFile->DetachFormatting();
        } catch (const Exception &error) {
            m_previewPages.reset();
            PrintFooter->clear();
            ErrorBox(this, error.Message());
            return;
        }
        SuspendWindowRedraw();
        // The dock layout is saved so that leaving the preview can give the panels back their
        // sizes.
        m_layoutBeforePreview = saveState();
        m_hiddenForPreview.clear();
        const QList<QWidget *> normal = {ExamExplorer,      Properties,  StandardToolbar,
                                         NavigationToolbar, FormattingToolbar, statusBar(),
                                         static_cast<QWidget *>(m_workPanel)};
        // Only widgets visible right now are hidden and remembered, so leaving the preview shows
        // just these again and a panel hidden before stays hidden.
        for (QWidget *widget : normal) {
            if (widget && !widget->isHidden()) {
                m_hiddenForPreview.append(widget);
                widget->hide();
            }
        }
        pnlPreview->show();
        sbPrintPreview->setVisible(action(u"acViewStatusBar"_s)->isChecked());
        PreviewToolbar->show();
        m_previewMode = 1;
        // Each preview starts at 100%.
        PrintPreview->SetZoomFactor(1.0);
        // The counting pass kept the first pages: showing page 1 lays nothing out again.
        PrintPreview->SetPages(m_previewPages.get());
        ResumeWindowRedraw();
        showPreviewZoom();
        updatePreviewStatus();
        PrintPreview->setFocus();
    } else {
        SuspendWindowRedraw();
        // A remembered widget deleted in the meantime reads as null and is skipped.
        for (const QPointer<QWidget> &widget : std::as_const(m_hiddenForPreview))
            if (widget)
                widget->show();
        m_hiddenForPreview.clear();
        PreviewToolbar->hide();
        sbPrintPreview->hide();
        pnlPreview->hide();
        m_workPanel->show();
        // Showing the docks again shares the height anew; they get back the sizes they had.
        restoreState(m_layoutBeforePreview);
        ResumeWindowRedraw();
        // The pages and their drawings go with the preview.
        PrintPreview->SetPages(nullptr);
        m_previewPages.reset();
        PrintFooter->clear();
        releaseFreedMemory();
        m_previewMode = 0;
        // Focus goes back to the explorer tree, else to an enabled inspector, else stays where it
        // is.
        if (ExamExplorer->isVisible() && m_examTree->isEnabled())
            m_examTree->setFocus();
        else if (Properties->isVisible() && m_inspector->widget() && m_inspector->widget()->isEnabled())
            m_inspector->widget()->setFocus();
    }
    refreshActions();
}

void TAppMainForm::acPreviewPageExecute(int tag)
{
    const int pages = PrintPreview->PageCount();
    if (m_previewMode != 1 || pages < 1)
        return;
    const int current = PrintPreview->CurrentPage();
    // With 5 pages on page 3, tag 2 gives 2, tag 3 gives 4 and tag 4 gives 5; Previous on page 1
    // gives 0, which qBound raises to 1.
    const int target = tag == 1 ? 1 : tag == 2 ? current - 1 : tag == 3 ? current + 1 : pages;
    {
        // A page not kept is laid out again, which reports its progress like printing.
        const ScopeGuard resetProgress([this] { m_examFile->SetProgress(0); });
        try {
            PrintPreview->SetCurrentPage(qBound(1, target, pages));
        } catch (const Exception &error) {
            // If laying out the page fails, a message is shown and the status then reports
            // whatever page the preview is on.
            ErrorBox(this, error.Message());
        }
    }
    updatePreviewStatus();
    refreshActions();
}

void TAppMainForm::tbpZoomPercentSelect(int index)
{
    const QStringList items = ZoomInput::Items();
    if (index < 0 || index >= items.size())
        return;
    // The last two list entries are the fit modes, page width and then full page; every other
    // entry is read as a percentage, so "150%" becomes a factor of 1.5.
    if (index == items.size() - 2)
        PrintPreview->SetZoomMode(PagePreview::ZoomMode::PageWidth);
    else if (index == items.size() - 1)
        PrintPreview->SetZoomMode(PagePreview::ZoomMode::FullPage);
    else
        PrintPreview->SetZoomFactor(ZoomInput::Parse(items.at(index)).Percent / 100.0);
    showPreviewZoom();
}

void TAppMainForm::tbpZoomPercentText(const QString &text)
{
    const ZoomInput::Result result = ZoomInput::Parse(text);
    // An out-of-range value is warned about; it and any other result that is not accepted leave
    // the zoom as it was and put its value back in the box.
    if (result.Outcome == ZoomInput::Result::Kind::OutOfRange)
        WarningBox(this, ZoomInput::RangeWarning());
    if (result.Outcome != ZoomInput::Result::Kind::Accepted) {
        showPreviewZoom();
        return;
    }
    PrintPreview->SetZoomFactor(result.Percent / 100.0);
    showPreviewZoom();
}

void TAppMainForm::showPreviewZoom()
{
    // Signals are blocked so that rewriting the box does not trigger activated and run
    // tbpZoomPercentSelect again; index -1 leaves no list entry selected, and a factor of 1.254
    // shows as "125%".
    const QSignalBlocker quiet(tbpZoomPercent);
    tbpZoomPercent->setCurrentIndex(-1);
    tbpZoomPercent->setEditText(QString::number(std::lround(PrintPreview->ZoomFactor() * 100)) + u'%');
}

QString TAppMainForm::PreviewPageText() const
{
    return m_previewPagePanel->text();
}

void TAppMainForm::updatePreviewStatus()
{
    // For page 2 of 7 the panel reads "  Page 2 of 7".
    m_previewPagePanel->setText(u"  Page %1 of %2"_s.arg(PrintPreview->CurrentPage()).arg(PrintPreview->PageCount()));
}
