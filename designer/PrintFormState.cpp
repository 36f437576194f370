/*
 * Turns printer status values into the dialog's text, reads the copy count and the preview zoom
 * from typed text, and lists the zoom box's items. Each function stands alone. The copy count
 * clamps whatever number it reads, while the zoom refuses a number outside its range.
 */
#include "PrintFormState.h"

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

QString PrinterStatusText(quint32 status)
{
    // Each entry matches one status value exactly, so a value with several bits set, such as
    // 0x402, matches none and reads as unknown; PrinterState::Stopped (0x1) has no entry either
    // and reads "Unknown Status 1".
    static const std::array<std::pair<quint32, const char16_t *>, 22> texts = {{
        {0, u"Ready"},
        {0x2, u"Printer Error"},
        {0x4, u"Pending Deletion"},
        {0x8, u"Paper Jam"},
        {0x10, u"Paper Out"},
        {0x20, u"Manual Feed"},
        {0x40, u"Page Problem"},
        {0x100, u"I/O Active"},
        {0x200, u"Busy"},
        {0x400, u"Printing"},
        {0x800, u"Output Bin Full"},
        {0x1000, u"Not Available"},
        {0x2000, u"Waiting"},
        {0x4000, u"Processing"},
        {0x8000, u"Initializing"},
        {0x10000, u"Warming Up"},
        {0x20000, u"Toner Low"},
        {0x40000, u"No Toner"},
        {0x80000, u"Page Punt"},
        {0x100000, u"User Intervention"},
        {0x200000, u"Out of Memory"},
        {0x400000, u"Printer Door Open"},
    }};
    for (const auto &[value, text] : texts)
        if (value == status)
            return QString::fromUtf16(text);
    return u"Unknown Status "_s + QString::number(status);
}

int CopyCount::FromText(const QString &text)
{
    bool isNumber = false;
    // Text that does not read as a whole number, "" included, gives Min; the number is read as
    // qlonglong and clamped before the cast to int, so "99999" gives 32767 and "0" gives 1.
    const qlonglong value = text.toLongLong(&isNumber);
    if (!isNumber)
        return Min;
    return int(qBound(qlonglong(Min), value, qlonglong(Max)));
}

ZoomInput::Result ZoomInput::Parse(const QString &text)
{
    // Percent signs are removed wherever they stand and the rest is trimmed, so " 75 %" reads 75,
    // while "5%" is a number below Min and comes back OutOfRange.
    QString digits = text;
    digits.remove(u'%');
    bool isNumber = false;
    const qlonglong value = digits.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return {Result::Kind::NotANumber, 0};
    if (value < Min || value > Max)
        return {Result::Kind::OutOfRange, 0};
    return {Result::Kind::Accepted, int(value)};
}

QString ZoomInput::RangeWarning()
{
    return u"Please enter an integer value from %1 to %2."_s.arg(Min).arg(Max);
}

QStringList ZoomInput::Items()
{
    return {u"500%"_s, u"200%"_s, u"150%"_s, u"100%"_s, u"75%"_s,
            u"50%"_s,  u"25%"_s,  u"10%"_s,  u"Page Width"_s, u"Full Page"_s};
}
