#pragma once

#include <UIStateForm.h>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
struct FilePropertiesValues;

// The Manager's read-only "Properties" dialog of an exam file from the exam list.
class TFilePropertiesForm : public TUIStateForm
{
    Q_OBJECT

public:
    explicit TFilePropertiesForm(QWidget *parent = nullptr);

    void showValues(const FilePropertiesValues &values);

    QLineEdit *txtFileName;
    QPlainTextEdit *txtTitle;
    QLineEdit *txtNumber;
    QLineEdit *txtPassingScore;
    QLineEdit *txtTimeLimit;
    QLineEdit *txtFileVersion;
    QLineEdit *txtExamType;
    QLineEdit *txtCreated;
    QLineEdit *txtModified;
    QLineEdit *txtSize;
    QLineEdit *txtExams;
    QLineEdit *txtQuestions;
    QLineEdit *txtSections;
    QPushButton *cmdClose;
};

// Fills the dialog from the file. throws what the exam reader throws; the dialog is then not
// to be shown.
void LoadFileProperties(TFilePropertiesForm &form, const QString &fileName);
