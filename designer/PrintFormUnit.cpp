/*
 * Builds the print dialog and answers its settings by reading the widgets when asked, taking
 * printers from a provider, with the system's printers as one provider. The constructor builds the
 * printer, copies and output groups and then fills the printer list. A change of printer shows
 * that printer's details, and the copies text enables or disables Collate. Without printers,
 * printing to a file is checked and locked and the printer name reads empty.
 */
#include "PrintFormUnit.h"


#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// The ten parts of the file, one check box each, in the order of their bits.
constexpr const char16_t *contentCaptions[] = {
    u"Exam file &properties", u"&Description", u"Sec&tion list", u"Case study o&verview", u"Case st&udy",
    u"&Question",             u"Ex&hibits",    u"Question &section", u"&Answer",           u"&Explanation",
};

// The digits the copies box takes from the keyboard.
constexpr int typedCopyDigits = 4;

// The copies box: typing gives it four digits at the most, while a number its arrows step to
// (up to 32767) is shown whole; cut to four digits, 10000 would read, and print, as 1000.
class CopyCountBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

    void stepBy(int steps) override
    {
        lineEdit()->setMaxLength(std::numeric_limits<int>::max());
        QSpinBox::stepBy(steps);
        // The limit goes back to the larger of four and the text now shown: stepping up from 9999
        // shows 10000 and leaves a limit of five, while a stepped value of 12 brings typing back
        // to four digits.
        lineEdit()->setMaxLength(std::max(typedCopyDigits, int(lineEdit()->text().size())));
    }
};

} // namespace

TPrintForm::TPrintForm(const IPrinterProvider &printers, QWidget *parent)
    : TUIStateForm(parent)
    , m_printers(printers)
{
    setObjectName(u"PrintForm"_s);
    setWindowTitle(u"Print"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(createPrinterGroup());
    auto *middle = new QHBoxLayout;
    auto *exams = new QVBoxLayout;
    lvExamList = new QListWidget(this);
    lvExamList->setObjectName(u"lvExamList"_s);
    auto *lblExams = new QLabel(u"&Exams:"_s, this);
    lblExams->setBuddy(lvExamList);
    exams->addWidget(lblExams);
    exams->addWidget(lvExamList);
    middle->addLayout(exams);
    auto *right = new QVBoxLayout;
    right->addWidget(createCopiesGroup());
    right->addWidget(createOutputGroup());
    middle->addLayout(right);
    layout->addLayout(middle);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(u"OK"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Cancel"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Runs last, once the printer group's combo, Properties button, file box and value labels all
    // exist, since it writes to each of them.
    fillPrinters();
}

QWidget *TPrintForm::createPrinterGroup()
{
    auto *group = new QGroupBox(u"Printer"_s, this);
    auto *grid = new QGridLayout(group);
    cmbPrinter = new QComboBox(group);
    cmbPrinter->setObjectName(u"cmbPrinter"_s);
    auto *lblName = new QLabel(u"&Name:"_s, group);
    lblName->setBuddy(cmbPrinter);
    cmdProperties = new QPushButton(u"&Properties"_s, group);
    cmdProperties->setObjectName(u"cmdProperties"_s);
    grid->addWidget(lblName, 0, 0);
    grid->addWidget(cmbPrinter, 0, 1);
    grid->addWidget(cmdProperties, 0, 2);
    // Puts the caption in column 0 and an empty value label in column 1 of the row, and returns
    // the value label for showPrinter to fill.
    auto addValue = [group, grid](int row, const QString &caption, const QString &name) {
        auto *value = new QLabel(group);
        value->setObjectName(name);
        grid->addWidget(new QLabel(caption, group), row, 0);
        grid->addWidget(value, row, 1);
        return value;
    };
    lblStatusValue = addValue(1, u"Status:"_s, u"lblStatusValue"_s);
    lblTypeValue = addValue(2, u"Type:"_s, u"lblTypeValue"_s);
    lblWhereValue = addValue(3, u"Where:"_s, u"lblWhereValue"_s);
    lblCommentValue = addValue(4, u"Comment:"_s, u"lblCommentValue"_s);
    chkPrintToFile = new QCheckBox(u"Print to fi&le"_s, group);
    chkPrintToFile->setObjectName(u"chkPrintToFile"_s);
    grid->addWidget(chkPrintToFile, 4, 2);
    // Every index change of the list shows that printer's details; fillPrinters blocks these
    // signals while it adds the names.
    connect(cmbPrinter, &QComboBox::currentIndexChanged, this, [this](int index) { showPrinter(index); });
    connect(cmdProperties, &QPushButton::clicked, this, [this] {
        // Does nothing without a handler or without a chosen printer; PrinterName is empty when
        // there are no printers.
        if (m_propertiesHandler && !PrinterName().isEmpty())
            m_propertiesHandler(PrinterName());
    });
    return group;
}

QWidget *TPrintForm::createCopiesGroup()
{
    auto *group = new QGroupBox(u"Copies"_s, this);
    auto *grid = new QGridLayout(group);
    udCopyCount = new CopyCountBox(group);
    udCopyCount->setObjectName(u"udCopyCount"_s);
    udCopyCount->setRange(CopyCount::Min, CopyCount::Max);
    udCopyCount->setValue(1);
    // The spin box's own line edit serves as the copies text; GetCopyCount and the Collate rule
    // read this text rather than the spin value, so digits still being typed already count.
    txtCopyCount = udCopyCount->findChild<QLineEdit *>();
    txtCopyCount->setObjectName(u"txtCopyCount"_s);
    txtCopyCount->setMaxLength(typedCopyDigits);
    auto *lblCopies = new QLabel(u"Number of &copies:"_s, group);
    lblCopies->setBuddy(udCopyCount);
    chkCollate = new QCheckBox(u"C&ollate"_s, group);
    chkCollate->setObjectName(u"chkCollate"_s);
    // Collate starts checked but disabled, to fit the starting count of 1; copyTextChanged enables
    // it once the text reads more than one.
    chkCollate->setChecked(true);
    chkCollate->setEnabled(false);
    grid->addWidget(lblCopies, 0, 0);
    grid->addWidget(udCopyCount, 0, 1);
    grid->addWidget(chkCollate, 1, 0, 1, 2);
    connect(txtCopyCount, &QLineEdit::textChanged, this, [this] { copyTextChanged(); });
    return group;
}

QWidget *TPrintForm::createOutputGroup()
{
    auto *group = new QGroupBox(u"Output settings"_s, this);
    auto *grid = new QGridLayout(group);
    int bit = 0;
    // Box i stands for bit i of GetPrintContentSet; the boxes fill column 0 top to bottom, then
    // column 1, so bit 7 lands at row 2, column 1.
    for (const char16_t *caption : contentCaptions) {
        auto *box = new QCheckBox(QString::fromUtf16(caption), group);
        box->setObjectName(u"chkContent"_s + QString::number(bit));
        box->setChecked(true);
        grid->addWidget(box, bit % 5, bit / 5);
        m_contentBoxes.append(box);
        ++bit;
    }
    return group;
}

void TPrintForm::fillPrinters()
{
    const QStringList names = m_printers.PrinterNames();
    m_hasPrinters = !names.isEmpty();
    {
        const QSignalBlocker quiet(cmbPrinter);
        cmbPrinter->addItems(names);
    }
    if (!m_hasPrinters) {
        // Nothing to print on: the dialog still serves printing to a file.
        cmbPrinter->setEnabled(false);
        cmdProperties->setEnabled(false);
        chkPrintToFile->setChecked(true);
        chkPrintToFile->setEnabled(false);
        lblStatusValue->setText(QString());
        return;
    }
    // indexOf gives -1 when the default name is empty or not in the list, and the first printer is
    // chosen then.
    const int current = std::max(0, int(names.indexOf(m_printers.DefaultPrinterName())));
    cmbPrinter->setCurrentIndex(current);
    // addItems made index 0 current while signals were blocked, so setCurrentIndex(0) emits
    // nothing; this call shows its details. For any other index the signal has already shown them
    // once.
    showPrinter(current);
}

void TPrintForm::showPrinter(int index)
{
    // An index of -1 means no current item; the labels keep what they show.
    if (index < 0)
        return;
    const PrinterDetails details = m_printers.Details(cmbPrinter->itemText(index));
    lblTypeValue->setText(details.Type);
    lblWhereValue->setText(details.Where);
    lblCommentValue->setText(details.Comment);
    lblStatusValue->setText(PrinterStatusText(details.Status));
}

void TPrintForm::copyTextChanged()
{
    // Typing "2" enables Collate at once; "0", "" or letters count as one copy and disable it.
    chkCollate->setEnabled(CopyCount::IsCollateEnabled(CopyCount::FromText(txtCopyCount->text())));
}

void TPrintForm::FillExamList(int examCount)
{
    lvExamList->clear();
    for (int i = 0; i < examCount; ++i) {
        // Letters count up from A: exam 0 is "Exam A", exam 2 "Exam C".
        auto *item = new QListWidgetItem(u"Exam "_s + QChar(char16_t(u'A' + i)), lvExamList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

int TPrintForm::GetExamCount() const
{
    return lvExamList->count();
}

bool TPrintForm::IsExamChecked(int index) const
{
    const QListWidgetItem *item = lvExamList->item(index);
    // An index outside the list has no item and counts as unchecked.
    return item && item->checkState() == Qt::Checked;
}

QList<bool> TPrintForm::GetExamSelection() const
{
    QList<bool> selection;
    for (int i = 0; i < GetExamCount(); ++i)
        selection.append(IsExamChecked(i));
    return selection;
}

bool TPrintForm::GetPrintToFile() const
{
    return chkPrintToFile->isChecked();
}

void TPrintForm::SetPrintToFile(bool value)
{
    // Without printers the box stays checked.
    if (m_hasPrinters)
        chkPrintToFile->setChecked(value);
}

bool TPrintForm::GetCollate() const
{
    return chkCollate->isChecked();
}

void TPrintForm::SetCollate(bool value)
{
    chkCollate->setChecked(value);
}

int TPrintForm::GetCopyCount() const
{
    // Clamped to 1..32767 by FromText; four typed digits allow at most 9999, and only a stepped
    // value goes higher.
    return CopyCount::FromText(txtCopyCount->text());
}

int TPrintForm::GetPrintContentSet() const
{
    int flags = 0;
    for (int bit = 0; bit < m_contentBoxes.size(); ++bit)
        if (m_contentBoxes.at(bit)->isChecked())
            flags |= 1 << bit;
    return flags;
}

QString TPrintForm::PrinterName() const
{
    return m_hasPrinters ? cmbPrinter->currentText() : QString();
}

QStringList SystemPrinters::PrinterNames() const
{
    return QPrinterInfo::availablePrinterNames();
}

QString SystemPrinters::DefaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

PrinterDetails SystemPrinters::Details(const QString &name) const
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(name);
    PrinterDetails details;
    details.Name = name;
    details.Type = info.makeAndModel();
    details.Where = info.location();
    details.Comment = info.description();
    // The four printer states map to the dialog's values; Aborted becomes Stopped, which
    // PrinterStatusText shows as "Unknown Status 1".
    switch (info.state()) {
    case QPrinter::Idle:
        details.Status = PrinterState::Idle;
        break;
    case QPrinter::Active:
        details.Status = PrinterState::Printing;
        break;
    case QPrinter::Aborted:
        details.Status = PrinterState::Stopped;
        break;
    case QPrinter::Error:
        details.Status = PrinterState::Error;
        break;
    }
    return details;
}
