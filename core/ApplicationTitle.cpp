#include "ApplicationTitle.h"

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
}

QString ApplicationTitle()
{
    return title();
}
