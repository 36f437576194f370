/*
 * Provides the base frame that the question view frames share. It hosts a QuestionView pane,
 * builds the header row above each question, and handles the calculator, the exhibits and the Show
 * Answer switch. Per-question state is copied in by takeCommonFields and dropped by clearCommon.
 * takeCommonFields must run before startQuestionPane, because buildHeader reads the caption it
 * stores. SetShowAnswer only reaches the display once setShown has marked a question as shown.
 * Errors from the header's Exhibit action are caught by runGuarded and shown in an error box owned
 * by messageOwner.
 */
#include "QuestionViewFrame.h"

#include "ExhibitFormUnit.h"
#include "MultiplyExhibitFormUnit.h"
#include "QuestionView.h"
#include "ViewTables.h"

#include <BuiltInStyles.h>
#include <Exceptions.h>
#include <Calquin.h>
#include <HelpSystem.h>
#include <MessageService.h>
#include <OXAExams.h>
#include <OXAMessageDialog.h>
#include <OXAQuestions.h>
#include <PictureBudget.h>
#include <PictureDecoder.h>
#include <QuestionLayouts.h>
#include <RVHelpers.h>

#include <QBuffer>
#include <QFontMetricsF>
#include <QPushButton>
#include <QSplitter>
#include <QStackedLayout>
#include <QTextCursor>
#include <QTextTable>

using namespace Qt::Literals::StringLiterals;

namespace {

// Passed unchanged as the options argument of the calculator launcher.
constexpr int calculatorOptions = 133;
// Help contexts given to the three header buttons through HelpSystem::setHelpContext.
constexpr int showAnswerHelpContext = 304;
constexpr int calculatorHelpContext = 305;
constexpr int exhibitHelpContext = 306;
// Minimum height of the caption cell in pixels. buildHeader pads the caption line up to it.
constexpr int captionCellHeight = 25;

} // namespace

// The launcher defaults to LoadCalc, so a host only sets one to replace it. The pane is a child of
// the frame.
QuestionViewFrame::QuestionViewFrame(QWidget *parent)
    : QFrame(parent)
    , rvQuestion(new QuestionView(this))
    , m_launchCalculator(&LoadCalc)
{
    setFrameShape(QFrame::NoFrame);
    rvQuestion->SetMargins(10, 8, 10, 3);
}

QuestionViewFrame::~QuestionViewFrame() = default;

bool QuestionViewFrame::GetVisible() const
{
    return isVisible();
}

void QuestionViewFrame::SetVisible(bool value)
{
    // Sizing to the parent first means the pane already has the parent's client size when the
    // frame appears.
    FitToParent();
    setVisible(value);
}

void QuestionViewFrame::FocusQuestion()
{
    // Focus only moves when the pane can take it.
    if (rvQuestion->isEnabled() && rvQuestion->isVisible())
        rvQuestion->setFocus(Qt::OtherFocusReason);
}

void QuestionViewFrame::CloseCalculator()
{
    // Looks under the same parent that CalculatorButtonClick launches with. Nothing happens when
    // no calculator is found.
    if (QWidget *calculator = FindCalc(calculatorParent()))
        calculator->close();
}

void QuestionViewFrame::SetShowAnswer(bool value)
{
    // An unchanged state neither reapplies the display nor relabels the button.
    if (value == m_showAnswer)
        return;
    m_showAnswer = value;
    // Before a question is shown only the flag changes. buildHeader reads it later for the
    // button's first label.
    if (m_isShown) {
        applyShowAnswer(value);
        relabelShowAnswerButton();
    }
}

void QuestionViewFrame::SetRVStyle(TRVStyle *style)
{
    // The style is not owned. It is stored for insertStyledText and appendBlockTable when panes
    // are built.
    m_styles = style;
}

void QuestionViewFrame::SetCalculatorLauncher(CalculatorLauncher launcher)
{
    m_launchCalculator = std::move(launcher);
}

void QuestionViewFrame::SetExhibitPresenter(ExhibitPresenter presenter)
{
    // Once set, ShowExhibits hands the decoded exhibits to this presenter instead of opening its
    // own dialogs.
    m_presentExhibits = std::move(presenter);
}

void QuestionViewFrame::ScrollToTop()
{
    rvQuestion->ScrollToTop();
}

void QuestionViewFrame::FitToParent()
{
    // Without a parent the frame keeps its current size.
    if (parentWidget() == nullptr)
        return;
    const QSize client = parentWidget()->contentsRect().size();
    resize(client);
    // The pane is placed directly rather than waiting for resizeEvent, which Qt delivers to a
    // hidden widget only when it is shown.
    rvQuestion->setGeometry(QRect(QPoint(0, 0), client));
}

void QuestionViewFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Keeps the pane filling the frame on every resize.
    rvQuestion->setGeometry(rect());
}

void QuestionViewFrame::CalculatorButtonClick()
{
    QWidget *parent = calculatorParent();
    // The QPointer is null once the button is deleted or clearCommon drops it, so the click does
    // nothing.
    if (!m_calculatorButtonWidget || parent == nullptr)
        return;
    const QRect button = m_calculatorButtonWidget->geometry();
    // The anchor is just right of the button's bottom-right corner and 10 pixels below, mapped
    // into the calculator parent. For example, a button with right 584 and bottom 30 gives (585,
    // 41) before mapping.
    const QPoint anchor = m_calculatorButtonWidget->parentWidget()->mapTo(
        parent, QPoint(button.right() + 1, button.bottom() + 1 + 10));
    // An existing calculator is reused rather than started again. Its right edge is lined up with
    // the anchor, then it is raised and focused.
    if (QWidget *calculator = FindCalc(parent)) {
        calculator->move(anchor.x() - calculator->width(), anchor.y());
        calculator->raise();
        calculator->activateWindow();
        calculator->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A zero result from the launcher counts as failure and is reported in an error box.
    if (m_launchCalculator(parent, anchor.x(), anchor.y(), calculatorOptions) == 0)
        ErrorBox(messageOwner(),
                 u"Cannot find 'calc.exe'. Use Add/Remove Programs in Control Panel to install calculator."_s);
}

void QuestionViewFrame::ShowExhibits()
{
    // The presenter path decodes every exhibit up front. An empty list means the presenter is
    // never called.
    if (m_presentExhibits) {
        const QList<ShownExhibit> exhibits = decodedExhibits();
        if (!exhibits.isEmpty())
            m_presentExhibits(this, exhibits);
        return;
    }
    // The built-in path first reads titles and stored pictures without decoding them.
    QStringList titles;
    const std::shared_ptr<PictureBudget> pictures = storedExhibits(titles);
    if (titles.isEmpty())
        return;
    if (titles.size() == 1) {
        // A single exhibit is decoded at once through decodedExhibits, which reads the exhibit
        // list again.
        TExhibitForm dialog(this);
        dialog.SetPicture(decodedExhibits().first().Picture);
        messageService().execDialog(dialog);
        return;
    }
    // Many exhibits of large pictures would not fit in memory at once: each tab decodes its
    // picture when it is shown, within the dialog's budget.
    TMultiplyExhibitForm dialog(this);
    for (int index = 0; index < titles.size(); ++index)
        dialog.AddExhibit(pictures, index, titles[index]);
    dialog.FitToPictures();
    messageService().execDialog(dialog);
}

std::shared_ptr<PictureBudget> QuestionViewFrame::storedExhibits(QStringList &titles) const
{
    // The budget is created before any check, so callers get a non-null pointer even when there
    // are no exhibits.
    auto pictures = std::make_shared<PictureBudget>();
    titles.clear();
    // A zero or negative count means there are no exhibits.
    if (m_exhibitCount <= 0)
        return pictures;
    const std::optional<ExhibitList> list = ReadExhibitList(m_exhibits, m_exhibitCount);
    // When the list cannot be read, titles stay empty, and ShowExhibits treats that as nothing to
    // show.
    if (!list.has_value())
        return pictures;
    for (const Exhibit &exhibit : list->Exhibits) {
        const bool isKnown = exhibit.Format == quint8(ExhibitFormat::Gif)
                             || exhibit.Format == quint8(ExhibitFormat::Jpeg);
        // An exhibit of unknown format still takes a slot, with empty bytes, so picture indices
        // stay aligned with the titles.
        pictures->add(isKnown ? exhibit.Picture : QByteArray(),
                      exhibit.Format == quint8(ExhibitFormat::Jpeg) ? PictureCoding::Jpeg : PictureCoding::Gif);
        titles.append(exhibit.Title);
    }
    return pictures;
}

QList<ShownExhibit> QuestionViewFrame::decodedExhibits() const
{
    QList<ShownExhibit> exhibits;
    if (m_exhibitCount <= 0)
        return exhibits;
    const std::optional<ExhibitList> list = ReadExhibitList(m_exhibits, m_exhibitCount);
    if (!list.has_value())
        return exhibits;
    for (const Exhibit &exhibit : list->Exhibits)
        exhibits.append({exhibit.Title, DecodeExhibit(exhibit)});
    return exhibits;
}

QWidget *QuestionViewFrame::calculatorParent() const
{
    return rvQuestion;
}

void QuestionViewFrame::takeCommonFields(const TQuestion &question, const QString &caption)
{
    m_caption = caption;
    if (question.OwnerKind() == TQuestion::Owner::Exam && question.Exam() != nullptr)
        m_caption = u"Item %1 of %2"_s.arg(question.Index() + 1).arg(question.Exam()->Count());
    else if (question.OwnerKind() == TQuestion::Owner::QuestionSet && question.QuestionSet() != nullptr)
        m_caption = u"Item %1 of %2"_s.arg(question.Index() + 1).arg(question.QuestionSet()->Count());
    m_points = question.Complexity();
    m_exhibitCount = question.ExhibitCount();
    // The exhibit bytes are copied only when the count is positive, so the frame keeps nothing
    // from the question.
    m_exhibits = m_exhibitCount > 0 ? question.Exhibits() : QByteArray();
}

void QuestionViewFrame::clearCommon()
{
    m_isShown = false;
    m_exhibits.clear();
    m_exhibitCount = 0;
    rvQuestion->ClearContent();
    // The header pointers are dropped with the pane's content, so later clicks and relabels cannot
    // reach the old header.
    m_calculatorButtonWidget = nullptr;
    m_exhibitButtonWidget = nullptr;
    m_showAnswerButtonWidget = nullptr;
}

void QuestionViewFrame::buildHeader(QTextCursor &cursor, bool showsExhibitButton)
{
    // The buttons fill the cells from the right: Calculator, then Exhibit, then Show Answer.
    QList<QPushButton *> fromTheRight;
    if (m_hasCalculatorButton) {
        m_calculatorButtonWidget = createHeaderButton(u"Calculator"_s, 85, calculatorHelpContext);
        m_calculatorButtonWidget->setObjectName(u"cmdCalculator"_s);
        // The calculator click is not wrapped in runGuarded: its failure is reported through its
        // own error box.
        connect(m_calculatorButtonWidget, &QPushButton::clicked, this, [this] { CalculatorButtonClick(); });
        fromTheRight.append(m_calculatorButtonWidget);
    }
    if (showsExhibitButton) {
        m_exhibitButtonWidget = createHeaderButton(u"Exhibit"_s, 85, exhibitHelpContext);
        m_exhibitButtonWidget->setObjectName(u"cmdExhibit"_s);
        connect(m_exhibitButtonWidget, &QPushButton::clicked, this,
                [this] { runGuarded([this] { ShowExhibits(); }); });
        fromTheRight.append(m_exhibitButtonWidget);
    }
    if (m_hasShowAnswerButton) {
        m_showAnswerButtonWidget = createHeaderButton(
            m_showAnswer ? u"Hide Answer"_s : u"Show Answer"_s, 100, showAnswerHelpContext);
        m_showAnswerButtonWidget->setObjectName(u"cmdShowAnswer"_s);
        connect(m_showAnswerButtonWidget, &QPushButton::clicked, this, [this] { SetShowAnswer(!m_showAnswer); });
        fromTheRight.append(m_showAnswerButtonWidget);
    }

    // The caption cell takes the room left; each button cell shrinks to its button.
    const int buttons = int(fromTheRight.size());
    // The table has one caption column plus one column per button.
    QTextTable *table = appendTable(cursor, buttons + 1);
    QTextTableFormat format = table->format();
    format.setLeftMargin(3);
    format.setRightMargin(3);
    QList<QTextLength> widths{QTextLength(QTextLength::VariableLength, 0)};
    // Columns are filled in reverse, so the last button appended gets the column next to the
    // caption. With all three buttons the order is caption, Show Answer (103), Exhibit (88),
    // Calculator (88).
    for (int i = buttons - 1; i >= 0; --i)
        widths.append(QTextLength(QTextLength::FixedLength, fromTheRight.at(i)->width() + 3));
    format.setColumnWidthConstraints(widths);
    table->setFormat(format);

    QTextTableCellFormat captionCell;
    captionCell.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    table->cellAt(0, 0).setFormat(captionCell);
    QTextCursor caption = table->cellAt(0, 0).firstCursorPosition();
    insertStyledText(caption, m_styles, RVBuiltIn::MainText, m_caption);
    // The cell is at least 25 pixels high with the caption on its middle, level with the button
    // captions: equal margins above and below the line. A minimum line height would push the
    // text to the line's bottom instead.
    const qreal lineHeight = QFontMetricsF(caption.charFormat().font(), rvQuestion).height();
    // With a 16-pixel line, the padding is 4.5 pixels above and below, making 25. A line taller
    // than 25 pixels gets no padding.
    const qreal padding = std::max<qreal>(0, (captionCellHeight - lineHeight) / 2);
    QTextBlockFormat noWrap;
    // Keeps the caption on one line, so it never pushes the row taller.
    noWrap.setNonBreakableLines(true);
    noWrap.setTopMargin(padding);
    noWrap.setBottomMargin(padding);
    caption.setBlockFormat(noWrap);

    for (int i = 0; i < buttons; ++i) {
        // Cell buttons - i places fromTheRight[0], the Calculator button, in the last column.
        QTextCursor cell = table->cellAt(0, buttons - i).firstCursorPosition();
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        cell.setBlockFormat(right);
        rvQuestion->InsertControl(cell, fromTheRight.at(i));
    }
    // Separates the header from the question text.
    appendBreak(cursor, 1, clBtnShadow);
}

QTextCursor QuestionViewFrame::startQuestionPane(const QByteArray &questionText, bool showsExhibitButton)
{
    rvQuestion->ClearContent();
    QTextCursor cursor(rvQuestion->document());
    buildHeader(cursor, showsExhibitButton);
    // The pane's caret, pushed along by the header, goes back to the start, where the rest of the
    // pane is not added: the pane shows from its top and the paging keys go from there.
    rvQuestion->setTextCursor(QTextCursor(rvQuestion->document()));
    // The question text goes after the header through the header's cursor, which is then returned
    // at the pane's end.
    appendBlockTable(cursor, m_styles, questionText, true, clWindowText);
    return cursor;
}

QSplitter *QuestionViewFrame::splitQuestionPane(QWidget *&answerArea, QStackedLayout *&answerStack)
{
    // Adding rvQuestion to the splitter reparents it out of the frame. The answer area grows with
    // the splitter (stretch 1), and neither pane can collapse. Panes resize only when the handle
    // is released.
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(u"splDrag"_s);
    splitter->setHandleWidth(3);
    splitter->setChildrenCollapsible(false);
    splitter->setOpaqueResize(false);
    splitter->addWidget(rvQuestion);
    answerArea = new QWidget(splitter);
    splitter->addWidget(answerArea);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({140, 400});
    answerStack = new QStackedLayout(answerArea);
    answerStack->setContentsMargins(0, 0, 0, 0);
    return splitter;
}

void QuestionViewFrame::setQuestionPaneHeight(QSplitter &splitter, int height)
{
    const QList<int> sizes = splitter.sizes();
    // The total is kept. For example, sizes 140 and 400 with height 200 become 200 and 340. A
    // height beyond the total leaves the answer area at 0.
    splitter.setSizes({height, std::max(0, sizes.value(0) + sizes.value(1) - height)});
}

QPushButton *QuestionViewFrame::appendCentredButton(QTextCursor &cursor, const QString &caption,
                                                    const QString &objectName)
{
    QTextTable *table = appendTable(cursor, 1);
    SetChoiceTableSpacing(*table);
    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cell.setBlockFormat(centred);
    auto *button = new QPushButton(caption, rvQuestion->viewport());
    button->setObjectName(objectName);
    button->setFont(QFont(u"Arial"_s, 10));
    button->resize(120, 23);
    rvQuestion->InsertControl(cell, button);
    cursor.movePosition(QTextCursor::End);
    return button;
}

void QuestionViewFrame::replaceResponse(QBuffer &stream, const QByteArray &bytes)
{
    // QBuffer::setData does nothing while the buffer is open, so the buffer is closed first.
    stream.close();
    stream.setData(bytes);
    stream.open(QIODevice::ReadWrite);
    // Seeking to the end makes later writes append after the response.
    stream.seek(bytes.size());
}

void QuestionViewFrame::relabelShowAnswerButton()
{
    // The pointer is null when the header has no Show Answer button.
    if (m_showAnswerButtonWidget)
        m_showAnswerButtonWidget->setText(m_showAnswer ? u"Hide Answer"_s : u"Show Answer"_s);
}

void QuestionViewFrame::runGuarded(const std::function<void()> &work)
{
    // A user action's errors end here, shown to the user; nothing leaves a slot.
    try {
        work();
    } catch (const Exception &error) {
        ErrorBox(messageOwner(), error.Message());
    } catch (const std::exception &error) {
        ErrorBox(messageOwner(), QString::fromLocal8Bit(error.what()));
    }
}

QWidget *QuestionViewFrame::messageOwner() const
{
    // The QPointer turns null if the owner is destroyed, and the frame's window is used instead.
    return m_messageOwner ? m_messageOwner.data() : window();
}

QPushButton *QuestionViewFrame::createHeaderButton(const QString &caption, int width, int helpContext)
{
    // Header buttons are children of the pane's viewport, 23 pixels high, with the width each
    // caller passes.
    auto *button = new QPushButton(caption, rvQuestion->viewport());
    button->setFont(QFont(u"Arial"_s, 10));
    button->resize(width, 23);
    HelpSystem::setHelpContext(button, helpContext);
    return button;
}
