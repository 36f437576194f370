#pragma once

#include <QString>

#include <functional>

// What the find and replace commands search and change: the document controller.
class IFindTarget
{
public:
    virtual ~IFindTarget() = default;
    // Searches from the current position with the search flags and selects the hit.
    // throws EOXAException, EReadError
    virtual bool FindText(const QString &text, int flags) = 0;
    virtual QString GetSelectedText() const = 0;
    // False when the selected text may not be changed: the author, asked about a very long text,
    // said no (or memory ran out).
    virtual bool ReplaceSelection(const QString &text) = 0;
    // Why the field that holds the selection cannot take text in its place, as the start of a
    // sentence to show; empty when it can.
    virtual QString SelectionRefusal(const QString &text) const = 0;
    // Replace All's steps come between these: the replacements it makes in one text may be
    // laid out and shown once, at the end, instead of at each step.
    virtual void BeginReplaceAll() = 0;
    virtual void EndReplaceAll() = 0;
};

// The contents of one of the two dialogs.
struct FindOptions
{
    QString FindWhat;
    QString ReplaceWith;
    bool WholeWord = false;
    bool MatchCase = false;
    bool Down = true;

    // The search flags: 1 match case, 2 down, 4 whole word.
    int Flags() const;
};

// The find and replace commands over the texts and options of the modeless Find and Replace
// dialogs, kept apart from their widgets. A miss is reported through notFound with the window
// that owns the box, a hit left as it was because its field cannot hold the replacement through
// refused.
class FindReplaceState
{
public:
    enum class BoxOwner { FindDialog, ReplaceDialog, MainWindow };
    using NotFound = std::function<void(BoxOwner owner, const QString &text)>;
    using Refused = std::function<void(BoxOwner owner, const QString &message)>;

    // The longest find text the Find dialog searches for.
    static constexpr int maxFindLength = 127;

    FindReplaceState(IFindTarget &target, NotFound notFound, Refused refused = {});
    FindReplaceState(const FindReplaceState &) = delete;
    FindReplaceState &operator=(const FindReplaceState &) = delete;

    FindOptions &FindDialog() { return m_find; }
    FindOptions &ReplaceDialog() { return m_replace; }

    // The Find dialog's Find Next: a longer text is cut first (also in the dialog).
    bool FindDialogFindNext();
    // F3: false when there is no find text yet and the Find dialog is to open.
    bool FindNextCommand();
    bool ReplaceDialogFindNext();
    // Replaces the selection when it is the find text, then searches the next hit. A hit whose
    // field cannot hold the replacement is refused with a message and stays selected.
    bool ReplaceClick();
    // Replaces every hit from the current position on; answers how many were replaced. A text
    // the author will not have changed (said no to changing a very long text) ends the run
    // there, with what it replaced kept. A hit whose field cannot hold the replacement is left
    // as it is and the run goes on; how many were left is told at the end.
    int ReplaceAllClick();
    // How many hits the last Replace All left because their fields cannot hold the replacement.
    int SkippedCount() const { return m_skipped; }
    // Closing one dialog hands its find text to the other.
    void FindDialogClosed() { m_replace.FindWhat = m_find.FindWhat; }
    void ReplaceDialogClosed() { m_find.FindWhat = m_replace.FindWhat; }

private:
    bool search(const FindOptions &options, BoxOwner owner);
    void reportNotFound(BoxOwner owner, const QString &text) const;
    void reportRefused(const QString &message) const;
    // Refused: the author would not have the text changed; CannotHold: its field cannot hold the
    // replacement (why in m_refusal).
    enum class Replaced { No, Yes, Refused, CannotHold };
    Replaced replaceIfSelected();

    IFindTarget &m_target;
    NotFound m_notFound;
    Refused m_refused;
    QString m_refusal;
    int m_skipped = 0;
    FindOptions m_find;
    FindOptions m_replace;
};
