#pragma once

#include <QString>

// The arithmetic of the small calculator: a pocket calculator with one pending operation,
// memory and the usual unary keys. It holds no widget, so its behaviour is tested without a
// screen; the calculator window only turns key presses into calls and shows Display().
class CalculatorEngine
{
public:
    enum class Operation { None, Add, Subtract, Multiply, Divide };

    CalculatorEngine();

    // Entry of the number being typed.
    void EnterDigit(int digit);
    void EnterDecimalPoint();
    void Backspace();
    void ToggleSign();

    // Binary operations: a second operation key first finishes the pending one.
    void SetOperation(Operation operation);
    void Equals();

    // Unary keys work on the number shown.
    void SquareRoot();
    void Reciprocal();
    void Percent();

    void ClearEntry();
    void ClearAll();

    void MemoryClear();
    void MemoryRecall();
    void MemoryStore();
    void MemoryAdd();
    bool HasMemory() const { return m_hasMemory; }

    // The text of the display: the number typed so far, a result, or an error text.
    QString Display() const;
    bool HasError() const { return !m_error.isEmpty(); }

private:
    double currentValue() const;
    void showResult(double value);
    void fail(const QString &message);
    bool apply(Operation operation, double left, double right, double &result);

    QString m_entry;          // digits being typed, empty when a result shows
    double m_shown = 0.0;     // the value on the display when no entry is typed
    double m_accumulator = 0.0;
    double m_lastOperand = 0.0;
    Operation m_pending = Operation::None;
    Operation m_lastOperation = Operation::None; // repeated by further presses of "="
    bool m_startsNewEntry = true;
    bool m_hasOperand = false;  // a right operand was given since the last operation key
    double m_memory = 0.0;
    bool m_hasMemory = false;
    QString m_error;
};
