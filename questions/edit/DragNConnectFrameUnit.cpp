#include "DragNConnectFrameUnit.h"

#include "DragNConnectEditFrameUnit.h"

#include <CodePage.h>
#include <DragNConnectViewFrameUnit.h>
#include <Exceptions.h>
#include <OXAMessageDialog.h>
#include <OXAComponents.h>
#include <OXAQuestions.h>
#include <OXAdit.h>

#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int questionTab = 0;
constexpr int previewTab = 1;
constexpr quint8 previewPage = 2;
constexpr int minObjectSide = 20;
constexpr int maxObjectSide = 200;

} // namespace

TDragNConnectFrame::TDragNConnectFrame(TRVStyle &styles, QWidget *parent)
    : QFrame(parent)
    , m_editFrame(new TDragNConnectEditFrame(styles, this))
    , m_preview(new TDragNConnectViewFrame(this))
    , tsQuestion(new TOXATabSet(this))
{
    setObjectName(u"DragNConnectFrame"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_editFrame, 1);
    layout->addWidget(m_preview, 1);
    layout->addWidget(tsQuestion);

    tsQuestion->setObjectName(u"tsQuestion"_s);
    tsQuestion->setFixedHeight(20);
    tsQuestion->SetTabs({u"Question and Answer"_s, u"Preview"_s});
    tsQuestion->SetStartMargin(-3);
    tsQuestion->SetSoftTop(false);
    tsQuestion->SetTabIndex(questionTab);

    m_preview->SetDetached(false);
    m_preview->SetShowAnswerButton(true);
    m_preview->SetCalculatorButton(true);
    m_preview->SetRVStyle(&styles);
    m_preview->hide();

    // A question that cannot be shown keeps the author on the current page.
    connect(tsQuestion, &TOXATabSet::OnChange, this, [this](int newTab, bool &allowChange) {
        try {
            tsQuestionChange(newTab, allowChange);
        } catch (const Exception &error) {
            allowChange = false;
            ErrorBox(this, error.Message());
        }
    });
    connect(m_editFrame, &TDragNConnectEditFrame::OnModified, this, [this] { Q_EMIT OnModified(); });
    connect(m_editFrame, &TDragNConnectEditFrame::OnEditorEnter, this,
            [this](QWidget *editor) { Q_EMIT OnEditorEnter(editor); });
    connect(m_editFrame, &TDragNConnectEditFrame::OnCaretLeave, this,
            [this](QWidget *editor, bool forward) { Q_EMIT OnCaretLeave(editor, forward); });
}

TDragNConnectFrame::~TDragNConnectFrame() = default;

bool TDragNConnectFrame::GetVisible() const
{
    return isVisible();
}

void TDragNConnectFrame::SetVisible(bool value)
{
    if (value && isHidden() && parentWidget() != nullptr)
        resize(parentWidget()->contentsRect().size());
    setVisible(value);
}

void TDragNConnectFrame::SetActivePage(quint8 page)
{
    if (page > previewPage)
        return;
    m_pageCode = page;
    m_isPageChangedByUser = false;
    tsQuestion->SetTabIndex(page == previewPage ? previewTab : questionTab);
    m_isPageChangedByUser = false;
}

quint8 TDragNConnectFrame::GetActivePage() const
{
    if (!m_isPageChangedByUser)
        return m_pageCode;
    return tsQuestion->TabIndex() == previewTab ? previewPage : 0;
}

void TDragNConnectFrame::SetShowAnswer(bool value)
{
    m_preview->SetShowAnswer(value);
}

bool TDragNConnectFrame::GetShowAnswer() const
{
    return m_preview->ShowAnswer();
}

void TDragNConnectFrame::ResetView()
{
    CloseCalculator();
    ClearItem();
    tsQuestion->SetTabIndex(questionTab);
}

void TDragNConnectFrame::ShowEditorPage()
{
    tsQuestion->SetTabIndex(questionTab);
}

void TDragNConnectFrame::FocusQuestionText()
{
    ShowEditorPage();
    TOXAdit *editor = m_editFrame->QuestionEditor();
    if (editor->isEnabled() && editor->isVisible())
        editor->setFocus(Qt::OtherFocusReason);
}

bool TDragNConnectFrame::SearchText(const QString &text, int flags)
{
    if (tsQuestion->TabIndex() == previewTab)
        tsQuestion->SetTabIndex(questionTab);
    QTextDocument::FindFlags findFlags;
    if ((flags & 1) != 0)
        findFlags |= QTextDocument::FindCaseSensitively;
    if ((flags & 2) == 0)
        findFlags |= QTextDocument::FindBackward;
    if ((flags & 4) != 0)
        findFlags |= QTextDocument::FindWholeWords;
    TOXAdit *editor = m_editFrame->QuestionEditor();
    const bool isFound = editor->find(text, findFlags);
    if (isFound && editor->isEnabled() && editor->isVisible() && !editor->hasFocus()) {
        editor->setFocus(Qt::OtherFocusReason);
        Q_EMIT OnEditorEnter(editor);
    }
    return isFound;
}

void TDragNConnectFrame::InsertText(const QString &text)
{
    ShowEditorPage();
    // The inserted text stays selected, so a search goes on after it (down) or before it (up).
    TOXAdit *editor = m_editFrame->QuestionEditor();
    QTextCursor cursor = editor->textCursor();
    const int start = cursor.selectionStart();
    cursor.insertText(text);
    const int end = cursor.position();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}

QString TDragNConnectFrame::GetSelectedText() const
{
    return m_editFrame->QuestionEditor()->textCursor().selectedText();
}

void TDragNConnectFrame::MoveCaretToEnd()
{
    TOXAdit *editor = m_editFrame->QuestionEditor();
    QTextCursor cursor = editor->textCursor();
    cursor.movePosition(QTextCursor::End);
    editor->setTextCursor(cursor);
}

void TDragNConnectFrame::LoadItem(DocumentItem *item)
{
    auto *question = dynamic_cast<TDropAndConnectQuestion *>(item);
    if (question == nullptr)
        return;
    m_question = question;
    m_editFrame->LoadQuestion(*question);
    m_editFrame->ArrangePanes();
    if (tsQuestion->TabIndex() == previewTab)
        RefreshPreview();
}

void TDragNConnectFrame::StoreItem(DocumentItem *item)
{
    if (auto *question = dynamic_cast<TDropAndConnectQuestion *>(item))
        m_editFrame->StoreQuestion(*question);
}

void TDragNConnectFrame::ClearItem()
{
    m_question = nullptr;
    m_editFrame->ClearEditor();
    m_preview->ClearItem();
}

void TDragNConnectFrame::RefreshPreview()
{
    if (m_question == nullptr)
        return;
    m_editFrame->StoreQuestion(*m_question);
    m_preview->ShowQuestion(m_question, nullptr, QString(), false, false);
}

void TDragNConnectFrame::CloseCalculator()
{
    m_preview->CloseCalculator();
}

void TDragNConnectFrame::SetQuestionPaneHeight(int height)
{
    m_editFrame->SetQuestionPaneHeight(height);
    m_preview->SetQuestionPaneHeight(height);
}

bool TDragNConnectFrame::ValidateObjectSide(const QString &text)
{
    bool isNumber = false;
    const int value = text.trimmed().toInt(&isNumber);
    if (isNumber && value >= minObjectSide && value <= maxObjectSide)
        return true;
    WarningBox(this, u"Please enter an integer value from %1 to %2."_s.arg(minObjectSide).arg(maxObjectSide));
    return false;
}

void TDragNConnectFrame::ApplyObjectHeight(int value)
{
    m_editFrame->SetObjectHeight(value);
    refreshShownPreview();
}

void TDragNConnectFrame::ApplyObjectWidth(int value)
{
    m_editFrame->SetObjectWidth(value);
    refreshShownPreview();
}

bool TDragNConnectFrame::AcceptsConnectorsTitle(const QString &text)
{
    return CodePage::canEncodeAnsi(text);
}

void TDragNConnectFrame::ApplyConnectorsTitle(const QString &text)
{
    if (m_question != nullptr)
        m_question->SetConnectorsTitle(text);
    m_editFrame->SetConnectorsTitle(text);
    refreshShownPreview();
}

QString TDragNConnectFrame::EditObjects()
{
    m_editFrame->mnuObjectsClick();
    refreshShownPreview();
    return ObjectsText();
}

QString TDragNConnectFrame::EditConnectors()
{
    m_editFrame->mnuConnectorsClick();
    refreshShownPreview();
    return ConnectorsText();
}

QString TDragNConnectFrame::ObjectsText() const
{
    return m_editFrame->ObjectCount() < 1 ? u"(empty)"_s : u"(collection)"_s;
}

QString TDragNConnectFrame::ConnectorsText() const
{
    return m_editFrame->ConnectorCount() < 1 ? u"(empty)"_s : u"(collection)"_s;
}

void TDragNConnectFrame::refreshShownPreview()
{
    if (tsQuestion->TabIndex() == previewTab)
        RefreshPreview();
}

void TDragNConnectFrame::tsQuestionChange(int newTab, bool &allowChange)
{
    allowChange = true;
    if (newTab == previewTab)
        showPreviewPage();
    else
        showEditPage();
    m_isPageChangedByUser = true;
}

void TDragNConnectFrame::showEditPage()
{
    m_editFrame->show();
    m_editFrame->ArrangePanes();
    m_preview->hide();
}

void TDragNConnectFrame::showPreviewPage()
{
    RefreshPreview();
    m_preview->show();
    m_editFrame->hide();
}
