#pragma once

#include "PropertyGridCompound.h"
#include "PropertyGridKinds.h"

// The date and time conventions the inspector shows values in: a fixed stand-in for the
// platform's locale, so that nothing depends on the machine's settings.
namespace InspectorDateLocale {
constexpr char16_t DateSeparator = u'/';
constexpr char16_t TimeSeparator = u':';
QString ShortDateFormat(); // "m/d/yyyy"
QString TimeAMString();    // "AM"
QString TimePMString();    // "PM"
} // namespace InspectorDateLocale

// The date part of a date-time value (days since 30 December 1899, the time as the fraction).
class TJvInspectorDateItem : public TJvInspectorFloatItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    QString DisplayValue() const override;
    // Keeps the stored time. Throws EConvertError "'%s' is not a valid date".
    void SetDisplayValue(const QString &value) override;

    const QString &Format() const { return m_format; }
    // Throws EInspectorItem with the rule the format breaks; the format stays then.
    void SetFormat(const QString &value);

    // The text of a date value in a format, and the value of a text (throws EConvertError).
    static QString FormatDate(double value, const QString &format);
    static double ParseDate(const QString &text, const QString &format);

protected:
    using TJvInspectorFloatItem::TJvInspectorFloatItem;

private:
    QString m_format = InspectorDateLocale::ShortDateFormat();
};

// The time part of a date-time value: "hh:nn", ":ss" with ShowSeconds, " AM"/" PM" with ShowAMPM.
class TJvInspectorTimeItem : public TJvInspectorFloatItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);
    QString DisplayValue() const override;
    // Keeps the stored date. Throws EConvertError "'%s' is not a valid time".
    void SetDisplayValue(const QString &value) override;

    bool ShowSeconds() const { return m_showSeconds; }
    void SetShowSeconds(bool value);
    bool ShowAMPM() const { return m_showAMPM; }
    void SetShowAMPM(bool value);

    static QString FormatTime(double value, bool showSeconds, bool showAMPM);
    // The fraction of a day a text names (throws EConvertError).
    static double ParseTime(const QString &text);

protected:
    using TJvInspectorFloatItem::TJvInspectorFloatItem;

private:
    bool m_showSeconds = true;
    bool m_showAMPM = false;
};

// A date-time value in two columns of one row: a date item and a time item over the same data.
class TJvInspectorDateTimeItem : public TJvInspectorCustomCompoundItem
{
public:
    static TJvCustomInspectorItem *Create(TJvCustomInspectorItem *parent, TJvCustomInspectorData *data);

    QString DateFormat() const;
    void SetDateFormat(const QString &value);
    bool TimeShowAMPM() const;
    void SetTimeShowAMPM(bool value);
    bool TimeShowSeconds() const;
    void SetTimeShowSeconds(bool value);

    TJvInspectorDateItem *dateItem() const;
    TJvInspectorTimeItem *timeItem() const;

protected:
    using TJvInspectorCustomCompoundItem::TJvInspectorCustomCompoundItem;
};

// A date-time value split into its date (whole days) and time of day, and joined again.
double SplitDatePart(double value);
double SplitTimePart(double value);
double JoinDateTime(double date, double time);
