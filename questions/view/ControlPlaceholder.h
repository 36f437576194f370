#pragma once

#include <QObject>
#include <QSizeF>
#include <QTextFormat>
#include <QTextObjectInterface>

// Reserves the space of a control item in a question pane's text; the widget itself floats
// over the placeholder and paints there.
class ControlPlaceholder : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    static constexpr int ObjectType = QTextFormat::UserObject + 40;
    static constexpr int WidthProperty = QTextFormat::UserProperty + 40;
    static constexpr int HeightProperty = QTextFormat::UserProperty + 41;

    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        return QSizeF(format.doubleProperty(WidthProperty), format.doubleProperty(HeightProperty));
    }

    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override {}
};
