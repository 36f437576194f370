#include "ApplicationTitle.h"

#include <QCoreApplication>

namespace {

QString &title()
{
    static QString applicationTitle;
    return applicationTitle;
}

} // namespace

void SetApplicationTitle(const QString &newTitle)
{
    title() = newTitle;
    // Boxes and dialogs made by Qt itself or by layers below the core name the program by its
    // display name, which falls back to the application's name. The display name itself stays
    // unset: the window system would append it to every window's caption.
    QCoreApplication::setApplicationName(newTitle);
}

QString ApplicationTitle()
{
    return title();
}
