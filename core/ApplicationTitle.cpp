#include "ApplicationTitle.h"

#include <QGuiApplication>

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
    // display name, which otherwise falls back to the executable's file name.
    QGuiApplication::setApplicationDisplayName(newTitle);
}

QString ApplicationTitle()
{
    return title();
}
