/*
 * Formats a stored day count and day fraction as the system's short date and time, giving empty
 * text for values that are not finite or lie outside the day range.
 */
#include "StoredDateTime.h"

#include <QDate>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace {

// Dates outside the years 1..9999 are no date.
constexpr double firstDay = -693593;
constexpr double lastDay = 2958465;

} // namespace

QString StoredDateTimeText(double date, double time)
{
    if (!std::isfinite(date) || !std::isfinite(time) || date < firstDay || date > lastDay)
        return QString();
    const QDate day = QDate(1899, 12, 30).addDays(qint64(std::trunc(date)));
    const double fraction = std::fabs(time - std::trunc(time));
    // A fraction of 0.999999999 rounds to 86400000 ms, and the modulo wraps that to 0, midnight.
    const int milliseconds = int(std::llround(fraction * 86400000.0)) % 86400000;
    const QLocale locale = QLocale::system();
    return locale.toString(day, QLocale::ShortFormat) + u' '
        + locale.toString(QTime::fromMSecsSinceStartOfDay(milliseconds), QLocale::ShortFormat);
}
