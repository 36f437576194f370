/*
 * Builds screenshot file names from an environment variable, making the folder on each call that
 * finds it set.
 */
#include "Screenshots.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

QString screenshotPath(const QString &name)
{
    const QString folder = qEnvironmentVariable("OXA_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return QString();
    QDir().mkpath(folder);
    return folder + u'/' + name + u".png"_s;
}
