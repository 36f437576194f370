#pragma once

#include <QTextCursor>

// Something a pane shows a window of consecutive parts of, as too long to be laid out whole: a
// long stored text in a table cell, or the choices of a question of very many choices. The pane
// moves each window as the reader scrolls (see QuestionView::LoadTextInView): it adds a part at
// one end where the window ends near the view and drops parts far from it at the other.
class PartWindow
{
public:
    PartWindow() = default;
    virtual ~PartWindow() = default;
    PartWindow(const PartWindow &) = delete;
    PartWindow &operator=(const PartWindow &) = delete;

    virtual qsizetype partCount() const = 0;
    // The shown parts: firstPart() up to (not including) endPart().
    virtual qsizetype firstPart() const = 0;
    virtual qsizetype endPart() const = 0;
    qsizetype shownPartCount() const { return endPart() - firstPart(); }
    bool showsStart() const { return firstPart() == 0 && shownPartCount() > 0; }
    bool showsEnd() const { return endPart() == partCount() && shownPartCount() > 0; }
    // The first position of the document the window takes, what stands for the parts left out
    // above included; -1 when it is gone from its document.
    virtual int windowStart() const = 0;
    // A cursor at the start of the index-th shown part, and one at the end of what the window
    // shows (before what stands for the parts left out below); null when gone.
    virtual QTextCursor partStartCursor(qsizetype index) const = 0;
    virtual QTextCursor shownEndCursor() const = 0;
    // Moves the window by a part: appends the part after it, or puts the part before it above
    // it; nothing at the end (start).
    virtual void appendPart() = 0;
    virtual void prependPart() = 0;
    // Drops the first (last) shown part; nothing when one part is shown.
    virtual void dropFirstPart() = 0;
    virtual void dropLastPart() = 0;
    // Shows the parts from first up to end alone.
    virtual void showParts(qsizetype first, qsizetype end) = 0;
};
