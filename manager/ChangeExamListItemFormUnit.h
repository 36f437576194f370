#pragma once

#include <UIStateForm.h>

class QLineEdit;
class QPushButton;

// The "Change" dialog of the exam list: the title and the file name of one entry.
class TChangeExamListItemForm : public TUIStateForm
{
    Q_OBJECT

public:
    explicit TChangeExamListItemForm(QWidget *parent);

    QString Title() const;
    void SetTitle(const QString &title);
    QString FileName() const;
    void SetFileName(const QString &fileName);

    // Browse: an open dialog starting at the current file name.
    void cmdBrowseClick();
    // Both edits are trimmed; OK needs a title and a file name the list can store.
    bool FormCloseQuery();

    void done(int result) override;

private:
    bool refuse(QLineEdit *edit, const QString &text);

    QLineEdit *txtTitle = nullptr;
    QLineEdit *txtFileName = nullptr;
    QPushButton *cmdBrowse = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
};
