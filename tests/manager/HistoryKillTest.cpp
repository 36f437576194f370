#include <ChildTest.h>
#include <HistoryFile.h>
#include <TempHome.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr const char *fileVariable = "OXA_CHILD_HISTORY";

THistoryItem numberedRecord(int number)
{
    THistoryItem item;
    item.ExamTitle = u"Networking"_s;
    item.Candidate = u"R"_s + QString::number(number);
    item.Date = DelphiDate(QDate(2024, 3, 5));
    item.Time = DelphiTime(QTime(9, 30));
    item.Score = number % 1001;
    item.Sections = {{u"Routing"_s, 3, 67}};
    return item;
}

// Answers big enough that a kill often lands inside the write of a record.
QByteArray answersOf(int number)
{
    return QByteArray(3 << 20, char('a' + number % 26));
}

QStringList filesBeside(const QString &fileName)
{
    return QDir(QFileInfo(fileName).absolutePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// The child: appends numbered records to the history until it is killed.
TEST(HistoryKill, DISABLED_AppendsUntilKilled)
{
    ScoreHistory history(qEnvironmentVariable(fileVariable));
    history.LoadHistory();
    for (int number = history.Count(); number < 10000; ++number) {
        history.Items().push_back(numberedRecord(number));
        history.AppendHistoryFile(answersOf(number));
        ChildTest::markStep();
    }
}

// A Manager killed while it appends to the history loses at most the record it was writing;
// the next start reads every earlier one, and each torn record's file is kept in a copy of
// its own.
TEST(HistoryKill, KilledAppendsKeepEveryEarlierRecordAndACopyPerDamage)
{
    TempHome home;
    const QString fileName = home.dataPath() + u"/Orvanta Suite/history.dat"_s;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(fileVariable), fileName);
    const QRegularExpression allowed(u"^history\\.dat(\\.damaged(\\.[0-9]+)?|\\.index)?(\\.~[0-9a-z]+\\.tmp)?$"_s);
    int confirmed = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        {
            ChildTest child(u"HistoryKill.DISABLED_AppendsUntilKilled"_s, environment);
            ASSERT_TRUE(child.waitForSteps(1 + round % 2));
            child.killNow();
        }
        confirmed += 1 + round % 2;
        ScoreHistory history(fileName);
        const ScoreHistory::LoadResult result = history.LoadHistory();
        EXPECT_TRUE(result == ScoreHistory::LoadResult::Loaded || result == ScoreHistory::LoadResult::Damaged);
        ASSERT_GE(history.Count(), confirmed);
        for (int number = 0; number < history.Count(); ++number)
            EXPECT_EQ(history.Items()[std::size_t(number)].Candidate, u"R"_s + QString::number(number));
        EXPECT_EQ(history.ReadAnswers(history.Count() - 1), answersOf(history.Count() - 1));
        confirmed = history.Count();

        ScoreHistory again(fileName);
        EXPECT_EQ(again.LoadHistory(), ScoreHistory::LoadResult::Loaded);
        // Beside the history only its index and its damaged copies, or the temporary file of a
        // copy, of the index or of the rewritten history when a start was killed while it made one.
        for (const QString &file : filesBeside(fileName))
            EXPECT_TRUE(allowed.match(file).hasMatch()) << file.toStdString();
    }
}
