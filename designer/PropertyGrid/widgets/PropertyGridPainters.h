#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>

class QPainter;
class TCustomInspector;
class TJvCustomInspectorItem;

// Draws the rows of one inspector: the abstract painter keeps the colours and the paint loop.
class TJvInspectorPainter : public QObject
{
    Q_OBJECT

public:
    explicit TJvInspectorPainter(QObject *owner = nullptr);
    ~TJvInspectorPainter() override;

    QColor BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const QColor &value) { setColor(m_backgroundColor, value); }
    QColor CategoryColor() const { return m_categoryColor; }
    void SetCategoryColor(const QColor &value);
    QColor CategoryTextColor() const { return m_categoryTextColor; }
    void SetCategoryTextColor(const QColor &value) { setColor(m_categoryTextColor, value); }
    QColor DividerColor() const { return m_dividerColor; }
    void SetDividerColor(const QColor &value) { setColor(m_dividerColor, value); }
    QColor NameColor() const { return m_nameColor; }
    void SetNameColor(const QColor &value) { setColor(m_nameColor, value); }
    QColor ValueColor() const { return m_valueColor; }
    void SetValueColor(const QColor &value) { setColor(m_valueColor, value); }
    // While the focus is outside the inspector these give the inactive selection colours.
    QColor SelectedColor() const;
    void SetSelectedColor(const QColor &value) { setColor(m_selectedColor, value); }
    QColor SelectedTextColor() const;
    void SetSelectedTextColor(const QColor &value) { setColor(m_selectedTextColor, value); }
    QColor InactiveSelectedColor() const { return m_inactiveSelectedColor; }
    void SetInactiveSelectedColor(const QColor &value) { m_inactiveSelectedColor = value; }
    QColor InactiveSelectedTextColor() const { return m_inactiveSelectedTextColor; }
    void SetInactiveSelectedTextColor(const QColor &value) { m_inactiveSelectedTextColor = value; }

    QImage CollapseImage() const;
    QImage ExpandImage() const;

    TCustomInspector *Inspector() const { return m_inspector; }
    // Throws EInspector when the inspector's painter is another object, or when this painter
    // already serves another inspector.
    void SetInspector(TCustomInspector *inspector);

    // Paints every row of the inspector's client area.
    void Paint(QPainter &painter);
    virtual int DividerWidth() const { return 1; }

protected:
    virtual void ResetDefaults() { }
    virtual void DoPaintItem(QPainter &painter, TJvCustomInspectorItem *item, int index);
    virtual void ApplyNameFont(QPainter &painter, TJvCustomInspectorItem *item);
    virtual void ApplyValueFont(QPainter &painter, TJvCustomInspectorItem *item);
    void drawName(QPainter &painter, TJvCustomInspectorItem *item);
    void drawValue(QPainter &painter, TJvCustomInspectorItem *item);
    // The check box of a Boolean row shown as one.
    void drawCheckbox(QPainter &painter, const QRect &box, bool checked);
    void drawEditButton(QPainter &painter, TJvCustomInspectorItem *item);
    void setColor(QColor &colour, const QColor &value);
    void makeButtonImages();
    bool isSelected(const TJvCustomInspectorItem *item) const;

    QColor m_backgroundColor;
    QColor m_categoryColor;
    QColor m_categoryTextColor;
    QColor m_dividerColor;
    QColor m_nameColor;
    QColor m_valueColor;
    QColor m_selectedColor;
    QColor m_selectedTextColor;
    QColor m_inactiveSelectedColor;
    QColor m_inactiveSelectedTextColor;
    QImage m_collapseImage;
    QImage m_expandImage;
    TCustomInspector *m_inspector = nullptr;
    // The brush of the row part being painted, as the font routines choose it.
    QColor m_brush;
    bool m_initialising = true;
};

// The row layout with a gutter of 13 pixels per level and bold categories.
class TJvInspectorQuorvilNETBasePainter : public TJvInspectorPainter
{
    Q_OBJECT

public:
    explicit TJvInspectorQuorvilNETBasePainter(QObject *owner = nullptr);

protected:
    void ResetDefaults() override;
    void ApplyNameFont(QPainter &painter, TJvCustomInspectorItem *item) override;
    void ApplyValueFont(QPainter &painter, TJvCustomInspectorItem *item) override;
};

// The Designer's look: category-coloured gutter and category rows, a grid of lines, the
// selection highlighted, disabled items grey.
class TJvInspectorDotNETPainter : public TJvInspectorQuorvilNETBasePainter
{
    Q_OBJECT

public:
    explicit TJvInspectorDotNETPainter(QObject *owner = nullptr);

protected:
    void ResetDefaults() override;
    void DoPaintItem(QPainter &painter, TJvCustomInspectorItem *item, int index) override;
    void ApplyNameFont(QPainter &painter, TJvCustomInspectorItem *item) override;
    void ApplyValueFont(QPainter &painter, TJvCustomInspectorItem *item) override;
};
