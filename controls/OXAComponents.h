#pragma once

#include "OXATabSet.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <QTreeWidget>

// Small variants of standard controls that give both programs their flat look. Each changes only
// painting, borders or focus notifications of the Qt control it derives from.

enum class TBorderStyle { bsNone, bsSingle };
enum class TBevelCut { bvNone, bvLowered, bvRaised };

// Draws the flat border: a one-pixel rectangle in the button-shadow colour around the widget.
void PaintFlatBorder(QWidget &widget);

// The border of a framed control: none, the flat border (single without 3-D look) or the standard
// sunken frame (single with 3-D look).
template<typename Base>
class FlatBorderControl : public Base
{
public:
    using Base::Base;

    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value)
    {
        m_borderStyle = value;
        applyFrame();
    }
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool value)
    {
        m_ctl3D = value;
        applyFrame();
    }
    bool hasFlatBorder() const { return m_borderStyle == TBorderStyle::bsSingle && !m_ctl3D; }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = Base::event(event);
        if (event->type() == QEvent::Paint && hasFlatBorder())
            PaintFlatBorder(*this);
        return handled;
    }

    void applyFrame()
    {
        if (m_borderStyle == TBorderStyle::bsNone)
            this->setFrameStyle(QFrame::NoFrame);
        else if (m_ctl3D)
            this->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        else
            this->setFrameStyle(QFrame::Box | QFrame::Plain);
        this->setLineWidth(1);
        this->update();
    }

private:
    TBorderStyle m_borderStyle = TBorderStyle::bsSingle;
    bool m_ctl3D = true;
};

// A panel with insets on each side inside which it paints like a standard panel (bevels, border,
// fill, caption); optionally without background erasing and with a white line at the bottom.
class TFlatPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TFlatPanel(QWidget *parent = nullptr);

    int TopBorder() const { return m_topBorder; }
    void SetTopBorder(int value);
    int LeftBorder() const { return m_leftBorder; }
    void SetLeftBorder(int value);
    int RightBorder() const { return m_rightBorder; }
    void SetRightBorder(int value);
    int BottomBorder() const { return m_bottomBorder; }
    void SetBottomBorder(int value);
    bool EraseBkgnd() const { return m_eraseBkgnd; }
    void SetEraseBkgnd(bool value);
    bool ShowBottomWhiteLine() const { return m_showBottomWhiteLine; }
    void SetShowBottomWhiteLine(bool value);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool Ctl3D() const { return m_ctl3D; }
    void SetCtl3D(bool value);
    TBevelCut BevelOuter() const { return m_bevelOuter; }
    void SetBevelOuter(TBevelCut value);
    TBevelCut BevelInner() const { return m_bevelInner; }
    void SetBevelInner(TBevelCut value);
    int BevelWidth() const { return m_bevelWidth; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return m_borderWidth; }
    void SetBorderWidth(int value);
    QColor Color() const { return m_color; }
    void SetColor(const QColor &color);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    Qt::Alignment Alignment() const { return m_alignment; }
    void SetAlignment(Qt::Alignment alignment);

    // The rectangle the panel paints: the client area shrunk by the four insets.
    QRect PaintRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyMargins();
    int nonClientWidth() const;
    void paintBevel(QPainter &painter, QRect &rect, TBevelCut cut) const;

    int m_topBorder = 0;
    int m_leftBorder = 0;
    int m_rightBorder = 0;
    int m_bottomBorder = 0;
    bool m_eraseBkgnd = true;
    bool m_showBottomWhiteLine = false;
    TBorderStyle m_borderStyle = TBorderStyle::bsNone;
    bool m_ctl3D = true;
    TBevelCut m_bevelOuter = TBevelCut::bvRaised;
    TBevelCut m_bevelInner = TBevelCut::bvNone;
    int m_bevelWidth = 1;
    int m_borderWidth = 0;
    QColor m_color;
    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
};

// A panel that shows its parent's background through and, with a border style, the styled frame.
class TXPPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TXPPanel(QWidget *parent = nullptr);

    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);

private:
    TBorderStyle m_borderStyle = TBorderStyle::bsNone;
};

// A scroll box with the flat border (single border without 3-D look).
class TFlatScrollBox : public FlatBorderControl<QScrollArea>
{
    Q_OBJECT

public:
    explicit TFlatScrollBox(QWidget *parent = nullptr);
};

enum class TOXASpeedButtonType { vstUp, vstDown };

// The up or down arrow button of a spin control.
class TOXASpeedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TOXASpeedButton(QWidget *parent = nullptr);

    TOXASpeedButtonType SpeedButtonType() const { return m_type; }
    void SetSpeedButtonType(TOXASpeedButtonType type);

private:
    TOXASpeedButtonType m_type = TOXASpeedButtonType::vstUp;
};

enum class TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// Where the glyph and the caption of a button go inside its content rectangle.
struct ButtonContentLayout
{
    QPoint glyphPosition;
    QRect textRect;
};

// Lays out a glyph and a caption as buttons lay out glyphs: margin and spacing -1 share the free
// space in thirds, margin -1 alone centres the group, spacing -1 alone puts half of what remains
// between them; left and right swap for right-to-left reading.
ButtonContentLayout CalcButtonLayout(const QRect &client, const QSize &glyphSize, const QSize &textSize,
                                     TButtonLayout layout, int margin, int spacing, bool isRightToLeft);

// The glyph cell (0 normal, 1 disabled, 2 down, 3 exclusive) a button shows in its state, for a
// glyph image of numGlyphs cells side by side.
int GlyphCell(int numGlyphs, bool isEnabled, bool isDown, bool isExclusive);

// A toolbar or push button with a glyph of up to four cells and the styled look.
class TXPSpeedButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TXPSpeedButton(QWidget *parent = nullptr);

    QPixmap Glyph() const { return m_glyph; }
    void SetGlyph(const QPixmap &glyph);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int value);
    TButtonLayout Layout() const { return m_layout; }
    void SetLayout(TButtonLayout layout);
    int Margin() const { return m_margin; }
    void SetMargin(int value);
    int Spacing() const { return m_spacing; }
    void SetSpacing(int value);
    bool Flat() const { return autoRaise(); }
    void SetFlat(bool value) { setAutoRaise(value); }
    // Down and part of an exclusive group.
    bool IsExclusive() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_glyph;
    int m_numGlyphs = 1;
    TButtonLayout m_layout = TButtonLayout::blGlyphLeft;
    int m_margin = -1;
    int m_spacing = 4;
};

// A report-style list with the flat border.
class TFlatBorderListView : public FlatBorderControl<QTreeWidget>
{
    Q_OBJECT

public:
    explicit TFlatBorderListView(QWidget *parent = nullptr);
};

// The tab strip placed on frames.
class TOXATabSet : public TCustomTabSet
{
    Q_OBJECT

public:
    using TCustomTabSet::TCustomTabSet;
};
