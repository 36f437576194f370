/*
 * Keeps the design frames in step with the explorer selection: the item being left is stored back
 * from its frame, the inspector is cleared, and the frame for the new node's kind loads the new
 * item. The active page and show-answer state are read from the frame being left and applied to
 * the next one. The inspector's selection is remembered by index and name before each clear and
 * restored when its update ends. The file also answers the frames as their authoring host, passing
 * requests on to the host window, and forwards section row notices to the properties frame.
 */
#include "ExamFile.h"

#include "DesignerSeams.h"
#include "ExplorerModel.h"
#include "ExplorerTree.h"
#include "ScopeGuard.h"

#include <FrameInterface.h>
#include <OXAExceptions.h>
#include <OXAMessageDialog.h>
#include <OXASections.h>
#include <StoredText.h>

using namespace Qt::Literals::StringLiterals;

// The selection of the explorer moved. Qt reports it after the change, so the node left is
// the one whose item the frames hold (m_currentNode), not the tree's previous item: the two
// differ when nodes were removed or re-created in between.
void TExamFile::onCurrentItemChanged(const QModelIndex &current)
{
    // Ignored changes leave m_currentNode untouched.
    if (m_ignoreTreeChange)
        return;
    ExplorerNode *node = ExplorerModel::NodeOf(current);
    if (node == m_currentNode)
        return;
    // If storing the old item throws, m_currentNode still names the old node, whose item the frame
    // still holds, and the error is shown in a message box.
    try {
        TreeChanging(node);
    } catch (const Exception &error) {
        ErrorBox(m_host.HostWindow(), error.Message());
    } catch (const std::exception &error) {
        ErrorBox(m_host.HostWindow(), QString::fromUtf8(error.what()));
    }
}

void TExamFile::TreeChanging(ExplorerNode *node)
{
    // While suppressed, only the node is recorded: nothing is stored, cleared or loaded, so the
    // frames keep showing what they had.
    if (m_suppressTreeChange) {
        m_currentNode = node;
        return;
    }
    ExplorerNode *previous = m_currentNode;
    // Storing has to come before the switch, since the frame still holds the old node's item; if
    // it throws, the steps below are skipped.
    StoreCurrentItem();
    // The inspector is cleared only on a real change, because callers may pass the node that is
    // already current.
    if (previous != node)
        ClearInspector();
    if (m_formatControl)
        m_formatControl->ForgetEditor();
    m_currentNode = node;
    if (node)
        switchFrameTo(node);
    UpdateStatusBar(node);
}

void TExamFile::StoreCurrentItem()
{
    // The replace edit is closed even when there is no item to store.
    if (m_replaceRunFrame)
        m_replaceRunFrame->CloseReplaceEdit();
    if (!m_currentNode || !m_frames)
        return;
    // A node whose frame is not the one showing (no frame for its kind) has nothing to store.
    IQuestionDesignerFrame *frame = m_frames->FindFrameForNode(m_currentNode->Data());
    if (!frame || frame != m_frames->ActiveFrame())
        return;
    // Page and answer state are recorded before the StoreBack test, so the next frame opens on the
    // same page even for nodes that store nothing.
    m_activePage = frame->GetActivePage();
    m_showAnswer = frame->GetShowAnswer();
    if (!m_currentNode->Data().StoreBack)
        return;
    try {
        frame->StoreItem(m_currentNode->Item());
    } catch (const EUnstorableText &error) {
        // Named where the explorer stands: the item, then each item that holds it.
        const ExplorerModel &model = m_tree->Model();
        // For example, an item under a section under the root is named by the item's caption, then
        // the section's; the loop stops before the top node, which has no parent.
        EUnstorableText placed = error.In(model.Caption(m_currentNode));
        for (const ExplorerNode *parent = m_currentNode->ParentNode(); parent && parent->ParentNode();
             parent = parent->ParentNode())
            placed = placed.In(model.Caption(parent));
        throw placed;
    }
}

void TExamFile::switchFrameTo(ExplorerNode *node)
{
    if (!m_frames)
        return;
    // The work-area update lock is held for the whole switch.
    const WorkAreaUpdate lock(m_host);
    IQuestionDesignerFrame *oldFrame = m_frames->ActiveFrame();
    IQuestionDesignerFrame *newFrame = m_frames->FindFrameForNode(node->Data());
    if (!newFrame) {
        // A node of a kind without a frame shows none: the message once, here, and no frame
        // that could store into it later.
        if (oldFrame) {
            oldFrame->CloseCalculator();
            // The active frame is reset before its item is cleared, so a later StoreCurrentItem
            // finds no active frame and stores nothing into the node.
            m_frames->SetActiveFrame(nullptr);
            oldFrame->ClearItem();
        }
        try {
            m_frames->GetFrameForNode(node->Data());
        } catch (const EOXAException &error) {
            ErrorBox(m_host.HostWindow(), error.Message());
        }
        return;
    }
    // Worked out before the new frame becomes active, since after that oldFrame can no longer be
    // told apart from it.
    const bool frameChanged = oldFrame && oldFrame != newFrame;
    if (oldFrame)
        oldFrame->CloseCalculator();
    {
        // The guard pairs the update with EndInspectorUpdate, which also restores the selection,
        // even when LoadItem throws.
        BeginInspectorUpdate();
        const ScopeGuard endInspector([this] { EndInspectorUpdate(); });
        ClearInspector();
        newFrame->SetShowAnswer(m_showAnswer);
        // m_resetPage makes the new frame start from a fresh view instead of the page of the frame
        // being left.
        if (m_resetPage)
            newFrame->ResetView();
        else
            newFrame->SetActivePage(m_activePage);
        newFrame->LoadItem(node->Item());
    }
    // The frame becomes active only after its item has loaded; if loading throws, the old frame
    // stays active.
    m_frames->SetActiveFrame(newFrame);
    // When the same frame is reused, it is not cleared, since it now holds the new item.
    if (frameChanged)
        oldFrame->ClearItem();
}

// ---- the inspector memo ---------------------------------------------------------------------

void TExamFile::SaveInspectorSelection()
{
    // With an empty inspector nothing is recorded, so the memo from an earlier clear survives a
    // second clear.
    if (!m_inspector || !m_inspector->HasItems())
        return;
    const int selected = m_inspector->SelectedIndex();
    m_hasInspectorSelection = selected >= 0;
    m_inspectorItemIndex = selected;
    m_inspectorItemName = selected >= 0 ? m_inspector->DisplayName(selected) : QString();
}

// The selection is saved first, because clearing removes the items it refers to.
void TExamFile::ClearInspector()
{
    SaveInspectorSelection();
    if (!m_inspector)
        return;
    if (m_inspector->HasItems()) {
        m_inspector->ClearItems();
        m_host.SetCommentTexts(QString(), QString());
    }
    m_inspector->ClearEvents();
}

void TExamFile::BeginInspectorUpdate()
{
    if (m_inspector)
        m_inspector->BeginUpdate();
}

void TExamFile::EndInspectorUpdate()
{
    if (!m_inspector)
        return;
    m_inspector->EndUpdate();
    RestoreInspectorSelection();
}

void TExamFile::RestoreInspectorSelection()
{
    // An inspector that already has a selection is left as it is.
    if (!m_inspector || m_inspector->SelectedIndex() >= 0)
        return;
    const int count = m_inspector->VisibleItemCount();
    if (m_hasInspectorSelection) {
        int matched = -1;
        // Matches by name; if several names match, the last one stays selected.
        for (int i = 0; i < count; ++i) {
            if (m_inspector->DisplayName(i) == m_inspectorItemName) {
                m_inspector->SelectItem(i);
                matched = i;
            }
        }
        if (matched < 0 && count > 0)
            m_inspector->SelectItem(qMin(m_inspectorItemIndex, count - 1));
        return;
    }
    if (!m_inspector->HasItems())
        return;
    // With no memo, the first item is selected, skipping category headers in a categorised view;
    // for example, a header at 0 leads to item 1 being selected.
    for (int i = 0; i < count; ++i) {
        if (!m_inspector->IsCategorized() || !m_inspector->IsCategory(i)) {
            m_inspector->SelectItem(i);
            return;
        }
    }
}

// ---- the authoring host -------------------------------------------------------------------

FrameWiring TExamFile::ContentFrameWiring()
{
    // The document fills every role in the wiring and marks itself modified on the frames' behalf,
    // so the wiring must not outlive it.
    FrameWiring wiring;
    wiring.document = this;
    wiring.authoringHost = this;
    wiring.examFile = this;
    wiring.propertiesDocument = this;
    wiring.styles = &m_styles;
    wiring.modified = [this] { MarkModified(); };
    return wiring;
}

QWidget *TExamFile::MainWindow() const
{
    return m_host.HostWindow();
}

int TExamFile::SectionCount() const
{
    return m_sections->Count();
}

AuthoringSection TExamFile::SectionAt(int index) const
{
    const TSection section = m_sections->GetSection(index);
    return AuthoringSection{section.Id, section.Name};
}

void TExamFile::SetStatusSection(const QString &text)
{
    // Section text goes to status panel 2.
    m_host.SetStatusText(2, text);
}

void TExamFile::SetPropertyLabels(const QString &name, const QString &description)
{
    m_host.SetCommentTexts(name, description);
}

void TExamFile::DetachFormatting()
{
    if (m_formatControl)
        m_formatControl->ForgetEditor();
}

bool TExamFile::EditExhibits(QWidget *owner, QByteArray &stream, qint32 &count)
{
    // The file is marked modified only when the host's editor reports a change.
    if (!m_host.EditExhibits(owner, stream, count))
        return false;
    MarkModified();
    return true;
}

// ---- the section rows -------------------------------------------------------------------------

// The section list reads its rows from the sections: it is told of a new one and hands back no
// row object.
void TExamFile::AddSectionRow(const QString &, const QString &, qint32, qint32, int)
{
    // The notice is dropped when there are no frames or the properties slot holds another kind of
    // widget.
    if (auto *frame = m_frames ? dynamic_cast<TPropertiesFrame *>(m_frames->FrameWidget(FrameSlot::Properties)) : nullptr)
        frame->AddSectionRow();
}

void TExamFile::ClearSectionRows()
{
    // As with AddSectionRow, nothing happens unless the properties slot holds a properties frame.
    if (auto *frame = m_frames ? dynamic_cast<TPropertiesFrame *>(m_frames->FrameWidget(FrameSlot::Properties)) : nullptr)
        frame->ClearSectionRows();
}
