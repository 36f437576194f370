#pragma once

#include <PagedTextReplace.h>

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CasePageList;
class PagedTextUndo;
class QTextDocument;
class RichTextEditor;
class RichTextPagedView;
class RichTextView;
class RVPagedDocument;
class TCaseStudyTab;
class TRadioPanel;
class TRVStyle;

// One case-study tab of a testlet: its title and a sheet holding the tab's rich text, or a row of
// radio buttons, one per titled item, over the text of the item chosen. The Designer edits the
// text; the Manager shows it read-only.
//
// A testlet may hold any number of tabs, so a page makes its sheet, radio panel and text view
// only when it is first shown or they are asked for; until then it keeps the tab's stored text
// and item titles, answers every question from them and gives them back unchanged.
class TCasePage
{
public:
    TCasePage(TRVStyle &style, const QString &title, bool readOnly);
    // Frees the sheet.
    ~TCasePage();
    TCasePage(const TCasePage &) = delete;
    TCasePage &operator=(const TCasePage &) = delete;

    // Appends an item and its button. For the first item with takeEditor set, the text shown
    // so far becomes that item's text; takeEditor also sets the button, which shows the item.
    void AddItem(const QString &title, bool takeEditor);
    void DeleteItem(int index);
    // Saves the text shown into the current item's stream (an editing page only).
    void StoreCurrent();
    QString GetTitle() const;
    void SetTitle(const QString &title);
    const QString &GetItemTitle(int index) const { return m_itemTitles.at(size_t(index)); }
    void SetItemTitle(int index, const QString &title);
    QByteArray &GetItemStream(int index) { return m_streams.at(size_t(index)); }
    const QByteArray &GetItemStream(int index) const { return m_streams.at(size_t(index)); }
    // The first item whose button is set, -1 when none.
    int GetCheckedIndex() const;
    void ShowItem(int index);
    void SelectItem(int index);
    void RadioClick();
    void SwapItems(int a, int b);

    // Puts a stored text into the page, unmodified: the tab's own text (a tab without items) or
    // the item shown. A page without its view keeps the bytes until it is shown; answers whether
    // all of it could be read.
    bool LoadContent(const QByteArray &bytes);
    // The tab's own text as it is now: the bytes kept, or the view's document saved.
    QByteArray Content() const;
    // Fills the page from a stored tab's item titles and texts, item active current. The
    // radio buttons and the view follow when the page is shown.
    void LoadItems(std::vector<QString> titles, std::vector<QByteArray> streams, int active);

    int ItemCount() const { return int(m_streams.size()); }
    int CurrentItem() const { return m_currentItem; }
    // The sheet, null until it is made.
    QWidget *Sheet() const { return m_sheet; }
    // The sheet as a child of parent, made now when it was not; it makes its widgets when it is
    // first shown.
    QWidget *MakeSheet(QWidget *parent);
    // The widgets of the page, made when first asked for.
    RichTextView *View() const;
    // The editor of an editing page; null on a read-only page.
    RichTextEditor *Editor() const;
    // A text too long for the view is shown a part at a time in the paged view instead, until
    // the author begins to change it. The paged view is null until such a text is shown.
    bool IsPaged() const;
    RichTextPagedView *PagedView() const { return m_paged; }
    // The widget that shows the text now: the paged view or the view.
    QWidget *TextWidget() const;
    // Moves the text shown a part at a time into the editor with start to end of its plain text
    // selected, after asking where it is very long; false when it stays paged. True at once
    // when the text is not paged.
    bool EditPaged(qsizetype start, qsizetype end);
    // The bytes the paged view shows; empty when it shows none.
    const QByteArray &PagedBytes() const { return m_pagedBytes; }
    // After Replace All through the text of the paged view: the text after it is the page's (or
    // its item's) from now on, shown with the run's last replacement selected, and the paged
    // view's undo takes the run back.
    void KeepReplacedText(const PagedTextReplace::Change &change);
    TRadioPanel *RadioPanel() const;
    // Whether the page has made its radio panel and view.
    bool HasWidgets() const { return m_view != nullptr; }
    bool isReadOnly() const { return m_isReadOnly; }
    // Told of every change an editing page makes to its tabs and items.
    void SetOnModified(std::function<void()> handler) { m_onModified = std::move(handler); }
    // Told when the text of an editing page's editor changes, except while the page itself
    // loads an item or its own text into it (showing an item is no edit).
    void SetOnEditorChange(std::function<void()> handler) { m_onEditorChange = std::move(handler); }
    // Runs with the editor of an editing page when the page makes it (at once when it has it).
    void SetOnEditorCreated(std::function<void(RichTextEditor &)> handler);

    // Whether text occurs in the page, without moving the editor's visible caret. flags: 1
    // match case, 2 forward, 4 whole words. With items, forward searches items start up to the
    // last, backward start down to 0; found is the first item with a hit. The current item is
    // searched in the editor, the others in their streams. Without items the editor's text is
    // searched and found is left alone.
    bool SearchText(int start, int &found, int flags, const QString &text) const;

private:
    class Sheet;

    // Makes the radio panel and the view and fills them from what the page keeps.
    void createWidgets();
    // The same from a const accessor: the widgets only show what the page holds.
    void createWidgetsShown() const;
    void modified();
    void applyViewMargins();
    void makeSheet();
    // Shows document, read from bytes, a part at a time.
    void showPaged(std::unique_ptr<RVPagedDocument> document, const QByteArray &bytes);
    // Shows the view instead of the paged view.
    void showView();
    // Shows bytes in the paged view, start to end selected, as the text of the page (or of its
    // item shown) from now on.
    void putPagedText(const QByteArray &bytes, qsizetype start, qsizetype end);
    // Whether text occurs in the text shown, or in a stored text; flags as SearchText.
    bool searchShown(int flags, const QString &text) const;
    bool searchStored(const QByteArray &bytes, int flags, const QString &text) const;

    QPointer<QWidget> m_sheet;
    QString m_title;
    TRVStyle &m_style;
    TRadioPanel *m_radioPanel = nullptr;
    RichTextView *m_view = nullptr;
    RichTextPagedView *m_paged = nullptr;
    // The undo of the Replace All runs through the paged view's text; the view's child.
    PagedTextUndo *m_pagedUndo = nullptr;
    // The bytes the paged view shows, written back while it shows them.
    QByteArray m_pagedBytes;
    std::vector<QString> m_itemTitles;
    std::vector<QByteArray> m_streams;
    // The tab's own text while the page has no view.
    QByteArray m_content;
    int m_currentItem = -1;
    bool m_isReadOnly;
    std::function<void()> m_onModified;
    std::function<void()> m_onEditorChange;
    std::function<void(RichTextEditor &)> m_onEditorCreated;
    bool m_isLoading = false;
};

// Searches text in the editor without moving its visible caret: from the start (forward) or
// the end (backward); flags as TCasePage::SearchText.
bool SearchEditorQuietly(RichTextView &editor, int flags, const QString &text);

// Fills a new page from a stored tab: its items with their texts, the tab's active item shown,
// or, for a tab without items, the tab's own text.
void FillCasePage(TCasePage &page, const TCaseStudyTab &tab);

// The text margins of the "All" view: 10 on the left and right, none above and below.
void ApplyAllViewMargins(RichTextView &all);

// The read-only paged view of "All", hidden, added to the layout of its sheet.
RichTextPagedView *MakePagedAllView(QWidget &sheet, TRVStyle &styles);

// Rebuilds the "All" view from the pages in order: each tab's title as a heading, then either
// each item's title and stored text or the tab's own text as shown. Editing pages store their
// current item before. Where that is long, pagedAll shows it a part at a time instead of all.
void BuildAllView(RichTextView &all, RichTextPagedView &pagedAll, const CasePageList &pages);
