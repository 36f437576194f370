/*
 * Supplies command icons by standard icon name. InstallIconTheme sets the search paths and theme
 * that CommandIcon's lookups then use, switching to the shipped theme when no theme is set or the
 * current one lacks any of a few common commands. CommandIcon prefers the theme's picture, then
 * the caller's, then a 16-pixel picture painted here by one of the draw functions a table maps
 * names to, which share three colours and drawSheet.
 */
#include "CommandIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStandardPaths>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor outline(64, 64, 64);
const QColor paper(255, 255, 255);
const QColor ink(30, 80, 160);

// A sheet with a folded top-right corner inside the given box, its text lines in ink.
void drawSheet(QPainter &painter, const QRect &box, bool withLines = true)
{
    // The path cuts the top-right corner 3 pixels each way for the fold; QRect's right and bottom
    // are the last pixels inside, left + width - 1.
    QPainterPath sheet;
    sheet.moveTo(box.left(), box.top());
    sheet.lineTo(box.right() - 3, box.top());
    sheet.lineTo(box.right(), box.top() + 3);
    sheet.lineTo(box.right(), box.bottom());
    sheet.lineTo(box.left(), box.bottom());
    sheet.closeSubpath();
    painter.setPen(outline);
    painter.setBrush(paper);
    painter.drawPath(sheet);
    if (!withLines)
        return;
    painter.setPen(ink);
    // Lines fall every second row from 4 below the top to before the bottom: for QRect(1, 1, 9,
    // 10), bottom is 10, giving rows 5 and 7, from x 3 to 7.
    for (int y = box.top() + 4; y < box.bottom() - 1; y += 2)
        painter.drawLine(box.left() + 2, y, box.right() - 2, y);
}

void drawNew(QPainter &painter)
{
    drawSheet(painter, QRect(3, 1, 10, 14), false);
    painter.setPen(QPen(QColor(230, 170, 0), 1.5));
    painter.drawLine(QPointF(11.5, 0.5), QPointF(11.5, 5.5));
    painter.drawLine(QPointF(9, 3), QPointF(14, 3));
}

void drawOpen(QPainter &painter)
{
    painter.setPen(QColor(150, 110, 20));
    painter.setBrush(QColor(222, 176, 64));
    painter.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(13, 5), QPoint(13, 14), QPoint(1, 14)}));
    painter.setBrush(QColor(250, 214, 110));
    // The front flap is drawn second so it covers the lower part of the back.
    painter.drawPolygon(QPolygon({QPoint(4, 8), QPoint(15, 8), QPoint(13, 14), QPoint(1, 14)}));
}

void drawSave(QPainter &painter)
{
    painter.setPen(QColor(20, 40, 90));
    painter.setBrush(QColor(60, 100, 180));
    painter.drawRect(1, 1, 13, 13);
    painter.setBrush(paper);
    painter.drawRect(4, 1, 7, 5);
    painter.setBrush(QColor(200, 200, 200));
    painter.drawRect(4, 9, 7, 5);
}

void drawPrinter(QPainter &painter)
{
    drawSheet(painter, QRect(4, 1, 8, 6), false);
    painter.setPen(outline);
    painter.setBrush(QColor(190, 190, 190));
    // Half-pixel coordinates put the 1-pixel antialiased outline on whole pixels instead of
    // smearing it across two.
    painter.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
    painter.setBrush(paper);
    painter.drawRect(4, 10, 8, 5);
    painter.fillRect(12, 8, 1, 1, QColor(40, 170, 40));
}

void drawMagnifier(QPainter &painter, const QPointF &centre, qreal radius)
{
    painter.setPen(QPen(QColor(60, 60, 60), 1.5));
    painter.setBrush(QColor(200, 225, 255, 220));
    painter.drawEllipse(centre, radius, radius);
    painter.setPen(QPen(QColor(110, 70, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
    // 0.72 of the radius along both axes starts the handle just past the rim, which on the
    // diagonal lies at about 0.707 of it: for Find, radius 4.5 gives 3.24 and a handle from (9.74,
    // 9.74) to (13.74, 13.74).
    const qreal reach = radius * 0.72;
    painter.drawLine(centre + QPointF(reach, reach), centre + QPointF(reach + 4, reach + 4));
}

void drawPrintPreview(QPainter &painter)
{
    // QRect(1, 1, 10, 13) ends at row 13, giving ink lines at rows 5, 7, 9 and 11 under the
    // magnifier.
    drawSheet(painter, QRect(1, 1, 10, 13));
    drawMagnifier(painter, QPointF(9.5, 9.5), 3.5);
}

void drawCut(QPainter &painter)
{
    painter.setPen(QPen(QColor(90, 90, 90), 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(5, 1), QPointF(10.5, 10));
    painter.drawLine(QPointF(11, 1), QPointF(5.5, 10));
    painter.setPen(QPen(QColor(200, 30, 30), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(4.5, 12.5), 2.5, 2.5);
    painter.drawEllipse(QPointF(11.5, 12.5), 2.5, 2.5);
}

void drawCopy(QPainter &painter)
{
    drawSheet(painter, QRect(1, 1, 9, 10));
    drawSheet(painter, QRect(6, 5, 9, 10));
}

void drawPaste(QPainter &painter)
{
    painter.setPen(QColor(110, 70, 30));
    painter.setBrush(QColor(190, 140, 70));
    painter.drawRect(1, 2, 11, 13);
    painter.setBrush(QColor(160, 160, 160));
    painter.drawRect(4, 1, 5, 3);
    drawSheet(painter, QRect(6, 6, 9, 9));
}

// A hooked arrow: it turns back over itself to the left (undo) or to the right (redo).
void drawTurn(QPainter &painter, bool toLeft)
{
    if (!toLeft) {
        // Mirroring maps x to 16 - x across the picture; each icon gets a new painter, so the
        // transform does not carry over.
        painter.translate(16, 0);
        painter.scale(-1, 1);
    }
    painter.setPen(QPen(QColor(30, 90, 170), 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(13, 13);
    hook.cubicTo(14, 5, 9, 4, 4, 6);
    painter.drawPath(hook);
    // The head is filled and outlined in the stroke's colour with a thinner pen.
    painter.setPen(QColor(30, 90, 170));
    painter.setBrush(QColor(30, 90, 170));
    painter.drawPolygon(QPolygonF({QPointF(1, 6.5), QPointF(6, 2), QPointF(6.5, 10)}));
}

void drawFind(QPainter &painter)
{
    drawMagnifier(painter, QPointF(6.5, 6.5), 4.5);
}

void drawReplace(QPainter &painter)
{
    drawMagnifier(painter, QPointF(5.5, 5.5), 4);
    painter.setPen(QPen(QColor(30, 130, 30), 1.5));
    painter.drawLine(QPointF(10, 10.5), QPointF(15, 10.5));
    painter.drawLine(QPointF(13, 8.5), QPointF(15, 10.5));
    painter.drawLine(QPointF(10, 13.5), QPointF(15, 13.5));
    painter.drawLine(QPointF(10, 13.5), QPointF(12, 15.5));
}

void drawPicture(QPainter &painter)
{
    painter.setPen(outline);
    painter.setBrush(QColor(170, 210, 250));
    painter.drawRect(1, 2, 14, 12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 150, 60));
    painter.drawPolygon(QPolygon({QPoint(2, 13), QPoint(6, 7), QPoint(9, 11), QPoint(11, 9), QPoint(15, 13)}));
    painter.setBrush(QColor(250, 210, 40));
    painter.drawEllipse(QPointF(11.5, 5.5), 1.6, 1.6);
}

void drawHelp(QPainter &painter)
{
    painter.setPen(QColor(20, 70, 150));
    painter.setBrush(QColor(60, 120, 210));
    painter.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    painter.setPen(Qt::white);
    // Pixel size, not point size, keeps the mark the same size in the 16-pixel picture on any
    // screen density; Qt substitutes another font when the named one is missing.
    QFont font(u"Arial"_s);
    font.setPixelSize(12);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, u"?"_s);
}

using Drawing = void (*)(QPainter &);

// A function-local static, built once on first use; the undo and redo lambdas capture nothing, so
// they convert to plain function pointers.
const std::map<QString, Drawing> &drawings()
{
    static const std::map<QString, Drawing> table{
        {u"document-new"_s, drawNew},
        {u"document-open"_s, drawOpen},
        {u"document-save"_s, drawSave},
        {u"document-print"_s, drawPrinter},
        {u"document-print-preview"_s, drawPrintPreview},
        {u"edit-cut"_s, drawCut},
        {u"edit-copy"_s, drawCopy},
        {u"edit-paste"_s, drawPaste},
        {u"edit-undo"_s, [](QPainter &painter) { drawTurn(painter, true); }},
        {u"edit-redo"_s, [](QPainter &painter) { drawTurn(painter, false); }},
        {u"edit-find"_s, drawFind},
        {u"edit-find-replace"_s, drawReplace},
        {u"insert-image"_s, drawPicture},
        {u"help-browser"_s, drawHelp},
    };
    return table;
}

// The names whose pictures a theme must have to be kept: the ones a wrong picture would mislead
// on most.
const QStringList &commonCommands()
{
    static const QStringList names{u"document-open"_s, u"document-print"_s, u"edit-cut"_s, u"edit-paste"_s,
                                   u"edit-undo"_s, u"edit-redo"_s};
    return names;
}

bool themeDrawsCommonCommands()
{
    for (const QString &name : commonCommands()) {
        if (!QIcon::hasThemeIcon(name))
            return false;
    }
    return true;
}

} // namespace

void InstallIconTheme()
{
    // Without a desktop (offscreen, a bare X server) Qt looks only in its resources; the themes
    // installed on the system live in the data folders' "icons".
    QStringList paths = QIcon::themeSearchPaths();
    // Existing paths keep their place ahead of these, and a folder already listed is not added
    // twice.
    const QStringList installed = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, u"icons"_s,
                                                            QStandardPaths::LocateDirectory);
    for (const QString &folder : installed) {
        if (!paths.contains(folder))
            paths.append(folder);
    }
    // Set before the checks below, since hasThemeIcon searches these paths.
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::fallbackThemeName().isEmpty())
        QIcon::setFallbackThemeName(u"hicolor"_s);
    // The shipped theme replaces an unset theme and one lacking any of the common commands.
    if (QIcon::themeName().isEmpty() || !themeDrawsCommonCommands())
        QIcon::setThemeName(QString::fromUtf16(ShippedIconTheme));
}

QIcon CommandIcon(const QString &standardName, const QIcon &fallback)
{
    if (QIcon::hasThemeIcon(standardName))
        return QIcon::fromTheme(standardName);
    if (!fallback.isNull())
        return fallback;
    return DrawnCommandIcon(standardName);
}

QIcon DrawnCommandIcon(const QString &standardName)
{
    const auto found = drawings().find(standardName);
    if (found == drawings().end())
        return QIcon();
    // Every picture is drawn in 16 by 16 pixel coordinates on a transparent background, with
    // antialiasing on.
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    found->second(painter);
    // Painting ends before the pixmap is made into an icon, while the painter is no longer active
    // on it.
    painter.end();
    return QIcon(picture);
}
