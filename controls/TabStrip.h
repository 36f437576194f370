#pragma once

#include "TabStripState.h"

#include <QString>
#include <QWidget>

#include <functional>

class QStyleOptionTab;
class QToolButton;

// A row of tabs over a page, drawn as the style draws tab bars, that lays out only the tabs in
// view: captions are asked of the owner for those tabs alone, so adding a million tabs is one
// step and a change of tab costs the same at any count. Tabs that do not fit scroll by the
// arrow buttons at the right end; the mouse wheel and the arrow keys change the current tab.
class TabStrip : public QWidget
{
    Q_OBJECT

public:
    // The caption of tab index.
    using Captions = std::function<QString(int index)>;

    explicit TabStrip(QWidget *parent = nullptr);

    void setCaptions(Captions captions);
    QString tabText(int index) const;
    int count() const { return m_state.count(); }
    // Replaces all tabs by count tabs at once; the current tab is kept where it still exists.
    void setCount(int count);
    void insertTabs(int index, int count);
    void removeTab(int index);
    void moveTab(int from, int to);
    // The captions changed: lays out the tabs in view again.
    void captionsChanged();

    int currentIndex() const { return m_state.current(); }
    // Emits currentChanged when the current tab changes.
    void setCurrentIndex(int index);
    const TabStripState &state() const { return m_state; }
    // The rectangle of tab index while it is in view, else an empty one.
    QRect tabRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void currentChanged(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int measure(int index) const;
    int tabHeight() const;
    void initTabOption(QStyleOptionTab &option, int index) const;
    // Fits the view to the width: the arrow buttons show and take their room when tabs lie
    // outside it.
    void layoutTabs();
    // Sets the current tab through the state and tells of a change.
    void applyCurrent(bool changed);

    TabStripState m_state;
    Captions m_captions;
    QToolButton *m_back;
    QToolButton *m_forward;
};
