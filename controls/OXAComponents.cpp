/*
 * Flat-styled widgets built on Qt: panels that paint their own bevels, border, fill and caption, a
 * scroll box and a list view with the flat border, an arrow button and a speed button. Each setter
 * stores its value and schedules a repaint. TFlatPanel's setters also recompute the contents
 * margins, so the next paintEvent reads the stored fields. TXPSpeedButton picks a cell from a
 * strip of glyphs with GlyphCell and places the glyph and text with CalcButtonLayout. These are
 * two free functions that depend only on their arguments. Colours come from SystemColors for the
 * widget.
 */
#include "OXAComponents.h"

#include "SystemColors.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPaintEvent>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The class library's list view in report style: no tree lines, rows of one height.
void setUpReportStyle(QTreeView &view)
{
    view.setRootIsDecorated(false);
    view.setItemsExpandable(false);
    view.setUniformRowHeights(true);
}

} // namespace

void PaintFlatBorder(QWidget &widget)
{
    QPainter painter(&widget);
    painter.setPen(SystemColors::BtnShadow(&widget));
    painter.setBrush(Qt::NoBrush);
    // The rect is shrunk by one because drawRect with a one-pixel pen covers one more pixel to the
    // right and below; e.g. a 100×20 widget gets its lines at x 0 and 99 and y 0 and 19.
    painter.drawRect(widget.rect().adjusted(0, 0, -1, -1));
}

// ---- TFlatPanel ------------------------------------------------------------------------

TFlatPanel::TFlatPanel(QWidget *parent)
    : QFrame(parent)
    , m_color(SystemColors::BtnFace(this))
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(true);
    // Called from the start so that contentsRect, and with it PaintRect, already excludes the
    // border.
    applyMargins();
}

// Each setter stores its value, recomputes the margins and repaints. BorderStyle, Ctl3D and
// ShowBottomWhiteLine change the margins; the others change only the painting.
#define OXA_FLATPANEL_SETTER(Name, member, type)                                                   \
    void TFlatPanel::Set##Name(type value)                                                        \
    {                                                                                             \
        member = value;                                                                           \
        applyMargins();                                                                           \
        update();                                                                                 \
    }
OXA_FLATPANEL_SETTER(TopBorder, m_topBorder, int)
OXA_FLATPANEL_SETTER(LeftBorder, m_leftBorder, int)
OXA_FLATPANEL_SETTER(RightBorder, m_rightBorder, int)
OXA_FLATPANEL_SETTER(BottomBorder, m_bottomBorder, int)
OXA_FLATPANEL_SETTER(ShowBottomWhiteLine, m_showBottomWhiteLine, bool)
OXA_FLATPANEL_SETTER(BorderStyle, m_borderStyle, TBorderStyle)
OXA_FLATPANEL_SETTER(Ctl3D, m_ctl3D, bool)
OXA_FLATPANEL_SETTER(BevelOuter, m_bevelOuter, TBevelCut)
OXA_FLATPANEL_SETTER(BevelInner, m_bevelInner, TBevelCut)
OXA_FLATPANEL_SETTER(BevelWidth, m_bevelWidth, int)
OXA_FLATPANEL_SETTER(BorderWidth, m_borderWidth, int)
OXA_FLATPANEL_SETTER(Alignment, m_alignment, Qt::Alignment)
#undef OXA_FLATPANEL_SETTER

void TFlatPanel::SetEraseBkgnd(bool value)
{
    m_eraseBkgnd = value;
    // Without erasing, what lies under the panel shows until the panel's own painting covers it.
    setAutoFillBackground(value);
    update();
}

void TFlatPanel::SetColor(const QColor &color)
{
    m_color = color;
    // The colour also goes into the palette's Window role, which the automatic background fill
    // uses, so the erased background matches what paintEvent fills.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, color);
    setPalette(colours);
    update();
}

void TFlatPanel::SetCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

int TFlatPanel::nonClientWidth() const
{
    // Any style but bsNone takes one pixel, or two with Ctl3D, matching the one or two rectangles
    // paintEvent draws.
    if (m_borderStyle == TBorderStyle::bsNone)
        return 0;
    return m_ctl3D ? 2 : 1;
}

void TFlatPanel::applyMargins()
{
    const int border = nonClientWidth();
    // The bottom gets one more pixel for the white line; e.g. a 3D single border with the line
    // gives margins 2, 2, 2, 3.
    setContentsMargins(border, border, border, border + (m_showBottomWhiteLine ? 1 : 0));
}

QRect TFlatPanel::PaintRect() const
{
    // The four inner border widths inset the painted area further, inside the margins.
    return contentsRect().adjusted(m_leftBorder, m_topBorder, -m_rightBorder, -m_bottomBorder);
}

void TFlatPanel::paintBevel(QPainter &painter, QRect &rect, TBevelCut cut) const
{
    if (cut == TBevelCut::bvNone)
        return;
    const QColor topLeft = cut == TBevelCut::bvRaised ? SystemColors::BtnHighlight(this) : SystemColors::BtnShadow(this);
    const QColor bottomRight = cut == TBevelCut::bvRaised ? SystemColors::BtnShadow(this) : SystemColors::BtnHighlight(this);
    // Each pass draws one ring and moves in a pixel, stopping early once the rect has no width or
    // height; e.g. BevelWidth 2 on a 50×20 rect leaves 46×16 for what follows.
    for (int i = 0; i < m_bevelWidth && rect.width() > 0 && rect.height() > 0; ++i) {
        painter.setPen(topLeft);
        painter.drawLine(rect.topLeft(), rect.topRight());
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
        painter.drawLine(rect.topRight(), rect.bottomRight());
        rect.adjust(1, 1, -1, -1);
    }
}

void TFlatPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QRect area = PaintRect();
    paintBevel(painter, area, m_bevelOuter);
    // The gap between the two bevels is filled with the panel colour and then skipped.
    if (m_borderWidth > 0) {
        painter.fillRect(area, m_color);
        area.adjust(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth);
    }
    paintBevel(painter, area, m_bevelInner);
    painter.fillRect(area, m_color);
    if (!m_caption.isEmpty()) {
        const int lineHeight = fontMetrics().boundingRect(u"W"_s).height();
        const QRect textRect(area.left(), area.top() + (area.height() - lineHeight) / 2, area.width(), lineHeight);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect, int(m_alignment | Qt::AlignVCenter) | Qt::TextExpandTabs | Qt::TextSingleLine,
                         m_caption);
    }
    if (m_showBottomWhiteLine)
        painter.fillRect(QRect(0, height() - 1 - nonClientWidth(), width(), 1), SystemColors::Window(this));
    if (m_borderStyle == TBorderStyle::bsSingle) {
        if (!m_ctl3D) {
            // PaintFlatBorder opens its own QPainter on this widget, and only one painter may be
            // active on a widget at a time, so this one ends first.
            painter.end();
            PaintFlatBorder(*this);
        } else {
            // The 3D border is two rectangles: a button-face outer ring and a shadow ring inside
            // it.
            painter.setPen(SystemColors::BtnFace(this));
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
            painter.setPen(SystemColors::BtnShadow(this));
            painter.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    }
}

// ---- TXPPanel --------------------------------------------------------------------------

TXPPanel::TXPPanel(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
}

void TXPPanel::SetBorderStyle(TBorderStyle value)
{
    m_borderStyle = value;
    // Any style but bsNone gives a sunken styled frame.
    setFrameStyle(value == TBorderStyle::bsNone ? QFrame::NoFrame : (QFrame::StyledPanel | QFrame::Sunken));
}

// ---- TFlatScrollBox --------------------------------------------------------------------

TFlatScrollBox::TFlatScrollBox(QWidget *parent)
    : FlatBorderControl<QScrollArea>(parent)
{
    applyFrame();
    resize(185, 41);
}

// ---- TOXASpeedButton -------------------------------------------------------------------

TOXASpeedButton::TOXASpeedButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(false);
    setArrowType(Qt::UpArrow);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    resize(18, 18);
}

void TOXASpeedButton::SetSpeedButtonType(TOXASpeedButtonType type)
{
    m_type = type;
    setArrowType(type == TOXASpeedButtonType::vstUp ? Qt::UpArrow : Qt::DownArrow);
}

// ---- TXPSpeedButton --------------------------------------------------------------------

ButtonContentLayout CalcButtonLayout(const QRect &client, const QSize &glyphSize, const QSize &textSize,
                                     TButtonLayout layout, int margin, int spacing, bool isRightToLeft)
{
    // Right-to-left layouts swap the glyph's side; top and bottom layouts are left as they are.
    if (isRightToLeft && layout == TButtonLayout::blGlyphLeft)
        layout = TButtonLayout::blGlyphRight;
    else if (isRightToLeft && layout == TButtonLayout::blGlyphRight)
        layout = TButtonLayout::blGlyphLeft;
    const bool isHorizontal = layout == TButtonLayout::blGlyphLeft || layout == TButtonLayout::blGlyphRight;
    QPoint glyph;
    QPoint text;
    if (isHorizontal) {
        // The +1 rounds half up; e.g. a client 20 high and a glyph 15 high give (20 − 15 + 1) / 2
        // = 3.
        glyph.setY((client.height() - glyphSize.height() + 1) / 2);
        text.setY((client.height() - textSize.height() + 1) / 2);
    } else {
        glyph.setX((client.width() - glyphSize.width() + 1) / 2);
        text.setX((client.width() - textSize.width() + 1) / 2);
    }
    if (textSize.width() == 0 || glyphSize.width() == 0)
        spacing = 0;
    const int clientExtent = isHorizontal ? client.width() : client.height();
    const int glyphExtent = isHorizontal ? glyphSize.width() : glyphSize.height();
    const int textExtent = isHorizontal ? textSize.width() : textSize.height();
    // With both set to -1, the free room is split into three equal gaps; e.g. width 100, glyph 16
    // and text 40 give margin = spacing = 14.
    if (margin == -1 && spacing == -1) {
        margin = (clientExtent - glyphExtent - textExtent) / 3;
        spacing = margin;
    } else if (margin == -1) {
        // Margin -1 centres the group; e.g. 100 − (16 + 4 + 40) = 40 gives a margin of (40 + 1) /
        // 2 = 20.
        margin = (clientExtent - (glyphExtent + spacing + textExtent) + 1) / 2;
    } else if (spacing == -1) {
        // Spacing -1 takes half of what is left after the margin, glyph and text; e.g. margin 2
        // gives (100 − 18 − 40) / 2 = 21.
        spacing = (clientExtent - (margin + glyphExtent) - textExtent) / 2;
    }
    switch (layout) {
    case TButtonLayout::blGlyphLeft:
        glyph.setX(margin);
        text.setX(glyph.x() + glyphSize.width() + spacing);
        break;
    case TButtonLayout::blGlyphRight:
        // The glyph is placed from the right edge, and the text is placed to its left.
        glyph.setX(client.width() - margin - glyphSize.width());
        text.setX(glyph.x() - spacing - textSize.width());
        break;
    case TButtonLayout::blGlyphTop:
        glyph.setY(margin);
        text.setY(glyph.y() + glyphSize.height() + spacing);
        break;
    case TButtonLayout::blGlyphBottom:
        glyph.setY(client.height() - margin - glyphSize.height());
        text.setY(glyph.y() - spacing - textSize.height());
        break;
    }
    // Positions were worked out relative to the client rect, so they are shifted by its top-left.
    return {glyph + client.topLeft(), QRect(text + client.topLeft(), textSize)};
}

int GlyphCell(int numGlyphs, bool isEnabled, bool isDown, bool isExclusive)
{
    // The strip's cells in order are: up, disabled, down, exclusive. A state whose cell the strip
    // lacks falls back to cell 0; e.g. two glyphs while pressed give 0, and two while disabled
    // give 1.
    if (!isEnabled && numGlyphs > 1)
        return 1;
    if (isEnabled && isExclusive && numGlyphs > 3)
        return 3;
    if (isEnabled && isDown && numGlyphs > 2)
        return 2;
    return 0;
}

TXPSpeedButton::TXPSpeedButton(QWidget *parent)
    : QToolButton(parent)
{
    setAttribute(Qt::WA_Hover);
    setAutoRaise(true);
}

void TXPSpeedButton::SetGlyph(const QPixmap &glyph)
{
    m_glyph = glyph;
    update();
}

void TXPSpeedButton::SetNumGlyphs(int value)
{
    // Clamped to the four cells GlyphCell knows; the lower bound also keeps the cell-width
    // division in paintEvent from dividing by zero.
    m_numGlyphs = std::clamp(value, 1, 4);
    update();
}

void TXPSpeedButton::SetLayout(TButtonLayout layout)
{
    m_layout = layout;
    update();
}

void TXPSpeedButton::SetMargin(int value)
{
    m_margin = value;
    update();
}

void TXPSpeedButton::SetSpacing(int value)
{
    m_spacing = value;
    update();
}

bool TXPSpeedButton::IsExclusive() const
{
    // Exclusive means checked within a button group that allows only one checked button.
    return isChecked() && group() && group()->exclusive();
}

void TXPSpeedButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    const bool isPressed = isDown() || isChecked();
    // An auto-raised button shows its panel only while pressed, or while enabled and under the
    // mouse; otherwise it always shows a command-button panel.
    if (autoRaise()) {
        if (isPressed || (isEnabled() && underMouse()))
            painter.drawPrimitive(QStyle::PE_PanelButtonTool, option);
    } else {
        painter.drawPrimitive(QStyle::PE_PanelButtonCommand, option);
    }
    QPixmap cell;
    if (!m_glyph.isNull()) {
        // E.g. a 64-pixel strip with 4 glyphs gives cells 16 wide, and the exclusive cell starts
        // at x 48.
        const int cellWidth = m_glyph.width() / m_numGlyphs;
        const int index = GlyphCell(m_numGlyphs, isEnabled(), isPressed, IsExclusive());
        cell = m_glyph.copy(index * cellWidth, 0, cellWidth, m_glyph.height());
    }
    const QString caption = text();
    const QSize textSize = caption.isEmpty() ? QSize() : fontMetrics().size(Qt::TextShowMnemonic, caption);
    const QRect content = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    // If the style gives no valid contents rect, a 2-pixel inset of the button is used instead.
    const auto placed = CalcButtonLayout(content.isValid() ? content : rect().adjusted(2, 2, -2, -2),
                                         cell.isNull() ? QSize() : cell.size(), textSize, m_layout, m_margin,
                                         m_spacing, layoutDirection() == Qt::RightToLeft);
    // A pressed or checked button draws its glyph and text one pixel down and right.
    const QPoint shift = isPressed ? QPoint(1, 1) : QPoint();
    if (!cell.isNull())
        painter.drawPixmap(placed.glyphPosition + shift, cell);
    if (!caption.isEmpty()) {
        // A disabled button draws its caption in the system gray-text colour.
        painter.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : SystemColors::GrayText(this));
        painter.drawText(placed.textRect.translated(shift), Qt::AlignCenter | Qt::TextShowMnemonic, caption);
    }
}

// ---- TFlatBorderListView -------------------------------------------------------------------

TFlatBorderListView::TFlatBorderListView(QWidget *parent)
    : FlatBorderControl<QTreeWidget>(parent)
{
    // Report style is set before the flat frame is applied.
    setUpReportStyle(*this);
    applyFrame();
}
