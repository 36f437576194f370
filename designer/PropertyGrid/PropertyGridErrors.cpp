/*
 * Builds the user-facing texts of the range, integer conversion and list index errors from the
 * numbers or text they carry.
 */
#include "PropertyGridErrors.h"

using namespace Qt::Literals::StringLiterals;

// ERangeError(0, 255) reads "Value must be between 0 and 255".
ERangeError::ERangeError(qint64 minimum, qint64 maximum)
    : Exception(u"Value must be between %1 and %2"_s.arg(minimum).arg(maximum))
{
}

EConvertError EConvertError::invalidInteger(const QString &text)
{
    return EConvertError(u"'%1' is not a valid integer value"_s.arg(text));
}

EStringListError::EStringListError(int index)
    : Exception(u"List index out of bounds (%1)"_s.arg(index))
{
}
