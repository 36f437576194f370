/*
 * Keeps the exam timer's count and its label text. tick counts one second toward a limit given in
 * minutes, blinks the label while paused and turns the timer off at expiry. The window applies the
 * label text, colour, enable flag and interval after each call.
 */
#include "ExamClock.h"

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 warningSeconds = 180;

QString timeRemainingPrefix()
{
    return u"Time Remaining:"_s;
}

} // namespace

// For example, 3725 seconds gives 1 hour, 2 minutes and 5 seconds, that is " 1:02:05" or "1 hr 2
// min 5 sec". Hours of two or more digits are not padded.
QString FormatSeconds(qint64 seconds, bool clockForm)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    const qint64 rest = seconds % 60;
    if (!clockForm)
        return u"%1 hr %2 min %3 sec"_s.arg(hours).arg(minutes).arg(rest);
    QString hourText = QString::number(hours);
    if (hourText.size() == 1)
        hourText.prepend(u' ');
    return u"%1:%2:%3"_s.arg(hourText)
        .arg(minutes, 2, 10, QChar(u'0'))
        .arg(rest, 2, 10, QChar(u'0'));
}

void ExamClock::StartTimer()
{
    m_seconds = 0;
    m_labelRed = false;
    m_timerEnabled = m_timerOn;
}

void ExamClock::StopTimer()
{
    m_timerEnabled = false;
    m_labelRed = false;
}

void ExamClock::ShowTimeRemaining(qint64 seconds)
{
    m_labelText = timeRemainingPrefix() + FormatSeconds(seconds, true);
}

QString ExamClock::FormatElapsed(qint64 seconds, bool withLabel)
{
    if (withLabel)
        return u"    Elapsed Time:"_s + FormatSeconds(seconds, true);
    return FormatSeconds(seconds, false);
}

void ExamClock::ShowElapsed(qint64 seconds)
{
    m_labelText = FormatElapsed(seconds, true);
}

ExamClock::TickResult ExamClock::tick()
{
    if (!m_timerEnabled)
        return TickResult::Idle;
    if (m_paused) {
        // While paused, each tick swaps the saved time text with the bare prefix, so the numbers
        // flash.
        m_labelText = m_labelText != m_savedTimeText ? m_savedTimeText : timeRemainingPrefix();
        return TickResult::Blinked;
    }
    // For example, a 2-minute limit is 120 seconds. After the first tick 119 remain, which is
    // within 180, so the label turns red at once. Once the count reaches 120, the next tick
    // returns Expired.
    const qint64 limit = qint64(m_timeLimit) * 60;
    if (m_seconds < limit) {
        ++m_seconds;
        if (limit - m_seconds <= warningSeconds)
            m_labelRed = true;
        ShowTimeRemaining(limit - m_seconds);
        return TickResult::Counted;
    }
    m_timerEnabled = false;
    return TickResult::Expired;
}

bool ExamClock::beginPause()
{
    if (!m_timerOn || m_paused)
        return false;
    // The interval halves to 500 ms for the blink; endPause restores 1000 ms.
    m_interval = 500;
    m_paused = true;
    m_savedTimeText = m_labelText;
    return true;
}

void ExamClock::endPause()
{
    if (!m_paused)
        return;
    m_labelText = m_savedTimeText;
    m_paused = false;
    m_interval = 1000;
}
