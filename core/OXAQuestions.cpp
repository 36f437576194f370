/*
 * Maps a question's kind byte to its class record and reads, writes and skips each kind of
 * question record. GetQuestionClass masks off the top bit and returns a static TQuestionClass. Its
 * Create builds the question, and its two skip functions walk past the record over a QIODevice or
 * a ByteCursor. WriteToStream writes the kind byte first, but ReadFromStream and the skips start
 * after it, because the caller reads that byte to choose the class. Each subclass handles the
 * common TQuestion part first and then its own fields, and its read, write and skip must walk the
 * same fields in the same order.
 */
#include "OXAQuestions.h"

#include "ByteCursor.h"
#include "OXAExceptions.h"
#include "OXAReadChecks.h"
#include "OXAStream.h"
#include "StoredText.h"

#include <QIODevice>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// The factory stored in every TQuestionClass::Create; the caller receives ownership through the
// unique_ptr.
template<typename Question>
std::unique_ptr<TQuestion> createQuestion(quint8 questionType)
{
    return std::make_unique<Question>(questionType);
}

// The record layouts as the index walks them, after the kind byte: each returns the
// question's section id. One body serves the device and the index's cursor.
template<typename In>
qint32 skipCommon(In &stream)
{
    // Must walk exactly the fields that TQuestion::ReadFromStream reads, in the same order. If it
    // drifts, each offset that the reader's index records after this question points into the
    // middle of a record. The exhibit count is read through the range check so that the skip and
    // the read agree on whether the third block is present.
    const qint32 sectionId = ReadInteger(stream);
    SkipInteger(stream);
    const quint8 exhibitCount = OXAReadChecks::ReadExhibitCount(stream);
    SkipBlock(stream);
    SkipBlock(stream);
    if (exhibitCount > 0)
        SkipBlock(stream);
    return sectionId;
}

// Mirrors TMultipleChoiceQuestion::ReadFromStream: the choice count, three flags, then the
// case-study title string.
template<typename In>
qint32 skipMultipleChoice(In &stream)
{
    const qint32 sectionId = skipCommon(stream);
    SkipInteger(stream);
    SkipBoolean(stream);
    SkipBoolean(stream);
    SkipBoolean(stream);
    SkipString(stream);
    return sectionId;
}

// Mirrors TImageQuestion::ReadFromStream: the text block, the picture format and drag type bytes,
// then the picture block.
template<typename In>
qint32 skipImage(In &stream)
{
    const qint32 sectionId = skipCommon(stream);
    SkipBlock(stream);
    SkipByte(stream);
    SkipByte(stream);
    SkipBlock(stream);
    return sectionId;
}

// Mirrors TTreeQuestion::ReadFromStream: the drag type, two title strings, the text block, then
// two flags.
template<typename In>
qint32 skipTree(In &stream)
{
    const qint32 sectionId = skipCommon(stream);
    SkipByte(stream);
    SkipString(stream);
    SkipString(stream);
    SkipBlock(stream);
    SkipBoolean(stream);
    SkipBoolean(stream);
    return sectionId;
}

// Mirrors TDropAndConnectQuestion::ReadFromStream: the text and layout blocks, the connectors
// title, then height and width.
template<typename In>
qint32 skipDropAndConnect(In &stream)
{
    const qint32 sectionId = skipCommon(stream);
    SkipBlock(stream);
    SkipBlock(stream);
    SkipString(stream);
    SkipInteger(stream);
    SkipInteger(stream);
    return sectionId;
}

// Mirrors TFillInTheBlankQuestion::ReadFromStream: the answer count followed by three flags.
template<typename In>
qint32 skipFillInTheBlank(In &stream)
{
    const qint32 sectionId = skipCommon(stream);
    SkipInteger(stream);
    SkipBoolean(stream);
    SkipBoolean(stream);
    SkipBoolean(stream);
    return sectionId;
}

} // namespace

const TQuestionClass &GetQuestionClass(quint8 questionType)
{
    // Only the low 7 bits choose the class, so 0x89 and 0x09 both give the image class. Kind 6 and
    // anything above 9 throw, and so does a whole load or index walk that meets such a byte.
    switch (questionType & 0x7F) {
    case 0:
    case 1:
        return TMultipleChoiceQuestion::Class();
    case 2:
    case 3:
    case 9:
        return TImageQuestion::Class();
    case 4:
    case 5:
        return TTreeQuestion::Class();
    case 7:
        return TDropAndConnectQuestion::Class();
    case 8:
        return TFillInTheBlankQuestion::Class();
    default:
        throw EUnknownQuestionType();
    }
}

QString GetConnectorName(int connectorKind)
{
    // Built once on first call. This table differs from the reverse table only at kind 3.
    static const std::array<QString, 5> names = {u"Undirected"_s, u"Directed"_s, u"One to One"_s,
                                                 u"One to Many"_s, u"Many to Many"_s};
    // Negative kinds and kinds of 5 or more return an empty QString instead of indexing past the
    // array.
    return connectorKind >= 0 && connectorKind < 5 ? names[std::size_t(connectorKind)] : QString();
}

QString GetReverseConnectorName(int connectorKind)
{
    // The same connectors seen from the other end: kind 3 reads "Many to One" here instead of "One
    // to Many".
    static const std::array<QString, 5> names = {u"Undirected"_s, u"Directed"_s, u"One to One"_s,
                                                 u"Many to One"_s, u"Many to Many"_s};
    return connectorKind >= 0 && connectorKind < 5 ? names[std::size_t(connectorKind)] : QString();
}

// ---- TQuestion --------------------------------------------------------------------------

TQuestion::TQuestion(quint8 questionType)
    : m_questionType(questionType)
{
}

TQuestion::~TQuestion() = default;

// Setting one owner clears the other pointer, so at most one of Exam() and QuestionSet() is
// non-null and OwnerKind says which.
void TQuestion::SetOwner(TExam *exam)
{
    m_exam = exam;
    m_questionSet = nullptr;
    m_ownerKind = Owner::Exam;
}

void TQuestion::SetOwner(TQuestionSet *questionSet)
{
    m_questionSet = questionSet;
    m_exam = nullptr;
    m_ownerKind = Owner::QuestionSet;
}

// The field order here is the file layout that ReadFromStream and skipCommon also follow, except
// that only this writer emits the kind byte. The exhibit count goes out as a full Int32 although
// the model holds it as a byte.
void TQuestion::WriteToStream(QIODevice &stream) const
{
    WriteByte(stream, m_questionType);
    WriteInteger(stream, m_sectionId);
    WriteInteger(stream, m_complexity);
    WriteInteger(stream, m_exhibitCount);
    WriteScrambledBlock(m_questionData, stream);
    WriteScrambledBlock(m_answerData, stream);
    // The exhibits block exists only when the count is above zero. The read and the skip test the
    // same condition.
    if (m_exhibitCount > 0)
        WriteScrambledBlock(m_exhibits, stream);
}

// Starts after the kind byte, which the caller has already consumed to choose the class. The kind
// itself came in through the constructor.
void TQuestion::ReadFromStream(QIODevice &stream)
{
    m_sectionId = ReadInteger(stream);
    m_complexity = ReadInteger(stream);
    // A stored count outside 0..255 throws here instead of being truncated to a byte.
    m_exhibitCount = OXAReadChecks::ReadExhibitCount(stream);
    ReadScrambledBlock(stream, m_questionData);
    ReadScrambledBlock(stream, m_answerData);
    if (m_exhibitCount > 0)
        ReadScrambledBlock(stream, m_exhibits);
}

// Skips only the common part; each subclass's own SkipInStream also skips its fields.
qint32 TQuestion::SkipInStream(QIODevice &stream)
{
    return skipCommon(stream);
}

// ---- TMultipleChoiceQuestion ----------------------------------------------------------

TMultipleChoiceQuestion::TMultipleChoiceQuestion(quint8 questionType)
    : TQuestion(questionType)
    , m_caseStudyTitle(u"Case Study Title"_s)
{
}

const TQuestionClass &TMultipleChoiceQuestion::Class()
{
    // A function-local static, so the record is built once and shared. The ByteCursor
    // instantiation of the skip template serves the index walk over a buffer.
    static const TQuestionClass info{TQuestionClass::Id::MultipleChoice, "TMultipleChoiceQuestion",
                                     &createQuestion<TMultipleChoiceQuestion>,
                                     &TMultipleChoiceQuestion::SkipInStream, &skipMultipleChoice<ByteCursor>};
    return info;
}

void TMultipleChoiceQuestion::WriteToStream(QIODevice &stream) const
{
    // The base part comes first, matching the order that ReadFromStream and skipMultipleChoice
    // expect.
    TQuestion::WriteToStream(stream);
    WriteInteger(stream, m_numberOfChoices);
    WriteBoolean(stream, m_allowShuffleChoices);
    WriteBoolean(stream, m_checkNumberOfSelected);
    WriteBoolean(stream, m_hasCaseStudy);
    WriteScrambledField(u"Case Study Title"_s, m_caseStudyTitle, stream);
}

void TMultipleChoiceQuestion::ReadFromStream(QIODevice &stream)
{
    TQuestion::ReadFromStream(stream);
    m_numberOfChoices = ReadInteger(stream);
    m_allowShuffleChoices = ReadBoolean(stream);
    m_checkNumberOfSelected = ReadBoolean(stream);
    m_hasCaseStudy = ReadBoolean(stream);
    // The title that the constructor defaulted is replaced by whatever the file stores.
    m_caseStudyTitle = ReadScrambledString(stream);
}

qint32 TMultipleChoiceQuestion::SkipInStream(QIODevice &stream)
{
    return skipMultipleChoice(stream);
}

// ---- TImageQuestion -------------------------------------------------------------------

TImageQuestion::TImageQuestion(quint8 questionType)
    : TQuestion(questionType)
{
}

const TQuestionClass &TImageQuestion::Class()
{
    static const TQuestionClass info{TQuestionClass::Id::Image, "TImageQuestion",
                                     &createQuestion<TImageQuestion>, &TImageQuestion::SkipInStream, &skipImage<ByteCursor>};
    return info;
}

// Both picture bytes sit between the two blocks. Reordering them would break ReadFromStream and
// skipImage.
void TImageQuestion::WriteToStream(QIODevice &stream) const
{
    TQuestion::WriteToStream(stream);
    WriteScrambledBlock(m_questionText, stream);
    WriteByte(stream, m_pictureFormat);
    WriteByte(stream, m_dragType);
    WriteScrambledBlock(m_picture, stream);
}

void TImageQuestion::ReadFromStream(QIODevice &stream)
{
    TQuestion::ReadFromStream(stream);
    ReadScrambledBlock(stream, m_questionText);
    m_pictureFormat = ReadByte(stream);
    m_dragType = ReadByte(stream);
    ReadScrambledBlock(stream, m_picture);
}

qint32 TImageQuestion::SkipInStream(QIODevice &stream)
{
    return skipImage(stream);
}

// ---- TTreeQuestion --------------------------------------------------------------------

TTreeQuestion::TTreeQuestion(quint8 questionType)
    : TQuestion(questionType)
    , m_choicesTitle(u"Answer Choices Title"_s)
    , m_structureTitle((questionType & 0x7F) == 5 ? u"Ordered List Title"_s : u"Tree Structure Title"_s)
{
}

const TQuestionClass &TTreeQuestion::Class()
{
    static const TQuestionClass info{TQuestionClass::Id::Tree, "TTreeQuestion",
                                     &createQuestion<TTreeQuestion>, &TTreeQuestion::SkipInStream, &skipTree<ByteCursor>};
    return info;
}

// The constructor's default structure title depends on the kind: kind 5 (for example 0x85) gets
// the ordered-list title, and kind 4 gets the tree title. A read replaces it.
void TTreeQuestion::WriteToStream(QIODevice &stream) const
{
    TQuestion::WriteToStream(stream);
    WriteByte(stream, m_dragType);
    WriteScrambledField(u"choices title"_s, m_choicesTitle, stream);
    WriteScrambledField(u"structure title"_s, m_structureTitle, stream);
    WriteScrambledBlock(m_questionText, stream);
    WriteBoolean(stream, m_orderIsImportant);
    WriteBoolean(stream, m_reorderOnly);
}

// The titles come back through ReadScrambledString, which the skip passes with SkipString.
void TTreeQuestion::ReadFromStream(QIODevice &stream)
{
    TQuestion::ReadFromStream(stream);
    m_dragType = ReadByte(stream);
    m_choicesTitle = ReadScrambledString(stream);
    m_structureTitle = ReadScrambledString(stream);
    ReadScrambledBlock(stream, m_questionText);
    m_orderIsImportant = ReadBoolean(stream);
    m_reorderOnly = ReadBoolean(stream);
}

qint32 TTreeQuestion::SkipInStream(QIODevice &stream)
{
    return skipTree(stream);
}

// ---- TDropAndConnectQuestion ----------------------------------------------------------

TDropAndConnectQuestion::TDropAndConnectQuestion(quint8 questionType)
    : TQuestion(questionType)
    , m_connectorsTitle(u"Connectors"_s)
{
}

const TQuestionClass &TDropAndConnectQuestion::Class()
{
    static const TQuestionClass info{TQuestionClass::Id::DropAndConnect, "TDropAndConnectQuestion",
                                     &createQuestion<TDropAndConnectQuestion>,
                                     &TDropAndConnectQuestion::SkipInStream, &skipDropAndConnect<ByteCursor>};
    return info;
}

// Height is written before width, although the class declares width first. The read and the skip
// follow this file order.
void TDropAndConnectQuestion::WriteToStream(QIODevice &stream) const
{
    TQuestion::WriteToStream(stream);
    WriteScrambledBlock(m_questionText, stream);
    WriteScrambledBlock(m_layout, stream);
    WriteScrambledField(u"Connectors Title"_s, m_connectorsTitle, stream);
    WriteInteger(stream, m_objectHeight);
    WriteInteger(stream, m_objectWidth);
}

void TDropAndConnectQuestion::ReadFromStream(QIODevice &stream)
{
    TQuestion::ReadFromStream(stream);
    ReadScrambledBlock(stream, m_questionText);
    ReadScrambledBlock(stream, m_layout);
    m_connectorsTitle = ReadScrambledString(stream);
    m_objectHeight = ReadInteger(stream);
    m_objectWidth = ReadInteger(stream);
}

qint32 TDropAndConnectQuestion::SkipInStream(QIODevice &stream)
{
    return skipDropAndConnect(stream);
}

// ---- TFillInTheBlankQuestion ----------------------------------------------------------

TFillInTheBlankQuestion::TFillInTheBlankQuestion(quint8 questionType)
    : TQuestion(questionType)
{
}

const TQuestionClass &TFillInTheBlankQuestion::Class()
{
    static const TQuestionClass info{TQuestionClass::Id::FillInTheBlank, "TFillInTheBlankQuestion",
                                     &createQuestion<TFillInTheBlankQuestion>,
                                     &TFillInTheBlankQuestion::SkipInStream, &skipFillInTheBlank<ByteCursor>};
    return info;
}

// Three flags follow the answer count, each written with WriteBoolean so that skipFillInTheBlank
// can pass them with SkipBoolean.
void TFillInTheBlankQuestion::WriteToStream(QIODevice &stream) const
{
    TQuestion::WriteToStream(stream);
    WriteInteger(stream, m_numberOfAnswers);
    WriteBoolean(stream, m_caseSensitive);
    WriteBoolean(stream, m_ignoreMultipleSpaces);
    WriteBoolean(stream, m_trimResponse);
}

void TFillInTheBlankQuestion::ReadFromStream(QIODevice &stream)
{
    TQuestion::ReadFromStream(stream);
    m_numberOfAnswers = ReadInteger(stream);
    m_caseSensitive = ReadBoolean(stream);
    m_ignoreMultipleSpaces = ReadBoolean(stream);
    m_trimResponse = ReadBoolean(stream);
}

qint32 TFillInTheBlankQuestion::SkipInStream(QIODevice &stream)
{
    return skipFillInTheBlank(stream);
}
