/*
 * Checks CalculatorEngine by feeding it space-separated key captions through run, which makes one
 * engine call per caption in the order given and returns the display text. A table of key
 * sequences covers chained and repeated arithmetic, clearing, backspace, sign, memory keys, error
 * texts and recovery after an error.
 */
#include <CalculatorEngine.h>

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Feeds a sequence of key captions to the engine, as the calculator window does.
QString run(const QString &keys)
{
    using Operation = CalculatorEngine::Operation;
    CalculatorEngine engine;
    // Empty pieces are skipped, so an empty string gives no keys and the engine's starting
    // display, "0".
    for (const QString &key : keys.split(u' ', Qt::SkipEmptyParts)) {
        // Only one-character captions are read as digits, so "CE" or "C" never reaches EnterDigit.
        // An unknown caption records a failure and is skipped.
        if (key.size() == 1 && key.at(0).isDigit())
            engine.EnterDigit(key.at(0).digitValue());
        else if (key == "."_L1)
            engine.EnterDecimalPoint();
        else if (key == "+"_L1)
            engine.SetOperation(Operation::Add);
        else if (key == "-"_L1)
            engine.SetOperation(Operation::Subtract);
        else if (key == "*"_L1)
            engine.SetOperation(Operation::Multiply);
        else if (key == "/"_L1)
            engine.SetOperation(Operation::Divide);
        else if (key == "="_L1)
            engine.Equals();
        else if (key == "C"_L1)
            engine.ClearAll();
        else if (key == "CE"_L1)
            engine.ClearEntry();
        else if (key == "BS"_L1)
            engine.Backspace();
        else if (key == "NEG"_L1)
            engine.ToggleSign();
        else if (key == "SQRT"_L1)
            engine.SquareRoot();
        else if (key == "%"_L1)
            engine.Percent();
        else if (key == "INV"_L1)
            engine.Reciprocal();
        else if (key == "MS"_L1)
            engine.MemoryStore();
        else if (key == "MR"_L1)
            engine.MemoryRecall();
        else if (key == "M+"_L1)
            engine.MemoryAdd();
        else if (key == "MC"_L1)
            engine.MemoryClear();
        else
            ADD_FAILURE() << "unknown key " << key.toStdString();
    }
    return engine.Display();
}

} // namespace

TEST(CalculatorEngine, KeySequencesGiveTheExpectedDisplay)
{
    struct Case
    {
        const char *keys;
        const char *display;
    };
    // Each case runs on a fresh engine, so memory and errors do not carry over. "2 0 0 + 1 0 % ="
    // gives 220, 10 percent of 200 added to 200. The last case types eighteen digits and expects
    // only the first sixteen.
    const Case cases[] = {
        {"", "0"},
        {"0 0 7", "7"},
        {"1 2 + 3 4 =", "46"},
        {"2 + 3 * 4 =", "20"},          // left to right, as a pocket calculator
        {"9 - 1 2 =", "-3"},
        {"7 / 2 =", "3.5"},
        {"0 . 1 + 0 . 2 =", "0.3"},
        {"2 + 3 = =", "8"},             // "=" repeats the last operation
        {"5 + =", "10"},
        {"3 + 4 - ", "7"},              // a second operation key finishes the first
        {"1 2 3 BS", "12"},
        {"7 BS", "0"},
        {"5 NEG", "-5"},
        {"5 NEG NEG", "5"},
        {"9 SQRT", "3"},
        {"4 INV", "0.25"},
        {"2 0 0 + 1 0 % =", "220"},
        {"1 2 + 3 CE 4 =", "16"},
        {"1 2 + 3 C", "0"},
        {". 5", "0.5"},
        {"1 . . 5", "1.5"},
        {"8 MS C MR + 2 =", "10"},
        {"8 MS 2 M+ C MR", "10"},
        {"8 MS MC C MR", "0"},
        {"1 / 0 =", "Cannot divide by zero"},
        {"0 INV", "Cannot divide by zero"},
        {"4 NEG SQRT", "Invalid input"},
        {"1 / 0 = 7", "7"},             // a digit after an error starts afresh
        {"1 / 0 = +", "Cannot divide by zero"},
        {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8", "1234567890123456"},
    };
    for (const Case &testCase : cases) {
        // Names the failing key sequence in the report.
        SCOPED_TRACE(testCase.keys);
        EXPECT_EQ(run(QString::fromLatin1(testCase.keys)), QString::fromLatin1(testCase.display));
    }
}
