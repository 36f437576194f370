#pragma once

#include <QFrame>

#include <vector>

class QRadioButton;

// A borderless panel holding a group of radio buttons made at run time, one per caption, laid out
// left to right in rows that wrap at the panel's width; the panel grows to fit its rows.
class TCustomRadioPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TCustomRadioPanel(QWidget *parent = nullptr);

    // Creates a button with the caption, appends it, re-arranges and returns it (the panel owns it).
    QRadioButton *AddButton(const QString &caption);
    // Frees that button; the later ones move up one place.
    void DeleteButton(int index);
    void ClearButtons();
    // Re-measures one button from its current caption.
    void UpdateButtonWidth(int index);

    int Count() const { return int(m_buttons.size()); }
    QRadioButton *Button(int index) const { return m_buttons.at(std::size_t(index)); }
    int RowHeight() const { return m_rowHeight; }
    int TopMargin() const { return m_topMargin; }
    void SetTopMargin(int value);
    int BottomMargin() const { return m_bottomMargin; }
    void SetBottomMargin(int value);

    // Places the buttons in rows and sets the panel's height to the last row's bottom plus the
    // bottom margin.
    void ArrangeButtons();

Q_SIGNALS:
    void OnChange(TCustomRadioPanel *sender, QRadioButton *button);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int buttonWidth(const QString &caption) const;

    int m_rowHeight = 22;
    int m_topMargin = 0;
    int m_bottomMargin = 0;
    std::vector<QRadioButton *> m_buttons;
    bool m_isArranging = false;
};

class TRadioPanel : public TCustomRadioPanel
{
    Q_OBJECT

public:
    using TCustomRadioPanel::TCustomRadioPanel;
};
