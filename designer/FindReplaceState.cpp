#include "FindReplaceState.h"

#include <OXASearch.h>

#include <QLocale>
#include <QScopeGuard>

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

FindReplaceState::FindReplaceState(IFindTarget &target, NotFound notFound)
    : m_target(target)
    , m_notFound(std::move(notFound))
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
    return m_target.ReplaceSelection(m_replace.ReplaceWith) ? Replaced::Yes : Replaced::Refused;
}

bool FindReplaceState::ReplaceClick()
{
    replaceIfSelected();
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
    int count = 0;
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
        } while (m_target.FindText(m_replace.FindWhat, m_replace.Flags()));
    }
    if (replaced != Replaced::Refused)
        reportNotFound(BoxOwner::ReplaceDialog, m_replace.FindWhat);
    return count;
}
