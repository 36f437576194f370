#include "FindReplaceState.h"

#include <OXASearch.h>

#include <QLocale>
#include <QScopeGuard>

using namespace Qt::Literals::StringLiterals;

int FindOptions::Flags() const
{
    int flags = 0;
    if (MatchCase)
        flags |= SearchFlag::MatchCase;
    if (Down)
        flags |= SearchFlag::Forwards;
    if (WholeWord)
        flags |= SearchFlag::WholeWords;
    return flags;
}

FindReplaceState::FindReplaceState(IFindTarget &target, NotFound notFound, Refused refused)
    : m_target(target)
    , m_notFound(std::move(notFound))
    , m_refused(std::move(refused))
{
}

bool FindReplaceState::search(const FindOptions &options, BoxOwner owner)
{
    if (m_target.FindText(options.FindWhat, options.Flags()))
        return true;
    reportNotFound(owner, options.FindWhat);
    return false;
}

void FindReplaceState::reportNotFound(BoxOwner owner, const QString &text) const
{
    if (m_notFound)
        m_notFound(owner, text);
}

void FindReplaceState::reportRefused(const QString &message) const
{
    if (m_refused)
        m_refused(BoxOwner::ReplaceDialog, message);
}

bool FindReplaceState::FindDialogFindNext()
{
    if (m_find.FindWhat.size() > maxFindLength)
        m_find.FindWhat.truncate(maxFindLength);
    return search(m_find, BoxOwner::FindDialog);
}

bool FindReplaceState::FindNextCommand()
{
    if (m_find.FindWhat.isEmpty())
        return false;
    search(m_find, BoxOwner::MainWindow);
    return true;
}

bool FindReplaceState::ReplaceDialogFindNext()
{
    return search(m_replace, BoxOwner::ReplaceDialog);
}

FindReplaceState::Replaced FindReplaceState::replaceIfSelected()
{
    const QString selected = m_target.GetSelectedText();
    const QLocale locale;
    const bool isSame = m_replace.MatchCase ? selected == m_replace.FindWhat
                                            : locale.toUpper(selected) == locale.toUpper(m_replace.FindWhat);
    if (!isSame || selected.isEmpty())
        return Replaced::No;
    m_refusal = m_target.SelectionRefusal(m_replace.ReplaceWith);
    if (!m_refusal.isEmpty())
        return Replaced::CannotHold;
    return m_target.ReplaceSelection(m_replace.ReplaceWith) ? Replaced::Yes : Replaced::Refused;
}

bool FindReplaceState::ReplaceClick()
{
    if (replaceIfSelected() == Replaced::CannotHold) {
        reportRefused(m_refusal + u": the text was not replaced."_s);
        return true;
    }
    return ReplaceDialogFindNext();
}

int FindReplaceState::ReplaceAllClick()
{
    // The frames leave a replacement selected, so every search goes on past it and the loop
    // ends even when the replacement holds the find text.
    // The run ends before the search that finds nothing more says so, so the text shows laid out
    // behind the message.
    // A No to the question asked before a very long text is changed ends the run: asked again at
    // each of its hits, the author could not leave it.
    // A hit whose field cannot hold the replacement stays selected, so the search goes on past
    // it as past a replacement.
    int count = 0;
    m_skipped = 0;
    QString firstRefusal;
    Replaced replaced = Replaced::No;
    {
        m_target.BeginReplaceAll();
        const auto end = qScopeGuard([this] { m_target.EndReplaceAll(); });
        do {
            replaced = replaceIfSelected();
            if (replaced == Replaced::Refused)
                break;
            if (replaced == Replaced::Yes)
                ++count;
            if (replaced == Replaced::CannotHold && m_skipped++ == 0)
                firstRefusal = m_refusal;
        } while (m_target.FindText(m_replace.FindWhat, m_replace.Flags()));
    }
    if (replaced != Replaced::Refused)
        reportNotFound(BoxOwner::ReplaceDialog, m_replace.FindWhat);
    if (m_skipped > 0)
        reportRefused(m_skipped == 1 ? firstRefusal + u": 1 hit was not replaced."_s
                                     : firstRefusal + u": %1 hits were not replaced."_s.arg(m_skipped));
    return count;
}
