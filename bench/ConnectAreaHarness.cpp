// Shows a drop-and-connect area of N objects and N connections offscreen, crowded on the
// places the wide-question files use, and prints the time and peak memory of each step.
#include "PictureHarness.h"

#include <DragNConnectCanvas.h>
#include <OXAComponents.h>
#include <DropAndConnectState.h>
#include <QuestionLayouts.h>
#include <TempHome.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Object i sits at column i % 20 (40 px apart) and row (i / 20) % 50 (30 px apart), so rows hold
// 20 objects and wrap after 50 rows; for example, object 1003 lands at x 120, y 0, on top of
// object 3.
DropAndConnectQuestionFields crowdedQuestion(int count)
{
    ConnectQuestion question;
    question.HasItems = question.HasLayout = true;
    question.Connectors = {{u"links"_s, 0}};
    for (int i = 0; i < count; ++i)
        question.Objects.append({u"O%1"_s.arg(i), (i % 20) * 40, (i / 20) % 50 * 30});
    return DropAndConnectQuestionFields::FromStreams(WriteConnectQuestion(question), 1);
}

} // namespace

int main(int argc, char **argv)
{
    // atoi answers 0 for text that is not a number, so a missing, non-numeric or non-positive
    // count prints the usage and exits with 2.
    const int count = argc == 2 ? std::atoi(argv[1]) : 0;
    if (count <= 0) {
        std::fprintf(stderr, "usage: ConnectAreaHarness OBJECTS\n");
        return 2;
    }
    const TempHome home;
    prepareHarness();
    QApplication app(argc, argv);
    StepTimer timer;
    // Label sizes are measured with the canvas's own label font, so the state lays out boxes at
    // the sizes the canvas paints.
    DropAndConnectState state([](const QString &text, bool bold) {
        QFont font = DragNConnectCanvas::LabelFont(bold);
        return QFontMetrics(font).size(0, text);
    });
    state.Start(crowdedQuestion(count));
    // Each object connects to the next and the last one back to object 0, giving count connections
    // in a ring; with a count of 1, object 0 connects to itself.
    for (int i = 0; i < count; ++i)
        state.AddConnection(i, (i + 1) % count, true, QPoint(), 1, 0);
    timer.step("State");
    QWidget host;
    host.resize(800, 600);
    DragNConnectCanvas canvas(state, &host);
    // The scroll box fills the 800 x 600 host, so the first grab holds only the visible part; the
    // later grab of Content() takes the whole area.
    canvas.ScrollBox()->setGeometry(host.rect());
    canvas.SyncAll();
    timer.step("Synced");
    host.show();
    timer.step("Shown");
    const QPixmap shot = host.grab();
    timer.step(shot.isNull() ? "Grabbed (empty)" : "Grabbed");
    std::printf("Area %d x %d pixels\n", canvas.Content()->width(), canvas.Content()->height());
    const QPixmap whole = canvas.Content()->grab();
    timer.step(whole.isNull() ? "Whole area grabbed (empty)" : "Whole area grabbed");
    return 0;
}
