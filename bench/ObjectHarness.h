#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class HarnessMessages;
class QPoint;
class QWidget;

// The files the object harnesses measure: a standard exam file of one exam holding one question
// of many objects. Kind 7: a drop-and-connect question of count objects in 90 x 70 boxes
// crowded on 20 x 50 places (as the wide-question files place them), one connector of each
// kind and count connections, each object joined to the next. Kind 2: a select-and-place
// question (Single Instance) of count rectangles of 8 x 8 pixels over a 600 x 400 JPEG, source
// objects and target places in turn, every place holding the object before it as the answer.
// The bytes are the same for the same kind and count.
QByteArray objectQuestionFile(quint8 kind, int count);

// The figures of one measured run: each step's processor seconds (after the pending events ran) with its
// name printed as it ends, then one line "figures S1 S2 ... PEAK" for the driver below.
class FigureSteps
{
public:
    FigureSteps();
    void step(const char *what);
    // The last line of a measuring run.
    void printFigures() const;
    const QList<double> &Seconds() const { return m_seconds; }

private:
    QElapsedTimer m_clock;
    double m_processorSeconds = 0;
    QList<double> m_seconds;
};

// The left button pressed on widget at from, moved a little, moved to to and let go there (both
// in the widget's coordinates), each event handled as the screen would send it.
void dragWithMouse(QWidget *widget, QPoint from, QPoint to);

// What a harness measures in its own process: the file of the path, its figures given to steps.
// Answers the exit code.
using MeasureFile =
    std::function<int(const QString &path, quint8 kind, FigureSteps &steps, HarnessMessages &messages)>;

// The object harnesses' main. "NAME --measure KIND FILE" measures one file in this process
// (offscreen, settings and data in a home of its own, every box answered Yes) through measure.
// "NAME" alone writes the files of kinds 7 and 2 at 3,000, 30,000 and 100,000 objects, measures
// each in a process of its own (its peak is the file's) and prints, per kind, each step's seconds
// at each count, the growth of 3,000 to 30,000 and of 30,000 to 100,000 (in proportion: at most
// 12 for ten times the objects), the peak MB and whether it stays within 10 x the file + 100 MB.
// "NAME --write KIND COUNT FILE" only writes the file of that kind and count, to try by hand.
int runObjectHarness(int argc, char **argv, const QStringList &connectSteps, const QStringList &placeSteps,
                     const MeasureFile &measure);
