#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include <vector>

class QShortcut;
class TCustomTabSet;

// The captions of a tab strip. Every edit keeps the strip's selection consistent and repaints it.
class TTabList
{
public:
    explicit TTabList(TCustomTabSet &owner);
    TTabList(const TTabList &) = delete;
    TTabList &operator=(const TTabList &) = delete;

    int Count() const { return int(m_strings.size()); }
    QString Get(int index) const { return m_strings.value(index); }
    const QStringList &Strings() const { return m_strings; }
    int IndexOf(const QString &text) const { return int(m_strings.indexOf(text)); }

    int Add(const QString &text);
    // A tab inserted at or before the selected one keeps the same tab selected.
    void Insert(int index, const QString &text);
    // The selection becomes min(old, new count - 1); deleting the selected tab fires the click.
    void Delete(int index);
    void Put(int index, const QString &text);
    // No tab selected afterwards.
    void Clear();
    void AddStrings(const QStringList &strings);
    // Replaces the captions (no selection change here; the strip's SetTabs selects).
    void Assign(const QStringList &strings);

private:
    TCustomTabSet &m_owner;
    QStringList m_strings;
};

// A strip of sheet tabs hanging from its top edge, the selected tab open towards the page above.
// Tabs that do not fit are not shown; there are no scroll buttons.
class TCustomTabSet : public QWidget
{
    Q_OBJECT

public:
    enum class TTabStyle { tsStandard = 0, tsOwnerDraw = 1 };

    explicit TCustomTabSet(QWidget *parent = nullptr);
    ~TCustomTabSet() override;

    TTabList &Tabs() { return m_tabs; }
    const TTabList &Tabs() const { return m_tabs; }
    // Copies the captions, deselects and then selects tab 0 when there is one.
    void SetTabs(const QStringList &tabs);

    int TabIndex() const { return m_tabIndex; }
    // Nothing when value is the current tab. Outside -1 .. count - 1: throws Exception
    // "Tab index out of bounds". Otherwise OnChange may refuse; when it allows, the tab is
    // selected, OnClick fires and the strip repaints.
    void SetTabIndex(int value);

    int StartMargin() const { return m_startMargin; }
    void SetStartMargin(int value);
    int EndMargin() const { return m_endMargin; }
    void SetEndMargin(int value);
    QColor SelectedColor() const { return m_selectedColor; }
    void SetSelectedColor(const QColor &color);
    QColor UnselectedColor() const { return m_unselectedColor; }
    void SetUnselectedColor(const QColor &color);
    QColor BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const QColor &color);
    bool DitherBackground() const { return m_ditherBackground; }
    void SetDitherBackground(bool value);
    bool SoftTop() const { return m_softTop; }
    void SetSoftTop(bool value);
    TTabStyle Style() const { return m_style; }
    void SetStyle(TTabStyle value);
    int TabHeight() const { return m_tabHeight; }
    void SetTabHeight(int value);
    bool AutoScroll() const { return m_autoScroll; }
    void SetAutoScroll(bool value) { m_autoScroll = value; }
    // The number of tabs shown at the current width.
    int VisibleTabs() const;

    // The extent (left, width) of each tab that is shown, in order.
    QList<QPair<int, int>> TabExtents() const;
    // The tab area height: TabHeight when owner-drawn, else the control height - 1.
    int TabAreaHeight() const;
    // The tab hit by a left-button press at point, -1 when none.
    int TabAtPoint(const QPoint &point) const;
    // Selects the tab whose caption has the access key; true when the key was one.
    bool DialogChar(QChar key);

    QSize sizeHint() const override { return {185, 21}; }

    // Called by TTabList after it changed the captions; newTabIndex is the selection to keep.
    void tabsChanged(int newTabIndex, bool fireClick);
    void insertedAt(int index);

Q_SIGNALS:
    void OnChange(int newTab, bool &allowChange);
    void OnClick();
    void OnDrawTab(QPainter &tabCanvas, const QRect &rect, int index, bool selected);
    void OnMeasureTab(int index, int &tabWidth);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int tabWidth(int index) const;
    void paintBackground(QPainter &painter, int height);
    void paintTab(QPainter &painter, int index, int left, int width, bool isLast);
    void paintEdge(QPainter &painter, int left, bool isLeftSide, bool isSelected);
    void rebuildShortcuts();

    TTabList m_tabs;
    int m_tabIndex = -1;
    int m_startMargin = 5;
    int m_endMargin = 5;
    QColor m_selectedColor;
    QColor m_unselectedColor;
    QColor m_backgroundColor;
    bool m_ditherBackground = false;
    bool m_softTop = false;
    TTabStyle m_style = TTabStyle::tsStandard;
    int m_tabHeight = 20;
    bool m_autoScroll = true;
    std::vector<QShortcut *> m_shortcuts;
};
