// Shows an exam file in the Designer offscreen as an author would look through it: the whole
// file in the print preview, then the file's description, every exam and question on each of its pages, and the Exhibits dialog of every
// question with exhibits, with its preview; every rich-text view and picture box scrolled from
// top to bottom. Prints, per part, the pages painted, the pictures that came into view, those
// that showed blank, and the peak memory so far.
//
//     DesignerPictureHarness FILE.oxa
//
// Run it under a memory cap (prlimit --as=...): it is meant for the hostile files that
// HostileFileBench writes.

#include "PictureHarness.h"

#include <ExamFile.h>
#include <ExhibitEditorFormUnit.h>
#include <ExplorerModel.h>
#include <ExplorerTree.h>
#include <FrameCollection.h>
#include <FrameInterface.h>
#include <MainFormUnit.h>
#include <MultiplyExhibitFormUnit.h>
#include <OXAQuestions.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QTabWidget>

using namespace Qt::Literals::StringLiterals;

namespace {

ScrollReport showExhibitPreview(QDialog &dialog)
{
    ScrollReport report;
    auto *tabs = qobject_cast<TMultiplyExhibitForm *>(&dialog);
    if (!tabs)
        return report;
    tabs->show();
    for (int index = 0; index < tabs->ExhibitCount(); ++index) {
        tabs->pcExhibit->setCurrentIndex(index);
        report += scrollPictureBox(*tabs->ExhibitScrollBox(index));
    }
    return report;
}

ScrollReport total;

void report(const QString &what, const ScrollReport &part)
{
    total += part;
    printReport(what, part);
}

void showNode(TAppMainForm &window, ExplorerNode &node, const QString &path)
{
    TExamFile &file = window.ExamFile();
    file.SelectNode(&node);
    QApplication::processEvents();
    IQuestionDesignerFrame *frame = window.FrameCollection().ActiveFrame();
    if (!frame) {
        report(path, scrollRichTextViews(window));
        return;
    }
    for (quint8 page = 0; page < 3; ++page) {
        frame->SetActivePage(page);
        QApplication::processEvents();
        report(path + u" page %1"_s.arg(page), scrollRichTextViews(window));
    }
    auto *question = dynamic_cast<TQuestion *>(node.Item());
    if (!question || question->ExhibitCount() <= 0)
        return;
    QByteArray stream = question->Exhibits();
    qint32 count = question->ExhibitCount();
    file.EditExhibits(&window, stream, count);
}

void showTree(TAppMainForm &window, ExplorerNode &node, const QString &path)
{
    const QString caption = window.ExamFile().Tree().Model().Caption(&node);
    const QString here = path.isEmpty() ? caption : path + u" / "_s + caption;
    showNode(window, node, here);
    for (int index = 0; index < node.childCount(); ++index)
        showTree(window, *node.ChildNode(index), here);
}

// Shows the whole file in the print preview and leaves it again: the seconds until page 1
// shows, the peak while it shows and the memory before and after, in MB. The pictures of the
// preview stay within the screen's picture budget, and leaving gives the memory back.
void previewFile(TAppMainForm &window)
{
    QApplication::processEvents();
    const double before = residentMegabytes();
    resetPeak();
    QElapsedTimer clock;
    clock.start();
    window.SetPreviewMode(1);
    QApplication::processEvents();
    const double shown = double(clock.elapsed()) / 1000;
    const QString page = window.PreviewPageText();
    window.SetPreviewMode(0);
    QApplication::processEvents();
    const double peak = peakSinceResetMegabytes();
    const double after = residentMegabytes();
    std::printf("Print preview: \"%s\" in %.2f s; before %.1f MB, peak %.1f MB (+%.1f), after leaving %.1f MB "
                "(%+.1f)\n",
                page.toLocal8Bit().constData(), shown, before, peak, peak - before, after, after - before);
    std::fflush(stdout);
}

int showFile(const QString &path, HarnessMessages &messages)
{
    ScrollReport exhibits;
    messages.dialogs = [&exhibits](QDialog &dialog) {
        if (auto *editor = qobject_cast<TExhibitEditorForm *>(&dialog)) {
            editor->show();
            QApplication::processEvents();
            printReport(u"Exhibits dialog"_s, {});
            editor->cmdTestExhibitClick();
            report(u"Exhibits preview"_s, exhibits);
            exhibits = {};
            return int(QDialog::Rejected);
        }
        exhibits += showExhibitPreview(dialog);
        return int(QDialog::Rejected);
    };

    TAppMainForm window(QStringList{});
    showHarnessWindow(window);
    QApplication::processEvents();
    window.ExamFile().OpenFileWithPrompt(path);
    if (!window.ExamFile().IsOpen()) {
        std::fprintf(stderr, "the file did not open\n");
        return 1;
    }
    printReport(u"Opened"_s, {});
    previewFile(window);
    showTree(window, *window.ExamFile().RootNode(), QString());
    printReport(u"All"_s, total);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return runHarness(argc, argv, "DesignerPictureHarness FILE.oxa",
                      [](const QStringList &arguments, HarnessMessages &messages) {
                          return showFile(arguments[0], messages);
                      });
}
