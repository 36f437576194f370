// Writes the large exam file the benchmarks measure, for measuring the command-line tool and
// the programs on it: LargeExamFile PATH [QUESTIONS] (22,500 questions by default, about 34 MB).

#include "LargeExam.h"

#include <Exceptions.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (arguments.size() < 2 || arguments.size() > 3) {
        err << "usage: LargeExamFile PATH [QUESTIONS]\n";
        return 2;
    }
    const int questions = arguments.size() == 3 ? arguments[2].toInt() : 22500;
    try {
        writeRichLargeExamFile(arguments[1], questions);
    } catch (const Exception &error) {
        err << error.Message() << '\n';
        return 1;
    }
    return 0;
}
