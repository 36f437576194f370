#pragma once

#include "AuthoringRules.h"
#include "PropertyGridBinding.h"
#include "PropertyGridItemHelp.h"

#include <EditRun.h>
#include <FrameInterface.h>
#include <OXAdit.h>
#include <RVStyle.h>
#include <ScopedLayoutPutOff.h>

#include <QFrame>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTextDocument>

#include <optional>

class IAuthoringHost;
class QMenu;
class QTextEdit;
class QTextTableCell;
class QuestionTableEditor;
class QuestionViewFrame;
class RichTextPagedView;
class TOXATabSet;
class TQuestion;

// What every question authoring frame shares: the page strip at the bottom with its page
// codes, the preview page that shows the question in the kind's view frame, the load steps
// that build the editor without marking, binding or focusing anything, modification tracking,
// the three events, the caret moves between the editor's tables and the inspector items
// "Complexity", "Section" and "Exhibits". Each kind adds its tables, data blocks and items.
// The question belongs to the document; the frame owns its page strip, editor and preview.
class QuestionAuthoringFrame : public QFrame, public IQuestionDesignerFrame
{
    Q_OBJECT

public:
    ~QuestionAuthoringFrame() override;

    bool GetVisible() const override;
    void SetVisible(bool value) override;
    void SetActivePage(quint8 page) override;
    quint8 GetActivePage() const override;
    void SetShowAnswer(bool value) override;
    bool GetShowAnswer() const override;
    void ResetView() override;
    void ShowEditorPage() override;
    void FocusQuestionText() override;
    bool SearchText(const QString &text, int flags) override;
    bool InsertText(const QString &text) override;
    QString TextRefusal(const QString &text) const override;
    QString GetSelectedText() const override;
    void BeginReplaceAll() override;
    void EndReplaceAll() override;
    void CloseReplaceEdit() override;
    void MoveCaretToEnd() override;
    // A question the frame cannot read is refused with "Invalid file format or corrupted
    // file." and forgotten, so nothing is ever stored over its bytes.
    void LoadItem(DocumentItem *item) override;
    // throws EWriteError
    void StoreItem(DocumentItem *item) override;
    void ClearItem() override;
    void RefreshPreview() override;
    void CloseCalculator() override;

    // Set up by the frame collection through the class.
    void SetRVStyle(TRVStyle *style);
    void SetEditorPopupMenu(QMenu *menu);
    void SetHost(IAuthoringHost *host);
    void SetInspector(IInspectorBinding *inspector) { m_inspector = inspector; }

    // The two borders of the content frames: a flat one-pixel line (the text, fill-in and
    // testlet frames) or the sunken client edge drawn flat, a button-shadow line outside a
    // button-face line (the tree and picture frames), each with its page strip's margins.
    enum class BorderVariant { FlatBorder, ClientEdge };
    BorderVariant Border() const { return m_borderVariant; }
    bool IsModified() const { return m_isModified; }
    TQuestion *Question() const { return m_question; }
    quint8 Kind() const { return m_kind; }
    QuestionTableEditor *Editor() const { return oxaQuestion; }
    TOXATabSet *PageStrip() const { return tsQuestion; }
    QuestionViewFrame *Preview() const;
    bool IsPreviewShown() const;

    // The inspector's OnCategoryTypeChanged and OnItemSelected.
    void RebuildInspector();
    void ShowPropertyHelp(InspectorItemId item);
    // The items made by the last BuildInspector, by display name (-1 when none).
    InspectorItemId ItemNamed(const QString &name) const;

Q_SIGNALS:
    void OnModified(QObject *sender);
    // A cell editor of the frame got the focus; tag is its table's (-100: plain text only).
    void OnEditorEnter(TCustomOXAdit *editor, int tag);
    void OnCaretLeave(TCustomOXAdit *editor, bool forward);

protected:
    // tabs: the page strip's captions; a frame that remembers the page code hands back the
    // code it was given until the user switches pages.
    QuestionAuthoringFrame(QWidget *parent, const QStringList &tabs, bool remembersPage);

    // Takes the kind's view frame as the preview: hidden, not detached, with its show-answer
    // and calculator buttons.
    void setPreview(QuestionViewFrame *preview);
    // Frames with an edit frame show it on the first page instead of the bare editor; the
    // editor then lives inside it.
    void setEditorPage(QWidget *page);

    virtual bool acceptsItem(const DocumentItem &item) const = 0;
    // Builds the editor's tables from the question (its blocks, or empty cells for a new
    // question, which then marks the frame modified). throws Exception (the data cannot be read)
    virtual void buildEditor(TQuestion &question) = 0;
    // Writes the kind's data blocks and fields into the question. throws EWriteError
    virtual void writeBlocks(TQuestion &question) = 0;
    // The kind's inspector items; the parents are the categories (or the root in flat mode).
    // A kind without a category name of its own puts its items into "Question", and the root
    // stays sorted by name in both modes.
    virtual void buildKindItems(InspectorItemId questionCategory, InspectorItemId kindCategory) = 0;
    virtual QString kindCategoryName() const = 0;
    // Forgets what the kind keeps per question (buttons, counts).
    virtual void clearKindState() {}
    // Frames with an edit frame stay modified after a store, so each later store writes the
    // blocks again; the others are clean once written.
    virtual bool staysModifiedAfterStore() const { return false; }
    // The host was set or changed.
    virtual void hostChanged() {}
    // What the first page shows: the question editor, or the kind's edit frame holding it (by
    // default the page set with setEditorPage).
    virtual QWidget *editorPage() const;
    // The page strip's change handler, run with the new tab before the strip changes.
    virtual void pageChanging(int newTab, bool &allowChange);
    // Gives the page strip, the first page and the preview their places in the frame.
    void layoutPages();
    // The items of the "Question" category; the default adds "Complexity", "Section" and
    // "Exhibits" and then the kind's items. A kind whose items interleave with these builds
    // them itself in its own order.
    virtual void buildQuestionItems(InspectorItemId questionCategory, InspectorItemId kindCategory);
    // The page area above the page strip; the default gives all of it to the first page.
    virtual void layoutPage(const QRect &page);
    // A page switch by tab index, before anything changes and after the new page shows, for
    // kinds with pages or panes of their own.
    virtual void pageLeaving(int currentTab, int newTab) { Q_UNUSED(currentTab); Q_UNUSED(newTab); }
    virtual void pageShown(int tab) { Q_UNUSED(tab); }

    // The three items every question has.
    void addComplexityItem(InspectorItemId questionCategory);
    void addSectionItem(InspectorItemId questionCategory);
    void addExhibitsItem(InspectorItemId questionCategory);

    // modified := true and OnModified.
    void markModified();
    void setModified(bool value) { m_isModified = value; }
    void refreshPreviewIfShown();
    // Remembers the display name and description of an item for ShowPropertyHelp.
    InspectorItemId remember(InspectorItemId item, const QString &name, const QString &description);
    IAuthoringHost *host() const { return m_host; }
    IInspectorBinding *inspector() const { return m_inspector; }
    // The window that owns the frame's message boxes.
    QWidget *boxOwner() const;
    TRVStyle &styles() const { return *m_styles; }
    // Shows the warning (if any) and asks the confirmation (if any); true when the value goes ahead.
    bool confirm(const InputVerdict &verdict);
    // While it lives the editor reports no change, takes no focus and fires no editor-enter
    // event; all three come back on every path, also when an exception passes.
    class EditorQuiet
    {
    public:
        explicit EditorQuiet(QuestionAuthoringFrame &frame);
        ~EditorQuiet();
        EditorQuiet(const EditorQuiet &) = delete;
        EditorQuiet &operator=(const EditorQuiet &) = delete;

    private:
        QuestionAuthoringFrame &m_frame;
        bool m_wasConnected;
        bool m_wasFocusTaking;
    };

    void setBorderVariant(BorderVariant variant);
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    QuestionTableEditor *oxaQuestion;
    TOXATabSet *tsQuestion;

private:
    void selectTab(int index);
    // Whether the current cell is one the file stores in the single-byte code page: a one-line
    // cell of the question table.
    bool isSingleByteCell() const;
    // Gives editor the editor menu the frame was given (Qt's own menu when it has none).
    void bindEditorMenu(QTextEdit &editor);
    // Searches the long text of a cell (shown a part at a time or in an editor of its own) from
    // a position of its plain text and selects the hit there.
    bool searchLongCell(const QTextTableCell &cell, const QString &text, QTextDocument::FindFlags flags,
                        qsizetype from);
    // The length of a long cell's plain text.
    qsizetype longCellLength(const QTextTableCell &cell) const;
    // Searches the long cells that stand between where a search starts and its hit in the
    // editor (or the end, when it has none), nearest first.
    bool searchLongCellsBetween(const QString &text, QTextDocument::FindFlags flags, const QTextCursor &from,
                                const QTextCursor &hit);
    // Replace All: a hit in another cell than the one being replaced in ends that cell's edit.
    void leaveReplacedCell(const QTextTableCell &cell);
    // Ends Replace All's edit in the current cell; a long text it replaced in without an editor
    // goes back to its view.
    void closeReplaceRun();
    // The selection Replace All holds in a long cell's text (taken whole or being replaced in);
    // null when it holds none there.
    QTextCursor heldSelection(const QTextTableCell &cell) const;
    // Replace All's replacement of the selection in a long cell shown a part at a time: made in
    // the cell's text without laying it out (see LongCells). False when the author, asked about a
    // very long text, says no.
    bool replaceInLongView(RichTextPagedView &view, const QString &text);
    int tabOfCode(quint8 code) const;
    quint8 codeOfTab(int index) const;
    void buildInspector();
    void editExhibits();
    // Puts the layout of the question off until Replace All ends (m_replaceRunLayout).
    void putOffReplaceRunLayout();

    TRVStyle m_ownStyles;
    TRVStyle *m_styles = &m_ownStyles;
    QPointer<QuestionViewFrame> m_preview;
    QPointer<QWidget> m_editorPage;
    QPointer<QMenu> m_editorMenu;
    IAuthoringHost *m_host = nullptr;
    IInspectorBinding *m_inspector = nullptr;
    TQuestion *m_question = nullptr;
    quint8 m_kind = 0;
    bool m_isModified = false;
    BorderVariant m_borderVariant = BorderVariant::FlatBorder;
    bool m_remembersPage = false;
    quint8 m_pageCode = 0;
    bool m_isPageChangedByUser = false;
    bool m_isSelectingPage = false;
    bool m_isEditorEnterConnected = true;
    qint32 m_complexity = 0;
    ChoiceList m_sections;
    QString m_exhibitsText;
    InspectorItemHelp m_itemHelp;
    // Replace All's replacements in the current cell.
    EditRun m_replaceRun;
    // Replace All lays the questions it passes out once, when it ends (or asks about a long text).
    std::optional<ScopedLayoutPutOff> m_replaceRunLayout;
};
