/*
 * Drives the picture questions' shared authoring frame. The Question page is a vertical splitter,
 * with the question text at index 0 and the kind's picture editor at index 1. The Answer frame, if
 * there is one, sits on the same page area and is shown instead of the splitter. Loading runs
 * through the base class and buildEditor, which reads the text and the editor state's blocks.
 * Storing writes the Answer page into the question first, reloads that answer into the editor
 * state, and then writes the text and blocks. Page changes store, clear and rebuild the Answer
 * page and the Preview so that only the shown page holds its content.
 */
#include "PictureQuestionFrame.h"

#include "BackgroundImageFormUnit.h"
#include "ImageEditState.h"
#include "PictureAnswerFrame.h"
#include "PictureEditFrame.h"
#include "QuestionTableEditor.h"

#include <Exceptions.h>
#include <MessageService.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>
#include <OXAQuestions.h>

#include <QDialog>
#include <QSplitter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The handle width is subtracted from the page height in layoutPage, so both panes and the handle
// fill the page exactly.
constexpr int splitterWidth = 3;

} // namespace

PictureQuestionFrame::PictureQuestionFrame(QWidget *parent, const QStringList &tabs, bool remembersPage, int answerTab)
    : QuestionAuthoringFrame(parent, tabs, remembersPage)
    , splDrag(new QSplitter(Qt::Vertical, this))
    , m_answerTab(answerTab)
{
    setBorderVariant(BorderVariant::ClientEdge);
    splDrag->setObjectName(u"splDrag"_s);
    splDrag->setHandleWidth(splitterWidth);
    splDrag->setChildrenCollapsible(false);
    splDrag->addWidget(oxaQuestion);
    // Only a drag by the author records the pane height and emits it, so the other frames can take
    // the same height.
    connect(splDrag, &QSplitter::splitterMoved, this, [this] {
        m_paneHeight = oxaQuestion->height();
        Q_EMIT QuestionPaneHeightChanged(m_paneHeight);
    });
}

PictureQuestionFrame::~PictureQuestionFrame() = default;

void PictureQuestionFrame::setPages(TPictureEditFrame *editFrame, PictureAnswerFrame *answerFrame)
{
    m_editFrame = editFrame;
    splDrag->addWidget(editFrame);
    // When the page is resized, all the change goes to the picture editor; the question pane keeps
    // its height.
    splDrag->setStretchFactor(0, 0);
    splDrag->setStretchFactor(1, 1);
    connect(editFrame, &TPictureEditFrame::OnModified, this, [this] { markModified(); });
    m_answerFrame = answerFrame;
    if (answerFrame != nullptr) {
        // The answer frame starts hidden and is shown only by pageShown for the Answer tab.
        answerFrame->hide();
        connect(answerFrame, &PictureAnswerFrame::OnModified, this, [this] { markModified(); });
    }
}

TImageQuestion *PictureQuestionFrame::ImageQuestion() const
{
    // The static_cast relies on acceptsItem having let in only TImageQuestion items.
    return static_cast<TImageQuestion *>(Question());
}

bool PictureQuestionFrame::IsAnswerPageShown() const
{
    return m_answerTab >= 0 && tsQuestion->TabIndex() == m_answerTab;
}

bool PictureQuestionFrame::acceptsItem(const DocumentItem &item) const
{
    return dynamic_cast<const TImageQuestion *>(&item) != nullptr;
}

void PictureQuestionFrame::LoadItem(DocumentItem *item)
{
    // The dynamic_cast is checked first; acceptsItem is virtual and can be narrowed further by a
    // kind.
    if (dynamic_cast<TImageQuestion *>(item) == nullptr || !acceptsItem(*item))
        return;
    // The frame counts as not loaded while the base load runs, so RefreshAnswerPage and
    // pageLeaving do nothing during it.
    m_isLoaded = false;
    m_loadMessage.clear();
    QuestionAuthoringFrame::LoadItem(item);
    m_editFrame->UpdatePalette();
    // When the base load ends without a question, the frame stays unloaded and no message is
    // shown.
    if (Question() == nullptr)
        return;
    m_isLoaded = true;
    // A picture or block that cannot be read is told once; the text, the items and the
    // picture dialog stay usable and nothing is marked.
    if (!m_loadMessage.isEmpty())
        ErrorBox(boxOwner(), m_loadMessage);
    if (IsAnswerPageShown())
        RefreshAnswerPage();
    afterLoad();
}

void PictureQuestionFrame::buildEditor(TQuestion &question)
{
    auto &imageQuestion = static_cast<TImageQuestion &>(question);
    if (!m_textTables.append(*oxaQuestion, imageQuestion.QuestionText()))
        setModified(true);
    // LoadBlocks returns a message, or an empty string when the blocks were read; LoadItem shows
    // it once after the load.
    m_loadMessage = m_editFrame->State().LoadBlocks(imageQuestion);
}

void PictureQuestionFrame::writeBlocks(TQuestion &question)
{
    auto &imageQuestion = static_cast<TImageQuestion &>(question);
    // The text is written only when its tables were built, so a text that was never built keeps
    // what is stored.
    if (m_textTables.isBuilt())
        imageQuestion.SetQuestionText(m_textTables.write(styles()));
    m_editFrame->State().StoreBlocks(imageQuestion);
}

void PictureQuestionFrame::clearKindState()
{
    m_textTables.clear();
}

void PictureQuestionFrame::storeQuestion()
{
    if (Question() == nullptr)
        return;
    // The editor state's flag stays set after a store, so after one edit every later store writes
    // the blocks again.
    if (IsModified() || m_editFrame->State().Modified())
        writeBlocks(*Question());
}

void PictureQuestionFrame::StoreItem(DocumentItem *item)
{
    if (item == nullptr || item != Question())
        return;
    // The Answer page's answer goes into the question, and the editor state reloads it before
    // storeQuestion writes the blocks from that state.
    if (IsAnswerPageShown() && m_answerFrame != nullptr) {
        m_answerFrame->StoreAnswer(*ImageQuestion());
        m_editFrame->State().ReloadAnswer(*ImageQuestion());
    }
    storeQuestion();
}

void PictureQuestionFrame::ClearItem()
{
    m_isLoaded = false;
    QuestionAuthoringFrame::ClearItem();
    m_editFrame->State().ClearPicture();
    m_editFrame->UpdatePalette();
    if (m_answerFrame != nullptr)
        m_answerFrame->ClearPicture();
}

void PictureQuestionFrame::RefreshAnswerPage()
{
    if (!m_isLoaded || m_answerFrame == nullptr)
        return;
    // The question is stored first, so the Answer page is built from the editor's current blocks
    // rather than from older ones.
    storeQuestion();
    m_answerFrame->LoadQuestion(*ImageQuestion());
}

void PictureQuestionFrame::layoutPage(const QRect &page)
{
    splDrag->setGeometry(page);
    // For example, with a page height of 300 and a pane height of 140, the sizes are {140, 157};
    // with a page height of 100 the pane is clamped to 97 and the editor gets 0.
    const int pane = std::clamp(m_paneHeight, 0, std::max(0, page.height() - splitterWidth));
    splDrag->setSizes({pane, std::max(0, page.height() - splitterWidth - pane)});
    if (m_answerFrame != nullptr)
        m_answerFrame->setGeometry(page);
}

void PictureQuestionFrame::SetQuestionPaneHeight(int height)
{
    // A negative height is stored as 0.
    m_paneHeight = std::max(0, height);
    layoutPages();
}

void PictureQuestionFrame::pageLeaving(int currentTab, int newTab)
{
    // The Answer page and the Preview are built anew from the question each time they are
    // shown: what they hold is let go once they are left, so that a question of many
    // rectangles keeps one page's worth of them beside the Question page's own.
    const bool isLeaving = newTab != currentTab;
    // The Preview is always the last tab.
    if (isLeaving && currentTab == tsQuestion->Tabs().Count() - 1 && Preview() != nullptr)
        Preview()->ClearItem();
    // The answer is stored even when the tab does not change; only a real change of tab reloads it
    // into the editor and empties the Answer page.
    if (!m_isLoaded || m_answerFrame == nullptr || currentTab != m_answerTab)
        return;
    m_answerFrame->StoreAnswer(*ImageQuestion());
    if (!isLeaving)
        return;
    m_editFrame->State().ReloadAnswer(*ImageQuestion());
    m_answerFrame->ClearPicture();
}

void PictureQuestionFrame::pageShown(int tab)
{
    const bool isPreview = tab == tsQuestion->Tabs().Count() - 1;
    const bool isAnswer = m_answerTab >= 0 && tab == m_answerTab;
    // RefreshAnswerPage stores the question and rebuilds the page from it each time the Answer tab
    // is shown.
    if (isAnswer)
        RefreshAnswerPage();
    if (!isAnswer && !isPreview) {
        splDrag->show();
        if (m_answerFrame != nullptr)
            m_answerFrame->hide();
        // Showing the editor again lets the splitter share the room anew: the pane keeps its height.
        layoutPages();
        return;
    }
    splDrag->hide();
    if (m_answerFrame != nullptr)
        m_answerFrame->setVisible(isAnswer);
    // A drawing in progress is cancelled when the editor is hidden, so it does not go on while the
    // editor is out of sight.
    m_editFrame->State().CancelDrawing();
    m_editFrame->UpdatePalette();
}

QString PictureQuestionFrame::BackgroundImageText() const
{
    const TImageQuestion *question = ImageQuestion();
    if (question == nullptr || question->Picture().isEmpty())
        return u"(empty)"_s;
    // A format of 1 shows as GIF; any other format with a picture shows as JPEG.
    return question->PictureFormat() == 1 ? u"(GIF Image)"_s : u"(JPEG Image)"_s;
}

void PictureQuestionFrame::addBackgroundImageItem(InspectorItemId questionCategory)
{
    m_backgroundImageText = BackgroundImageText();
    ButtonBinding background;
    // The item shows the cached text, which EditBackgroundImage refreshes before it asks the
    // inspector to redraw the item.
    background.get = [this] { return m_backgroundImageText; };
    background.click = [this] { EditBackgroundImage(); };
    remember(inspector()->AddButton(questionCategory, u"Background Image"_s, background), u"Background Image"_s,
             u"Allows you to specify a background image. The background image is a compulsory item that defines "
             "the question content."_s);
}

void PictureQuestionFrame::buildKindItems(InspectorItemId questionCategory, InspectorItemId kindCategory)
{
    Q_UNUSED(questionCategory);
    Q_UNUSED(kindCategory);
}

void PictureQuestionFrame::EditBackgroundImage()
{
    TImageQuestion *question = ImageQuestion();
    if (question == nullptr)
        return;
    // The confirmation is asked only when a picture already exists; any answer other than Yes ends
    // the edit before the dialog opens.
    if (!question->Picture().isEmpty()
        && WarningYesNoBox(boxOwner(),
                           u"Setting the Background Image property will result in resetting the question and "
                           "correct answer. Are you sure you want to change the Background Image property?"_s)
               != IDYES)
        return;
    TBackgroundImageForm dialog(this);
    try {
        dialog.SetPicture(question->Picture(), question->PictureFormat());
    } catch (const Exception &error) {
        // A stored picture that cannot be decoded: the dialog opens empty, so another can be chosen.
        ErrorBox(boxOwner(), error.Message());
        dialog.SetPicture({}, question->PictureFormat());
    }
    // Cancel, or OK without a change, leaves the question and the editor untouched.
    if (messageService().execDialog(dialog) != QDialog::Accepted || !dialog.Changed())
        return;
    // The format is set before the picture, so both are in place when ResetForPicture reads the
    // question.
    question->SetPictureFormat(dialog.PictureFormat());
    question->SetPicture(dialog.GetPicture());
    // ResetForPicture rebuilds the editor for the new picture; a message is shown only when it is
    // not empty.
    const QString message = m_editFrame->State().ResetForPicture(*question);
    m_editFrame->UpdatePalette();
    if (!message.isEmpty())
        ErrorBox(boxOwner(), message);
    afterPictureChanged();
    // Only the page that is shown is rebuilt: the Answer page when it is open, otherwise the
    // Preview if it is shown.
    if (IsAnswerPageShown() && m_answerFrame != nullptr)
        m_answerFrame->LoadQuestion(*question);
    else
        refreshPreviewIfShown();
    m_backgroundImageText = BackgroundImageText();
    if (inspector() != nullptr)
        inspector()->Refresh(ItemNamed(u"Background Image"_s));
    markModified();
}
