/*
 * Builds the hot-area frame as a vertical splitter: the question pane sits above, and below it an
 * answer area stacks the picture view and a hidden explanation pane. The picture view's mouse
 * events go to a HotAreaState that works on that view's model. ShowQuestion clears the frame and
 * applies the answer mode. It then loads kind, picture, areas and correct flags into the state,
 * builds both panes and only then restores a saved response, so the areas exist before the
 * selection is read. Response, points and summary calls all defer to the state. The question
 * pane's height lives in m_paneHeight and is applied to the splitter again on every resize.
 */
#include "HotAreaViewFrameUnit.h"

#include "PictureItems.h"
#include "QuestionView.h"
#include "ViewTables.h"

#include <OXAQuestions.h>
#include <QuestionLayouts.h>

#include <ImageView32.h>

#include <QBoxLayout>
#include <QBuffer>
#include <QSplitter>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;

namespace {

// The splitter handle's width, also subtracted in layoutPanes so that both panes plus the handle
// fill the frame's height.
constexpr int splitterHeight = 3;

} // namespace

THotAreaViewFrame::THotAreaViewFrame(QWidget *parent)
    : QuestionViewFrame(parent)
    , rvExplanation(nullptr)
    , scrQuestion(nullptr)
    , splDrag(new QSplitter(Qt::Vertical, this))
    , m_answerArea(new QWidget(splDrag))
{
    setObjectName(u"HotAreaViewFrame"_s);
    setAutoFillBackground(true);
    splDrag->setObjectName(u"splDrag"_s);
    splDrag->setHandleWidth(splitterHeight);
    splDrag->setChildrenCollapsible(false);
    splDrag->setOpaqueResize(true);
    splDrag->addWidget(rvQuestion);
    splDrag->addWidget(m_answerArea);
    // Only the answer area takes up extra height when the frame grows; the question pane keeps its
    // size.
    splDrag->setStretchFactor(0, 0);
    splDrag->setStretchFactor(1, 1);
    rvQuestion->SetMargins(10, 8, 10, 3);

    scrQuestion = new ImageView32(m_answerArea);
    scrQuestion->setObjectName(u"scrQuestion"_s);
    scrQuestion->SetBorder(true);
    scrQuestion->SetScrollBars(false);
    scrQuestion->Model().SetCentered(true);
    rvExplanation = new QuestionView(m_answerArea);
    rvExplanation->setObjectName(u"rvExplanation"_s);
    rvExplanation->SetMargins(10, 10, 10, 3);
    rvExplanation->hide();
    auto *answerLayout = new QVBoxLayout(m_answerArea);
    answerLayout->setContentsMargins(0, 0, 0, 0);
    answerLayout->setSpacing(0);
    answerLayout->addWidget(scrQuestion);
    answerLayout->addWidget(rvExplanation);

    // The state borrows scrQuestion's model, so it is made after scrQuestion; as a member it is
    // destroyed before the QWidget base deletes the child widgets.
    m_state = std::make_unique<HotAreaState>(scrQuestion->Model());

    connect(splDrag, &QSplitter::splitterMoved, this, [this] { splDragMoved(); });
    // Only the button and the view point reach the state; the modifiers and the layer under the
    // cursor are dropped.
    connect(scrQuestion, &ImageView32::OnMouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint point, ImageLayer *) {
                m_state->MouseDown(button, point);
            });
    connect(scrQuestion, &ImageView32::OnMouseMove, this,
            [this](Qt::MouseButtons, Qt::KeyboardModifiers, QPoint point, ImageLayer *) {
                m_state->MouseMove(point);
            });
    connect(scrQuestion, &ImageView32::OnMouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, QPoint, ImageLayer *) {
                m_state->MouseUp(button);
            });
    connect(scrQuestion, &ImageView32::OnMouseLeave, this, [this] { m_state->MouseLeave(); });
}

THotAreaViewFrame::~THotAreaViewFrame() = default;

void THotAreaViewFrame::ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                                     bool applyShowAnswer, bool showAnswer)
{
    // Clearing first means a question that is not a TImageQuestion leaves the frame empty, with
    // the answer mode still applied.
    ClearItem();
    if (applyShowAnswer)
        SetShowAnswer(showAnswer);
    syncAnswerViews();
    const auto *imageQuestion = dynamic_cast<const TImageQuestion *>(question);
    if (imageQuestion == nullptr)
        return;
    takeCommonFields(*imageQuestion, caption);
    // The low seven bits hold the kind: a type of 0x89 gives 0x89 & 0x7F = 9.
    m_state->SetKind(imageQuestion->QuestionType() & 0x7F);
    m_state->LoadPicture(imageQuestion->Picture(), imageQuestion->PictureFormat());
    m_state->LoadAreas(imageQuestion->QuestionData());
    m_state->LoadCorrectFlags(imageQuestion->AnswerData());

    // Set from the raw text even when it does not split into blocks; then question text and
    // explanation stay empty, as ClearItem left them.
    m_hasQuestionText = !imageQuestion->QuestionText().isEmpty();
    if (const std::optional<QuestionTextBlocks> blocks = ReadQuestionTextBlocks(imageQuestion->QuestionText())) {
        m_questionText = blocks->QuestionText;
        m_explanation = blocks->Explanation;
    }
    // The explanation pane is built after the areas and correct flags are loaded, since its
    // solution picture is drawn from them.
    buildQuestionPane();
    buildExplanationPane();
    setShown(true);

    // A null or empty response leaves the state unanswered after Clear; otherwise a separate
    // read-only buffer reads it, so the caller's buffer keeps its position and open mode.
    if (response != nullptr && response->size() > 0) {
        QBuffer stream;
        stream.setData(response->data());
        stream.open(QIODevice::ReadOnly);
        m_state->LoadResponse(stream);
    }
}

void THotAreaViewFrame::SaveResponse(QBuffer &stream)
{
    replaceResponse(stream, m_state->SaveResponse());
}

void THotAreaViewFrame::ResetResponse()
{
    m_state->Reset();
}

void THotAreaViewFrame::ClearItem()
{
    clearCommon();
    rvExplanation->ClearContent();
    m_questionText.clear();
    m_explanation.clear();
    m_hasQuestionText = false;
    m_state->Clear();
    ScrollToTop();
    rvExplanation->ScrollToTop();
}

qint32 THotAreaViewFrame::GetEarnedPoints()
{
    return m_state->EarnedPoints(Points());
}

QString THotAreaViewFrame::GetResponseText()
{
    // An unanswered state gives an empty summary, so "[]" becomes "[None]"; an answered one gives
    // "[Hot Area]".
    const QString text = u"[%1]"_s.arg(GetResponseSummary());
    return text == "[]"_L1 ? u"[None]"_s : text;
}

QString THotAreaViewFrame::GetResponseSummary()
{
    return m_state->Answered() ? u"Hot Area"_s : QString();
}

void THotAreaViewFrame::FocusQuestion()
{
    if (scrQuestion->isEnabled() && scrQuestion->isVisible())
        scrQuestion->setFocus(Qt::OtherFocusReason);
}

void THotAreaViewFrame::SetQuestionPaneHeight(int height)
{
    // A negative height is stored as 0.
    m_paneHeight = qMax(0, height);
    layoutPanes();
}

void THotAreaViewFrame::FitToParent()
{
    if (parentWidget() == nullptr)
        return;
    resize(parentWidget()->contentsRect().size());
    layoutPanes();
}

void THotAreaViewFrame::applyShowAnswer(bool)
{
    syncAnswerViews();
}

QWidget *THotAreaViewFrame::calculatorParent() const
{
    // The override is const but must hand out a non-const widget pointer, hence the cast.
    return const_cast<THotAreaViewFrame *>(this);
}

void THotAreaViewFrame::resizeEvent(QResizeEvent *event)
{
    QuestionViewFrame::resizeEvent(event);
    layoutPanes();
}

void THotAreaViewFrame::splDragMoved()
{
    // Reads the height back from the question pane after the drag, so later layouts keep it, and
    // tells the host.
    m_paneHeight = rvQuestion->height();
    Q_EMIT QuestionPaneHeightChanged(m_paneHeight);
}

void THotAreaViewFrame::syncAnswerViews()
{
    // The explanation pane and the picture view are never shown together: answer mode swaps one
    // for the other.
    const bool showsAnswer = ShowAnswer();
    m_state->SetAnswerMode(showsAnswer);
    if (showsAnswer)
        rvExplanation->ScrollToTop();
    rvExplanation->setVisible(showsAnswer);
    scrQuestion->setVisible(!showsAnswer);
}

void THotAreaViewFrame::buildQuestionPane()
{
    startQuestionPane(m_questionText, ExhibitCount() > 0);
    rvQuestion->LayoutControls();
}

void THotAreaViewFrame::buildExplanationPane()
{
    rvExplanation->ClearContent();
    QTextCursor cursor(rvExplanation->document());
    appendPictureAnswer(cursor, RVStyle(), m_state->CreateSolutionPicture(), u"oxa-hot-area-solution"_s,
                        m_explanation, m_hasQuestionText);
    rvExplanation->CursorToStart();
}

void THotAreaViewFrame::layoutPanes()
{
    splDrag->setGeometry(rect());
    // For a 500-pixel frame with a 140-pixel pane the answer area gets 500 - 140 - 3 = 357; a
    // frame shorter than the pane plus the handle gives it 0.
    const int below = qMax(0, height() - m_paneHeight - splitterHeight);
    splDrag->setSizes({m_paneHeight, below});
}
