#pragma once

#include <QAbstractPrintDialog>
#include <QString>

#include <optional>

class QPrinter;
class QWidget;

// Where a printout goes. Qt's print dialog chooses among the system's printers only: its own
// output to a file is turned off, since it opens the file itself, past every check of the
// suite's writer (a pipe would block the program, a link would be replaced). A printout to a
// file is chosen in the suite's own save dialog and written through the suite's writer.
enum class PrintTarget { Cancelled, Printer, File };

// Shows the print dialog for printer with the given options (its file output always off) and
// a "Print to &File..." button (object name "PrintToFileButton") that closes it and asks for the
// file with ChoosePrintFileName. On File, printer names the chosen file as its output in PDF
// format; the caller writes it through the writer (nothing has opened it yet). Print on a
// system with no printer is Cancelled, after an error box saying so (NoPrinterText).
PrintTarget ChoosePrintTarget(QPrinter &printer, QWidget *parent, const QString &proposedName,
                              QAbstractPrintDialog::PrintDialogOptions options = {});

// What Print tells when the system has no printer.
QString NoPrinterText();

// The suite's save dialog for a printout (object name "PrintToFileSave", title "Print to
// File", PDF files), preset with proposedName. Nothing when it is cancelled.
std::optional<QString> ChoosePrintFileName(QWidget *parent, const QString &proposedName);
