#include <FillInTheBlankState.h>
#include <MultipleChoiceState.h>

#include <Exceptions.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// A response stream of a history record, replayed into the multiple-choice and fill-in-the-
// blank states: refused with a stream error, or restored into a state whose saved response
// restores to the same state again. The first byte picks the question's shape.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    const quint8 shape = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    MultipleChoiceQuestionFields choice;
    choice.Kind = shape & 1;
    choice.NumberOfChoices = (shape >> 1) % 27;
    choice.AllowShuffleChoices = shape & 0x40;
    choice.CheckNumberOfSelected = shape & 0x80;
    choice.Points = 5;
    choice.AnswerData = QByteArray("BD");
    MultipleChoiceState state;
    try {
        state.Start(choice, true, &bytes);
    } catch (const EReadError &) {
        if (state.ChoiceCount() != choice.NumberOfChoices || !state.SelectedLetters().isEmpty())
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

    FillInTheBlankQuestionFields blank;
    blank.NumberOfAnswers = 1 + shape % 10;
    blank.Points = 3;
    blank.AnswerData = bytes;
    FillInTheBlankState blankState;
    try {
        blankState.Start(blank);
        blankState.SetText(FillInTheBlankState::ReadResponse(bytes));
    } catch (const EReadError &) {
        return 0;
    }
    const QByteArray typed = blankState.SaveResponse();
    if (FillInTheBlankState::ReadResponse(typed) != blankState.Text())
        __builtin_trap();
    const qint32 points = blankState.EarnedPoints();
    if (points != 0 && points != blank.Points)
        __builtin_trap();
    return 0;
}
