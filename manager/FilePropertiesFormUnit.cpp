/*
 * Builds the read-only Properties dialog: a Properties group and a Statistics group of labelled
 * fields, each starting at "N/A" with its own help context, and a Close button. showValues fills
 * the fields from FilePropertiesValues, and LoadFileProperties reads the file and then fills them.
 */
#include "FilePropertiesFormUnit.h"

#include "FileProperties.h"

#include <HelpSystem.h>

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Makes one read-only row of form. The edit and its caption are parented to the widget that holds
// the form, and the caption's buddy lets the & in the label move focus to the edit; help is the
// edit's help context number.
QLineEdit *addField(QFormLayout *form, const QString &name, const QString &label, int help)
{
    auto *edit = new QLineEdit(u"N/A"_s, form->parentWidget());
    edit->setObjectName(name);
    edit->setReadOnly(true);
    HelpSystem::setHelpContext(edit, help);
    auto *caption = new QLabel(label, form->parentWidget());
    caption->setBuddy(edit);
    form->addRow(caption, edit);
    return edit;
}

} // namespace

TFilePropertiesForm::TFilePropertiesForm(QWidget *parent)
    : TUIStateForm(parent)
{
    setObjectName(u"FilePropertiesForm"_s);
    setWindowTitle(u"Properties"_s);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    auto *layout = new QVBoxLayout(this);
    auto *properties = new QGroupBox(u"Properties"_s, this);
    layout->addWidget(properties);
    auto *form = new QFormLayout(properties);
    txtFileName = addField(form, u"txtFileName"_s, u"&Filename:"_s, 402);

    // The title gets a multi-line field, not a row from addField, fixed to three lines of text
    // plus 8 pixels.
    txtTitle = new QPlainTextEdit(u"N/A"_s, properties);
    txtTitle->setObjectName(u"txtTitle"_s);
    txtTitle->setReadOnly(true);
    txtTitle->setFixedHeight(txtTitle->fontMetrics().lineSpacing() * 3 + 8);
    HelpSystem::setHelpContext(txtTitle, 425);
    auto *titleLabel = new QLabel(u"&Title:"_s, properties);
    titleLabel->setBuddy(txtTitle);
    form->addRow(titleLabel, txtTitle);

    txtNumber = addField(form, u"txtNumber"_s, u"&Number:"_s, 426);
    txtPassingScore = addField(form, u"txtPassingScore"_s, u"Passing &score:"_s, 429);
    txtTimeLimit = addField(form, u"txtTimeLimit"_s, u"Time &limit (min):"_s, 428);
    txtFileVersion = addField(form, u"txtFileVersion"_s, u"File &version:"_s, 430);
    txtExamType = addField(form, u"txtExamType"_s, u"Exam ty&pe:"_s, 427);
    txtCreated = addField(form, u"txtCreated"_s, u"&Created:"_s, 403);
    txtModified = addField(form, u"txtModified"_s, u"&Modified:"_s, 404);
    txtSize = addField(form, u"txtSize"_s, u"Si&ze:"_s, 435);

    auto *statistics = new QGroupBox(u"Statistics"_s, this);
    layout->addWidget(statistics);
    auto *statisticsForm = new QFormLayout(statistics);
    txtExams = addField(statisticsForm, u"txtExams"_s, u"&Exams:"_s, 436);
    txtQuestions = addField(statisticsForm, u"txtQuestions"_s, u"&Questions:"_s, 437);
    txtSections = addField(statisticsForm, u"txtSections"_s, u"S&ections:"_s, 438);

    // The stretch pushes Close to the right edge of the dialog.
    auto *buttons = new QHBoxLayout;
    layout->addLayout(buttons);
    buttons->addStretch();
    cmdClose = new QPushButton(u"Close"_s, this);
    cmdClose->setObjectName(u"cmdClose"_s);
    // As the default button, Close is also what Enter presses.
    cmdClose->setDefault(true);
    HelpSystem::setHelpContext(cmdClose, 557);
    buttons->addWidget(cmdClose);
    // Close is also the cancel button: QDialog maps Escape to reject.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Every field is set, so a value left "N/A" in FilePropertiesValues shows "N/A" here too.
void TFilePropertiesForm::showValues(const FilePropertiesValues &values)
{
    txtFileName->setText(values.FileName);
    txtTitle->setPlainText(values.Title);
    txtNumber->setText(values.Number);
    txtPassingScore->setText(values.PassingScore);
    txtTimeLimit->setText(values.TimeLimit);
    txtFileVersion->setText(values.FileVersion);
    txtExamType->setText(values.ExamType);
    txtCreated->setText(values.Created);
    txtModified->setText(values.Modified);
    txtSize->setText(values.Size);
    txtExams->setText(values.Exams);
    txtQuestions->setText(values.Questions);
    txtSections->setText(values.Sections);
}

// The file is read in full before any field is set: if the reader throws, showValues is not called
// and the fields keep what they held.
void LoadFileProperties(TFilePropertiesForm &form, const QString &fileName)
{
    form.showValues(ReadFileProperties(fileName));
}
