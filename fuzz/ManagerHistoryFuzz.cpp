#include <HistoryFile.h>

#include <Exceptions.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

// Any bytes as "history.dat": the load keeps what it can read, and the next append always
// leaves a file that loads whole with one record more than the load found.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    QDir dir(folder.path());
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
    const QString fileName = dir.filePath(QStringLiteral("history.dat"));
    {
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly))
            __builtin_trap();
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }

    ScoreHistory history(fileName);
    history.LoadHistory();
    const int before = history.Count();
    for (int i = 0; i < before; ++i) {
        if (history.Items()[std::size_t(i)].HasAnswers) {
            try {
                (void)history.ReadAnswers(i);
            } catch (const EReadError &) {
                __builtin_trap(); // a record that loaded has its whole block in the file
            }
        }
    }

    history.AddHistoryRecord(QStringLiteral("Ann"), QStringLiteral("N"), 800, 700, true, QStringLiteral("T"));
    history.AppendHistoryFile(QByteArray("answers"));
    ScoreHistory reread(fileName);
    if (reread.LoadHistory() != ScoreHistory::LoadResult::Loaded || reread.Count() != before + 1)
        __builtin_trap();
    if (reread.ReadAnswers(before) != QByteArray("answers"))
        __builtin_trap();
    return 0;
}
