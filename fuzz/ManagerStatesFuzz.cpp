/*
 * Reads a selector and four length-prefixed streams through InputCursor, then sends the streams to
 * one of four state checks by the selector's low two bits. Each check starts a state, loads the
 * response and saves it. It then starts a fresh state from the same streams, reloads the saved
 * bytes and compares what it saves and the points it gives.
 */
#include "InputCursor.h"

#include <CreateTreeState.h>
#include <DropAndConnectState.h>
#include <HotAreaState.h>
#include <ImageViewModel.h>
#include <SNPState.h>

#include <Exceptions.h>

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

// The answering states of the tree, list, drop-and-connect, hot-area and select-and-place /
// point-and-shot questions, started from question streams of any bytes and given a response
// stream of any bytes, as a history record replays them: refused with a stream error, or
// restored into a state whose saved response restores to the same response again.
//
// Input: the kind selector, then the streams QuestionData, AnswerData, Layout and Response,
// each after a two-byte length.
namespace {

// Filled in input order; only the drop-and-connect check uses layout.
struct Streams
{
    std::uint8_t selector = 0;
    QByteArray question;
    QByteArray answer;
    QByteArray layout;
    QByteArray response;
};

void treeState(const Streams &input)
{
    TreeQuestionFields fields;
    // Bits 0 and 1 already chose this check, so the tree options read bits 2 to 5: bit 2 picks
    // kind 4 or 5.
    fields.Kind = (input.selector & 4) ? 4 : 5;
    fields.DragType = (input.selector >> 3) & 1;
    fields.OrderIsImportant = input.selector & 16;
    fields.ReorderOnly = input.selector & 32;
    fields.Points = 4;
    fields.QuestionData = input.question;
    fields.AnswerData = input.answer;
    CreateTreeState state;
    try {
        state.Start(fields);
    } catch (const EReadError &) {
        return;
    }
    (void)state.EarnedPoints();
    // A response that throws or does not load ends the run here, so only loaded states are
    // round-tripped.
    bool loaded = false;
    try {
        loaded = state.LoadResponse(input.response);
    } catch (const EReadError &) {
    }
    if (!loaded)
        return;
    (void)state.ResponseText();
    const qint32 points = state.EarnedPoints();
    const QByteArray saved = state.SaveResponse();
    CreateTreeState again;
    // Outside any try: fields that started once must start again, or the exception escapes as a
    // crash.
    again.Start(fields);
    if (!again.LoadResponse(saved) || again.SaveResponse() != saved || again.EarnedPoints() != points)
        __builtin_trap();
}

void connectState(const Streams &input)
{
    DropAndConnectQuestionFields fields;
    // Width takes bits 4 to 6 (0 to 112 in steps of 16), height bits 6 and 7 (0 to 96). For
    // example 0xF5 gives 132 by 116.
    fields.ObjectWidth = 20 + (input.selector & 0x70);
    fields.ObjectHeight = 20 + ((input.selector >> 1) & 0x60);
    fields.Points = 6;
    fields.QuestionData = input.question;
    fields.AnswerData = input.answer;
    fields.Layout = input.layout;
    // Measures text without fonts, at 6 pixels per character (7 when bold) and 13 high, so label
    // layout repeats exactly between the two states.
    const auto measure = [](const QString &text, bool bold) { return QSize(int(text.size()) * (bold ? 7 : 6), 13); };
    DropAndConnectState state(measure);
    try {
        state.Start(fields);
    } catch (const EReadError &) {
        return;
    }
    bool loaded = false;
    try {
        loaded = state.LoadResponse(input.response);
    } catch (const EReadError &) {
    }
    if (!loaded)
        return;
    // Computes each connection's label rectangle and route from the loaded response.
    for (int i = 0; i < int(state.Connections().size()); ++i) {
        (void)state.LabelRect(i);
        (void)state.RouteOf(i);
    }
    (void)state.ResponseText();
    const QByteArray saved = state.SaveResponse();
    DropAndConnectState again(measure);
    again.Start(fields);
    if (!again.LoadResponse(saved) || again.SaveResponse() != saved)
        __builtin_trap();
}

void hotAreaState(const Streams &input)
{
    ImageViewModel view;
    HotAreaState state(view);
    // The replay below repeats the same order: kind, areas, correct flags, then response.
    state.SetKind(9);
    try {
        state.LoadAreas(input.question);
        state.LoadCorrectFlags(input.answer);
    } catch (const EReadError &) {
        return;
    }
    // Copied because QBuffer needs a non-const QByteArray and the input is const.
    QByteArray response = input.response;
    QBuffer stream(&response);
    stream.open(QIODevice::ReadOnly);
    try {
        state.LoadResponse(stream);
    } catch (const EReadError &) {
        return;
    }
    // Both states are scored with the same argument, 5, so their points compare directly.
    const qint32 points = state.EarnedPoints(5);
    QByteArray saved = state.SaveResponse();
    HotAreaState again(view);
    again.SetKind(9);
    again.LoadAreas(input.question);
    again.LoadCorrectFlags(input.answer);
    QBuffer savedStream(&saved);
    savedStream.open(QIODevice::ReadOnly);
    again.LoadResponse(savedStream);
    if (again.SaveResponse() != saved || again.EarnedPoints(5) != points)
        __builtin_trap();
}

void pictureState(const Streams &input)
{
    ImageViewModel view;
    SNPState state(view);
    // Bit 2 picks mode 2 or 3, and bit 3 the drag type, as in the tree check.
    const quint8 mode = (input.selector & 4) ? 2 : 3;
    state.SetMode(mode);
    state.SetDragType((input.selector >> 3) & 1);
    try {
        state.LoadObjects(input.question);
        state.LoadCorrectAnswer(input.answer);
    } catch (const EReadError &) {
        return;
    }
    QByteArray response = input.response;
    QBuffer stream(&response);
    stream.open(QIODevice::ReadOnly);
    try {
        state.LoadResponse(stream);
    } catch (const EReadError &) {
        return;
    }
    const qint32 points = state.GetEarnedPoints(5);
    (void)state.IsPointInAnswer();
    QByteArray saved = state.SaveResponse();
    SNPState again(view);
    again.SetMode(mode);
    again.SetDragType((input.selector >> 3) & 1);
    again.LoadObjects(input.question);
    again.LoadCorrectAnswer(input.answer);
    QBuffer savedStream(&saved);
    savedStream.open(QIODevice::ReadOnly);
    again.LoadResponse(savedStream);
    if (again.SaveResponse() != saved || again.GetEarnedPoints(5) != points)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // A short input still yields all five values: missing bytes read as 0 and missing streams as
    // empty, so an empty input runs the tree check on empty streams.
    InputCursor cursor(data, size);
    Streams input;
    input.selector = cursor.byte();
    input.question = cursor.stream();
    input.answer = cursor.stream();
    input.layout = cursor.stream();
    input.response = cursor.stream();
    // The low two bits choose the check, and the checks read option bits from bit 2 up.
    switch (input.selector % 4) {
    case 0: treeState(input); break;
    case 1: connectState(input); break;
    case 2: hotAreaState(input); break;
    default: pictureState(input); break;
    }
    return 0;
}
