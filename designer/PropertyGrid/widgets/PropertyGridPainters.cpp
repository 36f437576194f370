/*
 * Paints the inspector's rows through a chain of three painters. The base class holds the colours,
 * the expand and collapse images and the paint loop, and the subclasses override ResetDefaults,
 * ApplyNameFont, ApplyValueFont and, in the Designer's painter, DoPaintItem. Paint fills the
 * client area, then resets m_brush to the background for each row it paints and calls DoPaintItem,
 * where the Apply routines set pen and font and choose m_brush before anything is filled or drawn.
 * Colour setters repaint the linked inspector unless m_initialising is set, which constructors
 * raise while filling their defaults. A painter serves at most one inspector, linked through
 * SetInspector after that inspector has made it its painter.
 */
#include "PropertyGridPainters.h"

#include "PropertyGrid.h"

#include <PropertyGridCompound.h>
#include <PropertyGridErrors.h>
#include <PropertyGridItems.h>
#include <PropertyGridKinds.h>
#include <PropertyGridState.h>
#include <SystemColors.h>

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The system colours by the same palette roles the controls use.
QColor btnFace() { return QApplication::palette().color(QPalette::Button); }
QColor btnText() { return QApplication::palette().color(QPalette::ButtonText); }
QColor window() { return QApplication::palette().color(QPalette::Base); }
QColor windowText() { return QApplication::palette().color(QPalette::Text); }
QColor highlight() { return QApplication::palette().color(QPalette::Highlight); }
QColor highlightText() { return QApplication::palette().color(QPalette::HighlightedText); }

// The right and bottom edges of a stored rectangle as the layout counts them: one past the
// last pixel.
int rightEdge(const QRect &rect) { return rect.left() + rect.width(); }
// Example: a rectangle at top 10 with height 20 gives 30, where QRect::bottom() would give 29.
int bottomEdge(const QRect &rect) { return rect.top() + rect.height(); }

// Draws at the top left and clips to rect, so a long name or value never spills into the next
// area; wrap chooses word wrap for multi-line values, else a single line.
void drawClipped(QPainter &painter, const QRect &rect, const QString &text, bool wrap)
{
    // A null rectangle is a part the layout left out, and draws nothing.
    if (rect.isNull())
        return;
    // The save and restore keep the clip from reaching later drawing.
    painter.save();
    painter.setClipRect(rect);
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | (wrap ? Qt::TextWordWrap : Qt::TextSingleLine), text);
    painter.restore();
}

} // namespace

// Abstract painter

TJvInspectorPainter::TJvInspectorPainter(QObject *owner)
    : QObject(owner)
    , m_inactiveSelectedColor(btnFace())
    , m_inactiveSelectedTextColor(windowText())
{
    // No category colour is set yet, so both images take the button face; m_initialising stays
    // true until here, so no setter repaints during construction.
    makeButtonImages();
    m_initialising = false;
}

TJvInspectorPainter::~TJvInspectorPainter()
{
    // Reports the destruction to the linked inspector, if there is one.
    if (m_inspector)
        m_inspector->painterDestroyed(this);
}

// Each image gets the category colour as its background when one is valid, else the button face;
// subclass constructors call this again after ResetDefaults.
void TJvInspectorPainter::makeButtonImages()
{
    m_collapseImage = InspectorState::defaultButtonImage(false, m_categoryColor.isValid() ? m_categoryColor.rgb()
                                                                                          : btnFace().rgb());
    m_expandImage = InspectorState::defaultButtonImage(true, m_categoryColor.isValid() ? m_categoryColor.rgb()
                                                                                       : btnFace().rgb());
}

// Stores the colour and repaints only on a real change, and only when construction is over and an
// inspector is linked.
void TJvInspectorPainter::setColor(QColor &colour, const QColor &value)
{
    if (colour == value)
        return;
    colour = value;
    if (!m_initialising && m_inspector)
        m_inspector->invalidate();
}

void TJvInspectorPainter::SetCategoryColor(const QColor &value)
{
    setColor(m_categoryColor, value);
}

QColor TJvInspectorPainter::SelectedColor() const
{
    // The active colours apply with no inspector or while the focus is inside it; the inactive
    // pair defaults to button face and window text.
    if (!m_inspector || m_inspector->focusInside())
        return m_selectedColor;
    return m_inactiveSelectedColor;
}

QColor TJvInspectorPainter::SelectedTextColor() const
{
    if (!m_inspector || m_inspector->focusInside())
        return m_selectedTextColor;
    return m_inactiveSelectedTextColor;
}

QImage TJvInspectorPainter::CollapseImage() const
{
    // An image set in the inspector's state overrides the painter's own.
    if (m_inspector && !m_inspector->State().CollapseButton().isNull())
        return m_inspector->State().CollapseButton();
    return m_collapseImage;
}

QImage TJvInspectorPainter::ExpandImage() const
{
    if (m_inspector && !m_inspector->State().ExpandButton().isNull())
        return m_inspector->State().ExpandButton();
    return m_expandImage;
}

void TJvInspectorPainter::SetInspector(TCustomInspector *inspector)
{
    // Linking the same inspector again does nothing; passing null always unlinks, and a linked
    // painter must be unlinked before it can take another inspector.
    if (inspector == m_inspector)
        return;
    if (inspector && inspector->Painter() != this)
        throw EInspector(u"Painter is not the active painter of the specified inspector."_s);
    if (inspector && m_inspector)
        throw EInspector(u"Inspector painter can only be linked to one inspector."_s);
    m_inspector = inspector;
}

bool TJvInspectorPainter::isSelected(const TJvCustomInspectorItem *item) const
{
    // No inspector or a null item counts as not selected.
    return m_inspector && item && m_inspector->State().Selected() == item;
}

void TJvInspectorPainter::Paint(QPainter &painter)
{
    if (!m_inspector)
        return;
    InspectorState &state = m_inspector->State();
    const QSize client = m_inspector->clientSize();
    // Without a background colour the palette's Base colour fills the area.
    painter.fillRect(QRect(QPoint(0, 0), client), m_backgroundColor.isValid() ? m_backgroundColor : window());
    // Each row is painted inside its own save and restore, so one row's clip, pen or font never
    // carries to the next; m_brush is reset because the Apply routines change it.
    for (const auto &[index, row] : state.paintRows()) {
        painter.save();
        m_brush = m_backgroundColor;
        DoPaintItem(painter, state.VisibleItems(index), index);
        painter.restore();
    }
    // With bands the rows lie in columns BandWidth pixels wide, and each boundary gets two shadow
    // lines, three and one pixel left of it. Example: width 200, client width 450, five bands, the
    // top row in band 2: the loop runs for bands 1 and 2, drawing at 197 and 199, then 397 and
    // 399. A zero width draws none.
    if (state.UseBands()) {
        painter.setPen(SystemColors::BtnShadow(m_inspector));
        const int width = state.BandWidth();
        const int first = state.BandForIndex(state.TopIndex());
        const int bands = int(state.BandStarts().size());
        for (int band = 1; band < bands - first && width > 0 && band * width < client.width(); ++band) {
            const int left = band * width;
            painter.drawLine(left - 3, 0, left - 3, client.height());
            painter.drawLine(left - 1, 0, left - 1, client.height());
        }
    }
}

// Category names take the category text colour, all other names the name colour, both in the
// inspector's font.
void TJvInspectorPainter::ApplyNameFont(QPainter &painter, TJvCustomInspectorItem *item)
{
    painter.setFont(m_inspector->font());
    painter.setPen(item->IsCategory() ? m_categoryTextColor : m_nameColor);
}

void TJvInspectorPainter::ApplyValueFont(QPainter &painter, TJvCustomInspectorItem *item)
{
    painter.setFont(m_inspector->font());
    painter.setPen(m_valueColor);
}

// Draws no background or lines: just the name, then the value, each after its Apply routine.
void TJvInspectorPainter::DoPaintItem(QPainter &painter, TJvCustomInspectorItem *item, int index)
{
    ApplyNameFont(painter, item);
    drawName(painter, item);
    ApplyValueFont(painter, item);
    drawValue(painter, item);
}

void TJvInspectorPainter::drawName(QPainter &painter, TJvCustomInspectorItem *item)
{
    // A compound row shows one name, or each column's name in its share of the name area.
    auto *compound = dynamic_cast<TJvInspectorCustomCompoundItem *>(item);
    if (compound && !compound->SingleName()) {
        for (int i = 0; i < compound->ColumnCount(); ++i) {
            // Each column's item carries its own name rectangle within the row.
            TJvCustomInspectorItem *column = compound->Columns(i)->Item();
            drawClipped(painter, column->Rects(iprName), column->DisplayName(), false);
        }
        return;
    }
    drawClipped(painter, item->Rects(iprName), item->DisplayName(), false);
}

void TJvInspectorPainter::drawCheckbox(QPainter &painter, const QRect &box, bool checked)
{
    if (box.isNull())
        return;
    painter.save();
    painter.fillRect(box, SystemColors::Window(m_inspector));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(Qt::white);
    // A one-pixel pen strokes a rectangle one pixel wider and taller than it, so shrinking keeps
    // the white frame and the inner Midlight frame inside the box.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.setPen(m_inspector->palette().color(QPalette::Midlight));
    painter.drawRect(box.adjusted(1, 1, -2, -2));
    if (checked) {
        // A check mark three pixels thick.
        painter.setPen(SystemColors::WindowText(m_inspector));
        const int left = box.left();
        const int top = box.top();
        for (int i = 0; i < 3; ++i) {
            // Each pass draws a short down stroke and a longer up stroke, one pixel lower than the
            // last: from a box at (0, 0), the first pass runs (3, 5) to (5, 7) to (9, 3).
            painter.drawLine(left + 3, top + 5 + i, left + 5, top + 7 + i);
            painter.drawLine(left + 5, top + 7 + i, left + 9, top + 3 + i);
        }
    }
    painter.restore();
}

void TJvInspectorPainter::drawValue(QPainter &painter, TJvCustomInspectorItem *item)
{
    // A compound row has no value text of its own: each column draws its value in its own
    // rectangle.
    if (auto *compound = dynamic_cast<TJvInspectorCustomCompoundItem *>(item)) {
        for (int i = 0; i < compound->ColumnCount(); ++i)
            drawValue(painter, compound->Columns(i)->Item());
        return;
    }
    if (auto *boolean = dynamic_cast<TJvInspectorBooleanItem *>(item); boolean && boolean->ShowAsCheckbox()) {
        const QString text = item->ValueText();
        // A value that cannot be read shows its text instead of a box.
        if (text == u"True"_s || text == u"False"_s) {
            drawCheckbox(painter, boolean->checkboxRect(), text == u"True"_s);
            return;
        }
    }
    // While an edit control is open the painter draws no value text, only blanks the value area
    // from one pixel down, keeping the row's top line, and draws the button.
    if (item->Editing() && item->EditCtrl()) {
        const QRect valueArea = item->Rects(iprValueArea);
        if (!valueArea.isNull())
            painter.fillRect(valueArea.adjusted(0, 1, 0, 0), SystemColors::Window(m_inspector));
        drawEditButton(painter, item);
        return;
    }
    // Multi-line values wrap within their rectangle; all others stay on one line.
    drawClipped(painter, item->Rects(iprValue), item->ValueText(), item->MultiLine());
}

void TJvInspectorPainter::drawEditButton(QPainter &painter, TJvCustomInspectorItem *item)
{
    const QRect button = item->Rects(iprEditButton);
    if (button.isNull())
        return;
    QStyleOptionButton option;
    option.initFrom(m_inspector);
    option.rect = button;
    option.state = QStyle::State_Raised;
    // Pressed replaces the raised state with sunken, dropping nothing else since hot and enabled
    // are added after.
    if (item->Pressed())
        option.state = QStyle::State_Sunken;
    if (item->isButtonHot())
        option.state |= QStyle::State_MouseOver;
    if (item->Enabled())
        option.state |= QStyle::State_Enabled;
    m_inspector->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, m_inspector);
    // Moving the arrow or dots one pixel right and down while pressed makes the content follow the
    // sunken face.
    const int shift = item->Pressed() ? 1 : 0;
    // Rows with a value list get a down arrow inset three pixels; all others get the three dots.
    if (item->hasFlag(InspectorItemFlag::iifValueList)) {
        QStyleOption arrow = option;
        arrow.rect = button.adjusted(3 + shift, 3 + shift, -3 + shift, -3 + shift);
        m_inspector->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, m_inspector);
        return;
    }
    // Three dots at two thirds of the height.
    const int size = button.width() < 12 ? 1 : 2;
    const int gap = button.width() < 12 ? 1 : 2;
    const int total = 3 * size + 2 * gap;
    const int left = button.left() + (button.width() - total) / 2 + shift;
    const int top = button.top() + button.height() * 2 / 3 - size + shift;
    for (int i = 0; i < 3; ++i)
        painter.fillRect(left + i * (size + gap), top, size, size, Qt::black);
}

// Gutter painter

TJvInspectorQuorvilNETBasePainter::TJvInspectorQuorvilNETBasePainter(QObject *owner)
    : TJvInspectorPainter(owner)
{
    // Raised again so ResetDefaults fills the colours without repainting, then the images are
    // rebuilt for the category colour it sets.
    m_initialising = true;
    TJvInspectorQuorvilNETBasePainter::ResetDefaults();
    makeButtonImages();
    m_initialising = false;
}

void TJvInspectorQuorvilNETBasePainter::ResetDefaults()
{
    // The selection colours stay unset here; only the Designer's painter gives them values.
    m_backgroundColor = window();
    m_nameColor = windowText();
    m_valueColor = windowText();
    m_categoryColor = btnFace();
    m_categoryTextColor = btnText();
}

void TJvInspectorQuorvilNETBasePainter::ApplyNameFont(QPainter &painter, TJvCustomInspectorItem *item)
{
    TJvInspectorPainter::ApplyNameFont(painter, item);
    QFont font = painter.font();
    // Category rows are bold, in the name and, below, in the value.
    font.setBold(item->IsCategory());
    painter.setFont(font);
}

void TJvInspectorQuorvilNETBasePainter::ApplyValueFont(QPainter &painter, TJvCustomInspectorItem *item)
{
    TJvInspectorPainter::ApplyValueFont(painter, item);
    QFont font = painter.font();
    font.setBold(item->IsCategory());
    painter.setFont(font);
}

// The Designer's painter

TJvInspectorDotNETPainter::TJvInspectorDotNETPainter(QObject *owner)
    : TJvInspectorQuorvilNETBasePainter(owner)
{
    m_initialising = true;
    // The images the base constructor built stay valid, since this ResetDefaults keeps the same
    // category colour.
    TJvInspectorDotNETPainter::ResetDefaults();
    m_initialising = false;
}

void TJvInspectorDotNETPainter::ResetDefaults()
{
    TJvInspectorQuorvilNETBasePainter::ResetDefaults();
    m_dividerColor = btnFace();
    // The selection follows the palette's highlight pair.
    m_selectedColor = highlight();
    m_selectedTextColor = highlightText();
}

void TJvInspectorDotNETPainter::ApplyNameFont(QPainter &painter, TJvCustomInspectorItem *item)
{
    TJvInspectorQuorvilNETBasePainter::ApplyNameFont(painter, item);
    const bool levelZeroCategory = item->IsCategory() && item->Level() == 0;
    // A compound row's names keep the plain look: its columns show the selection.
    if (!isSelected(item) || dynamic_cast<TJvInspectorCustomCompoundItem *>(item)) {
        if (levelZeroCategory) {
            m_brush = m_categoryColor;
        } else {
            m_brush = m_backgroundColor;
            if (!item->Enabled())
                painter.setPen(SystemColors::BtnShadow(m_inspector));
        }
    } else if (item->IsCategory()) {
        m_brush = m_categoryColor;
        painter.setPen(m_categoryTextColor);
    } else {
        m_brush = SelectedColor();
        painter.setPen(SelectedTextColor());
    }
}

void TJvInspectorDotNETPainter::ApplyValueFont(QPainter &painter, TJvCustomInspectorItem *item)
{
    TJvInspectorQuorvilNETBasePainter::ApplyValueFont(painter, item);
    // Disabled values turn grey after the base routines set bold and the value colour.
    if (!item->Enabled())
        painter.setPen(SystemColors::BtnShadow(m_inspector));
}

void TJvInspectorDotNETPainter::DoPaintItem(QPainter &painter, TJvCustomInspectorItem *item, int index)
{
    InspectorState &state = m_inspector->State();
    const QRect row = item->Rects(iprItem);
    const QRect area = item->Rects(iprButtonArea);
    // A row the layout gave no rectangle is not painted; the order below lets the lines drawn last
    // sit over the fills.
    if (row.isNull())
        return;
    const int left = row.left();
    const int top = row.top();
    const int right = rightEdge(row);
    const int bottom = bottomEdge(row);
    const int gutter = area.width();
    const bool levelZeroCategory = item->IsCategory() && item->Level() == 0;
    const bool selected = isSelected(item);

    const TJvCustomInspectorItem *next = state.VisibleItems(index + 1);
    // The bottom line crosses the gutter where the next row leaves this row's category, or below
    // the last row when it has one; else it starts at the gutter's right.
    const bool longLine = next ? (item->Category() && next->Category() != item->Category())
                               : item->Category() != nullptr;
    // The height is one more than the row's, so the gutter also covers the pixel row of the bottom
    // line.
    painter.fillRect(QRect(left, top, gutter, bottom + 1 - top), m_categoryColor);
    if (!levelZeroCategory) {
        painter.setPen(m_dividerColor);
        // The divider sits DividerAbs from the row's left; level-zero categories span the row
        // without it.
        const int x = left + state.DividerAbs();
        painter.drawLine(x, top - 1, x, bottom - 1);
    }
    const auto *compound = dynamic_cast<const TJvInspectorCustomCompoundItem *>(item);
    // A selected compound row shows the selection in the strip only while its first column is
    // selected.
    const bool stripSelected = selected && (!compound || compound->SelectedColumnIndex() == 0);
    const QColor strip = levelZeroCategory ? m_categoryColor : stripSelected ? SelectedColor() : m_backgroundColor;
    if (!area.isNull())
        painter.fillRect(QRect(QPoint(left + gutter, area.top()), QPoint(rightEdge(area), area.bottom())), strip);

    painter.save();
    ApplyNameFont(painter, item);
    painter.fillRect(item->Rects(iprNameArea), m_brush);
    const QRect nameText = item->Rects(iprName);
    drawName(painter, item);
    // A selected category gets a focus frame from its name area's left to three pixels past its
    // text. Example: name at x 20 with text 50 wide ends the frame at x 72.
    if (selected && item->IsCategory() && !nameText.isNull()) {
        const int width = painter.fontMetrics().horizontalAdvance(item->DisplayName()) + 3;
        const QRect focus(QPoint(item->Rects(iprNameArea).left(), nameText.top() - 1),
                          QPoint(nameText.left() + width - 1, nameText.bottom() - 1));
        QStyleOptionFocusRect option;
        option.initFrom(m_inspector);
        option.rect = focus;
        option.backgroundColor = m_brush;
        m_inspector->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, m_inspector);
    }
    painter.restore();

    painter.save();
    ApplyValueFont(painter, item);
    drawValue(painter, item);
    painter.restore();

    // Collapsed rows with visible children show the expand image, childless collapsed rows none,
    // expanded rows the collapse image.
    const QImage image = !item->Expanded() ? (item->HasVisibleChildren() ? ExpandImage() : QImage()) : CollapseImage();
    const QRect destination = item->Rects(iprBtnDstRect);
    if (!image.isNull() && !destination.isNull())
        painter.drawImage(destination, image, item->Rects(iprBtnSrcRect));

    painter.setPen(SystemColors::BtnFace(m_inspector));
    painter.drawLine(longLine ? left : left + gutter, bottom, right, bottom);
    if (!levelZeroCategory) {
        // Rows inside a category get a button-face line at the gutter's edge; rows outside any
        // take the category colour, so the line merges with the gutter.
        painter.setPen(item->Category() ? SystemColors::BtnFace(m_inspector) : m_categoryColor);
        painter.drawLine(left + gutter, top, left + gutter, bottom);
    }
}
