#pragma once

#include "QuestionLayouts.h"

#include <QByteArray>

#include <optional>

class TQuestion;

// All inner data of one question at once: its streams parsed into the layouts of its class
// (the kind byte's low 7 bits) and written back from them. A stream read and written back
// unchanged gives the same bytes.

// The question's streams as plain bytes (unscrambled), with the values of its record that
// the layouts take their counts and forms from. Members a class does not have stay empty.
struct QuestionStreams
{
    quint8 QuestionType = 0;  // as stored, top bit included
    quint8 ExhibitCount = 0;
    // multiple choice
    qint32 NumberOfChoices = 4;
    bool HasCaseStudy = false;
    // picture kinds and tree kinds
    quint8 DragType = 0;
    quint8 PictureFormat = 0;
    // build list and reorder
    bool ReorderOnly = false;
    // fill in the blank
    qint32 NumberOfAnswers = 1;

    QByteArray QuestionData;
    QByteArray AnswerData;
    QByteArray Exhibits;
    QByteArray QuestionText;  // class part of the picture, tree and drop-and-connect kinds
    QByteArray Picture;       // class part of the picture kinds
    QByteArray Layout;        // class part of drop and connect
};

// The layouts of one question; only those of its class are filled. An empty stream is an
// empty optional (nothing stored yet).
struct QuestionInnerData
{
    quint8 QuestionType = 0;

    // kinds 2, 3, 4, 5, 7, 9: the QuestionText stream; kind 8: QuestionData
    std::optional<QuestionTextBlocks> TextBlocks;
    // kinds 0, 1
    std::optional<ChoiceQuestionData> Choice;
    ChoiceAnswerLetters Letters;
    // kind 2
    std::optional<PlaceObjectList> PlaceObjects;
    std::optional<PlaceAnswerLinks> PlaceLinks;
    // kind 3 (its QuestionData is never written; any bytes there are kept as they are)
    std::optional<PointAnswerRect> PointAnswer;
    QByteArray UnusedQuestionData;
    // kind 9
    std::optional<HotAreaList> HotAreas;
    std::optional<HotAreaAnswerFlags> HotAreaAnswer;
    // kinds 2, 3, 9
    BackgroundPicture Picture;
    // kinds 4, 5
    std::optional<TreeQuestionStructure> TreeStructure;
    std::optional<TreeQuestionAnswer> TreeAnswer;
    // kind 7
    std::optional<ConnectQuestion> Connect;
    // kind 8
    std::optional<BlankAnswerList> BlankAnswers;
    // every kind: the exhibits block
    std::optional<ExhibitList> Exhibits;
};

// Parses every stream of the question by its class; a class the suite does not know keeps
// nothing (its streams are not inner data of any layout). throws EReadError on a layout whose
// counts do not fit its stream
QuestionInnerData ParseQuestionInnerData(const QuestionStreams &streams);
// Writes the layouts back into the streams of the question's class, leaving the record's
// values and the streams of other classes as they are. throws EWriteError
void WriteQuestionInnerData(const QuestionInnerData &data, QuestionStreams &streams);

// The same for a question of the model: its streams and record values are taken from the
// question, and written back into it. throws EReadError
QuestionStreams QuestionStreamsOf(const TQuestion &question);
void StoreQuestionStreams(const QuestionStreams &streams, TQuestion &question);
QuestionInnerData ParseQuestionInnerData(const TQuestion &question);
// throws EWriteError
void WriteQuestionInnerData(const QuestionInnerData &data, TQuestion &question);
