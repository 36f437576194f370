/*
 * Shared plumbing for the harnesses. runHarness sets up an offscreen QApplication in a temporary
 * home, routes message boxes and dialogs to HarnessMessages, checks the argument count against the
 * usage string and runs the body. The scroll helpers page through text views and scroll areas,
 * grab each viewport, and count the slices tall enough to carry a kRowColour row and those that
 * show none. Other helpers send synthetic input and print time and memory; peaks come from
 * getrusage's lifetime maximum, or from VmHWM after resetPeak.
 */
#include "PictureHarness.h"

#include "MeasuringProcess.h"

#include <RVDocumentBridge.h>
#include <TempHome.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QWheelEvent>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <sys/resource.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The colour of the rows the test pictures carry every 300 pixels.
constexpr QRgb kRowColour = 0xFF336699;

bool showsRowColour(const QImage &shot, const QRect &area)
{
    // The area is clipped to the shot so no pixel outside it is read. Alpha is forced opaque
    // before comparing.
    const QRect inside = area & shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            if ((line[x] | 0xFF000000) == kRowColour)
                return true;
    }
    return false;
}

// Where the document's pictures stand, in document coordinates.
std::vector<QRectF> pictureRects(QTextDocument &document)
{
    std::vector<QRectF> rects;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Only fragments of the RVItem object type that carry an image name count as pictures.
            if (format.objectType() != RVItemObjectType || !format.hasProperty(QTextFormat::ImageName))
                continue;
            const int at = fragment.position() - block.position();
            const QTextLine line = block.layout()->lineForTextPosition(at);
            const QSizeF size(format.doubleProperty(QTextFormat::ImageWidth),
                              format.doubleProperty(QTextFormat::ImageHeight));
            // The picture stands on the line's baseline. Its top is the line's y plus ascent minus
            // its height, offset by the block layout's position: y 100, ascent 12 and height 400
            // give -288.
            const QPointF topLeft = block.layout()->position()
                                    + QPointF(line.cursorToX(at), line.y() + line.ascent() - size.height());
            rects.emplace_back(topLeft, size);
        }
    }
    return rects;
}

void checkShot(const QImage &shot, const QRect &visible, const std::vector<QRectF> &pictures, ScrollReport &report)
{
    for (const QRectF &picture : pictures) {
        const QRect shown = picture.toAlignedRect() & visible;
        // With rows every 300 pixels, a visible slice at least 301 pixels high must hold a row
        // when painted, so shorter slices are not judged.
        if (shown.height() < 301 || shown.width() < 1)
            continue;
        ++report.picturesSeen;
        // shown is in document coordinates; subtracting the visible top-left turns it into the
        // shot's viewport coordinates.
        if (!showsRowColour(shot, shown.translated(-visible.topLeft())))
            ++report.blankPictures;
    }
}

ScrollReport scrollView(QTextEdit &view)
{
    ScrollReport report;
    report.views = 1;
    QTextDocument &document = *view.document();
    document.documentLayout()->documentSize();  // laid out whole
    QApplication::processEvents();
    const std::vector<QRectF> pictures = pictureRects(document);
    QScrollBar &bar = *view.verticalScrollBar();
    // Pages overlap by 20 pixels; a viewport of 20 pixels or less steps by 1.
    const int page = qMax(1, view.viewport()->height() - 20);
    for (int value = 0;; value += page) {
        // The last page is clamped to the maximum, and the loop ends there, so a view without
        // scrolling takes one step.
        bar.setValue(qMin(value, bar.maximum()));
        const QImage shot = view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect visible(QPoint(view.horizontalScrollBar()->value(), bar.value()), view.viewport()->size());
        checkShot(shot, visible, pictures, report);
        ++report.steps;
        if (bar.value() >= bar.maximum())
            break;
    }
    return report;
}

} // namespace

ScrollReport &ScrollReport::operator+=(const ScrollReport &other)
{
    views += other.views;
    steps += other.steps;
    picturesSeen += other.picturesSeen;
    blankPictures += other.blankPictures;
    return *this;
}

ScrollReport scrollRichTextViews(QWidget &root)
{
    ScrollReport report;
    const QList<QTextEdit *> views = root.findChildren<QTextEdit *>();
    for (QTextEdit *view : views)
        if (view->isVisible() && view->viewport()->height() > 0)
            report += scrollView(*view);
    return report;
}

ScrollReport scrollPictureBox(QScrollArea &box)
{
    ScrollReport report;
    report.views = 1;
    QApplication::processEvents();
    QScrollBar &bar = *box.verticalScrollBar();
    const int page = qMax(1, box.viewport()->height() - 20);
    for (int value = 0;; value += page) {
        bar.setValue(qMin(value, bar.maximum()));
        const QImage shot = box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ++report.steps;
        // In a scroll area the whole shot is judged as one picture, when it is at least 301 pixels
        // high.
        if (shot.height() >= 301) {
            ++report.picturesSeen;
            if (!showsRowColour(shot, shot.rect()))
                ++report.blankPictures;
        }
        if (bar.value() >= bar.maximum())
            break;
    }
    return report;
}

void prepareHarness()
{
    // This must run before the QApplication is constructed to take effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

int runHarness(int argc, char **argv, const char *usage,
               const std::function<int(const QStringList &arguments, HarnessMessages &messages)> &body)
{
    // The home outlives the application, which writes Qt's own settings when it ends.
    const TempHome home;
    prepareHarness();
    QApplication app(argc, argv);
    // The usage's words minus the program name: "ManagerTreeHarness FILE.oxa show|print|answers"
    // gives 2, so argc must be 3.
    const qsizetype argumentCount = QString::fromLatin1(usage).split(u' ', Qt::SkipEmptyParts).size() - 1;
    if (argc != argumentCount + 1) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 2;
    }
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QFile::decodeName(argv[index]));
    HarnessMessages messages;
    ScopedMessageService scope(messages);
    return body(arguments, messages);
}

void showHarnessWindow(QWidget &window)
{
    window.resize(1280, 900);
    window.show();
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is in kB on Linux. It is the lifetime peak, which resetPeak does not lower.
    return double(usage.ru_maxrss) / 1024;
}

double residentMegabytes()
{
    return statusMegabytes("VmRSS");
}

void resetPeak()
{
    QFile clear(u"/proc/self/clear_refs"_s);
    // Writing "5" to clear_refs resets VmHWM to the current resident size on Linux.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double peakSinceResetMegabytes()
{
    return statusMegabytes("VmHWM");
}

void printReport(const QString &what, const ScrollReport &report)
{
    // The seconds since the report before (since the first call, for the first).
    static QElapsedTimer clock;
    // The first call prints 0 and starts the clock; later calls get the milliseconds since the
    // call before.
    const double seconds = clock.isValid() ? double(clock.restart()) / 1000 : 0;
    if (!clock.isValid())
        clock.start();
    std::printf("%-40s views %4d  pages %6d  pictures seen %6d  blank %4d  peak %7.1f MB  %7.2f s\n",
                what.toLocal8Bit().constData(), report.views, report.steps, report.picturesSeen,
                report.blankPictures, peakMegabytes(), seconds);
    std::fflush(stdout);
}

void turnWheel(QWidget &widget, int steps)
{
    const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
    // Each step sends one 120 notch, negative for positive steps, and then processes events.
    const QPoint delta(0, steps > 0 ? -120 : 120);
    for (int i = 0; i < std::abs(steps); ++i) {
        QWheelEvent event(at, widget.mapToGlobal(at), QPoint(), delta, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(&widget, &event);
        QApplication::processEvents();
    }
}

void pressKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    // Press and release carry the same key and modifiers.
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

void clickAt(QWidget *widget, QPoint point)
{
    const QPointF local(point);
    const QPointF global(widget->mapToGlobal(point));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    // The press reports the left button held, and the release reports none.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void printMemoryBound(const QString &path)
{
    const double size = double(QFile(path).size()) / (1024.0 * 1024.0);
    // The bound, 10 x file MB + 100, is checked against the lifetime peak.
    std::printf("file %.1f MB, bound %.0f MB, withinMemory %d\n", size, 10 * size + 100,
                peakMegabytes() <= 10 * size + 100 ? 1 : 0);
}

// Works like FigureSteps, but only prints each step and keeps nothing.
StepTimer::StepTimer() : m_processorSeconds(processorSeconds())
{
    m_clock.start();
}

void StepTimer::step(const char *what)
{
    QApplication::processEvents();
    const double processor = processorSeconds();
    std::printf("%-28s %8.3f s  cpu %8.3f s  peak %8.1f MB\n", what, double(m_clock.nsecsElapsed()) / 1e9,
                processor - m_processorSeconds, peakMegabytes());
    std::fflush(stdout);
    m_clock.restart();
    m_processorSeconds = processor;
}

int HarnessMessages::showMessageBox(QWidget *, const QString &text, const QString &, unsigned flags)
{
    texts.append(text);
    // The text is recorded, and every box is answered: Yes when the buttons are YesNo, OK
    // otherwise.
    return (flags & MessageBoxFlags::ButtonMask) == MessageBoxFlags::YesNo ? IDYES : IDOK;
}

int HarnessMessages::execDialog(QDialog &dialog)
{
    // The dialogs callback decides the result; without one, every dialog is rejected.
    return dialogs ? dialogs(dialog) : int(QDialog::Rejected);
}
