#pragma once

#include <QAbstractScrollArea>
#include <QString>

#include <vector>

class QStyleOptionButton;

// A borderless panel holding a group of radio buttons made at run time, one per caption, laid out
// left to right in rows that wrap at the panel's width; the panel grows to fit its rows.
//
// A tab read from a file may hold any number of items, so the panel keeps no widget per button:
// it keeps each caption with its place and paints the buttons in view with the style's radio
// button. Up to MaxShownRows rows the panel grows to show them all; past that it stays that tall
// and scrolls its rows, so that a tab of a hundred thousand items neither makes its window
// taller than any screen nor gives the painter a widget per item to walk.
class TCustomRadioPanel : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // The rows shown at most before the panel scrolls: an item per row for a tab of as many
    // items as the Tabs dialog adds.
    static constexpr int MaxShownRows = 30;

    explicit TCustomRadioPanel(QWidget *parent = nullptr);

    // Appends a button with the caption after the last one and answers its index.
    int AddButton(const QString &caption);
    // Frees that button; the later ones move up one place.
    void DeleteButton(int index);
    void ClearButtons();
    // Re-measures one button from its current caption.
    void UpdateButtonWidth(int index);

    int Count() const { return int(m_buttons.size()); }
    const QString &Caption(int index) const { return m_buttons.at(std::size_t(index)).caption; }
    // Changes a caption; UpdateButtonWidth and ArrangeButtons then place it anew.
    void SetCaption(int index, const QString &caption);
    // Where the button is, in the panel's own pixels (its rows scrolled as shown now).
    QRect ButtonRect(int index) const;
    // The checked button, -1 when none.
    int CheckedIndex() const { return m_checked; }
    // Checks the button (and scrolls it into view) without reporting a change, as setting a
    // radio button's check does not click it; -1 checks none.
    void SetChecked(int index);
    // A click on the button: it is checked and OnChange reports it, as a click of the mouse or
    // the keyboard does.
    void Click(int index);

    int RowHeight() const { return m_rowHeight; }
    int TopMargin() const { return m_topMargin; }
    void SetTopMargin(int value);
    int BottomMargin() const { return m_bottomMargin; }
    void SetBottomMargin(int value);

    // Places the buttons in rows and sets the panel's height to the last row's bottom plus the
    // bottom margin (at most MaxShownRows rows; the rest scroll).
    void ArrangeButtons();

Q_SIGNALS:
    void OnChange(TCustomRadioPanel *sender, int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Button
    {
        QString caption;
        int width = 0;
        QPoint place = {};   // in the panel's rows, before scrolling
    };

    int buttonWidth(const QString &caption) const;
    int clientWidth() const;
    // Where button index stands in the viewport, scrolled.
    QRect viewRect(int index) const;
    // Places the buttons from first on after the one before it.
    void placeFrom(int first);
    // Sets the height, and the scroll bar when the rows pass MaxShownRows.
    void fitHeight();
    int contentHeight() const;
    int scrollOffset() const;
    // The button under a point of the viewport; -1 none.
    int buttonAt(const QPoint &point) const;
    // The first button whose row reaches below y of the rows.
    int firstButtonBelow(int y) const;
    void initOption(QStyleOptionButton &option, int index) const;
    void updateButton(int index);
    void ensureVisible(int index);
    // The button the keyboard acts on: the checked one, else the first.
    int keyboardButton() const;

    int m_rowHeight = 22;
    int m_topMargin = 0;
    int m_bottomMargin = 0;
    std::vector<Button> m_buttons;
    int m_checked = -1;
    int m_hovered = -1;
    int m_pressed = -1;
    bool m_isArranging = false;
};

class TRadioPanel : public TCustomRadioPanel
{
    Q_OBJECT

public:
    using TCustomRadioPanel::TCustomRadioPanel;
};
