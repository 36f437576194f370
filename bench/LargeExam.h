#pragma once

#include <ExamDocument.h>
#include <OXAQuestions.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <memory>
#include <optional>

// The filler the benchmarks build their large exam files from: random bytes of the sizes a
// benchmark asks for, so its file is as large as it means to measure and unscrambles to noise.
struct LargeExamPayloads
{
    QByteArray Text;
    QByteArray Picture;
    QByteArray Exhibits;
};

QByteArray randomBytes(QRandomGenerator &random, qsizetype size);

// Text, picture and exhibits drawn in that order from one generator seeded with seed.
LargeExamPayloads makeLargeExamPayloads(quint32 seed, qsizetype textSize, qsizetype pictureSize,
                                        qsizetype exhibitsSize);

// A question of the given kind carrying the payloads: rich text and "AB" as answer, two exhibits
// on every tenth question (number counts the questions of the file), and on a picture question
// the question text and the picture, stored with pictureFormat where one is given. Caller owns it.
std::unique_ptr<TQuestion> makeLargeExamQuestion(int number, quint8 kind, qint32 sectionId,
                                                 const LargeExamPayloads &payloads,
                                                 std::optional<quint8> pictureFormat = std::nullopt);

// A standard exam file as the Designer writes it, large enough to measure a whole open and save:
// questionCount questions of every kind spread over 15 exams and 12 sections, rich text of
// three paragraphs in two added styles in every block (every fifth question text also holds a
// picture), the per-kind inner data of each kind, exhibits on every tenth question and a
// picture on every picture question. 22,500 questions make a file of about 34 MB. The bytes
// are the same for the same count. Caller owns the document.
std::unique_ptr<ExamDocument> makeRichLargeExam(int questionCount);
// Writes makeRichLargeExam(questionCount) to path with its dates kept. throws EWriteError
void writeRichLargeExamFile(const QString &path, int questionCount);
