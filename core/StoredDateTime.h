#pragma once

#include <QString>

// A stored date (whole days since 30 December 1899) and time (fraction of a day) in the
// system's short date and time formats, separated by a space; empty when the values are no date.
QString StoredDateTimeText(double date, double time);
