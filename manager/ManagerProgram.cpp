/*
 * Wires the Manager's Options and File Properties dialogs and its exam window into the main
 * window. Each lambda captures the main window or the exam form by reference, so both must outlive
 * the launcher and the handlers they are given to. Before each exam starts, the exam form receives
 * the main window's current options, and each finished run is recorded in the main window's score
 * history.
 */
#include "ManagerProgram.h"

#include "ExamFormUnit.h"
#include "ExamModeLauncher.h"
#include "FilePropertiesFormUnit.h"
#include "OptionsFormUnit.h"

#include <MessageService.h>

using namespace Qt::Literals::StringLiterals;

TOXAManagerMainForm::Dialogs StandardManagerDialogs()
{
    TOXAManagerMainForm::Dialogs dialogs;
    // The options are replaced only after OK; on Cancel they stay exactly as they were.
    dialogs.EditOptions = [](TOXAManagerMainForm &owner, TManagerOptions &options) {
        TOptionsForm dialog(&owner);
        dialog.SetOptions(options);
        if (messageService().execDialog(dialog) != QDialog::Accepted)
            return false;
        options = dialog.GetOptions();
        return true;
    };
    dialogs.ShowFileProperties = [](TOXAManagerMainForm &owner, const QString &path, const QString &title) {
        TFilePropertiesForm dialog(&owner);
        LoadFileProperties(dialog, path);
        // The exam's list title is appended to the dialog's own caption after a colon.
        dialog.setWindowTitle(dialog.windowTitle() + u": "_s + title);
        messageService().execDialog(dialog);
    };
    return dialogs;
}

void ConnectExamWindow(TOXAManagerMainForm &mainForm, ExamModeLauncher &launcher, TExamForm &examForm)
{
    launcher.SetExamWindow(&examForm);
    launcher.SetStarter([&mainForm, &examForm](const QString &path, std::unique_ptr<TOXAReader> reader,
                                              const TStartExamOptions &options) {
        // The options are handed over at every start, so changes made in the Options dialog since
        // the last exam take effect.
        examForm.SetManagerOptions(mainForm.Options());
        return examForm.StartExam(path, std::move(reader), options);
    });
    examForm.SetClosedHandler([&mainForm] { mainForm.ExamWindowClosed(); });
    examForm.SetFinishHandler([&mainForm](TExamForm &form, const ExamResult &result) {
        RecordFinishedRun(form, mainForm.History(), result);
    });
    // The exam path is read each time the list of own files is checked, so it always names the
    // exam currently loaded.
    mainForm.Files().AddFile([&examForm] { return examForm.ExamPath(); }, TExamForm::ExamFileRefusal());
    examForm.SetOwnFiles(&mainForm.Files());
    mainForm.SetExamWindow(&launcher);
    mainForm.SetReplayHost(&examForm,
                           [&examForm](const TManagerOptions &options) { examForm.SetManagerOptions(options); });
}
