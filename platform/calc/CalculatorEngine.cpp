/*
 * Implements the calculator as a small state machine: digits build the text m_entry while
 * m_startsNewEntry is false, a result switches that on and lives in m_shown, and currentValue
 * reads whichever is active. Operation keys fold the pending operation into m_accumulator, and
 * Equals remembers the last operation and operand so further presses repeat it. An error replaces
 * all state by ClearAll plus an error text, which the next digit, decimal point, Backspace or
 * clear key removes.
 */
#include "CalculatorEngine.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int maximumDigits = 16;

QString formatNumber(double value)
{
    // -0.0 compares equal to 0.0, so both show as 0; other values keep 15 significant digits, with
    // an exponent for very large or very small ones.
    if (value == 0.0)
        return u"0"_s;
    QString text = QString::number(value, 'g', 15);
    return text;
}

} // namespace

CalculatorEngine::CalculatorEngine() = default;

void CalculatorEngine::EnterDigit(int digit)
{
    if (digit < 0 || digit > 9)
        return;
    if (HasError())
        ClearAll();
    if (m_startsNewEntry) {
        m_entry.clear();
        m_startsNewEntry = false;
    }
    qsizetype digits = 0;
    // Only digits count toward the 16-digit limit; the sign and the point do not.
    for (QChar character : std::as_const(m_entry))
        digits += character.isDigit() ? 1 : 0;
    if (digits >= maximumDigits)
        return;
    // A lone zero is replaced, so typing 0 then 7 gives 7, and -0 then 7 gives -7.
    if (m_entry == "0"_L1)
        m_entry.clear();
    if (m_entry == "-0"_L1)
        m_entry = u"-"_s;
    m_entry += QChar(u'0' + digit);
    m_hasOperand = true;
}

void CalculatorEngine::EnterDecimalPoint()
{
    if (HasError())
        ClearAll();
    if (m_startsNewEntry) {
        m_entry = u"0"_s;
        m_startsNewEntry = false;
    }
    if (m_entry.isEmpty())
        m_entry = u"0"_s;
    if (!m_entry.contains(u'.'))
        m_entry += u'.';
    m_hasOperand = true;
}

void CalculatorEngine::Backspace()
{
    if (HasError()) {
        ClearAll();
        return;
    }
    // A shown result cannot be shortened digit by digit.
    if (m_startsNewEntry)
        return;
    m_entry.chop(1);
    // Removing the last digit of -5 leaves -, which becomes 0.
    if (m_entry.isEmpty() || m_entry == "-"_L1)
        m_entry = u"0"_s;
}

void CalculatorEngine::ToggleSign()
{
    if (HasError())
        return;
    if (!m_startsNewEntry) {
        if (m_entry.startsWith(u'-'))
            m_entry.remove(0, 1);
        else if (m_entry != "0"_L1)
            m_entry.prepend(u'-');
        m_hasOperand = true;
        return;
    }
    // On a result the shown value is negated and stays a result, so the next digit starts a new
    // number.
    m_shown = m_shown == 0.0 ? 0.0 : -m_shown;
    m_hasOperand = true;
}

void CalculatorEngine::SetOperation(Operation operation)
{
    if (HasError())
        return;
    // Chained keys: 2 + 3 * computes 5 before the *, while 2 + * with no new operand only swaps +
    // for *.
    if (m_pending != Operation::None && m_hasOperand) {
        double result = 0.0;
        // On a division by zero apply has already set the error.
        if (!apply(m_pending, m_accumulator, currentValue(), result))
            return;
        showResult(result);
    } else if (m_pending == Operation::None) {
        showResult(currentValue());
    }
    m_accumulator = m_shown;
    m_pending = operation;
    m_lastOperation = Operation::None;
    m_hasOperand = false;
}

void CalculatorEngine::Equals()
{
    if (HasError())
        return;
    double result = 0.0;
    if (m_pending != Operation::None) {
        // Without a new operand the left value is reused: 5 + = gives 10.
        const double right = m_hasOperand ? currentValue() : m_accumulator;
        if (!apply(m_pending, m_accumulator, right, result))
            return;
        m_lastOperation = m_pending;
        m_lastOperand = right;
        m_pending = Operation::None;
        m_hasOperand = false;
        showResult(result);
        return;
    }
    // Repeated =: after 5 + 3 = shows 8, the next = adds 3 again to give 11.
    if (m_lastOperation != Operation::None) {
        if (!apply(m_lastOperation, currentValue(), m_lastOperand, result))
            return;
        showResult(result);
        return;
    }
    showResult(currentValue());
}

void CalculatorEngine::SquareRoot()
{
    if (HasError())
        return;
    const double value = currentValue();
    if (value < 0.0) {
        fail(u"Invalid input"_s);
        return;
    }
    showResult(std::sqrt(value));
    // The result counts as the right operand of a pending operation: 9 + 9 √ = gives 12.
    m_hasOperand = true;
}

void CalculatorEngine::Reciprocal()
{
    if (HasError())
        return;
    const double value = currentValue();
    if (value == 0.0) {
        fail(u"Cannot divide by zero"_s);
        return;
    }
    showResult(1.0 / value);
    m_hasOperand = true;
}

void CalculatorEngine::Percent()
{
    if (HasError())
        return;
    // Percent of the left operand, as pocket calculators do: 200 + 10 % gives 200 + 20.
    const double base = m_pending == Operation::None ? 0.0 : m_accumulator;
    showResult(base * currentValue() / 100.0);
    m_hasOperand = true;
}

void CalculatorEngine::ClearEntry()
{
    if (HasError()) {
        ClearAll();
        return;
    }
    m_entry = u"0"_s;
    m_startsNewEntry = false;
    // The 0 counts as an operand, so 5 + CE = gives 5.
    m_hasOperand = true;
}

void CalculatorEngine::ClearAll()
{
    m_entry.clear();
    m_shown = 0.0;
    m_accumulator = 0.0;
    m_lastOperand = 0.0;
    m_pending = Operation::None;
    m_lastOperation = Operation::None;
    m_startsNewEntry = true;
    m_hasOperand = false;
    m_error.clear();
}

void CalculatorEngine::MemoryClear()
{
    m_memory = 0.0;
    m_hasMemory = false;
}

void CalculatorEngine::MemoryRecall()
{
    if (HasError() || !m_hasMemory)
        return;
    showResult(m_memory);
    m_hasOperand = true;
}

void CalculatorEngine::MemoryStore()
{
    if (HasError())
        return;
    m_memory = currentValue();
    // Storing 0 clears the memory flag, as MemoryClear would.
    m_hasMemory = m_memory != 0.0;
    m_startsNewEntry = true;
    m_shown = m_memory;
    m_entry.clear();
}

void CalculatorEngine::MemoryAdd()
{
    if (HasError())
        return;
    const double value = currentValue();
    m_memory += value;
    m_hasMemory = m_memory != 0.0;
    m_startsNewEntry = true;
    // The display shows the value added, not the new memory total.
    m_shown = value;
    m_entry.clear();
}

QString CalculatorEngine::Display() const
{
    if (HasError())
        return m_error;
    if (!m_startsNewEntry)
        return m_entry.isEmpty() ? u"0"_s : m_entry;
    return formatNumber(m_shown);
}

double CalculatorEngine::currentValue() const
{
    if (!m_startsNewEntry)
        return m_entry.toDouble();
    return m_shown;
}

void CalculatorEngine::showResult(double value)
{
    // Overflow to infinity, such as 1e308 * 10, becomes an error instead of a shown value.
    if (!std::isfinite(value)) {
        fail(u"Result is too large"_s);
        return;
    }
    m_shown = value == 0.0 ? 0.0 : value; // no negative zero on the display
    m_entry.clear();
    m_startsNewEntry = true;
}

void CalculatorEngine::fail(const QString &message)
{
    // ClearAll empties m_error, so it has to run before the message is set.
    ClearAll();
    m_error = message;
}

bool CalculatorEngine::apply(Operation operation, double left, double right, double &result)
{
    switch (operation) {
    case Operation::Add:
        result = left + right;
        return true;
    case Operation::Subtract:
        result = left - right;
        return true;
    case Operation::Multiply:
        result = left * right;
        return true;
    case Operation::Divide:
        if (right == 0.0) {
            fail(u"Cannot divide by zero"_s);
            return false;
        }
        result = left / right;
        return true;
    case Operation::None:
        result = right;
        return true;
    }
    return false;
}
