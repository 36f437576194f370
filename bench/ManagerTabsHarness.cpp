// Takes the first exam of a file in the Manager offscreen up to the case study of its testlet
// turns the wheel over its tabs and shows the last case-study tab and "All". Prints the seconds of each step and the peak
// memory so far. Meant for the files of "HostileFileBench --write-many-tabs"; run it under a
// memory cap (prlimit --as=...).
//
//     ManagerTabsHarness FILE.oxa

#include "PictureHarness.h"

#include <CaseStudyViewFrameUnit.h>
#include <ExamFormUnit.h>
#include <OXAReader.h>
#include <TabPageControl.h>
#include <TabStrip.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char **argv)
{
    QTemporaryDir home;
    prepareHarness(home);
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ManagerTabsHarness FILE.oxa\n");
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
    timer.step("Overview shown");
    form.cmdNextClick();
    timer.step("Case study shown");
    TCaseStudyViewFrame *pane = form.CaseStudyPane;
    auto *tabs = pane->findChild<TabPageControl *>(u"pcCaseStudy"_s);
    turnWheel(*tabs->Strip(), 100);
    timer.step("100 tabs by the wheel");
    tabs->setCurrentIndex(pane->PageCount() - 1);
    timer.step("Last tab shown");
    tabs->setCurrentIndex(tabs->count() - 1);
    timer.step("All shown");
    std::printf("tabs %d\n", pane->PageCount());
    return 0;
}
