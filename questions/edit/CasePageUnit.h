#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QRadioButton;
class QTabWidget;
class QTextDocument;
class RichTextEditor;
class RichTextView;
class TCaseStudyTab;
class TRadioPanel;
class TRVStyle;

// One case-study tab of a testlet: a sheet of the case-study page control holding the tab's
// rich text, or a row of radio buttons, one per titled item, over the text of the item chosen.
// The sheet always stands before the control's last sheet ("All"). The Designer edits the text;
// the Manager shows it read-only.
class TCasePage
{
public:
    static constexpr int maximumItems = 30;

    // Adds the sheet captioned title before the last sheet of pageControl and activates it.
    TCasePage(QTabWidget *pageControl, TRVStyle &style, const QString &title, bool readOnly);
    // Frees the sheet; its tab goes with it.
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
    QString GetItemTitle(int index) const;
    void SetItemTitle(int index, const QString &title);
    QByteArray &GetItemStream(int index) { return m_streams.at(size_t(index)); }
    const QByteArray &GetItemStream(int index) const { return m_streams.at(size_t(index)); }
    // The first item whose button is set, -1 when none.
    int GetCheckedIndex() const;
    void ShowItem(int index);
    void SelectItem(int index);
    void RadioClick();
    void SwapItems(int a, int b);

    // Puts a stored text into the editor, unmodified: the tab's own text (a tab without items)
    // or the item shown. Answers whether all of it could be read.
    bool LoadContent(const QByteArray &bytes);

    int ItemCount() const { return int(m_streams.size()); }
    int CurrentItem() const { return m_currentItem; }
    QWidget *Sheet() const { return m_sheet; }
    RichTextView *View() const { return m_view; }
    // The editor of an editing page; null on a read-only page.
    RichTextEditor *Editor() const;
    TRadioPanel *RadioPanel() const { return m_radioPanel; }
    bool isReadOnly() const { return m_isReadOnly; }
    // Told of every change an editing page makes to its tabs and items.
    void SetOnModified(std::function<void()> handler) { m_onModified = std::move(handler); }
    // Told when the text of an editing page's editor changes, except while the page itself
    // loads an item or its own text into it (showing an item is no edit).
    void SetOnEditorChange(std::function<void()> handler) { m_onEditorChange = std::move(handler); }

    // Whether text occurs in the page, without moving the editor's visible caret. flags: 1
    // match case, 2 forward, 4 whole words. With items, forward searches items start up to the
    // last, backward start down to 0; found is the first item with a hit. The current item is
    // searched in the editor, the others in their streams. Without items the editor's text is
    // searched and found is left alone.
    bool SearchText(int start, int &found, int flags, const QString &text) const;

private:
    QRadioButton *button(int index) const;
    void modified();
    void applyViewMargins();

    QPointer<QTabWidget> m_pageControl;
    QPointer<QWidget> m_sheet;
    TRadioPanel *m_radioPanel = nullptr;
    RichTextView *m_view = nullptr;
    std::vector<QByteArray> m_streams;
    int m_currentItem = -1;
    bool m_isReadOnly;
    std::function<void()> m_onModified;
    std::function<void()> m_onEditorChange;
    bool m_isLoading = false;
};

// Searches text in the editor without moving its visible caret: from the start (forward) or
// the end (backward); flags as TCasePage::SearchText.
bool SearchEditorQuietly(RichTextView &editor, int flags, const QString &text);

// Fills a new page from a stored tab: its items with their texts, the tab's active item shown,
// or, for a tab without items, the tab's own text.
void FillCasePage(TCasePage &page, const TCaseStudyTab &tab);

// The text margins of the "All" view: 10 on the left and right, none above and below.
void ApplyAllViewMargins(QTextDocument &document);

// Rebuilds the "All" view from the pages in order: each tab's title as a heading, then either
// each item's title and stored text or the tab's own text as shown. Editing pages store their
// current item before.
void BuildAllView(RichTextView &all, const std::vector<std::unique_ptr<TCasePage>> &pages);
