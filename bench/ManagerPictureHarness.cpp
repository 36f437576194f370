// Shows an exam file in the Manager's exam window offscreen as a candidate would go through
// it: the start screen with the description, every question, the exhibits of every question
// that has them, then, after the end, every question again with its answer and explanation;
// every rich-text view and picture box scrolled from top to bottom. Prints, per part, the
// pages painted, the pictures that came into view, those that showed blank, and the peak
// memory so far; last the seconds of the whole run and its peak against what the file may cost
// (10 times its size and 100 MB, besides the pictures' own budget).
//
//     ManagerPictureHarness FILE.oxa
//
// Run it under a memory cap (prlimit --as=...): it is meant for the hostile files that
// HostileFileBench writes.

#include "ManagerHarness.h"
#include "PictureHarness.h"

#include <ExamFormUnit.h>
#include <MultiplyExhibitFormUnit.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

ScrollReport total;

void report(const QString &what, const ScrollReport &part)
{
    total += part;
    printReport(what, part);
}

void showExhibits(TExamForm &form, const QString &what)
{
    auto *button = form.findChild<QPushButton *>(u"cmdExhibit"_s);
    if (!button || !button->isVisible() || !button->isEnabled())
        return;
    button->click();
    QApplication::processEvents();
    printReport(what + u" exhibits"_s, {});
}

// Shows every item from the one shown to the last.
void showItems(TExamForm &form, const QString &prefix)
{
    for (int item = 1; item <= 100000; ++item) {
        QApplication::processEvents();
        const QString what = prefix + u" %1"_s.arg(item);
        printReport(what + u" shown"_s, {});
        report(what, scrollRichTextViews(form));
        showExhibits(form, what);
        if (!form.cmdNext->isVisible() || !form.cmdNext->isEnabled())
            return;
        form.cmdNextClick();
    }
}

// Prints the seconds of the whole run and its peak memory against the bound a file may cost
// (10 times its size and 100 MB).
void reportBound(const QString &path, const QElapsedTimer &clock)
{
    const double fileMegabytes = double(QFileInfo(path).size()) / (1024 * 1024);
    const double bound = 10 * fileMegabytes + 100;
    const double peak = peakMegabytes();
    std::printf("File %.2f MB: shown in %.2f s, peak %.1f MB, bound %.1f MB: %s\n", fileMegabytes,
                double(clock.elapsed()) / 1000, peak, bound, peak <= bound ? "within" : "OVER");
    std::fflush(stdout);
}

int showFile(const QString &path, HarnessMessages &messages)
{
    messages.dialogs = [](QDialog &dialog) {
        if (auto *tabs = qobject_cast<TMultiplyExhibitForm *>(&dialog)) {
            tabs->show();
            ScrollReport part;
            for (int index = 0; index < tabs->ExhibitCount(); ++index) {
                tabs->pcExhibit->setCurrentIndex(index);
                part += scrollPictureBox(*tabs->ExhibitScrollBox(index));
            }
            report(u"Exhibit tabs"_s, part);
        }
        return int(QDialog::Rejected);
    };

    QElapsedTimer clock;
    clock.start();
    TExamForm form;
    if (!startExam(form, path, nullptr))
        return 1;
    QApplication::processEvents();
    report(u"Start screen"_s, scrollRichTextViews(form));
    form.cmdPreviousClick();  // Begin
    showItems(form, u"Question"_s);
    form.cmdEndExamClick();
    QApplication::processEvents();
    report(u"Score screen"_s, scrollRichTextViews(form));
    form.cmdViewAnswersClick();
    showItems(form, u"Answer"_s);
    printReport(u"All"_s, total);
    reportBound(path, clock);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv, "ManagerPictureHarness FILE.oxa",
                      [](const QStringList &arguments, HarnessMessages &messages) {
                          return showFile(arguments[0], messages);
                      });
}
