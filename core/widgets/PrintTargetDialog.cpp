/*
 * Chooses where a printout goes. The system print dialog picks a printer, and an added button
 * leaves that dialog for the suite's save dialog, whose chosen file becomes the printer's PDF
 * output. The print dialog lives in its own block, so it is gone before the save dialog opens. The
 * printer's output name is cleared first, so a file chosen earlier cannot count as a target.
 */
#include "PrintTargetDialog.h"

#include "FileDialogs.h"
#include "MessageService.h"
#include "OXAMessageDialog.h"
#include "SaveDialogPath.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

QString NoPrinterText()
{
    return u"No printer is installed. Nothing was printed; \"Print to File...\" writes the printout to a PDF file."_s;
}

PrintTarget ChoosePrintTarget(QPrinter &printer, QWidget *parent, const QString &proposedName,
                              QAbstractPrintDialog::PrintDialogOptions options)
{
    printer.setOutputFileName(QString());
    bool isToFile = false;
    {
        QPrintDialog dialog(&printer, parent);
        dialog.setOptions(options);
        // The options passed in may turn PrintToFile on, so it is forced off after them.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
        if (auto *buttons = dialog.findChild<QDialogButtonBox *>()) {
            QPushButton *toFile = buttons->addButton(u"Print to &File..."_s, QDialogButtonBox::ActionRole);
            toFile->setObjectName(u"PrintToFileButton"_s);
            // The button closes the dialog as Rejected, the same result as Cancel, so isToFile is
            // what tells the two apart.
            QObject::connect(toFile, &QPushButton::clicked, &dialog, [&dialog, &isToFile] {
                isToFile = true;
                dialog.done(QDialog::Rejected);
            });
        }
        UseNameOnlyFileTypes(dialog);
        const int result = messageService().execDialog(dialog);
        // With no printer the dialog's Print leaves the printer with nowhere to print to.
        const bool hasNoTarget = printer.outputFileName().isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty();
        // Example: Print pressed with no output file and no printer names gives Accepted with
        // hasNoTarget true, so an error box is shown and the answer is Cancelled.
        if (!isToFile && result == QDialog::Accepted && hasNoTarget) {
            ErrorBox(parent, NoPrinterText());
            return PrintTarget::Cancelled;
        }
        if (!isToFile)
            return result == QDialog::Accepted ? PrintTarget::Printer : PrintTarget::Cancelled;
    }
    const std::optional<QString> fileName = ChoosePrintFileName(parent, proposedName);
    if (!fileName)
        return PrintTarget::Cancelled;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(*fileName);
    return PrintTarget::File;
}

std::optional<QString> ChoosePrintFileName(QWidget *parent, const QString &proposedName)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(u"PrintToFileSave"_s);
    dialog.setWindowTitle(u"Print to File"_s);
    dialog.setNameFilters({u"PDF Files (*.pdf)"_s, u"All Files (*)"_s});
    dialog.setDefaultSuffix(u"pdf"_s);
    dialog.selectFile(proposedName);
    const QString chosen = RunSaveDialog(dialog);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}
