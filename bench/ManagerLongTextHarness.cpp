// Takes the first exam of a file in the Manager offscreen through its first items (answering the
// first one when it is a multiple-choice question and showing it again from the item review),
// ends it and shows the answers: the question with a long text, the case study with a long tab, or the
// answer with a long explanation. Prints the seconds of each step and the peak memory so far.
// Meant for the files of "HostileFileBench --write-long-text"; run it under a memory cap
// (prlimit --as=...).
//
//     ManagerLongTextHarness FILE.oxa

#include "PictureHarness.h"

#include <ExamFormUnit.h>
#include <FrameCollection.h>
#include <TextQuestionViewFrameUnit.h>
#include <OXAReader.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char **argv)
{
    QTemporaryDir home;
    prepareHarness(home);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ManagerLongTextHarness FILE.oxa\n");
        return 2;
    }
    HarnessMessages messages;
    ScopedMessageService scope(messages);
    StepTimer timer;
    const QString path = QFile::decodeName(argv[1]);
    TExamForm form;
    form.resize(1280, 900);
    form.show();
    timer.step("Started");
    std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromFile(path);
    reader->indexWholeFile();
    if (!form.StartExam(path, std::move(reader), {})) {
        std::fprintf(stderr, "the exam did not start\n");
        return 1;
    }
    timer.step("Exam started");
    form.cmdPreviousClick(); // Begin
    timer.step("First item shown");
    if (TTextQuestionViewFrame *frame = form.Frames().TextFrame(); frame && frame->isVisible()) {
        frame->PressChoiceText(0);
        timer.step("First item answered");
    }
    if (form.cmdNext->isVisible() && form.cmdNext->isEnabled()) {
        form.cmdNextClick();
        timer.step("Second item shown");
    }
    form.cmdReviewClick();
    form.ItemReviewActivate(0);
    timer.step("First item reviewed");
    form.cmdEndExamClick();
    timer.step("Exam ended");
    form.cmdViewAnswersClick();
    timer.step("First answer shown");
    if (form.cmdNext->isVisible() && form.cmdNext->isEnabled()) {
        form.cmdNextClick();
        timer.step("Second answer shown");
    }
    return 0;
}
