#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// The plain rules of printing: the printer status texts, the copy count of the print dialog
// and the zoom typed into the preview's zoom box.

// The text of a printer status value; only the single values listed have one, anything else
// reads "Unknown Status " and the value in decimal.
QString PrinterStatusText(quint32 status);

// The status value of a printer as the print system reports its state.
namespace PrinterState {
constexpr quint32 Idle = 0;
constexpr quint32 Printing = 0x400;
constexpr quint32 Error = 0x2;
constexpr quint32 Stopped = 0x1;
} // namespace PrinterState

// The copy count of the print dialog.
namespace CopyCount {
constexpr int Min = 1;
constexpr int Max = 32767;
// Typed text as the up-down takes it: a number clamped to 1..32767, text that is no number 1.
int FromText(const QString &text);
// Collate only makes sense for more than one copy.
inline bool IsCollateEnabled(int copies) { return copies > 1; }
} // namespace CopyCount

// The zoom box of the print preview.
namespace ZoomInput {
constexpr int Min = 10;
constexpr int Max = 500;
struct Result
{
    enum class Kind { Accepted, NotANumber, OutOfRange };
    Kind Outcome = Kind::NotANumber;
    int Percent = 0;
};
// Every "%" is dropped; text that is no whole number is refused silently, a number outside
// 10..500 with the range warning.
Result Parse(const QString &text);
// "Please enter an integer value from 10 to 500."
QString RangeWarning();
// The box's items, in order.
QStringList Items();
} // namespace ZoomInput

// The details of a printer the print dialog shows.
struct PrinterDetails
{
    QString Name;
    QString Type;      // the driver or make and model
    QString Where;     // the location or device
    QString Comment;
    quint32 Status = PrinterState::Idle;
};

// The system's printers as the print dialog reads them; tests hand in their own.
class IPrinterProvider
{
public:
    virtual ~IPrinterProvider() = default;
    virtual QStringList PrinterNames() const = 0;
    // Empty when there is no default printer.
    virtual QString DefaultPrinterName() const = 0;
    virtual PrinterDetails Details(const QString &name) const = 0;
};
