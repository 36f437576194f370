/*
 * Routes a question's raw streams to the layout readers and writers of QuestionLayouts, by the
 * class taken from the low 7 bits of the type byte. QuestionStreamsOf copies the streams and
 * record values out of a TQuestion, picking the class part by dynamic_cast. ParseQuestionInnerData
 * fills only the members of that class. WriteQuestionInnerData writes them back into a
 * QuestionStreams, which StoreQuestionStreams then puts into the question. Writing into a
 * TQuestion starts from the question's current streams, so streams the class does not write keep
 * their stored bytes. Unknown kinds are neither parsed nor written, and that includes their
 * exhibits.
 */
#include "QuestionInnerData.h"

#include "OXAQuestions.h"

namespace {

// Groups the kind numbers that share one stream layout. Kind 6 and every kind above 9 fall to
// Unknown.
enum class QuestionClass { MultipleChoice, Image, Tree, DropAndConnect, FillInTheBlank, Unknown };

QuestionClass classOf(quint8 questionType)
{
    // The top bit of the stored type byte is ignored, so 0x81 and 0x01 are both multiple choice.
    switch (questionType & 0x7F) {
    case 0:
    case 1:
        return QuestionClass::MultipleChoice;
    case 2:
    case 3:
    case 9:
        return QuestionClass::Image;
    case 4:
    case 5:
        return QuestionClass::Tree;
    case 7:
        return QuestionClass::DropAndConnect;
    case 8:
        return QuestionClass::FillInTheBlank;
    default:
        return QuestionClass::Unknown;
    }
}

template <typename Layout, typename Writer>
QByteArray writeOptional(const std::optional<Layout> &layout, Writer write)
{
    // An absent layout writes the empty stream, matching readers that return nullopt for an empty
    // stream, so an empty stream stays empty.
    return layout ? write(*layout) : QByteArray();
}

void parseImage(const QuestionStreams &streams, QuestionInnerData &data)
{
    data.TextBlocks = ReadQuestionTextBlocks(streams.QuestionText);
    // The picture's format and bytes are carried as stored and are not decoded here.
    data.Picture = BackgroundPicture{streams.PictureFormat, streams.Picture};
    switch (streams.QuestionType & 0x7F) {
    case 2:
        data.PlaceObjects = ReadPlaceObjectList(streams.QuestionData);
        // Links are read against the parsed object list, or against an empty list when the object
        // stream was empty.
        data.PlaceLinks = ReadPlaceAnswerLinks(streams.AnswerData,
                                               data.PlaceObjects.value_or(PlaceObjectList()));
        break;
    case 3:
        // Kind 3 has no QuestionData layout. Its bytes are kept unparsed, so writeImage restores
        // them exactly.
        data.UnusedQuestionData = streams.QuestionData;
        data.PointAnswer = ReadPointAnswerRect(streams.AnswerData);
        break;
    default:
        // Kind 9: flags are read for as many areas as were parsed, or for 0 areas when the area
        // stream was empty.
        data.HotAreas = ReadHotAreaList(streams.QuestionData);
        data.HotAreaAnswer = ReadHotAreaAnswerFlags(
            streams.AnswerData, data.HotAreas ? data.HotAreas->Areas.size() : 0);
        break;
    }
}

void writeImage(const QuestionInnerData &data, QuestionStreams &streams)
{
    streams.QuestionText = writeOptional(data.TextBlocks, WriteQuestionTextBlocks);
    streams.PictureFormat = data.Picture.Format;
    streams.Picture = data.Picture.Bytes;
    // This switch must mirror parseImage's switch, so each member goes back into the stream it
    // came from.
    switch (data.QuestionType & 0x7F) {
    case 2:
        streams.QuestionData = writeOptional(data.PlaceObjects, WritePlaceObjectList);
        streams.AnswerData = writeOptional(data.PlaceLinks, WritePlaceAnswerLinks);
        break;
    case 3:
        streams.QuestionData = data.UnusedQuestionData;
        streams.AnswerData = writeOptional(data.PointAnswer, WritePointAnswerRect);
        break;
    default:
        streams.QuestionData = writeOptional(data.HotAreas, WriteHotAreaList);
        streams.AnswerData = writeOptional(data.HotAreaAnswer, WriteHotAreaAnswerFlags);
        break;
    }
}

void parseTree(const QuestionStreams &streams, QuestionInnerData &data)
{
    // Kind 4 is the tree form and kind 5 the list form.
    const bool isTreeForm = (streams.QuestionType & 0x7F) == 4;
    data.TextBlocks = ReadQuestionTextBlocks(streams.QuestionText);
    data.TreeStructure = ReadTreeQuestionStructure(streams.QuestionData, isTreeForm);
    // The answer reader needs the structure's counts. An empty structure stream gives a default
    // structure whose IsTreeForm is always true, so the flag is set from the kind on this copy
    // only.
    TreeQuestionStructure structure = data.TreeStructure.value_or(TreeQuestionStructure());
    structure.IsTreeForm = isTreeForm;
    // The answer form follows from the form, the drag type and ReorderOnly. For example, kind 5
    // with ReorderOnly reads a correct order.
    const TreeAnswerForm form = GetTreeAnswerForm(isTreeForm, streams.DragType, streams.ReorderOnly);
    data.TreeAnswer = ReadTreeQuestionAnswer(streams.AnswerData, form, structure);
}

} // namespace

QuestionInnerData ParseQuestionInnerData(const QuestionStreams &streams)
{
    QuestionInnerData data;
    // The full stored byte, top bit included, is kept so that writing picks the same class.
    data.QuestionType = streams.QuestionType;
    const QuestionClass questionClass = classOf(streams.QuestionType);
    switch (questionClass) {
    case QuestionClass::MultipleChoice:
        // The block counts come from the record values, not from the stream.
        data.Choice = ReadChoiceQuestionData(streams.QuestionData, streams.NumberOfChoices,
                                             streams.HasCaseStudy);
        data.Letters = ReadChoiceAnswerLetters(streams.AnswerData, streams.QuestionType,
                                               streams.NumberOfChoices);
        break;
    case QuestionClass::Image:
        parseImage(streams, data);
        break;
    case QuestionClass::Tree:
        parseTree(streams, data);
        break;
    case QuestionClass::DropAndConnect:
        data.TextBlocks = ReadQuestionTextBlocks(streams.QuestionText);
        data.Connect = ReadConnectQuestion(streams.QuestionData, streams.AnswerData, streams.Layout);
        break;
    case QuestionClass::FillInTheBlank:
        // Fill in the blank keeps its two text blocks in QuestionData, not in QuestionText.
        data.TextBlocks = ReadQuestionTextBlocks(streams.QuestionData);
        data.BlankAnswers = ReadBlankAnswerList(streams.AnswerData, streams.NumberOfAnswers);
        break;
    case QuestionClass::Unknown:
        // Returns before the exhibits are read, so an unknown kind has empty Exhibits.
        return data;
    }
    // With ExhibitCount 0 a stored block (there should be none) is kept whole as trailing bytes.
    data.Exhibits = ReadExhibitList(streams.Exhibits, streams.ExhibitCount);
    return data;
}

void WriteQuestionInnerData(const QuestionInnerData &data, QuestionStreams &streams)
{
    // Dispatches on data.QuestionType, not on the streams' type, so data must come from a parse of
    // the same kind.
    switch (classOf(data.QuestionType)) {
    case QuestionClass::MultipleChoice:
        streams.QuestionData = writeOptional(data.Choice, WriteChoiceQuestionData);
        // Letters is not optional: the letters are written as they are, even when empty.
        streams.AnswerData = WriteChoiceAnswerLetters(data.Letters);
        break;
    case QuestionClass::Image:
        writeImage(data, streams);
        break;
    case QuestionClass::Tree:
        streams.QuestionText = writeOptional(data.TextBlocks, WriteQuestionTextBlocks);
        streams.QuestionData = writeOptional(data.TreeStructure, WriteTreeQuestionStructure);
        streams.AnswerData = writeOptional(data.TreeAnswer, WriteTreeQuestionAnswer);
        break;
    case QuestionClass::DropAndConnect: {
        streams.QuestionText = writeOptional(data.TextBlocks, WriteQuestionTextBlocks);
        // Without a parsed ConnectQuestion, all three streams become empty.
        const ConnectStreams connect = data.Connect ? WriteConnectQuestion(*data.Connect) : ConnectStreams();
        streams.QuestionData = connect.QuestionData;
        streams.AnswerData = connect.AnswerData;
        streams.Layout = connect.Layout;
        break;
    }
    case QuestionClass::FillInTheBlank:
        streams.QuestionData = writeOptional(data.TextBlocks, WriteQuestionTextBlocks);
        streams.AnswerData = writeOptional(data.BlankAnswers, WriteBlankAnswerList);
        break;
    case QuestionClass::Unknown:
        // Nothing is written for an unknown kind; every stream, exhibits included, keeps what it
        // held.
        return;
    }
    streams.Exhibits = writeOptional(data.Exhibits, WriteExhibitList);
}

QuestionStreams QuestionStreamsOf(const TQuestion &question)
{
    QuestionStreams streams;
    streams.QuestionType = question.QuestionType();
    streams.ExhibitCount = question.ExhibitCount();
    streams.QuestionData = question.QuestionData();
    streams.AnswerData = question.AnswerData();
    streams.Exhibits = question.Exhibits();
    // Only the first matching class part is read. Values a class lacks keep QuestionStreams'
    // defaults, such as 4 choices and 1 answer.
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

// Only streams are stored back; record values such as the type, counts and drag type are not set
// here. Multiple-choice and fill-in-the-blank questions have no class-part streams to store.
void StoreQuestionStreams(const QuestionStreams &streams, TQuestion &question)
{
    question.SetQuestionData(streams.QuestionData);
    question.SetAnswerData(streams.AnswerData);
    question.SetExhibits(streams.Exhibits);
    if (auto *image = dynamic_cast<TImageQuestion *>(&question)) {
        image->SetPictureFormat(streams.PictureFormat);
        image->SetQuestionText(streams.QuestionText);
        image->SetPicture(streams.Picture);
    } else if (auto *tree = dynamic_cast<TTreeQuestion *>(&question)) {
        tree->SetQuestionText(streams.QuestionText);
    } else if (auto *connect = dynamic_cast<TDropAndConnectQuestion *>(&question)) {
        connect->SetQuestionText(streams.QuestionText);
        connect->SetLayout(streams.Layout);
    }
}

QuestionInnerData ParseQuestionInnerData(const TQuestion &question)
{
    return ParseQuestionInnerData(QuestionStreamsOf(question));
}

void WriteQuestionInnerData(const QuestionInnerData &data, TQuestion &question)
{
    // Starts from the question's own streams, so the streams this class does not write go back
    // into the question unchanged.
    QuestionStreams streams = QuestionStreamsOf(question);
    WriteQuestionInnerData(data, streams);
    StoreQuestionStreams(streams, question);
}
