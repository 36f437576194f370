#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

// The sizing rules of the exhibit viewers against the screen's work area (W x H) and the whole
// screen; every fraction is truncated to whole pixels. Plain functions so the rules are testable
// without a screen.

struct ExhibitSizing
{
    QSize client;       // the dialog's client size
    QSize image;        // the image control's size (at least the picture's)
    bool border = false;  // the scroll box gets a single border
};

// One picture (TExhibitForm.SetPicture); closeButtonHeight is the height of cmdClose.
ExhibitSizing SingleExhibitSizing(QSize picture, QSize workArea, int closeButtonHeight);

struct ExhibitTabSizing
{
    QSize image;
    bool border = false;
};

struct MultipleExhibitSizing
{
    QSize client;
    QList<ExhibitTabSizing> tabs;
};

// Several pictures, one per tab (TMultiplyExhibitForm.FitToPictures); no tabs gives an empty
// client size.
MultipleExhibitSizing MultipleExhibitsSizing(const QList<QSize> &pictures, QSize workArea, QSize screen);

// The sizes the rules are computed against.
struct ScreenMetrics
{
    QSize workArea;
    QSize screen;
};

// The primary screen's work area and size.
ScreenMetrics CurrentScreenMetrics();

// Where a window of the given outer size stands in the middle of the screen (halves truncated);
// the exhibit viewers open there whoever owns them. The second form takes the primary screen.
QPoint DesktopCentredPosition(QSize window, const QRect &screen);
QPoint DesktopCentredPosition(QSize window);
