#pragma once

#include <MessageService.h>

#include <QElapsedTimer>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QScrollArea;
class QTextEdit;
class QWidget;

// What scrolling the rich-text views and picture boxes of a window showed.
struct ScrollReport
{
    int views = 0;
    int steps = 0;
    // Pictures that came into view (at least a stripe of 301 pixels, so that one of the test
    // pictures' coloured rows, every 300 pixels, must show).
    int picturesSeen = 0;
    // Of those, the ones whose coloured rows did not show.
    int blankPictures = 0;

    ScrollReport &operator+=(const ScrollReport &other);
};

// Scrolls every visible rich-text view below root from top to bottom, a page at a time,
// painting each page as the screen would, and checks the pictures in view.
ScrollReport scrollRichTextViews(QWidget &root);
// Scrolls one scroll box from top to bottom, painting each page, and checks that a picture
// it holds shows its coloured rows.
ScrollReport scrollPictureBox(QScrollArea &box);

// Offscreen; call before making the application, with a TempHome made before it for the
// settings and data folders.
void prepareHarness();

class HarnessMessages;

// The frame every harness runs in: offscreen with settings and data folders of its own, the
// application made, the arguments checked against usage ("NAME ARGUMENT..."; said on stderr
// and answered 2 when their count differs) and the message boxes answered through messages.
// body gets the arguments after the name and answers the exit code.
int runHarness(int argc, char **argv, const char *usage,
               const std::function<int(const QStringList &arguments, HarnessMessages &messages)> &body);
// Gives a program's window the harnesses' size (1280 x 900) and shows it.
void showHarnessWindow(QWidget &window);

// Turns the mouse wheel over widget steps notches (towards the end for a positive count), the
// events handled one by one as the screen would.
void turnWheel(QWidget &widget, int steps);

// A key pressed and let go over widget, as the keyboard would send it.
void pressKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// A left click at point of widget, as the mouse would send it.
void clickAt(QWidget *widget, QPoint point);
// Prints the file's size, the memory bound (10 x the size + 100 MB) and whether the peak so far
// stays within it ("withinMemory").
void printMemoryBound(const QString &path);

// The largest resident set of this process so far, in MB.
double peakMegabytes();
// The resident set of this process now, in MB.
double residentMegabytes();
// Starts the peak below afresh from the resident set now.
void resetPeak();
// The largest resident set since resetPeak (or since the start), in MB.
double peakSinceResetMegabytes();
void printReport(const QString &what, const ScrollReport &report);

// Times the steps of a harness: each step runs the pending events, then prints what was done,
// its seconds (since the previous step, or since the timer was made), the processor seconds the
// process used in it (what counts on a busy machine, where the wall clock mostly tells how long
// it waited) and the peak memory so far.
class StepTimer
{
public:
    StepTimer();
    void step(const char *what);

private:
    QElapsedTimer m_clock;
    double m_processorSeconds = 0;
};

// Answers Yes and OK to every box, keeping the texts shown, and hands dialogs to a callback
// (rejected without one).
class HarnessMessages : public MessageService
{
public:
    int showMessageBox(QWidget *owner, const QString &text, const QString &caption, unsigned flags) override;
    int execDialog(QDialog &dialog) override;

    std::function<int(QDialog &)> dialogs;
    QStringList texts;
};
