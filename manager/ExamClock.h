#pragma once

#include <QString>

// Text of a number of seconds: the clock form " 1:02:05" (hours padded with one blank to two
// places) or the words form "1 hr 2 min 5 sec".
QString FormatSeconds(qint64 seconds, bool clockForm);

// The exam clock without its widgets: the count, the pause and the label it drives. The exam
// window's timer calls tick(); the window copies labelText/isLabelRed/isTimerEnabled/interval to
// its label and timer after every call.
class ExamClock
{
public:
    enum class TickResult { Counted, Blinked, Idle, Expired };

    // The run is timed; set from the Exam Mode dialog or a replay.
    bool TimerOn() const { return m_timerOn; }
    void setTimerOn(bool value) { m_timerOn = value; }
    qint32 TimeLimit() const { return m_timeLimit; }      // minutes
    void setTimeLimit(qint32 minutes) { m_timeLimit = minutes; }
    qint32 Seconds() const { return m_seconds; }
    void setSeconds(qint32 seconds) { m_seconds = seconds; }
    qint32 TotalSeconds() const { return m_totalSeconds; }
    void setTotalSeconds(qint32 seconds) { m_totalSeconds = seconds; }
    bool Paused() const { return m_paused; }

    const QString &labelText() const { return m_labelText; }
    bool isLabelRed() const { return m_labelRed; }
    bool isTimerEnabled() const { return m_timerEnabled; }
    int interval() const { return m_interval; } // milliseconds

    void StartTimer();
    void StopTimer();
    void ShowTimeRemaining(qint64 seconds);
    // The label's elapsed form: "    Elapsed Time:" and the clock form.
    void ShowElapsed(qint64 seconds);
    static QString FormatElapsed(qint64 seconds, bool withLabel);

    // One tick of the timer. Expired: the timer is off and the caller shows the expiry box and
    // ends the exam or block.
    TickResult tick();

    // Pause: begin before the pause box, end after it. beginPause answers false (and changes
    // nothing) when the run is not timed.
    bool beginPause();
    void endPause();

private:
    bool m_timerOn = true;
    qint32 m_timeLimit = 0;
    qint32 m_seconds = 0;
    qint32 m_totalSeconds = 0;
    bool m_paused = false;
    QString m_savedTimeText;
    QString m_labelText;
    bool m_labelRed = false;
    bool m_timerEnabled = false;
    int m_interval = 1000;
};
