// Opens a file in the Manager offscreen as a candidate would: the main window, the Exam Mode
// dialog (accepted as filled), the exam window, its first item and its last item. Prints the
// seconds of each step and the peak memory so far, and whether the peak stays within 10 x the
// file size + 100 MB. Where the Manager refuses to start the file (one without questions), the
// start attempt is the step and what the Manager said is printed. Meant for the files of "HostileFileBench --write-one-kind"; run it under a
// memory cap (prlimit --as=...).
//
//     ManagerOneKindHarness FILE.oxa

#include "PictureHarness.h"

#include <ExamFormUnit.h>
#include <ExamModeLauncher.h>
#include <ManagerMainFormUnit.h>
#include <ManagerProgram.h>

#include <QApplication>
#include <QDialog>
#include <QFile>

#include <cstdio>
#include <utility>

namespace {

int openExam(const QString &path, HarnessMessages &messages)
{
    StepTimer timer;
    TOXAManagerMainForm mainForm({});
    TExamForm examForm(&mainForm);
    ExamModeLauncher launcher(mainForm);
    ConnectExamWindow(mainForm, launcher, examForm);
    mainForm.show();
    timer.step("Started");
    bool isDialogShown = false;
    messages.dialogs = [&timer, &isDialogShown](QDialog &dialog) {
        dialog.show();
        isDialogShown = true;
        timer.step("Exam Mode dialog shown");
        // OK, as a candidate presses it: the dialog then hands over the exam it shows.
        dialog.accept();
        return dialog.result();
    };
    const bool isStarted = launcher.OpenExam(path);
    if (isStarted) {
        timer.step("Exam started");
        examForm.cmdPreviousClick(); // Begin
        timer.step("First item shown");
        // Next up to the last item: the files hold one or two items after their records.
        for (int i = 0; i < 10; ++i)
            examForm.cmdNextClick();
        timer.step("Last item shown");
    } else if (messages.texts.isEmpty()) {
        std::fprintf(stderr, "the exam did not start and nothing was said\n");
        return 1;
    } else {
        // A file without a question to ask starts nothing: the Manager says so in a box, before
        // or instead of the Exam Mode dialog.
        timer.step(isDialogShown ? "Start refused" : "Start refused, no dialog");
        for (const QString &text : std::as_const(messages.texts))
            std::printf("  the Manager said: \"%s\"\n", qPrintable(text));
    }
    printMemoryBound(path);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv, "ManagerOneKindHarness FILE.oxa",
                      [](const QStringList &arguments, HarnessMessages &messages) {
                          return openExam(arguments[0], messages);
                      });
}
