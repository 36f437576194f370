#include "DocumentModel.h"

#include <BuiltInStyles.h>
#include <ExamDocument.h>
#include <FileErrors.h>
#include <OXAExceptions.h>
#include <OXAMain.h>
#include <RVDocument.h>
#include <RVPropertyList.h>

#include <QFile>

LoadedExamFile LoadExamFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(file.errorString());
    LoadedExamFile loaded;
    loaded.document = ExamDocument::Read(file);
    loaded.styles = makeBuiltInStyleTable();
    try {
        loadStylesRecord(loaded.styles, loaded.document->Styles());
        loaded.counts = styleCountsOf(loaded.styles);
        // The description is loaded into its editor when the file opens.
        readRVFDocument(loaded.document->Description(), loaded.counts);
    } catch (const EReadError &) {
        throw EIncorrectFileFormat();
    }
    return loaded;
}

QString RichTextPlainText(const QByteArray &document, const RVStyleCounts &counts)
{
    if (document.isEmpty())
        return {};
    return documentPlainText(readRVFDocument(document, counts));
}

QuestionStreams StreamsOfQuestion(const TQuestion &question)
{
    QuestionStreams streams;
    streams.QuestionType = question.QuestionType();
    streams.ExhibitCount = question.ExhibitCount();
    streams.QuestionData = question.QuestionData();
    streams.AnswerData = question.AnswerData();
    streams.Exhibits = question.Exhibits();
    if (const auto *choice = dynamic_cast<const TMultipleChoiceQuestion *>(&question)) {
        streams.NumberOfChoices = choice->NumberOfChoices();
        streams.HasCaseStudy = choice->HasCaseStudy();
    } else if (const auto *image = dynamic_cast<const TImageQuestion *>(&question)) {
        streams.DragType = image->DragType();
        streams.PictureFormat = image->PictureFormat();
        streams.QuestionText = image->QuestionText();
        streams.Picture = image->Picture();
    } else if (const auto *tree = dynamic_cast<const TTreeQuestion *>(&question)) {
        streams.DragType = tree->DragType();
        streams.ReorderOnly = tree->ReorderOnly();
        streams.QuestionText = tree->QuestionText();
    } else if (const auto *connect = dynamic_cast<const TDropAndConnectQuestion *>(&question)) {
        streams.QuestionText = connect->QuestionText();
        streams.Layout = connect->Layout();
    } else if (const auto *blank = dynamic_cast<const TFillInTheBlankQuestion *>(&question)) {
        streams.NumberOfAnswers = blank->NumberOfAnswers();
    }
    return streams;
}

void StoreStreamsInQuestion(const QuestionStreams &streams, TQuestion &question)
{
    question.SetQuestionData(streams.QuestionData);
    question.SetAnswerData(streams.AnswerData);
    question.SetExhibits(streams.Exhibits);
    if (auto *image = dynamic_cast<TImageQuestion *>(&question)) {
        image->SetQuestionText(streams.QuestionText);
        image->SetPicture(streams.Picture);
    } else if (auto *tree = dynamic_cast<TTreeQuestion *>(&question)) {
        tree->SetQuestionText(streams.QuestionText);
    } else if (auto *connect = dynamic_cast<TDropAndConnectQuestion *>(&question)) {
        connect->SetQuestionText(streams.QuestionText);
        connect->SetLayout(streams.Layout);
    }
}
