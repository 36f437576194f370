/*
 * Holds the pure size rules for the exhibit viewers, plus the lookup of the primary screen that
 * feeds them. Each rule clamps a picture plus its chrome to between two fifths and nine tenths of
 * the available size. It then sizes the image control so that a picture that does not fit is
 * scrolled with a border.
 */
#include "ExhibitSizing.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

ExhibitSizing SingleExhibitSizing(QSize picture, QSize workArea, int closeButtonHeight)
{
    const int w = workArea.width(), h = workArea.height();
    // The 21 is the three 7-pixel gaps around the scroll box and the Close button.
    const int below = closeButtonHeight + 21;
    ExhibitSizing sizing;
    // For example, with a 1000x800 work area, a 300x200 picture and a 23-pixel button, the width
    // is max(400, 314) = 400 and the height is max(320, 244) = 320, giving a 386x276 box without a
    // border. A 1200x900 picture hits the caps instead: 900x720, a 886x676 box, a border and a
    // 1200x900 image.
    const int width = picture.width() + 14 < w * 9 / 10 ? std::max(w * 2 / 5, picture.width() + 14) : w * 9 / 10;
    const int height = picture.height() + below < h * 9 / 10 ? std::max(h * 2 / 5, picture.height() + below)
                                                               : h * 9 / 10;
    sizing.client = QSize(width, height);
    const QSize box(width - 14, height - below);
    sizing.border = box.width() < picture.width() || box.height() < picture.height();
    sizing.image = QSize(std::max(box.width(), picture.width()), std::max(box.height(), picture.height()));
    return sizing;
}

MultipleExhibitSizing MultipleExhibitsSizing(const QList<QSize> &pictures, QSize workArea, QSize screen)
{
    MultipleExhibitSizing sizing;
    if (pictures.isEmpty())
        return sizing;
    // The client size follows the largest width and the largest height, which may come from
    // different pictures.
    int largestWidth = 0, largestHeight = 0;
    for (const QSize &picture : pictures) {
        largestWidth = std::max(largestWidth, picture.width());
        largestHeight = std::max(largestHeight, picture.height());
    }
    const int w = workArea.width(), h = workArea.height();
    // The 20 and 68 are the tab chrome, and the fit adds 4 more. Unlike the single rule, the lower
    // bound comes from the whole screen and not the work area.
    const int width = largestWidth + 20 < w * 9 / 10 ? std::max(largestWidth + 24, screen.width() * 2 / 5)
                                                     : w * 9 / 10 + 4;
    const int height = largestHeight + 68 < h * 9 / 10 ? std::max(largestHeight + 72, screen.height() * 2 / 5)
                                                       : h * 9 / 10 + 4;
    sizing.client = QSize(width, height);
    for (const QSize &picture : pictures) {
        ExhibitTabSizing tab;
        const bool wide = picture.width() > width - 20;
        const bool high = picture.height() > height - 68;
        // Each tab's image fills the shared page, or keeps the picture's own side where it
        // overflows.
        tab.image = QSize(wide ? picture.width() : width - 20, high ? picture.height() : height - 68);
        tab.border = wide || high;
        sizing.tabs.append(tab);
    }
    return sizing;
}

ScreenMetrics CurrentScreenMetrics()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a screen, both sizes fall back to 1024x768, so the rules still give numbers.
    if (!screen)
        return {QSize(1024, 768), QSize(1024, 768)};
    return {screen->availableGeometry().size(), screen->geometry().size()};
}

QPoint DesktopCentredPosition(QSize window, const QRect &screen)
{
    // For example, a 400x300 window on a 1024x768 screen at the origin lands at (312, 234).
    return screen.topLeft() + QPoint((screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2);
}

QPoint DesktopCentredPosition(QSize window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return DesktopCentredPosition(window, screen ? screen->geometry() : QRect(0, 0, 1024, 768));
}
