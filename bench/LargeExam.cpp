#include "LargeExam.h"

QByteArray randomBytes(QRandomGenerator &random, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

LargeExamPayloads makeLargeExamPayloads(quint32 seed, qsizetype textSize, qsizetype pictureSize,
                                        qsizetype exhibitsSize)
{
    QRandomGenerator random(seed);
    LargeExamPayloads payloads;
    payloads.Text = randomBytes(random, textSize);
    payloads.Picture = randomBytes(random, pictureSize);
    payloads.Exhibits = randomBytes(random, exhibitsSize);
    return payloads;
}

std::unique_ptr<TQuestion> makeLargeExamQuestion(int number, quint8 kind, qint32 sectionId,
                                                 const LargeExamPayloads &payloads,
                                                 std::optional<quint8> pictureFormat)
{
    std::unique_ptr<TQuestion> question = GetQuestionClass(kind).Create(kind);
    question->SetSectionId(sectionId);
    question->SetQuestionData(payloads.Text);
    question->SetAnswerData("AB");
    if (number % 10 == 0) {
        question->SetExhibitCount(2);
        question->SetExhibits(payloads.Exhibits);
    }
    if (auto *image = dynamic_cast<TImageQuestion *>(question.get())) {
        image->SetQuestionText(payloads.Text);
        if (pictureFormat)
            image->SetPictureFormat(*pictureFormat);
        image->SetPicture(payloads.Picture);
    }
    return question;
}
