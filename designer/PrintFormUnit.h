#pragma once

#include "PrintFormState.h"

#include <UIStateForm.h>

#include <QList>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

// The print dialog: the printer (or printing to a file), the exams to print, the copies and
// the parts of the file to print. Without any printer it still opens, with printing to a file
// checked and locked.
class TPrintForm : public TUIStateForm
{
    Q_OBJECT

public:
    // The provider is borrowed for the dialog's life.
    TPrintForm(const IPrinterProvider &printers, QWidget *parent);

    // One checked item "Exam " + letter per exam.
    void FillExamList(int examCount);
    int GetExamCount() const;
    bool IsExamChecked(int index) const;
    QList<bool> GetExamSelection() const;
    bool GetPrintToFile() const;
    void SetPrintToFile(bool value);
    bool GetCollate() const;
    void SetCollate(bool value);
    int GetCopyCount() const;
    // The checked parts as render flags.
    int GetPrintContentSet() const;
    // The chosen printer; empty when there is none.
    QString PrinterName() const;
    // What "&Properties" opens for the chosen printer.
    void SetPropertiesHandler(std::function<void(const QString &printer)> handler)
    {
        m_propertiesHandler = std::move(handler);
    }

    QComboBox *PrinterList() const { return cmbPrinter; }
    QLabel *StatusLabel() const { return lblStatusValue; }
    QCheckBox *PrintToFileBox() const { return chkPrintToFile; }
    QCheckBox *CollateBox() const { return chkCollate; }
    QLineEdit *CopyCountEdit() const { return txtCopyCount; }
    QListWidget *ExamList() const { return lvExamList; }
    QCheckBox *ContentBox(int bit) const { return m_contentBoxes.value(bit); }

private:
    QWidget *createPrinterGroup();
    QWidget *createCopiesGroup();
    QWidget *createOutputGroup();
    void fillPrinters();
    void showPrinter(int index);
    void copyTextChanged();

    const IPrinterProvider &m_printers;
    std::function<void(const QString &)> m_propertiesHandler;
    bool m_hasPrinters = false;
    QComboBox *cmbPrinter = nullptr;
    QPushButton *cmdProperties = nullptr;
    QLabel *lblStatusValue = nullptr;
    QLabel *lblTypeValue = nullptr;
    QLabel *lblWhereValue = nullptr;
    QLabel *lblCommentValue = nullptr;
    QCheckBox *chkPrintToFile = nullptr;
    QListWidget *lvExamList = nullptr;
    QSpinBox *udCopyCount = nullptr;
    QLineEdit *txtCopyCount = nullptr;
    QCheckBox *chkCollate = nullptr;
    QList<QCheckBox *> m_contentBoxes;
};

// The printers of the print system.
class SystemPrinters : public IPrinterProvider
{
public:
    QStringList PrinterNames() const override;
    QString DefaultPrinterName() const override;
    PrinterDetails Details(const QString &name) const override;
};
