/*
 * Implements a tab strip whose captions live in TTabList. After each edit the list calls back its
 * owner with the selection to keep; the owner then rebuilds the Alt+letter shortcuts and repaints.
 * TabExtents lays the tabs out left to right, with a slanted edge of edgeWidth between them, and
 * painting, hit testing and VisibleTabs all use it. User selection goes through SetTabIndex, where
 * OnChange may veto before OnClick fires. In owner-draw style, OnMeasureTab adjusts widths and
 * OnDrawTab draws each tab's contents.
 */
#include "OXATabSet.h"

#include "SystemColors.h"

#include <Exceptions.h>

#include <QApplication>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The horizontal room for a slanted edge: one sits before each tab's left and one after its right.
constexpr int edgeWidth = 12;

// Returns the upper-cased character after the first single '&', or a null QChar. "&&" stands for a
// literal ampersand and is skipped, so "A && &B" yields 'B'. A trailing '&' yields nothing,
// because the loop stops one short of the end.
QChar accessKey(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) != u'&')
            return caption.at(i + 1).toUpper();
        ++i;
    }
    return {};
}

} // namespace

// ---- TTabList --------------------------------------------------------------------------

TTabList::TTabList(TCustomTabSet &owner)
    : m_owner(owner)
{
}

// The selection index is kept as it is.
int TTabList::Add(const QString &text)
{
    m_strings.append(text);
    m_owner.tabsChanged(m_owner.TabIndex(), false);
    return Count() - 1;
}

void TTabList::Insert(int index, const QString &text)
{
    // The clamp puts an out-of-range index at the start or the end of the list.
    m_strings.insert(std::clamp(index, 0, Count()), text);
    m_owner.insertedAt(index);
}

void TTabList::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Taken before the removal, because afterwards another tab may sit at that index.
    const bool wasSelected = index == m_owner.TabIndex();
    m_strings.removeAt(index);
    // Example: with four tabs and tab 3 selected, deleting 3 leaves three tabs and selects min(3,
    // 2) = 2. Deleting a tab before the selected one keeps the same number, so the selection moves
    // to the next caption.
    m_owner.tabsChanged(std::min(m_owner.TabIndex(), Count() - 1), wasSelected);
}

void TTabList::Put(int index, const QString &text)
{
    if (index < 0 || index >= Count())
        return;
    m_strings[index] = text;
    m_owner.tabsChanged(m_owner.TabIndex(), false);
}

void TTabList::Clear()
{
    m_strings.clear();
    // -1 means no tab is selected.
    m_owner.tabsChanged(-1, false);
}

void TTabList::AddStrings(const QStringList &strings)
{
    m_owner.setUpdatesEnabled(false);
    m_strings.append(strings);
    m_owner.setUpdatesEnabled(true);
    // A single callback after the whole batch rebuilds the shortcuts and repaints once.
    m_owner.tabsChanged(m_owner.TabIndex(), false);
}

// Does not call back the owner, so the selection and the shortcuts are left to the caller; SetTabs
// does both.
void TTabList::Assign(const QStringList &strings)
{
    m_strings = strings;
}

// ---- TCustomTabSet ---------------------------------------------------------------------

TCustomTabSet::TCustomTabSet(QWidget *parent)
    : QWidget(parent)
    , m_tabs(*this)
{
    // paintEvent fills the whole widget with the background first, so no erase is needed.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The strip keeps the standard font whatever font its frame uses: every attribute is set.
    QFont standard = QApplication::font();
    standard.setResolveMask(QFont::AllPropertiesResolved);
    setFont(standard);
    // Default colours come from the system palette as seen by this widget.
    m_selectedColor = SystemColors::BtnFace(this);
    m_unselectedColor = SystemColors::AppWorkSpace(this);
    m_backgroundColor = SystemColors::BtnFace(this);
    resize(185, 21);
}

TCustomTabSet::~TCustomTabSet() = default;

void TCustomTabSet::SetTabs(const QStringList &tabs)
{
    m_tabs.Assign(tabs);
    // Resetting to -1 first keeps SetTabIndex(0) from returning early when tab 0 was already
    // selected, so OnChange and OnClick still fire.
    m_tabIndex = -1;
    rebuildShortcuts();
    if (m_tabs.Count() > 0)
        SetTabIndex(0);
    else
        update();
}

void TCustomTabSet::SetTabIndex(int value)
{
    if (value == m_tabIndex)
        return;
    // The bounds are checked before OnChange, so handlers only ever see valid indexes.
    if (value < -1 || value >= m_tabs.Count())
        throw Exception(u"Tab index out of bounds"_s);
    bool allowChange = true;
    Q_EMIT OnChange(value, allowChange);
    if (!allowChange)
        return;
    // Stored before OnClick so that handlers read the new TabIndex.
    m_tabIndex = value;
    Q_EMIT OnClick();
    update();
}

void TCustomTabSet::tabsChanged(int newTabIndex, bool fireClick)
{
    // Assigned directly, with no OnChange veto and no bounds check; the caller must pass -1 or a
    // valid index.
    m_tabIndex = newTabIndex;
    rebuildShortcuts();
    update();
    if (fireClick)
        Q_EMIT OnClick();
}

void TCustomTabSet::insertedAt(int index)
{
    // Example: with tab 2 selected, inserting at 1 selects 3 (the same caption), while inserting
    // at 3 leaves 2.
    tabsChanged(m_tabIndex >= index ? m_tabIndex + 1 : m_tabIndex, false);
}

void TCustomTabSet::SetStartMargin(int value)
{
    m_startMargin = value;
    update();
}

void TCustomTabSet::SetEndMargin(int value)
{
    m_endMargin = value;
    update();
}

void TCustomTabSet::SetSelectedColor(const QColor &color)
{
    m_selectedColor = color;
    update();
}

void TCustomTabSet::SetUnselectedColor(const QColor &color)
{
    m_unselectedColor = color;
    update();
}

void TCustomTabSet::SetBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

void TCustomTabSet::SetDitherBackground(bool value)
{
    m_ditherBackground = value;
    update();
}

void TCustomTabSet::SetSoftTop(bool value)
{
    m_softTop = value;
    update();
}

void TCustomTabSet::SetStyle(TTabStyle value)
{
    m_style = value;
    update();
}

void TCustomTabSet::SetTabHeight(int value)
{
    m_tabHeight = value;
    update();
}

int TCustomTabSet::TabAreaHeight() const
{
    return m_style == TTabStyle::tsOwnerDraw ? m_tabHeight : height() - 1;
}

int TCustomTabSet::tabWidth(int index) const
{
    // Measured in bold, the face of the selected caption, so a tab's width does not change when it
    // is selected.
    QFont bold = font();
    bold.setBold(true);
    // The ampersands are removed so that mnemonic markers take no width.
    const QString caption = QString(m_tabs.Get(index)).remove(u'&');
    int width = QFontMetrics(bold).horizontalAdvance(caption) + 10;
    if (m_style == TTabStyle::tsOwnerDraw)
        Q_EMIT const_cast<TCustomTabSet *>(this)->OnMeasureTab(index, width);
    return width;
}

QList<QPair<int, int>> TCustomTabSet::TabExtents() const
{
    QList<QPair<int, int>> extents;
    int x = m_startMargin + edgeWidth;
    for (int i = 0; i < m_tabs.Count(); ++i) {
        const int width = tabWidth(i);
        const int nextX = x + width + edgeWidth;
        // The first tab is always kept even if it overruns. Example: start margin 5, widths 40 and
        // 50, widget 120 wide, end margin 5: tab 0 sits at 17 and the next x is 69; tab 1 would
        // end at 131 > 115, so only tab 0 is shown.
        if (i > 0 && nextX > this->width() - m_endMargin)
            break;
        extents.append({x, width});
        x = nextX;
    }
    return extents;
}

int TCustomTabSet::VisibleTabs() const
{
    return int(TabExtents().size());
}

int TCustomTabSet::TabAtPoint(const QPoint &point) const
{
    const int area = TabAreaHeight();
    if (point.y() < 0 || point.y() >= area)
        return -1;
    // Hits reach into the slanted edges: 4 px in the upper half of the tab area and 6 px in the
    // lower half. With an area of 20, y below 10 uses 4.
    const int widen = point.y() < area / 2 ? 4 : 6;
    const auto extents = TabExtents();
    for (int i = 0; i < extents.size(); ++i) {
        const auto [left, width] = extents.at(i);
        if (point.x() >= left - widen && point.x() < left + width + widen)
            return i;
    }
    return -1;
}

bool TCustomTabSet::DialogChar(QChar key)
{
    for (int i = 0; i < m_tabs.Count(); ++i) {
        // The first caption with that key wins, and the comparison ignores case.
        if (accessKey(m_tabs.Get(i)) == key.toUpper()) {
            if (i != m_tabIndex)
                SetTabIndex(i);
            // True even when the tab is already selected, so the key is consumed either way.
            return true;
        }
    }
    return false;
}

void TCustomTabSet::rebuildShortcuts()
{
    for (QShortcut *shortcut : m_shortcuts)
        shortcut->deleteLater();
    m_shortcuts.clear();
    for (int i = 0; i < m_tabs.Count(); ++i) {
        const QChar key = accessKey(m_tabs.Get(i));
        if (key.isNull())
            continue;
        auto *shortcut = new QShortcut(QKeySequence(u"Alt+"_s + key), this);
        // The lambda captures the key, not the index, so DialogChar looks up whichever caption
        // holds that key when the shortcut fires.
        connect(shortcut, &QShortcut::activated, this, [this, key] { DialogChar(key); });
        m_shortcuts.push_back(shortcut);
    }
}

void TCustomTabSet::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const int tab = TabAtPoint(event->position().toPoint());
    // A press that hits no tab leaves the selection unchanged.
    if (tab >= 0)
        SetTabIndex(tab);
}

void TCustomTabSet::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        update();
    QWidget::changeEvent(event);
}

void TCustomTabSet::paintBackground(QPainter &painter, int height)
{
    QImage pattern(8, 8, QImage::Format_RGB32);
    pattern.fill(m_backgroundColor);
    if (m_ditherBackground) {
        // A checkerboard: each row starts at x = y % 2 and whitens every other pixel. The 8×8
        // image is tiled by the brush.
        for (int y = 0; y < 8; ++y)
            for (int x = y % 2; x < 8; x += 2)
                pattern.setPixelColor(x, y, Qt::white);
    }
    painter.fillRect(QRect(0, 0, width(), height), QBrush(pattern));
}

void TCustomTabSet::paintEdge(QPainter &painter, int left, bool isLeftSide, bool isSelected)
{
    const int area = TabAreaHeight();
    const int bottom = area - 1;
    QPolygon inside;
    QLine slant;
    if (isLeftSide) {
        // The left edge runs from 3 px in at the top to 11 px in at the bottom. It is filled
        // towards the tab body on its right.
        slant = QLine(left + 3, 0, left + 11, bottom);
        inside << QPoint(left + 3, 0) << QPoint(left + edgeWidth, 0) << QPoint(left + edgeWidth, bottom)
               << QPoint(left + 11, bottom);
    } else {
        // The right edge runs from 9 px in at the top back to 1 px in at the bottom, or 2 px for a
        // selected tab.
        const int bottomX = left + (isSelected ? 2 : 1);
        slant = QLine(left + 9, 0, bottomX, bottom);
        inside << QPoint(left, 0) << QPoint(left + 9, 0) << QPoint(bottomX, bottom) << QPoint(left, bottom);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(isSelected ? m_selectedColor : m_unselectedColor);
    painter.drawPolygon(inside);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(SystemColors::WindowFrame(this));
    painter.drawLine(slant);
    if (isLeftSide && isSelected) {
        // A selected tab's left slant gets a highlight line one pixel inside it.
        painter.setPen(SystemColors::BtnHighlight(this));
        painter.drawLine(slant.translated(1, 0));
    }
}

void TCustomTabSet::paintTab(QPainter &painter, int index, int left, int width, bool isLast)
{
    const bool isSelected = index == m_tabIndex;
    const int area = TabAreaHeight();
    const int edgeLeft = left - edgeWidth;
    // Both edges between two tabs share edgeLeft, and the one belonging to a selected tab is drawn
    // second so it covers its neighbour's.
    if (index == 0) {
        paintEdge(painter, edgeLeft, true, isSelected);
    } else {
        const bool previousSelected = index - 1 == m_tabIndex;
        if (!isSelected && previousSelected) {
            paintEdge(painter, edgeLeft, true, false);
            paintEdge(painter, edgeLeft, false, true);
        } else if (isSelected) {
            paintEdge(painter, edgeLeft, false, false);
            paintEdge(painter, edgeLeft, true, true);
        } else {
            paintEdge(painter, edgeLeft, true, false);
            paintEdge(painter, edgeLeft, false, false);
        }
    }
    // With SoftTop the body extends one pixel lower.
    const QRect tabRect(left, 0, width, area + (m_softTop ? 1 : 0));
    painter.fillRect(tabRect, isSelected ? m_selectedColor : m_unselectedColor);
    if (m_style == TTabStyle::tsOwnerDraw) {
        Q_EMIT OnDrawTab(painter, tabRect, index, isSelected);
    } else {
        QFont captionFont = font();
        captionFont.setBold(isSelected);
        painter.setFont(captionFont);
        // The caption's TextShowMnemonic underlines the access letter. Unselected captions use the
        // highlight-text colour on the unselected fill.
        painter.setPen(isSelected ? SystemColors::WindowText(this) : SystemColors::HighlightText(this));
        painter.drawText(tabRect.adjusted(0, 2, 0, 0).translated(1, 1), Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic,
                         m_tabs.Get(index));
    }
    if (isLast)
        paintEdge(painter, left + width, false, isSelected);
    painter.setPen(SystemColors::WindowFrame(this));
    const int bottomLine = m_softTop ? area - 2 : area - 1;
    painter.drawLine(left, bottomLine, left + width - 1, bottomLine);
    // Unselected tabs get a frame line across their body and both edges, at row 0 with SoftTop,
    // else at row 1 with the selected colour above it. The selected tab lacks this line and so
    // stays open.
    if (!isSelected) {
        if (m_softTop) {
            painter.drawLine(left - edgeWidth, 0, left + width + edgeWidth - 1, 0);
        } else {
            painter.drawLine(left - edgeWidth, 1, left + width + edgeWidth - 1, 1);
            painter.setPen(m_selectedColor);
            painter.drawLine(left - edgeWidth, 0, left + width + edgeWidth - 1, 0);
        }
    }
}

void TCustomTabSet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Background is filled at least TabAreaHeight + 5 high; painting outside the widget is
    // clipped.
    paintBackground(painter, std::max(height(), TabAreaHeight() + 5));
    painter.setPen(m_selectedColor);
    // The strip's top row starts in the selected colour; the frame line is drawn over it at row 0
    // with SoftTop, else below it at row 1.
    painter.drawLine(0, 0, width() - 1, 0);
    painter.setPen(SystemColors::WindowFrame(this));
    if (m_softTop)
        painter.drawLine(m_startMargin + 4, 0, width() - 1, 0);
    else
        painter.drawLine(0, 1, width() - 1, 1);
    const auto extents = TabExtents();
    // Unselected tabs first, the selected one last, so its open top lies over its neighbours.
    for (int i = 0; i < extents.size(); ++i) {
        if (i != m_tabIndex)
            paintTab(painter, i, extents.at(i).first, extents.at(i).second, i == extents.size() - 1);
    }
    // A selected tab that does not fit is not painted.
    if (m_tabIndex >= 0 && m_tabIndex < extents.size())
        paintTab(painter, m_tabIndex, extents.at(m_tabIndex).first, extents.at(m_tabIndex).second,
                 m_tabIndex == extents.size() - 1);
}
