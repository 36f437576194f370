#pragma once

#include <HistoryFile.h>

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

// Texts a candidate or an exam's author can choose so that their stored bytes hold a whole
// record: every text field is scrambled by its position in its payload (the byte at position p
// is XORed with p mod 256), so the text is worked out from the record wanted there.

// What can be typed into a name or a title: printable Latin-1.
bool isTypableByte(quint8 c);

// A text of `length` typable characters whose stored bytes, the text starting at payload
// position keyBase, hold a whole record at `offset`; none when the generator finds none.
std::optional<QString> plantedRecordText(qint64 keyBase, int length, int offset);

// A plain record of Bob's, failed, with one section.
THistoryItem plainFailingRecord(int number);

// What one record of a planted history holds: its fields and its answers block's exam path
// and candidate name, each the given text or a plain one.
struct PlantedTexts
{
    std::optional<QString> title, number, section, path, blockCandidate;
};

constexpr int plantedTitleLength = 200;
constexpr int plantedNumberLength = 120;
constexpr int plantedSectionLength = 150;
constexpr int plantedPathLength = 160;
constexpr int plantedCandidateLength = 60; // the longest the Exam Mode dialog takes

// The record of a planted history and its answers block.
std::pair<THistoryItem, QByteArray> plantedHistoryRecord(int number, const PlantedTexts &planted);

// Payload position of the candidate name in an answers block whose exam path has pathSize
// characters: the path's length and characters, the checksum, two flags, the name's length.
qint64 answersCandidateKey(int pathSize);

// A record's texts that hold whole records: the title (103 characters, as printable as a
// title is), exam number, section name and the answers block's exam path, each the first the
// generator finds.
PlantedTexts plantedInEveryText();
// The answers block's candidate name (49 characters, as pasted) holding a whole record, behind
// a path of the length that puts it there.
PlantedTexts plantedInTheAnswersName();
