/*
 * Date, time and date-time inspector items that show a floating-point value as text and parse
 * edits back into it. The whole part of the value counts days from the day dayZero returns, and
 * the fraction is the time of day. FormatDate and ParseDate handle the date half using a format
 * split into tokens by tokensOf, while FormatTime and ParseTime handle the time half. Setting
 * either display value replaces only its own half, keeps the other half when the data has a value,
 * and rejoins them with JoinDateTime. The date-time item is a parent whose date and time columns
 * are bound to the same data, and it forwards its format settings to them.
 */
#include "PropertyGridDateKinds.h"

#include "PropertyGridErrors.h"

#include <QDate>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// A value of 0 maps to this day and 1 to the day after; the static local is built once and shared
// by formatting and parsing.
const QDate &dayZero()
{
    static const QDate date(1899, 12, 30);
    return date;
}

EInspectorItem formatError(const QString &text)
{
    return EInspectorItem(text);
}

// One run of equal letters or one separator of a date format.
struct FormatToken
{
    QChar letter; // 'd', 'm', 'y', or the separator
    int length = 0;
};

// Lowercases each character and merges runs of one letter, but never merges separators, so
// "mm/dd/yyyy" gives m×2, /, d×2, /, y×4 and "m//d" keeps two separate separator tokens.
std::vector<FormatToken> tokensOf(const QString &format)
{
    std::vector<FormatToken> tokens;
    for (const QChar raw : format) {
        const QChar c = raw.toLower();
        if (!tokens.empty() && tokens.back().letter == c && c != InspectorDateLocale::DateSeparator)
            ++tokens.back().length;
        else
            tokens.push_back({c, 1});
    }
    return tokens;
}

// Throws EInspectorItem at the first broken rule: exactly one day token of length 1–2, one month
// token of length 1–2, one year token of length 2 or 4, and exactly two separators, each with a
// specifier on both sides. For example, "d/m/yyyy" passes, "d//m/yy" fails the separator check,
// and "dd/mm/yyy" fails the year length.
void checkDateFormat(const QString &format)
{
    const QChar separator = InspectorDateLocale::DateSeparator;
    const std::vector<FormatToken> tokens = tokensOf(format);
    int days = 0, months = 0, years = 0, separators = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const FormatToken &token = tokens[i];
        if (token.letter == separator) {
            const bool before = i > 0 && tokens[i - 1].letter != separator;
            const bool after = i + 1 < tokens.size() && tokens[i + 1].letter != separator;
            if (!before || !after)
                throw formatError(u"A specifier should be placed before and after a separator."_s);
            if (++separators > 2)
                throw formatError(u"Only two separators are allowed."_s);
        } else if (token.letter == u'd') {
            if (++days > 1)
                throw formatError(u"'d' or 'dd' should appear only once."_s);
            if (token.length > 2)
                throw formatError(u"Only 'd' or 'dd' are allowed."_s);
        } else if (token.letter == u'm') {
            if (++months > 1)
                throw formatError(u"'m' or 'mm' should appear only once."_s);
            if (token.length > 2)
                throw formatError(u"Only 'm' or 'mm' are allowed."_s);
        } else if (token.letter == u'y') {
            if (++years > 1)
                throw formatError(u"'yy' or 'yyyy' should appear only once."_s);
            if (token.length != 2 && token.length != 4)
                throw formatError(u"Only 'yy' or 'yyyy' are allowed."_s);
        } else {
            throw formatError(u"Only 'd', 'm', 'y' and '%1' are allowed"_s.arg(separator));
        }
    }
    if (days == 0)
        throw formatError(u"'d' or 'dd' are required."_s);
    if (months == 0)
        throw formatError(u"'m' or 'mm' are required."_s);
    if (years == 0)
        throw formatError(u"'yy' or 'yyyy' are required."_s);
    if (separators != 2)
        throw formatError(u"Only two separators are allowed."_s);
}

// Accepts 1 to 4 ASCII digits only; empty, longer or non-digit text sets ok to false and returns
// 0, so "12345" and "1a" are both refused.
int digitsOf(const QString &text, bool *ok)
{
    *ok = !text.isEmpty() && text.size() <= 4;
    for (const QChar c : text)
        *ok = *ok && c >= u'0' && c <= u'9';
    return *ok ? text.toInt() : 0;
}

} // namespace

QString InspectorDateLocale::ShortDateFormat()
{
    return u"m/d/yyyy"_s;
}

QString InspectorDateLocale::TimeAMString()
{
    return u"AM"_s;
}

QString InspectorDateLocale::TimePMString()
{
    return u"PM"_s;
}

// Truncates toward zero, so -1.25 gives -1 while SplitTimePart gives the positive fraction 0.25.
double SplitDatePart(double value)
{
    return std::trunc(value);
}

double SplitTimePart(double value)
{
    return std::fabs(value - std::trunc(value));
}

// A negative date subtracts the time so that the split halves round-trip: JoinDateTime(-1, 0.25)
// gives back -1.25.
double JoinDateTime(double date, double time)
{
    return date < 0 ? date - time : date + time;
}

// Date

TJvCustomInspectorItem *TJvInspectorDateItem::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    return attach(parent, std::unique_ptr<TJvInspectorDateItem>(new TJvInspectorDateItem(data)));
}

// Returns an empty string for a non-finite value or one beyond 3,000,000 days, so addDays is never
// given an extreme count. The fraction is ignored. Single d or m prints without padding and
// doubled pads to two digits, yy prints the year modulo 100, and any other token is copied as
// often as it occurs.
QString TJvInspectorDateItem::FormatDate(double value, const QString &format)
{
    const double days = SplitDatePart(value);
    if (!std::isfinite(days) || std::fabs(days) > 3000000.0)
        return QString();
    const QDate date = dayZero().addDays(qint64(days));
    QString text;
    for (const FormatToken &token : tokensOf(format)) {
        const auto number = [&](int value, int width) { return u"%1"_s.arg(value, width, 10, QLatin1Char('0')); };
        if (token.letter == u'd')
            text += number(date.day(), token.length == 2 ? 2 : 1);
        else if (token.letter == u'm')
            text += number(date.month(), token.length == 2 ? 2 : 1);
        else if (token.letter == u'y')
            text += token.length == 2 ? number(date.year() % 100, 2) : number(date.year(), 4);
        else
            text += QString(token.length, token.letter);
    }
    return text;
}

// Splits on the separator into exactly three parts and assigns them in the order of the format's
// letter tokens; for example, "7/4/23" with "m/d/yyyy" gives month 7, day 4, year 2023. A letter
// token other than d, m or y uses up a part without storing it, and the part guard throws on a
// fourth letter token instead of reading past the list. Returns whole days from day zero and
// throws EConvertError on any failure.
double TJvInspectorDateItem::ParseDate(const QString &text, const QString &format)
{
    const EConvertError invalid(u"'%1' is not a valid date"_s.arg(text));
    const QStringList parts = text.trimmed().split(InspectorDateLocale::DateSeparator);
    if (parts.size() != 3)
        throw invalid;
    int day = 0, month = 0, year = 0;
    int part = 0;
    for (const FormatToken &token : tokensOf(format)) {
        if (token.letter == InspectorDateLocale::DateSeparator)
            continue;
        if (part >= 3)
            throw invalid;
        bool ok = false;
        const QString piece = parts.at(part++).trimmed();
        const int value = digitsOf(piece, &ok);
        if (!ok)
            throw invalid;
        if (token.letter == u'd')
            day = value;
        else if (token.letter == u'm')
            month = value;
        else if (token.letter == u'y')
            // Two digits name a year of the window 1950 to 2049.
            year = piece.size() <= 2 ? (value < 50 ? 2000 + value : 1900 + value) : value;
    }
    // A format lacking a token leaves that field at 0, which QDate rejects, so the parse throws.
    const QDate date(year, month, day);
    if (!date.isValid() || year < 1)
        throw invalid;
    return double(dayZero().daysTo(date));
}

QString TJvInspectorDateItem::DisplayValue() const
{
    return FormatDate(Data()->AsFloat(), m_format);
}

// With no value to keep, the time half becomes 0, that is, the start of the day.
void TJvInspectorDateItem::SetDisplayValue(const QString &value)
{
    const double date = ParseDate(value, m_format);
    const double time = Data()->HasValue() ? SplitTimePart(Data()->AsFloat()) : 0.0;
    Data()->SetAsFloat(JoinDateTime(date, time));
}

// The format is validated before any change, so a bad format throws and the old one stays; only a
// real change causes a repaint.
void TJvInspectorDateItem::SetFormat(const QString &value)
{
    checkDateFormat(value);
    if (value == m_format)
        return;
    m_format = value;
    InvalidateItem();
}

// Time

TJvCustomInspectorItem *TJvInspectorTimeItem::Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data)
{
    return attach(parent, std::unique_ptr<TJvInspectorTimeItem>(new TJvInspectorTimeItem(data)));
}

QString TJvInspectorTimeItem::FormatTime(double value, bool showSeconds, bool showAMPM)
{
    double fraction = SplitTimePart(value);
    if (!std::isfinite(fraction))
        fraction = 0;
    // Rounds to milliseconds, then truncates to seconds; the clamp keeps a fraction that rounds up
    // to a full day at 23:59:59 instead of showing 24:00.
    qint64 seconds = qint64(std::llround(fraction * 86400000.0) / 1000);
    seconds = std::clamp<qint64>(seconds, 0, 86399);
    int hours = int(seconds / 3600);
    const int minutes = int(seconds / 60 % 60);
    const int secs = int(seconds % 60);
    QString suffix;
    // Maps the 24-hour clock to 12-hour form: hour 0 shows as 12 AM and 13 as 1 PM, so 0.75 (64800
    // s) gives "06:00 PM".
    if (showAMPM) {
        suffix = u' ' + (hours < 12 ? InspectorDateLocale::TimeAMString() : InspectorDateLocale::TimePMString());
        hours %= 12;
        if (hours == 0)
            hours = 12;
    }
    const QChar separator(InspectorDateLocale::TimeSeparator);
    const auto twoDigits = [](int number) { return u"%1"_s.arg(number, 2, 10, QLatin1Char('0')); };
    QString text = twoDigits(hours) + separator + twoDigits(minutes);
    if (showSeconds)
        text += separator + twoDigits(secs);
    return text + suffix;
}

// Checks the AM suffix before PM, without regard to case. It takes two or three parts, and missing
// seconds count as 0. Returns the fraction of a day; for example, "6:30 PM" gives (18×3600 +
// 30×60) / 86400 ≈ 0.7708.
double TJvInspectorTimeItem::ParseTime(const QString &text)
{
    const EConvertError invalid(u"'%1' is not a valid time"_s.arg(text));
    QString rest = text.trimmed();
    int half = -1; // -1: a 24-hour clock, 0: AM, 1: PM
    const auto endsWith = [&rest](const QString &suffix) { return rest.endsWith(suffix, Qt::CaseInsensitive); };
    if (endsWith(InspectorDateLocale::TimeAMString())) {
        half = 0;
        rest.chop(InspectorDateLocale::TimeAMString().size());
    } else if (endsWith(InspectorDateLocale::TimePMString())) {
        half = 1;
        rest.chop(InspectorDateLocale::TimePMString().size());
    }
    const QStringList parts = rest.trimmed().split(InspectorDateLocale::TimeSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        throw invalid;
    int values[3] = {0, 0, 0};
    // Because the part count is limited to 2–3 above, the index stays inside values.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = digitsOf(parts.at(i).trimmed(), &ok);
        if (!ok)
            throw invalid;
    }
    int hours = values[0];
    if (half >= 0) {
        if (hours < 1 || hours > 12)
            throw invalid;
        // With a suffix, 12 AM becomes 0, 12 PM stays 12 and 1 PM becomes 13; hours outside 1–12
        // were already refused.
        hours = hours % 12 + (half == 1 ? 12 : 0);
    }
    if (hours > 23 || values[1] > 59 || values[2] > 59)
        throw invalid;
    return (hours * 3600 + values[1] * 60 + values[2]) / 86400.0;
}

QString TJvInspectorTimeItem::DisplayValue() const
{
    return FormatTime(Data()->AsFloat(), m_showSeconds, m_showAMPM);
}

void TJvInspectorTimeItem::SetDisplayValue(const QString &value)
{
    const double time = ParseTime(value);
    // Keeps the date half of the stored value, so changing the time leaves the day unchanged; with
    // no value it uses day 0.
    const double date = Data()->HasValue() ? SplitDatePart(Data()->AsFloat()) : 0.0;
    Data()->SetAsFloat(JoinDateTime(date, time));
}

void TJvInspectorTimeItem::SetShowSeconds(bool value)
{
    if (value == m_showSeconds)
        return;
    m_showSeconds = value;
    InvalidateItem();
}

void TJvInspectorTimeItem::SetShowAMPM(bool value)
{
    if (value == m_showAMPM)
        return;
    m_showAMPM = value;
    InvalidateItem();
}

// Date and time

TJvCustomInspectorItem *TJvInspectorDateTimeItem::Create(TJvCustomInspectorItem *parent,
                                                         TJvCustomInspectorData *data)
{
    // Both child items are bound to the same data, and they are added in this order because
    // dateItem reads column 0 and timeItem reads column 1.
    auto *item = attach(parent, std::unique_ptr<TJvInspectorDateTimeItem>(new TJvInspectorDateTimeItem(data)));
    TJvCustomInspectorItem *date = TJvInspectorDateItem::Create(item, data);
    TJvCustomInspectorItem *time = TJvInspectorTimeItem::Create(item, data);
    item->AddColumn(date);
    item->AddColumn(time);
    item->SetSingleName(true);
    return item;
}

TJvInspectorDateItem *TJvInspectorDateTimeItem::dateItem() const
{
    // If the column is missing or holds another kind of item, this returns null, so the date-time
    // accessors return empty or false and the setters do nothing.
    return Columns(0) ? dynamic_cast<TJvInspectorDateItem *>(Columns(0)->Item()) : nullptr;
}

TJvInspectorTimeItem *TJvInspectorDateTimeItem::timeItem() const
{
    return Columns(1) ? dynamic_cast<TJvInspectorTimeItem *>(Columns(1)->Item()) : nullptr;
}

QString TJvInspectorDateTimeItem::DateFormat() const
{
    return dateItem() ? dateItem()->Format() : QString();
}

void TJvInspectorDateTimeItem::SetDateFormat(const QString &value)
{
    if (dateItem())
        dateItem()->SetFormat(value);
}

bool TJvInspectorDateTimeItem::TimeShowAMPM() const
{
    return timeItem() && timeItem()->ShowAMPM();
}

void TJvInspectorDateTimeItem::SetTimeShowAMPM(bool value)
{
    if (timeItem())
        timeItem()->SetShowAMPM(value);
}

bool TJvInspectorDateTimeItem::TimeShowSeconds() const
{
    return timeItem() && timeItem()->ShowSeconds();
}

void TJvInspectorDateTimeItem::SetTimeShowSeconds(bool value)
{
    if (timeItem())
        timeItem()->SetShowSeconds(value);
}
