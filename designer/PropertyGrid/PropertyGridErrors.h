#pragma once

#include <Exceptions.h>

// Errors of the property inspector. Each carries the exact text the user is shown when an
// applied value is refused; painting never raises them (a row shows the error as its value).
class EInspector : public Exception
{
public:
    using Exception::Exception;
};

class EInspectorItem : public EInspector
{
public:
    using EInspector::EInspector;
};

class EJvInspectorData : public EInspector
{
public:
    using EInspector::EInspector;
};

class EJvInspectorReg : public EInspector
{
public:
    using EInspector::EInspector;
};

// A value outside the range of its type: "Value must be between %d and %d".
class ERangeError : public Exception
{
public:
    ERangeError(qint64 minimum, qint64 maximum);
};

// Text that is not a number where one is needed: "'%s' is not a valid integer value".
class EConvertError : public Exception
{
public:
    using Exception::Exception;
    static EConvertError invalidInteger(const QString &text);
};

// An index past the end of a string list: "List index out of bounds (%d)".
class EStringListError : public Exception
{
public:
    explicit EStringListError(int index);
};
