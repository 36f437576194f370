#include "InputCursor.h"

#include <QuestionInnerData.h>

#include <Exceptions.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// A question's inner streams of any bytes, with any values of the question's record: either
// refused as a whole, or read into layouts whose written bytes read back into the same bytes.
//
// Input: type, flags (bit 0 case study, bit 1 reorder only), drag type, number of choices
// (signed), number of answers (signed), exhibit count, picture format; then the streams
// QuestionData, AnswerData, Exhibits, QuestionText and Layout, each after a two-byte length.
namespace {

QuestionStreams writtenStreams(const QuestionStreams &streams)
{
    QuestionStreams written = streams;
    WriteQuestionInnerData(ParseQuestionInnerData(streams), written);
    return written;
}

bool sameStreams(const QuestionStreams &first, const QuestionStreams &second)
{
    return first.QuestionData == second.QuestionData && first.AnswerData == second.AnswerData
           && first.Exhibits == second.Exhibits && first.QuestionText == second.QuestionText
           && first.Picture == second.Picture && first.Layout == second.Layout
           && first.PictureFormat == second.PictureFormat;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    InputCursor input(data, size);
    QuestionStreams streams;
    streams.QuestionType = input.byte();
    const std::uint8_t flags = input.byte();
    streams.HasCaseStudy = flags & 1;
    streams.ReorderOnly = flags & 2;
    streams.DragType = input.byte();
    streams.NumberOfChoices = std::int8_t(input.byte());
    streams.NumberOfAnswers = std::int8_t(input.byte());
    streams.ExhibitCount = input.byte();
    streams.PictureFormat = input.byte();
    streams.QuestionData = input.stream();
    streams.AnswerData = input.stream();
    streams.Exhibits = input.stream();
    streams.QuestionText = input.stream();
    streams.Layout = input.stream();
    try {
        const QuestionStreams written = writtenStreams(streams);
        if (!sameStreams(writtenStreams(written), written))
            __builtin_trap();
    } catch (const EReadError &) {
    }
    return 0;
}
