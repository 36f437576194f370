/*
 * Runs the dialog that edits one exam-list entry: its title and file name. The constructor builds
 * the edits and buttons, and Browse fills the file name from an open-file dialog. done routes OK
 * through FormCloseQuery, which trims both edits and refuses a value the list cannot store. A
 * refusal keeps the dialog open with focus on the edit at fault.
 */
#include "ChangeExamListItemFormUnit.h"

#include "ExamList.h"

#include <AnsiTextValidator.h>
#include <FileDialogs.h>
#include <FileNameText.h>
#include <MessageService.h>
#include <OXAMessageDialog.h>

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

TChangeExamListItemForm::TChangeExamListItemForm(QWidget *parent)
    : TUIStateForm(parent)
{
    setObjectName(u"ChangeExamListItemForm"_s);
    setWindowTitle(u"Change"_s);
    auto *lblTitle = new QLabel(u"&Title:"_s, this);
    txtTitle = new QLineEdit(this);
    txtTitle->setObjectName(u"txtTitle"_s);
    // A title of one line, as the list shows it, in the code page the options' texts are held
    // in; a title from settings made elsewhere is shown and kept as it is.
    txtTitle->setValidator(new AnsiTextValidator(txtTitle));
    lblTitle->setBuddy(txtTitle);
    auto *lblFileName = new QLabel(u"&Filename:"_s, this);
    txtFileName = new QLineEdit(this);
    txtFileName->setObjectName(u"txtFileName"_s);
    lblFileName->setBuddy(txtFileName);
    cmdBrowse = new QPushButton(u"&Browse..."_s, this);
    cmdBrowse->setObjectName(u"cmdBrowse"_s);
    cmdOK = new QPushButton(u"OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(u"Cancel"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);

    auto *layout = new QGridLayout(this);
    layout->addWidget(lblTitle, 0, 0);
    layout->addWidget(txtTitle, 0, 1, 1, 2);
    layout->addWidget(lblFileName, 1, 0);
    layout->addWidget(txtFileName, 1, 1);
    layout->addWidget(cmdBrowse, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons, 2, 0, 1, 3);
    // The width is fixed at 420 and the height is taken from the layout's hint.
    resize(420, sizeHint().height());

    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowseClick(); });
    // OK and Cancel end in done through accept and reject, and the checks run there.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TChangeExamListItemForm::Title() const
{
    return txtTitle->text();
}

void TChangeExamListItemForm::SetTitle(const QString &title)
{
    txtTitle->setText(title);
}

QString TChangeExamListItemForm::FileName() const
{
    return txtFileName->text();
}

void TChangeExamListItemForm::SetFileName(const QString &fileName)
{
    txtFileName->setText(fileName);
}

void TChangeExamListItemForm::cmdBrowseClick()
{
    // The dialog starts in the folder of the current name and preselects its file part; a
    // cancelled dialog leaves the edit unchanged.
    const QFileInfo current(txtFileName->text());
    QFileDialog dialog(this, u"Browse"_s, current.absolutePath());
    dialog.setNameFilter(u"Orvanta File (*.oxa)"_s);
    dialog.setDefaultSuffix(u"oxa"_s);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.selectFile(current.fileName());
    const QStringList chosen = RunOpenDialog(dialog);
    if (!chosen.isEmpty())
        txtFileName->setText(chosen.first());
}

bool TChangeExamListItemForm::refuse(QLineEdit *edit, const QString &text)
{
    // Always returns false, so each check in FormCloseQuery can refuse and return in one line.
    WarningBoxEx(this, u"Change"_s, text);
    edit->setFocus(Qt::OtherFocusReason);
    return false;
}

bool TChangeExamListItemForm::FormCloseQuery()
{
    // The trimmed values are written back, so the checks and the caller see what will be stored; a
    // title of only blanks counts as empty.
    txtTitle->setText(txtTitle->text().trimmed());
    txtFileName->setText(txtFileName->text().trimmed());
    if (txtTitle->text().isEmpty())
        return refuse(txtTitle, u"You must type the title."_s);
    if (txtFileName->text().isEmpty())
        return refuse(txtFileName, u"You must type a filename."_s);
    // The list is kept as text: a name that is not text (one chosen through Browse) would come
    // back as another one.
    if (HoldsNonTextBytes(txtFileName->text()))
        return refuse(txtFileName, u"The exam list cannot store a filename whose path holds bytes that are not valid text."_s);
    // A name that passes as text can still hold "|", which the list cannot store; this check
    // catches that case.
    if (!ExamList::IsStorablePath(txtFileName->text()))
        return refuse(txtFileName, u"The exam list cannot store a filename that contains the character \"|\"."_s);
    return true;
}

void TChangeExamListItemForm::done(int result)
{
    // Both edits are trimmed on every close; only OK checks them.
    if (result == Accepted) {
        // A refused OK returns without calling the base done, so the dialog stays open for the
        // user to correct the entry.
        if (!FormCloseQuery())
            return;
    } else {
        txtTitle->setText(txtTitle->text().trimmed());
        txtFileName->setText(txtFileName->text().trimmed());
    }
    TUIStateForm::done(result);
}
