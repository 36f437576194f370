#include <FillInTheBlankState.h>
#include <MultipleChoiceState.h>

#include <Exceptions.h>
#include <OXAExceptions.h>
#include <QuestionLayouts.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <limits>

// A response stream of a history record, replayed into the multiple-choice and fill-in-the-
// blank states: refused with a stream error, or restored into a state whose saved response
// restores to the same state again. The first byte picks the question's shape: its count of
// choices runs up to Z, then to counts a question may claim without storing its choices'
// texts or its accepted answers, taken up to the bound and refused as a damaged file past it.
namespace {

void replayChoice(quint8 shape, qint32 count, const QByteArray &bytes)
{
    MultipleChoiceQuestionFields choice;
    choice.Kind = shape & 1;
    choice.NumberOfChoices = count;
    choice.AllowShuffleChoices = shape & 0x40;
    choice.CheckNumberOfSelected = shape & 0x80;
    choice.Points = 5;
    choice.AnswerData = QByteArray("BD");
    MultipleChoiceState state;
    try {
        state.Start(choice, true, &bytes);
    } catch (const EIncorrectFileFormat &) {
        if (count <= MostItemsWithoutData || state.ChoiceCount() != 0)
            __builtin_trap();
        return;
    } catch (const EReadError &) {
        if (state.ChoiceCount() != std::max(choice.NumberOfChoices, 0) || !state.SelectedLetters().isEmpty())
            __builtin_trap();
        state.Start(choice, true, nullptr);
    }
    const QByteArray saved = state.SaveResponse();
    MultipleChoiceState again;
    again.Start(choice, true, &saved);
    if (again.DisplayOrder() != state.DisplayOrder() || again.SelectedLetters() != state.SelectedLetters()
        || again.CorrectLetters() != state.CorrectLetters() || again.SaveResponse() != saved
        || state.EarnedPoints() < 0 || state.EarnedPoints() > choice.Points)
        __builtin_trap();
}

void replayBlank(qint32 count, const QByteArray &bytes)
{
    FillInTheBlankQuestionFields blank;
    blank.NumberOfAnswers = count;
    blank.Points = 3;
    blank.AnswerData = bytes;
    FillInTheBlankState blankState;
    try {
        blankState.Start(blank);
        blankState.SetText(FillInTheBlankState::ReadResponse(bytes));
    } catch (const EIncorrectFileFormat &) {
        if (!bytes.isEmpty() || count <= MostItemsWithoutData)
            __builtin_trap();
        return;
    } catch (const EReadError &) {
        return;
    }
    const QByteArray typed = blankState.SaveResponse();
    if (FillInTheBlankState::ReadResponse(typed) != blankState.Text())
        __builtin_trap();
    const qint32 points = blankState.EarnedPoints();
    if (points != 0 && points != blank.Points)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const quint8 shape = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    constexpr qint32 claimedCounts[] = {MostItemsWithoutData, MostItemsWithoutData + 1, 65536,
                                        std::numeric_limits<qint32>::max(), -1};
    const int countShape = (shape >> 1) & 0x1F;
    const bool isClaimed = countShape >= 27;
    const qint32 count = isClaimed ? claimedCounts[countShape - 27] : countShape;
    replayChoice(shape, count, bytes);
    replayBlank(isClaimed ? count : 1 + shape % 10, bytes);
    return 0;
}
