/*
 * The main exam window: a top bar (mark box, item counter, clock), a work area (pnlOwner) that
 * stacks the intro and overview views, the paged overview, the review grid, the score report, the
 * case-study pane and the question frames, and two button bars. StartExam or showReplay reads the
 * file through readFileRecords and hands sections and properties to m_run, the ExamRunState built
 * on this form. The methods under ExamRunHost are the form's side of that run. Button clicks go to
 * m_run through runGuarded, which batches repaints and turns exceptions into error boxes.
 * refresh() takes every visibility, caption and the timer state from ComputeScreenControls, and
 * discardExam undoes an opening on failure and on close.
 */
#include "ExamFormUnit.h"

#include "AnswersBlock.h"
#include "CaseStudySource.h"
#include "CaseStudyViewFrameUnit.h"
#include "ExamScreen.h"
#include "FrameCollection.h"
#include "HistoryFile.h"
#include "Instructions.h"
#include "InstructionsFormUnit.h"
#include "ItemReview.h"
#include "ManagerNames.h"
#include "OXAReaderItemSource.h"
#include "ScoreReportFrameUnit.h"
#include "StartExamFormUnit.h"

#include <BuiltInStyles.h>
#include <FileErrors.h>
#include <FrameInterface.h>
#include <LongTextEdit.h>
#include <MessageService.h>
#include <OXAExams.h>
#include <OXAExceptions.h>
#include <OXAMessageDialog.h>
#include <OXAQuestions.h>
#include <OXAReaderRender.h>
#include <PrintTargetDialog.h>
#include <QuestionViewFrame.h>
#include <RVPagedDocument.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>
#include <TextQuestionViewFrameUnit.h>
#include <TreePicturePainter.h>

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QShortcutEvent>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QThread>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// Walks up the parent chain starting at the widget itself, so the owner counts as owning itself. A
// null widget gives false.
bool isOwnedBy(const QWidget *widget, const QWidget *owner)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == owner)
            return true;
    }
    return false;
}

// A label that toggles a check box when clicked, as the mark label does.
class ClickLabel : public QLabel
{
public:
    // onClick runs after QLabel's own handling, on a press and also on a double click.
    ClickLabel(const QString &text, std::function<void()> onClick, QWidget *parent)
        : QLabel(text, parent)
        , m_onClick(std::move(onClick))
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QLabel::mousePressEvent(event);
        m_onClick();
    }
    // Qt delivers the second press of a quick pair as a double click rather than a press, so
    // without this override a fast second click would not toggle the box back.
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        QLabel::mouseDoubleClickEvent(event);
        m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

// The text margins of the description, instructions and overview views: 15 above, 10 beside
// and 5 below. They live in the document's root frame, which every load makes anew.
void applyIntroMargins(RichTextView &view)
{
    // The existing frame format is copied so that only the four margins change and the root
    // frame's other properties stay as the load left them.
    QTextFrameFormat format = view.document()->rootFrame()->frameFormat();
    format.setLeftMargin(10);
    format.setTopMargin(15);
    format.setRightMargin(10);
    format.setBottomMargin(5);
    view.document()->rootFrame()->setFrameFormat(format);
}

// A button of the window's bars. Two buttons shown together may carry the same accelerator
// ("&Previous" and "&Print Item" on the answers, "&Exhibits" and "&End" in a testlet): the key
// then presses the first of them in the window's order instead of only moving the focus.
class BarButton : public QPushButton
{
public:
    // order is the form's m_barButtons, held by reference, so every button sees the whole list,
    // including buttons created after it.
    BarButton(const QString &caption, QWidget *parent, const std::vector<QPushButton *> &order)
        : QPushButton(caption, parent)
        , m_order(order)
    {
    }

protected:
    // Qt marks a shortcut event as ambiguous when several widgets share the key, and a push button
    // then only takes the focus. Here, any button holding the key searches the same list and
    // clicks the first visible, enabled match. Every holder therefore picks the same button. For
    // example, Alt+P on the answers screen clicks cmdPrevious, which FormCreate created before
    // cmdPrintAnswer, and Alt+E in a testlet clicks cmdExhibits rather than cmdEndExam. If no
    // listed button qualifies, the event goes on to the default handling.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Shortcut) {
            const auto *shortcut = static_cast<QShortcutEvent *>(event);
            if (shortcut->isAmbiguous() && shortcut->key() == this->shortcut()) {
                for (QPushButton *button : m_order) {
                    if (button->isVisible() && button->isEnabled() && button->shortcut() == shortcut->key()) {
                        button->click();
                        return true;
                    }
                }
            }
        }
        return QPushButton::event(event);
    }

private:
    // Creation order of the bar buttons; the first match in this order wins an ambiguous
    // accelerator.
    const std::vector<QPushButton *> &m_order;
};

// enabled defaults to true, so a call that gives only visibility also enables the button again.
void setButton(QPushButton *button, bool visible, bool enabled = true)
{
    button->setVisible(visible);
    button->setEnabled(enabled);
}

} // namespace

// rvsMain is built from the built-in styles before m_run is built on the form. The exam file entry
// reads m_examPath through a lambda each time, so it follows later openings. m_examFiles is the
// file list handed to PrintScoreReport whenever m_ownFiles is null.
TExamForm::TExamForm(QWidget *parent)
    : TUIStateMainForm(parent)
    , rvsMain(makeBuiltInStyleTable())
    , m_run(*this)
{
    setObjectName(u"ExamForm"_s);
    m_examFiles.AddFile([this] { return m_examPath; }, ExamFileRefusal());
    FormCreate();
}

TExamForm::~TExamForm()
{
    // Stopping the timer first keeps a timeout from reaching timerTimeout while the form is being
    // torn down.
    tmTimeLimit->stop();
    // The frames go with pnlOwner; the collection only points at them.
    m_frames.reset();
}

// The bar is a child of centralWidget(), so setCentralWidget must run before the first bar is
// made. Only the height is fixed; the layout gives the width.
QFrame *TExamForm::createBar(const QString &name, int height)
{
    auto *bar = new QFrame(centralWidget());
    bar->setObjectName(name);
    bar->setFixedHeight(height);
    return bar;
}

// Every button is appended to m_barButtons, so the order of the calls in FormCreate decides which
// button an ambiguous accelerator presses. Each button sits 5 pixels down and is 23 high. The left
// edge is final only for buttons that placeButtons does not move. Auto-default is off so Enter in
// the window presses no bar button. A null handler leaves the button unconnected, and each
// connected handler runs inside runGuarded.
QPushButton *TExamForm::createButton(QWidget *bar, const QString &name, const QString &caption, int left, int width,
                                     void (TExamForm::*handler)())
{
    auto *button = new BarButton(caption, bar, m_barButtons);
    m_barButtons.push_back(button);
    button->setObjectName(name);
    button->setGeometry(left, 5, width, 23);
    button->setAutoDefault(false);
    if (handler) {
        connect(button, &QPushButton::clicked, this,
                [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
    }
    return button;
}

void TExamForm::FormCreate()
{
    QFont windowFont(u"Arial"_s);
    windowFont.setPixelSize(13);
    setFont(windowFont);
    setWindowTitle(managerProgramName);
    resize(800, 600);

    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QFrame *pnlTop = createBar(u"pnlTop"_s, 27);
    chkMark = new QCheckBox(pnlTop);
    chkMark->setObjectName(u"chkMark"_s);
    chkMark->setGeometry(5, 5, 16, 17);
    // This reaches m_run only on a change by the user: refresh sets the box under a
    // QSignalBlocker.
    connect(chkMark, &QCheckBox::toggled, this, [this](bool checked) { m_run.setMarkChecked(checked); });
    // The label is the box's buddy, so Alt+M gives the box the focus. A click on the label goes
    // through stMarkClick, which ignores a disabled box.
    stMark = new ClickLabel(u" &Mark"_s, [this] { stMarkClick(); }, pnlTop);
    stMark->setObjectName(u"stMark"_s);
    stMark->setBuddy(chkMark);
    stMark->setGeometry(21, 5, 60, 17);
    // Placeholder text; refresh sets the real counter and whether it shows.
    stCaseStudyItemNumber = new QLabel(u"Item 1 of 14"_s, pnlTop);
    stCaseStudyItemNumber->setObjectName(u"stCaseStudyItemNumber"_s);
    stCaseStudyItemNumber->setGeometry(90, 5, 200, 17);
    stCaseStudyItemNumber->hide();
    // Its geometry comes from placeButtons, which keeps it 2 pixels from the bar's right edge.
    stTime = new QLabel(u"Time Remaining:00:00:00"_s, pnlTop);
    stTime->setObjectName(u"stTime"_s);
    stTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(pnlTop);

    pnlOwner = new QFrame(central);
    pnlOwner->setObjectName(u"pnlOwner"_s);
    pnlOwner->setFrameShape(QFrame::NoFrame);
    // The filter refits the work area each time pnlOwner is resized.
    pnlOwner->installEventFilter(this);
    layout->addWidget(pnlOwner, 1);

    // The case-study buttons all start disabled; refresh sets their state from the run.
    pnlCaseStudyButtons = createBar(u"pnlCaseStudyButtons"_s, 33);
    cmdInstructions = createButton(pnlCaseStudyButtons, u"cmdInstructions"_s, u"&Instructions"_s, 5, 85,
                                   &TExamForm::cmdInstructionsClick);
    cmdCaseStudy = createButton(pnlCaseStudyButtons, u"cmdCaseStudy"_s, u"&Case Study"_s, 96, 85,
                                &TExamForm::cmdCaseStudyClick);
    cmdQuestion = createButton(pnlCaseStudyButtons, u"cmdQuestion"_s, u"&Question"_s, 187, 85,
                               &TExamForm::cmdQuestionClick);
    cmdExhibits = createButton(pnlCaseStudyButtons, u"cmdExhibits"_s, u"&Exhibits"_s, 278, 85,
                               &TExamForm::cmdExhibitsClick);
    // Left 0 is provisional: placeButtons moves Reset to the right edge of its bar.
    cmdReset = createButton(pnlCaseStudyButtons, u"cmdReset"_s, u"&Reset"_s, 0, 85, &TExamForm::cmdResetClick);
    for (QPushButton *button : {cmdInstructions, cmdCaseStudy, cmdQuestion, cmdExhibits, cmdReset})
        button->setEnabled(false);
    layout->addWidget(pnlCaseStudyButtons);

    // The comment text, the legend and the response label share one spot on this bar, and refresh
    // shows whichever the screen calls for.
    pnlComment = createBar(u"pnlComment"_s, 23);
    stComment = new QLabel(u"Select all that apply."_s, pnlComment);
    stComment->setObjectName(u"stComment"_s);
    stComment->setGeometry(5, 3, 780, 17);
    pnlLegend = new QFrame(pnlComment);
    pnlLegend->setObjectName(u"pnlLegend"_s);
    pnlLegend->setGeometry(3, 1, 400, 21);
    auto *legendLayout = new QHBoxLayout(pnlLegend);
    legendLayout->setContentsMargins(0, 0, 0, 0);
    auto *markLegend = new QLabel(u" M "_s, pnlLegend);
    markLegend->setAutoFillBackground(true);
    markLegend->setStyleSheet(u"background-color: yellow;"_s);
    legendLayout->addWidget(markLegend);
    legendLayout->addWidget(new QLabel(u"= Marked Items"_s, pnlLegend));
    auto *incompleteLegend = new QLabel(u" I "_s, pnlLegend);
    incompleteLegend->setStyleSheet(u"background-color: red; color: palette(highlighted-text);"_s);
    legendLayout->addWidget(incompleteLegend);
    legendLayout->addWidget(new QLabel(u"= Incomplete Items"_s, pnlLegend));
    legendLayout->addStretch(1);
    pnlLegend->hide();
    stUserResponse = new QLabel(u"Your Response:"_s, pnlComment);
    stUserResponse->setObjectName(u"stUserResponse"_s);
    stUserResponse->setGeometry(5, 3, 780, 17);
    // Rich text lets refresh colour the Correct or Incorrect mark after the escaped response.
    stUserResponse->setTextFormat(Qt::RichText);
    layout->addWidget(pnlComment);

    // Several buttons share a left edge (5, 96, 137, …) because they belong to different screens.
    // Those at 0 (Score Report, Pause, End) are placed from the right by placeButtons.
    pnlBottom = createBar(u"pnlBottom"_s, 33);
    cmdPrevious = createButton(pnlBottom, u"cmdPrevious"_s, u"&Previous"_s, 5, 85, &TExamForm::cmdPreviousClick);
    cmdNext = createButton(pnlBottom, u"cmdNext"_s, u"&Next"_s, 96, 85, &TExamForm::cmdNextClick);
    cmdReview = createButton(pnlBottom, u"cmdReview"_s, u"Re&view"_s, 187, 85, &TExamForm::cmdReviewClick);
    cmdPrintAnswer = createButton(pnlBottom, u"cmdPrintAnswer"_s, u"&Print Item"_s, 278, 85,
                                  &TExamForm::cmdPrintAnswerClick);
    cmdReviewMarked = createButton(pnlBottom, u"cmdReviewMarked"_s, u"Review &Marked"_s, 5, 126,
                                   &TExamForm::cmdReviewMarkedClick);
    cmdReviewIncomplete = createButton(pnlBottom, u"cmdReviewIncomplete"_s, u"Review &Incomplete"_s, 137, 126,
                                       &TExamForm::cmdReviewIncompleteClick);
    cmdReviewAll = createButton(pnlBottom, u"cmdReviewAll"_s, u"Review &All"_s, 269, 126,
                                &TExamForm::cmdReviewAllClick);
    cmdPrintReport = createButton(pnlBottom, u"cmdPrintReport"_s, u"&Print Report"_s, 5, 126,
                                  &TExamForm::cmdPrintReportClick);
    cmdViewAnswers = createButton(pnlBottom, u"cmdViewAnswers"_s, u"View &Answers"_s, 137, 126,
                                  &TExamForm::cmdViewAnswersClick);
    cmdScoreReport = createButton(pnlBottom, u"cmdScoreReport"_s, u"&Score Report"_s, 0, 126,
                                  &TExamForm::cmdScoreReportClick);
    cmdPause = createButton(pnlBottom, u"cmdPause"_s, u"Pau&se"_s, 0, 85, &TExamForm::cmdPauseClick);
    cmdEndExam = createButton(pnlBottom, u"cmdEndExam"_s, u"&End"_s, 0, 85, &TExamForm::cmdEndExamClick);
    layout->addWidget(pnlBottom);
    // The filters let placeButtons run when the bars themselves get their width, after the
    // window's own resize.
    for (QWidget *bar : std::initializer_list<QWidget *>{stTime->parentWidget(), pnlBottom, pnlCaseStudyButtons})
        bar->installEventFilter(this);

    // Its interval and whether it runs are set in refresh from m_run.clock().
    tmTimeLimit = new QTimer(this);
    tmTimeLimit->setObjectName(u"tmTimeLimit"_s);
    connect(tmTimeLimit, &QTimer::timeout, this, [this] { timerTimeout(); });

    // Each intro-style view is read-only, with no selection or cursor, carries the intro margins
    // and starts hidden.
    auto makeView = [this](const QString &name) {
        auto *view = new RichTextView(rvsMain, pnlOwner);
        view->setObjectName(name);
        view->setReadOnly(true);
        view->setTextInteractionFlags(Qt::NoTextInteraction);
        applyIntroMargins(*view);
        view->hide();
        return view;
    };
    IntroView = makeView(u"IntroView"_s);
    OverviewView = makeView(u"OverviewView"_s);
    PagedOverview = new RichTextPagedView(rvsMain, pnlOwner);
    PagedOverview->setObjectName(u"PagedOverview"_s);
    PagedOverview->setReadOnly(true);
    PagedOverview->hide();
    // The grid reads the row table that lives inside m_run, through a pointer; refresh sets it
    // again before the grid is shown.
    ReviewGrid = new TItemReview(pnlOwner);
    ReviewGrid->setObjectName(u"ReviewGrid"_s);
    ReviewGrid->SetBorderStyle(TItemReview::BorderStyle::Single);
    ReviewGrid->SetItemWidth(220);
    ReviewGrid->setRows(&m_run.rows());
    ReviewGrid->hide();
    // A row activated in the grid goes to the run under runGuarded, like a button click.
    connect(ReviewGrid, &TItemReview::OnItemActivate, this,
            [this](int row) { runGuarded([this, row] { ItemReviewActivate(row); }); });
    ScoreReport = new TScoreReportFrame(pnlOwner);
    ScoreReport->setObjectName(u"ScoreReport"_s);
    ScoreReport->hide();
    CaseStudyPane = new TCaseStudyViewFrame(rvsMain, pnlOwner);
    CaseStudyPane->hide();
    // The question frames are created with pnlOwner as their parent; the destructor's comment
    // covers ownership.
    m_frames = std::make_unique<TManagerFrameCollection>(pnlOwner, this, rvsMain);
    m_treePainter = std::make_unique<TreePicturePainter>(this);

    // The text sizes are taken before any file's styles are loaded, and readFileRecords scales
    // from them with ApplyTextSize on every read.
    m_savedTextSizes = SaveBuiltInTextSizes(rvsMain);
    // The run starts on screen 1, the screen for which refresh leaves the window title alone.
    m_run.SetScreen(1);
}

void TExamForm::BeginRedraw()
{
    // Calls nest through a counter. Only the outermost call turns updates off, and only while the
    // work area is visible. For example, nested runGuarded calls move the counter 0→1 (updates
    // off) and 1→2 (no change).
    if (m_redrawLock++ == 0 && pnlOwner->isVisible())
        pnlOwner->setUpdatesEnabled(false);
}

void TExamForm::EndRedraw()
{
    // The count never goes below zero. Updates come back and the area repaints only when the last
    // nested call ends (1→0), even if BeginRedraw had not turned them off.
    if (m_redrawLock > 0 && --m_redrawLock == 0) {
        pnlOwner->setUpdatesEnabled(true);
        pnlOwner->update();
    }
}

// The scope guard calls EndRedraw on every exit, including an exception of another type that
// passes through.
void TExamForm::runGuarded(const std::function<void()> &work)
{
    BeginRedraw();
    const auto unlock = qScopeGuard([this] { EndRedraw(); });
    try {
        // Library Exception and std::exception errors become a box over this window; any other
        // exception propagates after the redraw lock is released.
        work();
    } catch (const Exception &error) {
        ErrorBoxForWindow(this, error.Message());
    } catch (const std::exception &error) {
        ErrorBoxForWindow(this, QString::fromLocal8Bit(error.what()));
    }
}

// ---- opening ---------------------------------------------------------------------------------

bool TExamForm::StartExam(const QString &path, std::unique_ptr<TOXAReader> reader, const TStartExamOptions &options)
{
    // A null reader refuses the opening before any state changes.
    if (!reader)
        return false;
    // Clearing this makes FormActivate act on every activation, not only the first.
    m_replaying = false;
    try {
        TOXAReader &file = *reader;
        std::vector<ExamSection> sections;
        // Sets m_fileKind, the raw block, the styles and the description as a side effect; any
        // throw from it is handled by the catches below.
        const ReaderProperties properties = readFileRecords(file, sections);
        m_examPath = path;
        m_run.setOptions(m_managerOptions);
        m_run.setFileProperties(properties.ExamNumber, properties.ExamTitle, properties.PassingScore,
                                properties.TimeLimit, properties.ShowDescription);
        m_run.SectionList() = std::move(sections);
        // The form takes the reader only after the file has been read. On an earlier throw the
        // by-value argument still owns it and frees it on return.
        m_reader = std::move(reader);
        // readFileRecords lets only kinds 0 and 1 through, and kind 1 takes the case-study path.
        if (m_fileKind == 1) {
            // The block source refers to the reader kept in m_reader, and discardExam resets it
            // before the reader for that reason.
            m_blockSource = std::make_unique<OXAReaderCaseStudySource>(*m_reader);
            if (!m_run.ApplyCaseStudyStartOptions(options, *m_blockSource)) {
                discardExam();
                return false;
            }
            // For a case-study run Next goes to 96; refresh places it again from nextAtLeftEdge.
            cmdNext->move(96, cmdNext->y());
            refresh();
            return true;
        }
        // The item source reads from m_reader only while the item table is built, and it goes out
        // of scope with this block.
        OXAReaderItemSource source(*m_reader);
        const ExamItemTable::BuildResult result = m_run.ApplyStartOptions(options, source);
        if (result != ExamItemTable::BuildResult::Built) {
            discardExam();
            // A mode the dialog never gives fails without a box.
            const QString text = BuildFailureText(result);
            if (!text.isEmpty())
                ErrorBoxForWindow(parentWidget() ? parentWidget() : this, text);
            return false;
        }
    } catch (const EReadError &) {
        discardExam();
        WarningBoxEx(parentWidget() ? parentWidget() : this, managerProgramName, u"Invalid file format or corrupted file."_s);
        return false;
    } catch (const Exception &error) {
        discardExam();
        ErrorBoxForWindow(parentWidget() ? parentWidget() : this, error.Message());
        return false;
    }
    // Next takes the left edge when Previous and Review are not enabled by the options; refresh
    // then places it again.
    cmdNext->move(m_managerOptions.EnablePreviousAndReview ? 96 : 5, cmdNext->y());
    refresh();
    return true;
}

ReaderProperties TExamForm::readFileRecords(TOXAReader &file, std::vector<ExamSection> &sections)
{
    // The records are read in sequence from the start: header, properties, raw block, styles,
    // description, then sections. This order must not change.
    file.Seek(0);
    m_fileKind = file.ReadHeader();
    // A kind above 1 stops the read before anything past the header is loaded.
    if (m_fileKind > 1)
        throw EUnknownExamType();
    const ReaderProperties properties = file.readProperties();
    file.ReadRawBlock(m_rawBlock);
    file.ReadStyles(rvsMain);
    // Text size is applied after the file's styles are loaded so that those styles are scaled,
    // starting from the sizes saved in FormCreate.
    ApplyTextSize(rvsMain, m_savedTextSizes, m_managerOptions.TextSize);
    IntroView->loadDocument(file.ReadDescription());
    // Loading the description replaces the root frame, so the margins are set again after it.
    applyIntroMargins(*IntroView);
    sections = ReadSectionsWithQuestions(file);
    return properties;
}

std::unique_ptr<OpenedExamFile> TExamForm::openExamFile(const QString &path)
{
    return OpenExamFileForRun(path);
}

void TExamForm::errorBox(const QString &text)
{
    ErrorBoxForWindow(parentWidget() ? parentWidget() : this, text);
}

bool TExamForm::showReplay(std::unique_ptr<OpenedExamFile> file, ReplayRun run)
{
    // A missing file or reader refuses the replay before any state changes.
    if (!file || !file->Reader)
        return false;
    std::vector<ExamSection> sections;
    const ReaderProperties properties = readFileRecords(*file->Reader, sections);
    // A replay does not show the description, so the document just loaded is dropped.
    IntroView->clearDocument();
    m_examPath = run.ExamPath;
    m_run.setOptions(m_managerOptions);
    m_run.setFileProperties(properties.ExamNumber, properties.ExamTitle, properties.PassingScore,
                            properties.TimeLimit, properties.ShowDescription);
    // The section list comes with the opened file; the sections read above are not used.
    m_run.SectionList() = file->SectionList;
    m_reader = std::move(file->Reader);
    // With this set, FormActivate acts only on the first activation of the replay window.
    m_replaying = true;
    try {
        if (run.IsCaseStudy) {
            m_blockSource = std::make_unique<OXAReaderCaseStudySource>(*m_reader);
            // Block items and order are moved out before run is moved into StoredRunOf, because
            // the order in which a call's arguments are evaluated is unspecified and could leave
            // them empty.
            std::vector<TQuestionTableItemArray> blockItems = std::move(run.BlockItems);
            std::vector<QList<qint32>> blockOrder = std::move(run.BlockOrder);
            if (!m_run.ShowStoredCaseStudyRun(StoredRunOf(std::move(run)), std::move(blockItems),
                                              std::move(blockOrder), *m_blockSource)) {
                discardExam();
                return false;
            }
        } else {
            m_run.ShowStoredRun(StoredRunOf(std::move(run)));
        }
        fillScoreReport(m_run.result());
    } catch (...) {
        discardExam();
        throw;
    }
    SetCaption(m_run.caption());
    refresh();
    return true;
}

void TExamForm::discardExam()
{
    m_replaying = false;
    // The timer stops first so no tick reaches a run that is being closed.
    tmTimeLimit->stop();
    m_run.CloseRun();
    RestoreBuiltInStyles(rvsMain);
    CaseStudyPane->Clear();
    // The block source goes before the reader it refers to.
    m_blockSource.reset();
    m_reader.reset();
    // The remembered frame is forgotten before the frames are cleared.
    m_questionFrame = nullptr;
    m_frames->ClearAll();
    m_frames->SetActiveFrame(nullptr);
    IntroView->clearDocument();
    OverviewView->clearDocument();
    PagedOverview->clearDocument();
    m_rawBlock.clear();
    m_examPath.clear();
    ScoreReport->ClearReport();
}

// ---- commands --------------------------------------------------------------------------------

void TExamForm::cmdPreviousClick()
{
    // When Previous leaves screen 2, the intro view's document is dropped; staying on 2 or
    // starting elsewhere keeps it.
    const bool begins = m_run.Screen() == 2;
    m_run.cmdPreviousClick();
    if (begins && m_run.Screen() != 2)
        IntroView->clearDocument();
}

void TExamForm::cmdNextClick()
{
    m_run.cmdNextClick();
}

void TExamForm::cmdReviewClick()
{
    m_run.cmdReviewClick();
    // The grid is visible here only if the run's click showed it; it then takes the focus for the
    // keyboard.
    if (ReviewGrid->isVisible())
        ReviewGrid->setFocus(Qt::OtherFocusReason);
}

void TExamForm::cmdReviewAllClick()
{
    m_run.cmdReviewAllClick();
}

void TExamForm::cmdReviewMarkedClick()
{
    m_run.cmdReviewMarkedClick();
}

void TExamForm::cmdReviewIncompleteClick()
{
    m_run.cmdReviewIncompleteClick();
}

void TExamForm::cmdEndExamClick()
{
    // close() goes through closeEvent, so the run's close query still runs.
    if (m_run.cmdEndExamClick() == ExamRunState::EndResult::CloseWindow)
        close();
}

void TExamForm::cmdViewAnswersClick()
{
    m_run.cmdViewAnswersClick();
}

void TExamForm::cmdScoreReportClick()
{
    m_run.cmdScoreReportClick();
}

void TExamForm::cmdPauseClick()
{
    m_run.cmdPauseClick();
}

void TExamForm::stMarkClick()
{
    // A disabled mark box ignores clicks on its label. toggle() emits toggled, which passes the
    // new state to m_run.
    if (chkMark->isEnabled())
        chkMark->toggle();
}

void TExamForm::ItemReviewActivate(int row)
{
    m_run.ItemReviewActivate(row);
}

void TExamForm::tmTimeLimitTimer()
{
    m_run.tmTimeLimitTimer();
}

void TExamForm::timerTimeout()
{
    const ExamClock &clock = m_run.clock();
    // The time is up when the timer is enabled, not paused, and the seconds have reached the limit
    // in minutes times 60; for example, a 90-minute limit expires at 5400 seconds.
    const bool expires = clock.isTimerEnabled() && !clock.Paused()
                         && clock.Seconds() >= qint64(clock.TimeLimit()) * 60;
    QWidget *modal = QApplication::activeModalWidget();
    // If a modal dialog owned by this window is open at expiry, the tick is postponed. The dialogs
    // are rejected, the current loop level is noted, and the tick is posted again. m_isTickPending
    // keeps a second tick from scheduling twice.
    if (expires && modal && modal != this && isOwnedBy(modal, this)) {
        if (!m_isTickPending) {
            m_isTickPending = true;
            m_tickLoopLevel = QThread::currentThread()->loopLevel();
            closeChildDialogs();
            deferTick(0);
        }
        return;
    }
    // A modal window that this form does not own does not hold the tick back.
    runGuarded([this] { tmTimeLimitTimer(); });
}

void TExamForm::deferTick(int attempt)
{
    // Each pass is posted with a zero delay. Attempts 0 and 1 wait again while the loop level has
    // not dropped below the level noted at expiry, and attempt 2 runs in any case, so there are at
    // most three passes. Example: noted level 2 inside the dialog; if the first pass still sees 2
    // it retries, and if the second sees 1 it goes on. timerTimeout then checks the clock and the
    // modal state again.
    QTimer::singleShot(0, this, [this, attempt] {
        // The closed dialog's modal loop may still be unwinding: wait until it has returned.
        if (QThread::currentThread()->loopLevel() >= m_tickLoopLevel && attempt < 2) {
            deferTick(attempt + 1);
            return;
        }
        m_isTickPending = false;
        timerTimeout();
    });
}

void TExamForm::cmdInstructionsClick()
{
    m_run.cmdInstructionsClick();
}

void TExamForm::cmdQuestionClick()
{
    m_run.cmdQuestionClick();
}

void TExamForm::cmdExhibitsClick()
{
    m_run.cmdExhibitsClick();
}

void TExamForm::cmdResetClick()
{
    m_run.cmdResetClick();
}

void TExamForm::cmdCaseStudyClick()
{
    m_run.cmdCaseStudyClick();
}

void TExamForm::SetCaption(const QString &text)
{
    setWindowTitle(text);
}

// ---- ExamRunHost -----------------------------------------------------------------------------

void TExamForm::applyFrameOptions(bool shuffleChoices, bool showAnswerButton, bool calculatorButton)
{
    // Showing the answer is always turned off for a new run; the other three options come from the
    // arguments.
    m_frames->SetShowAnswer(false);
    m_frames->SetShuffleChoices(shuffleChoices);
    m_frames->SetShowAnswerButton(showAnswerButton);
    m_frames->SetCalculatorButton(calculatorButton);
}

QString TExamForm::showQuestion(const TQuestionTableItem &item, const QString &caption, bool viewAnswers)
{
    // Without a reader there is nothing to read the question from, so this throws.
    if (!m_reader)
        throw EUnknownQuestionType();
    // Resolve the frame and read the question before the frames change.
    IQuestionFrame &frame = m_frames->GetFrame(item.QuestionType);
    // Case-study items are read by exam, block and question index; others by exam and question
    // index only.
    std::unique_ptr<TQuestion> question =
        m_run.isCaseStudy() ? m_reader->LoadBlockQuestion(item.ExamIndex, item.BlockIndex, item.QuestionIndex)
                            : m_reader->LoadQuestion(item.ExamIndex, item.QuestionIndex);
    const QString comment = GetCommentLine(*question);

    // The frame of the question shown before (hidden while a testlet shows another part).
    IQuestionFrame *old = m_frames->ActiveFrame() ? m_frames->ActiveFrame() : m_questionFrame;
    // The old frame closes its calculator and clears its item before the new one is shown, even
    // when it is the same frame.
    if (old) {
        old->CloseCalculator();
        old->ClearItem();
    }
    m_questionFrame = &frame;
    // The frame reads a copy of the stored response through a read-only buffer. No stream means no
    // device is passed.
    QByteArray responseBytes;
    QBuffer response(&responseBytes);
    if (item.ResponseStream) {
        responseBytes = *item.ResponseStream;
        response.open(QIODevice::ReadOnly);
    }
    // The answers of a case-study exam keep the answer display each frame was left with: the
    // end of the exam switched every frame to show the answer.
    const bool appliesShowAnswer = !(m_run.isCaseStudy() && viewAnswers);
    frame.ShowQuestion(question.get(), item.ResponseStream ? &response : nullptr, caption, appliesShowAnswer,
                       viewAnswers);
    m_frames->SetActiveFrame(&frame);
    return comment;
}

// The frame writes its response into the caller's stream through a read-write buffer, and the same
// frame then gives the earned points and the summary.
void TExamForm::saveResponse(quint8 kind, QByteArray &stream, qint32 &earnedPoints, QString &summary)
{
    IQuestionFrame &frame = m_frames->GetFrame(kind);
    QBuffer buffer(&stream);
    buffer.open(QIODevice::ReadWrite);
    frame.SaveResponse(buffer);
    earnedPoints = frame.GetEarnedPoints();
    summary = frame.GetResponseSummary();
}

QString TExamForm::activeResponseSummary()
{
    IQuestionFrame *frame = m_frames->ActiveFrame();
    // Empty when no frame is active.
    return frame ? frame->GetResponseSummary() : QString();
}

QString TExamForm::activeResponseText()
{
    IQuestionFrame *frame = m_frames->ActiveFrame();
    // Empty when no frame is active.
    return frame ? frame->GetResponseText() : QString();
}

void TExamForm::focusQuestion()
{
    if (IQuestionFrame *frame = m_frames->ActiveFrame())
        frame->FocusQuestion();
}

void TExamForm::hideFrame()
{
    m_frames->SetActiveFrame(nullptr);
}

qint32 TExamForm::loadTestlet(int exam, int block, bool &hasExhibits)
{
    // With no reader or no testlet, the result is 0 and hasExhibits stays false.
    hasExhibits = false;
    if (!m_reader)
        return 0;
    std::unique_ptr<TTestlet> testlet = m_reader->LoadTestlet(exam, block);
    if (!testlet)
        return 0;
    // readIfLong gives a paged document only for a long case study. That text then goes to the
    // paged view and the plain overview is cleared; a short one loads into OverviewView.
    std::unique_ptr<RVPagedDocument> paged = RVPagedDocument::readIfLong(testlet->CaseStudy(), styleCountsOf(rvsMain));
    if (testlet->CaseStudy().isEmpty() || paged)
        OverviewView->clearDocument();
    else
        OverviewView->loadDocument(testlet->CaseStudy());
    // Set even when null, so a paged document left from an earlier testlet is dropped. refresh
    // picks the view by whether a paged document is present.
    PagedOverview->setDocument(std::move(paged));
    applyIntroMargins(*OverviewView);
    // The limit is read before the testlet is moved into the pane.
    const qint32 timeLimit = testlet->TimeLimit();
    CaseStudyPane->LoadTestlet(std::move(testlet));
    hasExhibits = CaseStudyPane->ExhibitTabCount() > 0;
    return timeLimit;
}

void TExamForm::clearCaseStudyPane()
{
    CaseStudyPane->Clear();
}

QString TExamForm::caseStudyTitle()
{
    return CaseStudyPane->GetTitle();
}

void TExamForm::showAnswersInFrames()
{
    // Every frame is cleared and the remembered frame with it, then switched to show the answer.
    // This is the state that showQuestion keeps for a case-study exam's answers.
    m_frames->CloseAllCalculators();
    m_frames->ClearAll();
    m_questionFrame = nullptr;
    m_frames->SetShowAnswer(true);
    m_frames->SetShowAnswerButton(true);
}

void TExamForm::showInstructionsForm(quint8 kind)
{
    ShowInstructions(this, rvsMain, kind);
}

void TExamForm::loadInstructions(quint8 kind)
{
    WriteInstructions(*IntroView, rvsMain, kind);
    // Writing the instructions replaces the root frame, so the margins are set again.
    applyIntroMargins(*IntroView);
}

void TExamForm::activateFrame(quint8 kind)
{
    m_frames->SetActiveFrame(&m_frames->GetFrame(kind));
}

void TExamForm::resetActiveResponse()
{
    if (IQuestionFrame *frame = m_frames->ActiveFrame())
        frame->ResetResponse();
}

bool TExamForm::askYesNoCaptioned(const QString &caption, const QString &text)
{
    // True only when the box returns IDYES.
    return ShowCenteredMessageBox(this, text, caption, MessageBoxFlags::YesNo | MessageBoxFlags::IconWarning)
           == IDYES;
}

bool TExamForm::askYesNo(const QString &text, bool defaultNo)
{
    unsigned flags = MessageBoxFlags::YesNo | MessageBoxFlags::IconWarning;
    // defaultNo makes the second button (No) the default.
    if (defaultNo)
        flags |= MessageBoxFlags::DefaultButton2;
    return ShowCenteredMessageBox(this, text, managerProgramName, flags) == IDYES;
}

void TExamForm::information(const QString &text)
{
    ShowCenteredMessageBox(this, text, managerProgramName, MessageBoxFlags::Ok | MessageBoxFlags::IconInformation);
}

void TExamForm::closeChildDialogs()
{
    // The list of top-level widgets is taken first. Only visible dialogs owned by this window,
    // other than the form, are rejected.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *dialog = qobject_cast<QDialog *>(window);
        if (dialog && dialog->isVisible() && dialog != static_cast<QWidget *>(this) && isOwnedBy(dialog, this))
            dialog->reject();
    }
}

void TExamForm::fillScoreReport(const ExamResult &result)
{
    ScoreReportData &data = ScoreReport->Data();
    data.ExamTitle = result.ExamTitle;
    data.Candidate = result.CandidateName;
    data.DateText = result.DateText;
    data.TimeText = result.TimeText;
    data.ExamNumber = result.ExamNumber;
    data.ElapsedText = result.ElapsedText;
    data.PassingScore = result.PassingScore;
    data.Score = result.Score;
    // The section rows are rebuilt from the result each time, not added to earlier rows.
    data.Sections.clear();
    for (const ReportSectionRow &row : result.ReportRows)
        data.Sections.push_back({row.Name, row.ItemCount, row.Percent});
    ScoreReport->BuildReport(false);
}

QString TExamForm::ExamFileRefusal()
{
    return u"It is the exam file that is being taken"_s;
}

void TExamForm::cmdPrintReportClick()
{
    QPrinter printer;
    const QString examNumber = m_run.result().ExamNumber;
    // A cancelled choice prints nothing. The document name uses the exam number without
    // surrounding spaces.
    if (ChoosePrintTarget(printer, this, u"Score Report "_s + examNumber.trimmed()) == PrintTarget::Cancelled)
        return;
    PrintScoreReport(ScoreReport->Document(), printer, examNumber, m_ownFiles ? m_ownFiles : &m_examFiles);
}

bool TExamForm::BuildPrintItemDocument(QTextDocument &document)
{
    const TQuestionTableItem *item = m_run.shownItem();
    // False, with the document untouched, when no item is shown or no reader is open.
    if (!item || !m_reader)
        return false;
    PrintItemArgs args;
    args.DisplayPosition = m_run.shownPosition();
    // The frame is chosen as in showQuestion: the active frame, or the one remembered while a
    // testlet hides it.
    IQuestionFrame *frame = m_frames->ActiveFrame() ? m_frames->ActiveFrame() : m_questionFrame;
    args.ResponseText = frame ? frame->GetResponseText() : QString();
    // Correct means the earned points equal the maximum points for the item.
    args.IsCorrect = item->EarnedPoints == item->MaxPoints;
    // For types whose low seven bits are 0 or 1, the correct letters come from the text frame;
    // other types pass the stored response stream.
    if ((item->QuestionType & 0x7F) <= 1)
        args.CorrectLetters = m_frames->TextFrame()->GetCorrectLetters();
    else
        args.Response = item->ResponseStream;
    QList<ReaderSection> sections;
    for (const ExamSection &section : m_run.SectionList())
        sections.append({section.Id, section.Name});
    const ManagerRenderHost host(rvsMain, sections, m_treePainter.get());
    RenderView view(document, host);
    // Non-case-study items pass block index -1.
    RenderPrintItem(view, *m_reader, item->ExamIndex, m_run.isCaseStudy() ? item->BlockIndex : -1,
                    item->QuestionIndex, args);
    return true;
}

void TExamForm::cmdPrintAnswerClick()
{
    // Printing an item works only on the answers screen with an item shown.
    if (!m_run.ViewAnswers() || !m_run.shownItem())
        return;
    QPrinter printer;
    const QString examNumber = m_run.result().ExamNumber;
    if (ChoosePrintTarget(printer, this, u"Item "_s + examNumber.trimmed()) == PrintTarget::Cancelled)
        return;
    {
        // The document is scoped so that it is destroyed before the memory is given back.
        QTextDocument document;
        if (BuildPrintItemDocument(document))
            PrintScoreReport(document, printer, examNumber, m_ownFiles ? m_ownFiles : &m_examFiles);
    }
    // The question read again for the page and the page itself are let go of: what the heap
    // holds free of them goes back to the system, not kept beside the question on screen.
    giveBackFreedMemory();
}

void TExamForm::examFinished(const ExamResult &result)
{
    // The report is filled before the callback, so the callback already finds it built.
    fillScoreReport(result);
    if (m_onFinished)
        m_onFinished(*this, result);
}

QDateTime TExamForm::currentDateTime()
{
    // m_now, when set, replaces the system clock.
    return m_now ? m_now() : QDateTime::currentDateTime();
}

void TExamForm::refresh()
{
    // Every decision comes from ComputeScreenControls; this method only applies the results to the
    // widgets.
    const ExamScreenControls c = ComputeScreenControls(m_run);
    using WorkArea = ExamScreenControls::WorkArea;

    IntroView->setVisible(c.workArea == WorkArea::Intro);
    const bool isOverviewPaged = PagedOverview->document() != nullptr;
    OverviewView->setVisible(c.workArea == WorkArea::Overview && !isOverviewPaged);
    PagedOverview->setVisible(c.workArea == WorkArea::Overview && isOverviewPaged);
    if (c.workArea == WorkArea::CaseStudy || c.workArea == WorkArea::Exhibits) {
        // 1 shows the exhibits and 0 the case study. Visibility is set only when it changes.
        CaseStudyPane->ShowExhibits(c.workArea == WorkArea::Exhibits ? 1 : 0);
        if (!CaseStudyPane->isVisible())
            CaseStudyPane->SetVisible(true);
    } else if (CaseStudyPane->isVisible()) {
        CaseStudyPane->SetVisible(false);
    }
    if (c.workArea == WorkArea::ReviewGrid) {
        // The grid selects the shown item when it comes up; after that the selection is the
        // candidate's, and refreshes (a clock tick) leave it where it is.
        if (m_shownRowCount != m_run.rows().ItemCount() || ReviewGrid->isHidden()) {
            ReviewGrid->setRows(&m_run.rows());
            m_shownRowCount = m_run.rows().ItemCount();
            ReviewGrid->SetItemIndex(m_run.gridSelection());
        }
        ReviewGrid->SetShowResults(m_run.ViewAnswers());
        ReviewGrid->viewport()->update();
    }
    ReviewGrid->setVisible(c.workArea == WorkArea::ReviewGrid);
    const bool reportShown = ScoreReport->isVisible();
    ScoreReport->setVisible(c.workArea == WorkArea::ScoreReport);
    // The report view takes the focus only when the report has just appeared.
    if (!reportShown && ScoreReport->isVisible())
        ScoreReport->ReportView()->setFocus(Qt::OtherFocusReason);
    // Must follow the visibility changes above, because fitWorkArea sizes only views that are not
    // hidden.
    fitWorkArea();

    {
        // Blocked so that setting the box from the run does not send the same state back to the
        // run.
        const QSignalBlocker blocker(chkMark);
        chkMark->setChecked(m_run.isMarkChecked());
    }
    chkMark->setVisible(c.markVisible);
    stMark->setVisible(c.markVisible);
    chkMark->setEnabled(c.markEnabled);
    stMark->setEnabled(c.markEnabled);
    stCaseStudyItemNumber->setVisible(c.counterVisible);
    stCaseStudyItemNumber->setText(c.counterText);
    stTime->setVisible(c.clockVisible);
    stTime->setText(m_run.clock().labelText());
    stTime->setStyleSheet(m_run.clock().isLabelRed() ? u"color: red;"_s : QString());

    pnlComment->setVisible(c.commentBarVisible);
    stComment->setVisible(c.commentVisible);
    stComment->setText(c.commentText);
    pnlLegend->setVisible(c.legendVisible);
    stUserResponse->setVisible(c.userResponseVisible);
    if (c.userResponseVisible) {
        const bool correct = m_run.isUserResponseCorrect();
        // The response text is HTML-escaped so that it cannot add markup; only the status span is
        // coloured.
        stUserResponse->setText(m_run.userResponseText().toHtmlEscaped() + u" <span style=\"color:"_s
                                + (correct ? u"green"_s : u"red"_s) + u"\">"_s
                                + (correct ? u"(Correct)"_s : u"(Incorrect)"_s) + u"</span>"_s);
    }
    pnlCaseStudyButtons->setVisible(c.caseStudyBarVisible);
    const auto applyButton = [](QPushButton *button, const ExamScreenControls::Button &state) {
        // An empty caption keeps the button's current text.
        if (!state.caption.isEmpty())
            button->setText(state.caption);
        setButton(button, state.visible, state.enabled);
    };
    applyButton(cmdInstructions, c.instructions);
    applyButton(cmdCaseStudy, c.caseStudy);
    applyButton(cmdQuestion, c.question);
    applyButton(cmdExhibits, c.exhibits);
    applyButton(cmdReset, c.reset);

    cmdPrevious->setText(c.previousCaption);
    setButton(cmdPrevious, c.previousVisible, c.previousEnabled);
    setButton(cmdNext, c.nextVisible, c.nextEnabled);
    cmdNext->move(c.nextAtLeftEdge ? 5 : 96, cmdNext->y());
    setButton(cmdReview, c.reviewVisible);
    setButton(cmdPrintAnswer, c.printItemVisible);
    setButton(cmdReviewMarked, c.reviewMarkedVisible, c.reviewMarkedEnabled);
    setButton(cmdReviewIncomplete, c.reviewIncompleteVisible, c.reviewIncompleteEnabled);
    setButton(cmdReviewAll, c.reviewAllVisible);
    setButton(cmdPrintReport, c.printReportVisible);
    setButton(cmdViewAnswers, c.viewAnswersVisible);
    setButton(cmdScoreReport, c.scoreReportVisible);
    setButton(cmdPause, c.pauseVisible);
    cmdEndExam->setText(c.endCaption);
    setButton(cmdEndExam, c.endVisible);

    if (m_run.clock().isTimerEnabled()) {
        // The timer restarts only when the interval changed or it is stopped. start() resets the
        // countdown, so restarting on every refresh would delay the next tick.
        if (tmTimeLimit->interval() != m_run.clock().interval() || !tmTimeLimit->isActive())
            tmTimeLimit->start(m_run.clock().interval());
    } else {
        tmTimeLimit->stop();
    }
    // Screen 1 leaves the title as it is.
    if (m_run.Screen() != 1)
        SetCaption(m_run.caption());
    placeButtons();
}

// ---- layout ----------------------------------------------------------------------------------

void TExamForm::placeButtons()
{
    const int barWidth = pnlBottom->width();
    // End is kept 5 pixels from the right. Score Report and Pause share the spot 6 pixels left of
    // End because they show on different screens. Example: an 800-wide bar with an 85-wide End
    // puts End at 710, Pause at 619 and the 126-wide Score Report at 578.
    cmdEndExam->move(barWidth - 5 - cmdEndExam->width(), 5);
    cmdScoreReport->move(cmdEndExam->x() - 6 - cmdScoreReport->width(), 5);
    cmdPause->move(cmdEndExam->x() - 6 - cmdPause->width(), 5);
    cmdReset->move(pnlCaseStudyButtons->width() - 5 - cmdReset->width(), 5);
    QWidget *top = stTime->parentWidget();
    // The clock is 220 wide and sits 2 pixels from the top bar's right edge.
    stTime->setGeometry(top->width() - 2 - 220, 5, 220, 17);
}

void TExamForm::fitWorkArea()
{
    const QRect area = pnlOwner->contentsRect();
    for (QWidget *view : {static_cast<QWidget *>(IntroView), static_cast<QWidget *>(OverviewView),
                          static_cast<QWidget *>(PagedOverview),
                          static_cast<QWidget *>(ReviewGrid), static_cast<QWidget *>(ScoreReport),
                          static_cast<QWidget *>(CaseStudyPane)}) {
        // Not hidden rather than visible: a view shown while the window is hidden is sized too.
        if (!view->isHidden())
            view->setGeometry(area);
    }
    // The active question frame is sized to the same area.
    if (QuestionViewFrame *frame = m_frames->activeFrameWidget())
        frame->setGeometry(area);
}

void TExamForm::resizeEvent(QResizeEvent *event)
{
    TUIStateMainForm::resizeEvent(event);
    placeButtons();
}

bool TExamForm::eventFilter(QObject *watched, QEvent *event)
{
    // The filter never consumes an event; it only refits or places the controls.
    if (watched == pnlOwner && event->type() == QEvent::Resize)
        fitWorkArea();
    // The bars take their width from the layout after the window's own resize, and the first
    // time the window is shown (a replay opened from the History) only then: the buttons and the
    // clock kept at the right edge follow the bars themselves.
    if ((watched == stTime->parentWidget() || watched == pnlBottom || watched == pnlCaseStudyButtons)
        && event->type() == QEvent::Resize)
        placeButtons();
    return TUIStateMainForm::eventFilter(watched, event);
}

void TExamForm::keyPressEvent(QKeyEvent *event)
{
    TTextQuestionViewFrame *frame = m_frames->TextFrame();
    // Choice keys go to the text frame only when it is the active, visible frame.
    const bool isChoiceShown = frame && m_frames->ActiveFrame() == frame && frame->isVisible();
    // Keys from inside the frame were offered to it on their way up already.
    if (isChoiceShown && focusWidget() == pnlOwner && frame->PressChoiceKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    TUIStateMainForm::keyPressEvent(event);
}

void TExamForm::changeEvent(QEvent *event)
{
    TUIStateMainForm::changeEvent(event);
    // Only activation of this window runs FormActivate, not deactivation.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TExamForm::FormActivate()
{
    // In a replay only the first activation acts; an exam in progress acts on each one.
    if (m_replaying && m_firstActivationDone)
        return;
    m_firstActivationDone = true;
    // A view of the work area that has the focus (the score report, the grid, a question)
    // keeps it: the activation that follows a closed box does not take it away.
    QWidget *focused = focusWidget();
    if (focused && pnlOwner->isAncestorOf(focused))
        return;
    // The work area takes the focus only when it is visible and enabled.
    if (pnlOwner->isVisible() && pnlOwner->isEnabled())
        pnlOwner->setFocus(Qt::ActiveWindowFocusReason);
}

// ---- closing ---------------------------------------------------------------------------------

void TExamForm::closeEvent(QCloseEvent *event)
{
    bool mayClose = true;
    // If the query throws, its box is shown and mayClose keeps its true value, so the window
    // closes.
    runGuarded([this, &mayClose] { mayClose = m_run.FormCloseQuery(); });
    if (!mayClose) {
        event->ignore();
        return;
    }
    event->accept();
    runGuarded([this] { FormClose(); });
}

void TExamForm::FormClose()
{
    // Resets the state of this showing, so the next opening starts as on first use.
    discardExam();
    m_firstActivationDone = false;
    // -1 forces the grid to reload its rows the next time it is shown.
    m_shownRowCount = -1;
    ReviewGrid->SetItemIndex(-1);
    setWindowTitle(managerProgramName);
    if (m_onClosed)
        m_onClosed();
}

QString AnswersNotKeptText(const QString &reason)
{
    // The given reason follows the fixed sentence about the answers.
    return u"The result of this exam was added to the score history without its answers, so the History "
           u"cannot show this exam again. "_s
           + reason;
}

void RecordFinishedRun(TExamForm &form, ScoreHistory &history, const ExamResult &result)
{
    // The answers are built only when SaveAnswersToHistory calls this lambda. Without a reader the
    // checksum is 0.
    const auto answers = [&form] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        const quint32 checksum = form.Reader() ? form.Reader()->Crc32() : 0;
        const ExamRunState &run = form.run();
        TAnswersBlock block = AnswersBlockOfRun(run, form.ExamPath(), checksum);
        // For a case-study run, the flat items and order are replaced by the answers of each
        // block.
        if (run.isCaseStudy()) {
            block.Items.clear();
            block.Order.clear();
            FillCaseStudyAnswers(block, run.BlockItems(), run.BlockOrder());
        }
        WriteAnswersBlock(block, run.isCaseStudy(), buffer);
        return bytes;
    };
    QString answersProblem;
    try {
        // An Exception from saving shows a box and ends here. A problem with the answers alone
        // comes back through answersProblem and gets its own box.
        SaveAnswersToHistory(history, result, answers, form.currentDateTime(), &answersProblem);
    } catch (const Exception &error) {
        // The result stays on the screen behind the box: the candidate can still print it.
        ErrorBoxForWindow(&form, u"The result of this exam was not added to the score history. "_s + error.Message());
        return;
    }
    if (!answersProblem.isEmpty())
        ErrorBoxForWindow(&form, AnswersNotKeptText(answersProblem));
}
