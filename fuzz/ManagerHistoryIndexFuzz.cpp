#include "HistoryLoadCheck.h"

#include <HistoryIndex.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

void writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        __builtin_trap();
}

} // namespace

// Any bytes as "history.dat" and as the index beside it (the first two bytes give the index's
// length): the records found lie in order within the file, the load keeps what it can read,
// and the next append leaves a file that loads whole with one record more.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t indexSize = std::min<std::size_t>(size - 2, data[0] | (std::size_t(data[1]) << 8));
    const QByteArray index(reinterpret_cast<const char *>(data + 2), qsizetype(indexSize));
    const QByteArray history(reinterpret_cast<const char *>(data + 2 + indexSize), qsizetype(size - 2 - indexSize));

    if (const std::optional<HistoryIndex> parsed = ParseHistoryIndex(index)) {
        const IndexedRecords found = FindIndexedRecords(history, *parsed);
        qint64 from = 0;
        for (const HistoryRecordSpan &span : found.records) {
            if (span.start < from || span.end <= span.start || span.end > history.size())
                __builtin_trap();
            from = span.end;
        }
    }

    static QTemporaryDir folder;
    QDir dir(folder.path());
    for (const QString &name : dir.entryList(QDir::Files))
        dir.remove(name);
    const QString fileName = dir.filePath(QStringLiteral("history.dat"));
    writeFile(fileName, history);
    writeFile(HistoryIndexFileName(fileName), index);

    checkLoadAndAppend(fileName);
    return 0;
}
