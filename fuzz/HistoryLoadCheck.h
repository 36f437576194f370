#pragma once

#include <HistoryFile.h>

#include <Exceptions.h>

#include <QByteArray>
#include <QString>

// What every load of any history must give: each record that loaded has its whole answers
// block in the file, and the next append leaves a file that loads whole with one record more.
inline void checkLoadAndAppend(const QString &fileName)
{
    ScoreHistory history(fileName);
    history.LoadHistory();
    const int before = history.Count();
    for (int i = 0; i < before; ++i) {
        if (history.Items()[std::size_t(i)].HasAnswers) {
            try {
                (void)history.ReadAnswers(i);
            } catch (const EReadError &) {
                __builtin_trap();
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
}
