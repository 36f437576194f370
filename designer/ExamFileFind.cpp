// Find and replace of the document controller: the search through the selected node's frame
// and then through the model in explorer order, and the modeless dialogs that drive it.

#include "ExamFile.h"

#include "ExplorerNode.h"
#include "FindDialogs.h"

#include <FrameInterface.h>
#include <OXAExams.h>
#include <OXAExceptions.h>
#include <OXAMessageDialog.h>
#include <OXAQuestions.h>
#include <OXASearch.h>
#include <WaitCursor.h>

#include <QLineEdit>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Select which dialog findDialogFor and showFindDialog work with; each mode keeps its own dialog,
// in m_findDialog or m_replaceDialog.
constexpr int findMode = 0;
constexpr int replaceMode = 1;

} // namespace

// Searches from the selected node. It first searches inside that node's frame when the frame is
// the one shown, then searches the model in explorer order through ::FindNext. That search starts
// after the selected item, or with a null start for the file node. A hit selects the node that
// holds it and repeats the search in its frame, so the match is selected there. Returns false only
// when the model search finds nothing, and throws when no document is open or the node kind is
// outside 1 to 4.
bool TExamFile::FindText(const QString &Text, int Flags)
{
    if (!m_isOpen)
        throw EOXAException();
    // With nothing selected the search starts at the file node.
    ExplorerNode *node = GetSelectedNode();
    if (!node)
        node = m_rootNode;
    if (!node)
        throw EOXAException();
    IQuestionDesignerFrame *frame = m_frames ? m_frames->ActiveFrame() : nullptr;
    // The frame search counts only when the node is also the current node and the active frame is
    // the one made for its data, so a frame left from another item is not searched.
    const bool isShown = m_frames && node == m_currentNode && frame == m_frames->FindFrameForNode(node->Data());
    if (isShown && frame && frame->SearchText(Text, Flags))
        return true;
    if (node->Kind() < 1 || node->Kind() > 4)
        throw EOXAException();
    // Runs before ::FindNext reads the model.
    StoreCurrentItem();
    const bool isDown = (Flags & SearchFlag::Forwards) != 0;
    IPropertiesAccess &properties = Properties();
    const TRVStyle &styles = m_styles;
    // The description is searched in the stored stream from the properties, with the document's
    // styles, so ::FindNext can reach it without a frame.
    const DescriptionSearch searchDescription = [&properties, &styles](const QString &text, int flags) {
        return SearchRVFStream(text, properties.GetDescription(), SearchFlagsToRVOptions(flags), styles);
    };
    const TFoundItem found = ::FindNext(*m_exams, Text, node->Kind() == 1 ? nullptr : node->Item(), Flags, m_styles,
                                        searchDescription);
    ExplorerNode *target = nullptr;
    switch (found.Where) {
    case TFoundItem::Place::Nothing:
        return false;
    case TFoundItem::Place::Description:
        target = m_rootNode;
        break;
    case TFoundItem::Place::Question:
        target = static_cast<TQuestion *>(found.Item)->Node();
        break;
    case TFoundItem::Place::Testlet:
        target = static_cast<TQuestionSet *>(found.Item)->Node();
        break;
    }
    // The item shown last lets go of its widgets (choice buttons, the inspector's editor).
    if (m_isReplacingAll)
        m_leftItems.itemLeft();
    selectAndFocus(target);
    IQuestionDesignerFrame *shown = m_frames ? m_frames->ActiveFrame() : nullptr;
    if (shown && m_currentNode == target) {
        // A backward search starts from the end of the newly shown item, and a forward hit in a
        // testlet shows its editor page first. The frame search then selects the match; its result
        // is not checked, because the node is already selected and true is returned.
        if (!isDown)
            shown->MoveCaretToEnd();
        else if (found.Where == TFoundItem::Place::Testlet)
            shown->ShowEditorPage();
        shown->SearchText(Text, Flags);
    }
    return true;
}

// Gives the frame of the selected node only when that node is the current node and its frame is
// the active one, otherwise null. Reading the selection, the refusal check and replacing all go
// through it.
IQuestionDesignerFrame *TExamFile::selectedNodeFrame() const
{
    ExplorerNode *node = GetSelectedNode();
    if (!node || !m_frames || node != m_currentNode)
        return nullptr;
    IQuestionDesignerFrame *frame = m_frames->FindFrameForNode(node->Data());
    return frame == m_frames->ActiveFrame() ? frame : nullptr;
}

QString TExamFile::GetSelectedText() const
{
    IQuestionDesignerFrame *frame = selectedNodeFrame();
    return frame ? frame->GetSelectedText() : QString();
}

QString TExamFile::SelectionRefusal(const QString &Text) const
{
    IQuestionDesignerFrame *frame = selectedNodeFrame();
    return frame ? frame->TextRefusal(Text) : QString();
}

bool TExamFile::ReplaceSelection(const QString &Text)
{
    IQuestionDesignerFrame *frame = selectedNodeFrame();
    // With no frame to write into, nothing is replaced and the call still reports success.
    if (!frame)
        return true;
    // During a replace-all, each frame that is reached gets BeginReplaceAll once; moving to
    // another frame closes the previous frame's run first.
    if (m_isReplacingAll && frame != m_replaceRunFrame) {
        endFrameReplaceRun();
        frame->BeginReplaceAll();
        m_replaceRunFrame = frame;
    }
    return frame->InsertText(Text);
}

void TExamFile::BeginReplaceAll()
{
    // m_leftItems starts afresh; FindText reports to it each time a replace-all moves to another
    // item.
    m_isReplacingAll = true;
    m_leftItems.restart();
}

void TExamFile::EndReplaceAll()
{
    endFrameReplaceRun();
    m_isReplacingAll = false;
}

void TExamFile::endFrameReplaceRun()
{
    // std::exchange clears m_replaceRunFrame before EndReplaceAll runs, so a second call finds
    // null and does nothing.
    if (IQuestionDesignerFrame *frame = std::exchange(m_replaceRunFrame, nullptr))
        frame->EndReplaceAll();
}

bool TExamFile::canSearch() const
{
    return m_isOpen && !m_host.IsPreviewMode();
}

QWidget *TExamFile::findBoxOwner(FindReplaceState::BoxOwner owner) const
{
    // Message boxes belong to the dialog that asked while it still exists; the QPointer turns null
    // once that dialog is destroyed, and the host window takes its place.
    if (owner == FindReplaceState::BoxOwner::FindDialog && m_findDialog)
        return m_findDialog;
    if (owner == FindReplaceState::BoxOwner::ReplaceDialog && m_replaceDialog)
        return m_replaceDialog;
    return m_host.HostWindow();
}

void TExamFile::showNotFound(FindReplaceState::BoxOwner owner, const QString &text)
{
    InformationBox(findBoxOwner(owner), u"Cannot find \"%1\""_s.arg(text));
}

FindReplaceDialog *TExamFile::findDialogFor(int mode)
{
    // The reference lets a new dialog be stored in the right QPointer; an existing dialog is
    // reused, and a destroyed one is made again.
    QPointer<FindReplaceDialog> &dialog = mode == findMode ? m_findDialog : m_replaceDialog;
    if (dialog)
        return dialog;
    FindReplaceDialog::Handlers handlers;
    handlers.canSearch = [this] { return canSearch(); };
    if (mode == findMode) {
        handlers.findNext = [this] { m_findState->FindDialogFindNext(); };
        handlers.closed = [this] { m_findState->FindDialogClosed(); };
        dialog = new FindReplaceDialog(FindReplaceDialog::Mode::Find, m_findState->FindDialog(), std::move(handlers),
                                       m_host.HostWindow());
    } else {
        handlers.findNext = [this] { m_findState->ReplaceDialogFindNext(); };
        handlers.replace = [this] { m_findState->ReplaceClick(); };
        handlers.replaceAll = [this] {
            // The wait cursor stays up for the whole replace-all, until the lambda returns.
            const WaitCursor wait;
            m_findState->ReplaceAllClick();
        };
        handlers.closed = [this] { m_findState->ReplaceDialogClosed(); };
        dialog = new FindReplaceDialog(FindReplaceDialog::Mode::Replace, m_findState->ReplaceDialog(),
                                       std::move(handlers), m_host.HostWindow());
    }
    return dialog;
}

void TExamFile::showFindDialog(int mode)
{
    FindReplaceDialog *dialog = findDialogFor(mode);
    dialog->LoadOptions();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // The last find text shows selected, so that what is typed takes its place.
    dialog->FindEdit()->setFocus();
    dialog->FindEdit()->selectAll();
}

void TExamFile::Find()
{
    showFindDialog(findMode);
}

void TExamFile::Replace()
{
    showFindDialog(replaceMode);
}

void TExamFile::FindNext()
{
    // When the find state does not run a search, the Find dialog opens instead.
    if (!m_findState->FindNextCommand())
        Find();
}

FindReplaceDialog *TExamFile::FindDialog() const
{
    return m_findDialog;
}

FindReplaceDialog *TExamFile::ReplaceDialog() const
{
    return m_replaceDialog;
}

void TExamFile::UpdateFindDialogs()
{
    // Either dialog may not exist yet, so null entries are skipped.
    for (FindReplaceDialog *dialog : {m_findDialog.data(), m_replaceDialog.data()})
        if (dialog)
            dialog->UpdateButtons();
}
