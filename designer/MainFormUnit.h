#pragma once

#include "ExamFile.h"
#include "ExamFrameUnit.h"
#include "KeyStates.h"

#include <RVStyle.h>
#include <UIStateForm.h>

#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class DesignerInspector;
class ExplorerView;
class IDesignerInspector;
class QAction;
class QActionGroup;
class TRVFControl;
struct TFontInfo;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class PagePreview;
class PreviewPages;
class QPrinter;
class QSplitter;
class QStatusBar;
class QTextDocument;
class QToolBar;
class QToolButton;
class RichTextView;
class TDesignerFrameCollection;
class TFlatPanel;
class TOXAProgressBar;
class TreePicturePainter;

// The Designer's main window: menus, toolbars, the "Exam Explorer" and "Properties" panels,
// the status bar and the work panel that hosts the content frames. It owns the document
// controller and the frame collection, keeps the window layout in the registry and runs the
// commands of the action list.
class TAppMainForm : public TUIStateMainForm, public IExamFileHost, public IExamFrameCommands
{
    Q_OBJECT

public:
    // Replacements of the dialogs (tests); an empty one uses the program's own dialog.
    struct Dialogs
    {
        std::function<std::optional<NewQuestionChoice>(QWidget *owner, bool isCaseStudyFile)> ChooseNewQuestion;
        std::function<std::optional<MoveTarget>(QWidget *owner, TExamCollection &exams, TExam *exam,
                                                TQuestionSet *block, bool examsOnly,
                                                const std::function<bool(const MoveTarget &)> &accepts)>
            ChooseMoveTarget;
        std::function<void(TQuestion &question)> FillFirstQuestion;
        // The exhibit editor; empty: the Exhibits dialog.
        std::function<bool(QWidget *owner, QByteArray &stream, qint32 &count)> EditExhibits;
    };

    // arguments: the command line after the program name.
    explicit TAppMainForm(const QStringList &arguments, Dialogs dialogs = {}, QWidget *parent = nullptr);
    ~TAppMainForm() override;

    TExamFile &ExamFile() { return *m_examFile; }
    TDesignerFrameCollection &FrameCollection() { return *m_frameCollection; }
    TRVStyle &Styles() { return rvsMain; }
    RichTextView *SearchView() const { return m_searchView; }
    TreePicturePainter &RenderTree() { return *m_renderTree; }
    TFlatPanel *WorkPanel() const { return m_workPanel; }
    ExplorerView *ExamTree() const { return m_examTree; }
    IDesignerInspector *Inspector() const;
    // The inspector of the "Properties" panel as the frames fill it.
    DesignerInspector &PropertyInspector() const { return *m_inspector; }
    quint8 NewFileKind() const { return m_newFileKind; }

    // ---- the work-area redraw lock ---------------------------------------------------------
    void BeginWorkAreaUpdate() override;
    void EndWorkAreaUpdate() override;
    void SuspendWorkAreaRedraw();
    void ResumeWorkAreaRedraw() override;
    void SuspendWindowRedraw();
    void ResumeWindowRedraw();
    int RedrawLockCount() const { return m_redrawLockCount; }

    // ---- layout ----------------------------------------------------------------------------
    void LoadLayout();
    void SaveLayout();
    void LoadDefaultLayout();
    void SaveDefaultLayout();
    void UpdateToolbarChecks();

    // ---- files from outside, errors ---------------------------------------------------------
    void ProcessCommandLine();
    // Files dropped on the window: only the first counts.
    void DropFiles(const QStringList &files);
    void ApplicationException(const QString &message);
    void UpdateKeyStatePanels();
    // Where the key-state panels read Caps Lock and Num Lock (tests give their own reader).
    KeyStates &KeyStateReader() { return m_keyStates; }

    // ---- operations other modules call ------------------------------------------------------
    void ShowPropertiesWindow() override;
    // ---- the item list's commands (IExamFrameCommands) ----------------------------------------
    void NewQuestionCommand() override { acExamNewQuestionExecute(); }
    void NewTestletCommand() override { acExamNewTestletExecute(); }
    void NewQuestionSetCommand() override { acExamNewQuestionSetExecute(); }
    void FocusNextPane(bool forward);
    void CloseInspectorDropDown();
    // The application became active or inactive: both panels repaint their captions and the
    // inspector its selection.
    void ApplicationActivate();
    void ApplicationDeactivate();
    // A docked panel is being resized by its splitter.
    bool IsDockResizing() const { return m_isDockResizing; }
    void SetNewFileKind(quint8 kind);

    // ---- the commands ----------------------------------------------------------------------
    void acFileNewExecute();
    void acFileNewStandardExecute();
    void acFileNewCaseStudyExecute();
    void acFileOpenExecute();
    void acFileCloseExecute();
    void acFileSaveExecute();
    void acFileSaveAsExecute();
    void acExamNewQuestionExecute();
    void acExamNewExamExecute();
    void acExamNewTestletExecute();
    void acExamNewQuestionSetExecute();
    void acExamDeleteQuestionExecute();
    void acExamDeleteExamExecute();
    void acExamDeleteQuestionSetExecute();
    void acExamDeleteObjectExecute();
    void acExamMoveExecute(int tag);
    void acExamMoveToExecute();
    void acNavigationItemExecute(int tag);
    void acViewExamExplorerExecute();
    void acViewPropertiesExecute();
    void acViewSetDefaultLayoutExecute();
    void acViewToolbarsLockExecute();
    void acPropertiesSortExecute(bool categorized);
    void acGoToItemNumberExecute();
    void acFilePropertiesExecute();

    // ---- editing, formatting, find and print, help (MainFormCommands.cpp) -------------------
    TRVFControl &FormatControl() { return *m_formatControl; }
    QMenu *TextPopupMenu() const { return mnuText; }
    QMenu *ExplorerPopupMenu() const { return mnuExamExplorer; }
    // The shared handlers; the action's Tag tells the commands apart.
    void acTextOperationExecute(QAction *sender);
    void acFontStyleExecute(QAction *sender);
    void acParaStyleExecute(QAction *sender);
    void acParaListStyleExecute(QAction *sender);
    void acFontMonoWidthExecute();
    void acMergeParaExecute();
    void acEditInsertImageExecute();
    // Inserts a picture file into the bound editor; false (after telling the user) when it cannot.
    bool InsertPictureFile(const QString &fileName);
    // The explorer popup's items for the selected node (none: as they were).
    void PrepareExplorerPopup();
    // Runs the update handlers of every action.
    void refreshActions();
    QAction *action(const QString &name) const;

    // ---- IExamFileHost -----------------------------------------------------------------------
    QWidget *HostWindow() override { return this; }
    void SetStatusText(int panel, const QString &text) override;
    void SetCommentTexts(const QString &name, const QString &description) override;
    void ShowProgress(int position) override;
    void SetDocumentLook(bool isOpen) override;
    void SetCaseStudyCommandsVisible(bool visible) override;
    void RecentFilesChanged() override;
    void ProcessPendingMessages() override;
    bool IsExplorerVisible() const override;
    std::optional<NewQuestionChoice> ChooseNewQuestion(bool isCaseStudyFile) override;
    std::optional<MoveTarget> ChooseMoveTarget(TExamCollection &exams, TExam *exam, TQuestionSet *block,
                                               bool examsOnly,
                                               const std::function<bool(const MoveTarget &)> &accepts) override;
    void FillFirstQuestion(TQuestion &question) override;
    bool EditExhibits(QWidget *owner, QByteArray &stream, qint32 &count) override;

    // ---- print preview (MainFormPreview.cpp) ---------------------------------------------------
    // 1 shows the print preview in place of the work area, 0 the normal window again.
    void SetPreviewMode(quint8 mode) override;
    bool IsPreviewMode() const override { return m_previewMode == 1; }
    quint8 PreviewMode() const { return m_previewMode; }
    ITreePicturePainter *RenderTreePainter() override;
    PagePreview *PrintPreviewControl() const { return PrintPreview; }
    // tag 1 first, 2 previous, 3 next, 4 last page.
    void acPreviewPageExecute(int tag);
    // The zoom box: an item, or typed text.
    void tbpZoomPercentSelect(int index);
    void tbpZoomPercentText(const QString &text);
    QString PreviewPageText() const;

    QString StatusText(int panel) const;
    bool IsKeyPanelEnabled(int panel) const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The docks' popup: the toolbar commands (none in print preview).
    QMenu *createPopupMenu() override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void localFilesDropped(const QStringList &files) override;

private:
    void FormCreate();
    void CreateWorkArea();
    void CreateSearchView();
    void CreateExamExplorer();
    void CreateInspector();
    void CreateExamFile();
    void CreateFrameCollection();
    void CreateRenderTree();
    void createStatusBar();
    void createActions();
    void createMenus();
    void createToolbars();
    void createPopupMenus();
    void connectSignals();
    void createCommandActions();
    void createEditMenu();
    void createHelpMenu();
    void createCommandToolbars();
    void connectFormatControl();
    // The Formatting toolbar's boxes: an item chosen or typed (index -1: text that names none).
    int acceptTypedItem(QComboBox &box);
    // Whether the focused widget is the box or a part of it.
    static bool hasKeyboard(const QComboBox *box, const QWidget *focused);
    // After a style or size typed or chosen in a box: the keyboard goes back to the bound editor.
    void giveKeyboardBackToText();
    void applyFontStyleBox(int index);
    void applyFontSizeBox(int index);
    void bindFormatting(QWidget *editor);
    // Binds the rich-text editor of the work area that has the focus when the formatting
    // controller is not bound to it, whatever the order of its focus and caret events was.
    void bindFocusedEditor();
    // The enabling rules that follow the focus, run before a key can reach a shortcut.
    void refreshFocusRules();
    // What the application's events tell the window: keys and clicks.
    void watchApplicationEvent(QEvent *event);
    void refreshCommandActions(bool preview, bool open);
    void fontStateChanged(const TFontInfo &font);
    void paraStateChanged(quint8 alignment);
    void listStateChanged(bool inNumbering, bool inBullets);
    void CreatePrintPreview();
    void createFindAndPrintActions();
    void refreshPrintActions();
    void updatePreviewStatus();
    void showPreviewZoom();
    QAction *createAction(const QString &objectName, const QString &caption, const QKeySequence &shortcut,
                          int helpContext, std::function<void()> handler);
    void runGuarded(const std::function<void()> &work);
    void scheduleRefresh();
    void rebuildRecentFilesMenu();
    void showExplorerPopup(const QPoint &position);
    void setPopupVisibility();
    ExplorerNode *neighbourNode(ExplorerNode *node, int tag) const;

    Dialogs m_dialogs;
    KeyStates m_keyStates;
    QStringList m_arguments;
    TRVStyle rvsMain;
    std::unique_ptr<TExamFile> m_examFile;
    std::unique_ptr<TDesignerFrameCollection> m_frameCollection;
    std::unique_ptr<TreePicturePainter> m_renderTree;
    std::unique_ptr<DesignerInspector> m_inspector;
    TFlatPanel *m_workPanel = nullptr;
    RichTextView *m_searchView = nullptr;
    ExplorerView *m_examTree = nullptr;
    quint8 m_previewMode = 0;
    quint8 m_newFileKind = 0;
    int m_redrawLockCount = 0;
    bool m_isRefreshScheduled = false;
    bool m_isFirstShow = true;
    bool m_isDockResizing = false;

    PagePreview *PrintPreview = nullptr;
    std::unique_ptr<QPrinter> m_previewPrinter;
    std::unique_ptr<QTextDocument> PrintFooter;
    // The pages the preview shows; only while it shows.
    std::unique_ptr<PreviewPages> m_previewPages;
    QWidget *pnlPreview = nullptr;
    QToolBar *PreviewToolbar = nullptr;
    QComboBox *tbpZoomPercent = nullptr;
    QStatusBar *sbPrintPreview = nullptr;
    QLabel *m_previewPagePanel = nullptr;
    // What the preview hid, shown again when it is left.
    QList<QPointer<QWidget>> m_hiddenForPreview;
    // The docks' and toolbars' layout as it was when the preview took the window.
    QByteArray m_layoutBeforePreview;

    QDockWidget *ExamExplorer = nullptr;
    QDockWidget *Properties = nullptr;
    QToolBar *StandardToolbar = nullptr;
    QToolBar *NavigationToolbar = nullptr;
    QToolBar *FormattingToolbar = nullptr;
    QToolBar *ExamExplorerToolbar = nullptr;
    QToolBar *PropertiesToolbar = nullptr;
    QWidget *pnlPropertiesHost = nullptr;
    QSplitter *splProperties = nullptr;
    TFlatPanel *pnlComment = nullptr;
    QLabel *lblPropertyName = nullptr;
    QLabel *lblPropertyDesc = nullptr;
    QList<QLabel *> m_statusPanels;
    TOXAProgressBar *pgProgress = nullptr;
    QToolButton *tbsFileNew = nullptr;
    QLabel *lblFontStyle = nullptr;
    QComboBox *tbfFontStyle = nullptr;
    QComboBox *tbfFontSize = nullptr;
    QMenu *m_recentFilesMenu = nullptr;
    QAction *m_recentFilesSeparator = nullptr;
    QList<QAction *> m_recentFileActions;
    QMenu *mnuExamExplorer = nullptr;
    QMenu *mnuToolbarsPopUp = nullptr;
    QMenu *mnuText = nullptr;
    std::unique_ptr<TRVFControl> m_formatControl;
    QMenu *m_fileMenu = nullptr;
    // The window's connections to the application's signals, cut first in the destructor: the
    // application outlives the window and keeps signalling while its parts go.
    QList<QMetaObject::Connection> m_applicationConnections;
};

// The Designer's one main window, set before the window's construction runs.
extern TAppMainForm *AppMainForm;
