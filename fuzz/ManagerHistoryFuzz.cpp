#include "HistoryLoadCheck.h"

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

    checkLoadAndAppend(fileName);
    return 0;
}
