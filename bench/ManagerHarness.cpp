/*
 * Shows the exam window and hands the exam form a reader of the whole file, timing each stage when
 * a timer is given.
 */
#include "ManagerHarness.h"

#include "PictureHarness.h"

#include <ExamFormUnit.h>
#include <OXAReader.h>

#include <cstdio>

bool startExam(TExamForm &form, const QString &path, StepTimer *timer)
{
    showHarnessWindow(form);
    if (timer)
        timer->step("Started");
    std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(path);
    // Indexing happens before StartExam, so its time falls inside the "Exam started" step.
    reader->indexWholeFile();
    if (!form.StartExam(path, std::move(reader), {})) {
        std::fprintf(stderr, "the exam did not start\n");
        return false;
    }
    if (timer)
        timer->step("Exam started");
    return true;
}
