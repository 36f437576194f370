// Opens a file in the Manager offscreen as a candidate would: the main window, the Exam Mode
// dialog (accepted as filled), the exam window, its first item and its last item. Prints the
// seconds of each step and the peak memory so far, and whether the peak stays within 10 x the
// file size + 100 MB. Meant for the files of "HostileFileBench --write-one-kind"; run it under a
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
    messages.dialogs = [&timer](QDialog &dialog) {
        dialog.show();
        timer.step("Exam Mode dialog shown");
        return int(QDialog::Accepted);
    };
    if (!launcher.OpenExam(path)) {
        std::fprintf(stderr, "the exam did not start\n");
        return 1;
    }
    timer.step("Exam started");
    examForm.cmdPreviousClick(); // Begin
    timer.step("First item shown");
    // Next up to the last item: the files hold one or two items after their records.
    for (int i = 0; i < 10; ++i)
        examForm.cmdNextClick();
    timer.step("Last item shown");
    const double size = double(QFile(path).size()) / (1024.0 * 1024.0);
    std::printf("file %.1f MB, bound %.0f MB, withinMemory %d\n", size, 10 * size + 100,
                peakMegabytes() <= 10 * size + 100 ? 1 : 0);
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
