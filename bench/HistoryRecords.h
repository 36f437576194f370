#pragma once

#include <QByteArray>

// The kinds of record the history benchmarks write: the usual (a candidate's exam of two
// sections, about 120 bytes) and the shortest the Manager writes (one-letter title and name, no
// exam number, no sections: 48 bytes).
enum class HistoryRecordKind { Usual, Shortest };

// The bytes of a score history of records of the given kind, as the Manager writes them: each
// with an answers block of answerBytes bytes (none for 0), the last one of lastSections
// sections instead when it is above 0.
QByteArray historyBytes(int records, int answerBytes, int lastSections = 0,
                        HistoryRecordKind kind = HistoryRecordKind::Usual);
