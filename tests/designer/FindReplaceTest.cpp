#include "DesignerFixture.h"
#include "SmallExamFiles.h"

#include <CasePageUnit.h>
#include <ExplorerModel.h>
#include <ExplorerTree.h>
#include <FindDialogs.h>
#include <FindReplaceState.h>
#include <LongTextLimits.h>
#include <MessageService.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <OXASearch.h>
#include <QuestionLayouts.h>
#include <PropertiesFrameUnit.h>
#include <QuestionTableEditor.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVPagedDocument.h>
#include <RichTextPagedView.h>
#include <AuthoringFrame.h>
#include <CaseStudyFrameUnit.h>
#include <OXAStream.h>
#include <OXAdit.h>
#include <RichTextEditor.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int down = SearchFlag::Forwards;
constexpr int up = 0;

class FindReplaceTest : public ::testing::Test
{
protected:
    FindReplaceTest()
    {
        fixture.host.window.resize(900, 650);
        fixture.host.window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&fixture.host.window));
    }

    void openStandard()
    {
        const QString path = fixture.temporaryPath(u"standard.oxa"_s);
        SmallExamFiles::writeStandard(path);
        file().OpenFile(path);
        ASSERT_TRUE(file().IsOpen());
    }
    void openCaseStudy()
    {
        const QString path = fixture.temporaryPath(u"casestudy.oxa"_s);
        SmallExamFiles::writeCaseStudy(path);
        file().OpenFile(path);
        ASSERT_TRUE(file().IsOpen());
    }

    TExamFile &file() { return fixture.file(); }
    // The find state with the Replace dialog's texts set.
    FindReplaceState &replaceDialogFor(const QString &find, const QString &replacement)
    {
        FindReplaceState &state = file().FindState();
        state.ReplaceDialog().FindWhat = find;
        state.ReplaceDialog().ReplaceWith = replacement;
        return state;
    }
    // The selected node as a caption path below the file node ("" for the file node).
    QString where()
    {
        QStringList path;
        for (ExplorerNode *node = file().GetSelectedNode(); node && node->ParentNode(); node = node->ParentNode())
            path.prepend(file().Tree().Model().Caption(node));
        return path.join(u'/');
    }
    // The question text as stored in the model (after the frame stored its edits).
    QString storedText(const QStringList &path)
    {
        file().StoreCurrentItem();
        auto *question = dynamic_cast<TQuestion *>(fixture.node(path)->Item());
        const auto data = ReadChoiceQuestionData(question->QuestionData(), 2, false);
        return data ? plainTextOf(data->QuestionText) : QString();
    }

    DesignerFixture fixture{false};
};

// A question text of four paragraphs in two paragraph styles and three text styles, with hits
// in plain and in styled runs, one spread over two runs ("Ca" + "t"), and none in the second
// paragraph.
QByteArray formattedQuestionText()
{
    RVDocument document;
    const auto add = [&document](int style, int paragraph, const QString &text, bool continues) {
        document.items.append(
            RVItem::makeText(style, paragraph, text, false, continues ? RVItemOption::ContinuesParagraph : 0));
    };
    add(0, 0, u"The cat sat on the "_s, false);
    add(1, 0, u"cat mat"_s, true);
    add(0, 1, u"Nothing here"_s, false);
    add(0, 0, u"Ca"_s, false);
    add(3, 0, u"t and CAT and cats"_s, true);
    add(0, 0, u"The last cat"_s, false);
    return writeRVFDocument(document);
}

QByteArray oneParagraph(const QString &text)
{
    RVDocument document;
    document.items.append(RVItem::makeText(0, 0, text, false));
    return writeRVFDocument(document);
}

struct ReplaceCase
{
    const char *name;
    QString find;
    QString replacement;
    bool isDown = true;
    bool matchCase = false;
    bool wholeWord = false;
    int expectedCount = 0;
};

// The find state of file with the Replace dialog's texts and options set as run says.
FindReplaceState &replaceDialogFor(TExamFile &file, const ReplaceCase &run)
{
    FindReplaceState &state = file.FindState();
    FindOptions &options = state.ReplaceDialog();
    options.FindWhat = run.find;
    options.ReplaceWith = run.replacement;
    options.Down = run.isDown;
    options.MatchCase = run.matchCase;
    options.WholeWord = run.wholeWord;
    return state;
}

struct Replaced
{
    int count = 0;
    QStringList messages;
    // The question as saved.
    QByteArray question;
};

// Opens a file of the question text and explanation in a Designer of its own, starts where
// every hit lies ahead (the start of Question 2 going down, its end going up) and replaces
// with Replace All, or by pressing Replace until it finds nothing more; then saves.
Replaced replaceInQuestion(const QByteArray &text, const QByteArray &explanation, const ReplaceCase &run,
                           bool isReplaceAll)
{
    DesignerFixture local{false};
    local.host.window.resize(900, 650);
    local.host.window.show();
    const QString path = local.temporaryPath(u"text.oxa"_s);
    SmallExamFiles::writeQuestionText(path, text, explanation);
    TExamFile &file = local.file();
    file.OpenFile(path);
    file.SelectNode(local.node({u"Exam A"_s, u"Question 2"_s}));
    if (!run.isDown)
        local.frames().ActiveFrame()->MoveCaretToEnd();
    FindReplaceState &state = replaceDialogFor(file, run);
    Replaced replaced;
    if (isReplaceAll) {
        replaced.count = state.ReplaceAllClick();
    } else {
        for (int steps = 0; state.ReplaceClick() && steps < 100; ++steps) {
        }
    }
    replaced.messages = local.messages.texts();
    EXPECT_TRUE(file.SaveToFile(path));
    replaced.question = dynamic_cast<TQuestion *>(local.node({u"Exam A"_s, u"Question 2"_s})->Item())->QuestionData();
    return replaced;
}

} // namespace

TEST_F(FindReplaceTest, SearchGoesThroughFramesInExplorerOrderWithoutWrapping)
{
    openStandard();
    struct Step
    {
        int flags;
        const char16_t *where;
        const char16_t *selected;  // null: nothing found
    };
    const Step steps[] = {
        // Down from the file node: its own description first, then item by item.
        {down, u"", u"cat"},
        {down, u"Exam A/Question 2", u"cat"},
        {down, u"Exam A/Question 3", u"cat"},          // inside "concat"
        {down, u"Exam A/Question 4", u"Cat"},          // a fill-in answer
        {down, u"Exam B/Question 1", u"Cat"},
        {down, u"Exam B/Question 1", u"CAT"},
        {down, u"Exam B/Question 1", nullptr},          // no wrap-around
        // Back up: the same hits in reverse, then the description, then nothing.
        {up, u"Exam B/Question 1", u"Cat"},
        {up, u"Exam A/Question 4", u"Cat"},
        {up, u"Exam A/Question 3", u"cat"},
        {up, u"Exam A/Question 2", u"cat"},
        {up, u"", u"cat"},
        {up, u"", nullptr},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(QString::fromUtf16(step.where).toStdString() + (step.flags & down ? " down" : " up"));
        const bool found = file().FindText(u"cat"_s, step.flags);
        EXPECT_EQ(found, step.selected != nullptr);
        EXPECT_EQ(where(), QString::fromUtf16(step.where));
        if (step.selected) {
            EXPECT_EQ(file().GetSelectedText(), QString::fromUtf16(step.selected));
        }
    }
    EXPECT_FALSE(file().Modified());
}

TEST_F(FindReplaceTest, MatchCaseAndWholeWordNarrowTheHits)
{
    openStandard();
    EXPECT_TRUE(file().FindText(u"CAT"_s, down | SearchFlag::MatchCase));
    EXPECT_EQ(where(), u"Exam B/Question 1"_s);
    EXPECT_EQ(file().GetSelectedText(), u"CAT"_s);

    file().SelectNode(fixture.node({u"Exam A"_s}));
    EXPECT_TRUE(file().FindText(u"cat"_s, down | SearchFlag::WholeWords));
    EXPECT_EQ(where(), u"Exam A/Question 2"_s);
    EXPECT_TRUE(file().FindText(u"cat"_s, down | SearchFlag::WholeWords));
    EXPECT_EQ(where(), u"Exam A/Question 4"_s);  // "concat" passed over
}

TEST_F(FindReplaceTest, NoSelectedNodeStartsAtTheFileNode)
{
    openStandard();
    fixture.host.tree->setCurrentIndex(QModelIndex());
    file().TreeChanging(nullptr);
    ASSERT_EQ(file().GetSelectedNode(), nullptr);
    EXPECT_TRUE(file().FindText(u"sat"_s, down));
    EXPECT_EQ(where(), u"Exam A/Question 2"_s);
    fixture.host.tree->setCurrentIndex(QModelIndex());
    file().TreeChanging(nullptr);
    EXPECT_FALSE(file().FindText(u"sat"_s, up));
    EXPECT_TRUE(fixture.messages.texts().isEmpty());
}

TEST_F(FindReplaceTest, CaseStudyHitsSelectTestletsAndCrossIntoThePreviousExam)
{
    openCaseStudy();
    const std::pair<int, const char16_t *> steps[] = {
        {down, u"Exam A/Testlet 1"},                      // its tab
        {down, u"Exam A/Testlet 1/Question 2"},
        {down, u"Exam B/Testlet 1/Question 1"},
        {up, u"Exam A/Testlet 1/Question 2"},             // the last block's last question first
        {up, u"Exam A/Testlet 1"},
    };
    for (const auto &[flags, expected] : steps) {
        SCOPED_TRACE(QString::fromUtf16(expected).toStdString());
        EXPECT_TRUE(file().FindText(u"cat"_s, flags));
        EXPECT_EQ(where(), QString::fromUtf16(expected));
    }
    EXPECT_FALSE(file().FindText(u"cat"_s, up));  // the description has none
}

TEST_F(FindReplaceTest, ReplaceComparesTheSelectionAsMatchCaseSays)
{
    openStandard();
    FindReplaceState &state = file().FindState();
    state.ReplaceDialog().FindWhat = u"cat"_s;
    state.ReplaceDialog().ReplaceWith = u"dog"_s;
    file().SelectNode(fixture.node({u"Exam B"_s}));

    state.ReplaceDialog().MatchCase = false;
    EXPECT_TRUE(state.ReplaceClick());  // nothing selected yet: finds "Cat"
    EXPECT_TRUE(state.ReplaceClick());  // replaces "Cat", finds "CAT"
    EXPECT_EQ(file().GetSelectedText(), u"CAT"_s);
    state.ReplaceDialog().MatchCase = true;
    EXPECT_FALSE(state.ReplaceClick());  // "CAT" is not "cat": only searched on, and not found
    EXPECT_EQ(fixture.messages.texts(), QStringList{u"Cannot find \"cat\""_s});
    EXPECT_EQ(storedText({u"Exam B"_s, u"Question 1"_s}), u"dog and CAT"_s);
    EXPECT_TRUE(file().Modified());
}

TEST_F(FindReplaceTest, ReplaceAllEndsWhenTheReplacementHoldsTheFindText)
{
    for (const bool isDown : {true, false}) {
        SCOPED_TRACE(isDown ? "down" : "up");
        DesignerFixture local{false};
        local.host.window.resize(900, 650);
        local.host.window.show();
        const QString path = local.temporaryPath(u"standard.oxa"_s);
        SmallExamFiles::writeStandard(path);
        local.file().OpenFile(path);
        // Start where every hit lies ahead: the file node going down, the last question going up.
        if (!isDown) {
            local.file().SelectNode(local.node({u"Exam B"_s, u"Question 1"_s}));
            local.frames().ActiveFrame()->MoveCaretToEnd();
        }
        FindReplaceState &state = local.file().FindState();
        FindOptions &options = state.ReplaceDialog();
        options.FindWhat = u"cat"_s;
        options.ReplaceWith = u"concat"_s;
        options.Down = isDown;
        EXPECT_EQ(state.ReplaceAllClick(), 6);
        EXPECT_EQ(local.messages.texts(), QStringList{u"Cannot find \"cat\""_s});
        local.file().StoreCurrentItem();
        auto textOf = [&local](const QStringList &nodePath) {
            auto *question = dynamic_cast<TQuestion *>(local.node(nodePath)->Item());
            return plainTextOf(ReadChoiceQuestionData(question->QuestionData(), 2, false)->QuestionText);
        };
        EXPECT_EQ(textOf({u"Exam A"_s, u"Question 2"_s}), u"The concat sat"_s);
        EXPECT_EQ(textOf({u"Exam A"_s, u"Question 3"_s}), u"A conconcat here"_s);
        EXPECT_EQ(textOf({u"Exam B"_s, u"Question 1"_s}), u"concat and concat"_s);
        EXPECT_TRUE(local.file().Modified());
    }
}

TEST_F(FindReplaceTest, FindDialogCutsLongTextsAndBoxesBelongToTheirWindows)
{
    openStandard();
    file().FindNext();  // no find text yet: Find Next opens the dialog
    FindReplaceDialog *dialog = file().FindDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    auto *findNext = dialog->findChild<QPushButton *>(u"cmdFindNext"_s);
    EXPECT_FALSE(findNext->isEnabled());  // no text yet
    const QString longText(200, u'x');
    dialog->FindEdit()->setText(longText);
    QTest::keyClick(dialog->FindEdit(), Qt::Key_End);
    QTest::keyClicks(dialog->FindEdit(), u"y"_s);  // an edit the dialog hears about
    EXPECT_TRUE(findNext->isEnabled());
    QTest::mouseClick(findNext, Qt::LeftButton);
    EXPECT_EQ(dialog->FindEdit()->text(), QString(127, u'x'));
    ASSERT_EQ(fixture.messages.requests().size(), 1);
    EXPECT_EQ(fixture.messages.requests().at(0).text, u"Cannot find \""_s + QString(127, u'x') + u"\""_s);
    EXPECT_EQ(fixture.messages.requests().at(0).owner, dialog);

    // The replace dialog keeps long texts; closing the find dialog hands its text over.
    dialog->reject();
    file().Replace();
    FindReplaceDialog *replace = file().ReplaceDialog();
    EXPECT_EQ(replace->FindEdit()->text(), QString(127, u'x'));
    replace->FindEdit()->setText(longText);
    QTest::keyClicks(replace->FindEdit(), u"z"_s);
    QTest::mouseClick(replace->findChild<QPushButton *>(u"cmdFindNext"_s), Qt::LeftButton);
    EXPECT_EQ(replace->FindEdit()->text().size(), 201);
    EXPECT_EQ(fixture.messages.requests().last().owner, replace);
    replace->reject();
    EXPECT_EQ(file().FindState().FindDialog().FindWhat.size(), 201);

    // Find Next (F3) owns its box by the main window.
    file().FindState().FindDialog().FindWhat = u"zebra"_s;
    file().FindNext();
    EXPECT_EQ(fixture.messages.requests().last().text, u"Cannot find \"zebra\""_s);
    EXPECT_EQ(fixture.messages.requests().last().owner, &fixture.host.window);
}

TEST_F(FindReplaceTest, DialogButtonsAreOffOnceTheDocumentClosesAndTheCursorComesBack)
{
    openStandard();
    file().Replace();
    FindReplaceDialog *dialog = file().ReplaceDialog();
    dialog->FindEdit()->setText(QString());
    QTest::keyClicks(dialog->FindEdit(), u"cat"_s);
    QTest::keyClicks(dialog->ReplaceEdit(), u"dog"_s);
    auto *replaceAll = dialog->findChild<QPushButton *>(u"cmdReplaceAll"_s);
    EXPECT_TRUE(replaceAll->isEnabled());
    QTest::mouseClick(replaceAll, Qt::LeftButton);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(fixture.messages.texts(), QStringList{u"Cannot find \"cat\""_s});

    file().Close();
    EXPECT_FALSE(replaceAll->isEnabled());
    EXPECT_FALSE(dialog->findChild<QPushButton *>(u"cmdFindNext"_s)->isEnabled());
    replaceAll->click();  // even a click that gets through does nothing
    EXPECT_EQ(fixture.messages.texts().size(), 1);
}

// A question text too long for the editor is shown a part at a time: find reaches its last
// paragraphs in both directions and leaves the text as it was read.
TEST_F(FindReplaceTest, FindReachesTheEndOfAQuestionTextShownAPartAtATime)
{
    const QString path = fixture.temporaryPath(u"long.oxa"_s);
    SmallExamFiles::writeLongQuestion(path, 20000);
    file().OpenFile(path);
    ASSERT_TRUE(file().IsOpen());
    const QStringList longQuestion{u"Exam A"_s, u"Question 2"_s};
    const QByteArray stored = dynamic_cast<TQuestion *>(fixture.node(longQuestion)->Item())->QuestionData();
    file().SelectNode(fixture.node({u"Exam A"_s, u"Question 1"_s}));
    EXPECT_TRUE(file().FindText(u"line 19990"_s, down | SearchFlag::WholeWords));
    EXPECT_EQ(where(), u"Exam A/Question 2"_s);
    EXPECT_EQ(file().GetSelectedText(), u"line 19990"_s);
    EXPECT_TRUE(file().FindText(u"cat"_s, down));
    EXPECT_EQ(where(), u"Exam A/Question 3"_s);
    EXPECT_TRUE(file().FindText(u"line 19999"_s, up | SearchFlag::WholeWords));
    EXPECT_EQ(where(), u"Exam A/Question 2"_s);
    EXPECT_EQ(file().GetSelectedText(), u"line 19999"_s);
    EXPECT_FALSE(file().Modified());
    file().StoreCurrentItem();
    EXPECT_EQ(dynamic_cast<TQuestion *>(fixture.node(longQuestion)->Item())->QuestionData(), stored);
}

// Replace All from the file node meets a question text so long that the author is asked before
// it is changed. No (as Escape and the box's close) ends the run there, asked once, with the
// replacement made before it kept and the long text and the question after it as they were;
// Yes takes the text whole and goes on through it and on, without asking again.
TEST_F(FindReplaceTest, NoToChangingAVeryLongTextEndsReplaceAllAndYesGoesOnWithoutAskingAgain)
{
    const SmallLongTextLimits limits;
    const int paragraphs = SmallLongTextLimits::SlowEditItems + 10;
    const QString veryLong = u"This question text is very long. Changing it here may take minutes and much memory. "
                             "Do you want to change it anyway?"_s;
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDNO ? "No" : "Yes");
        DesignerFixture local{false};
        local.host.window.resize(900, 650);
        local.host.window.show();
        const QString path = local.temporaryPath(u"long.oxa"_s);
        SmallExamFiles::writeLongQuestion(path, paragraphs, u"The line before"_s, u"The line after"_s);
        TExamFile &file = local.file();
        file.OpenFile(path);
        ASSERT_TRUE(file.IsOpen());
        file.SelectNode(file.RootNode());
        FindReplaceState &state = file.FindState();
        state.ReplaceDialog().FindWhat = u"line"_s;
        state.ReplaceDialog().ReplaceWith = u"row"_s;
        local.messages.queueAnswer(answer);

        const int count = state.ReplaceAllClick();

        const auto text = [&](const QString &question) {
            file.StoreCurrentItem();
            auto *item = dynamic_cast<TQuestion *>(local.node({u"Exam A"_s, question})->Item());
            const auto data = ReadChoiceQuestionData(item->QuestionData(), 2, false);
            return data ? plainTextOf(data->QuestionText) : QString();
        };
        const QString longText = text(u"Question 2"_s);
        if (answer == IDNO) {
            EXPECT_EQ(count, 1);
            EXPECT_EQ(local.messages.texts(), QStringList{veryLong});
            EXPECT_EQ(longText.count(u"line"_s), paragraphs);
            EXPECT_EQ(text(u"Question 3"_s), u"The line after"_s);
        } else {
            EXPECT_EQ(count, paragraphs + 2);
            EXPECT_EQ(local.messages.texts(), (QStringList{veryLong, u"Cannot find \"line\""_s}));
            EXPECT_EQ(longText.count(u"row"_s), paragraphs);
            EXPECT_FALSE(longText.contains(u"line"_s));
            EXPECT_EQ(text(u"Question 3"_s), u"The row after"_s);
        }
        EXPECT_EQ(text(u"Question 1"_s), u"The row before"_s);
    }
}

// Replace All makes the replacements that Replace pressed again and again makes, in the same
// order and formats: the saved files are the same bytes, the paragraph without a hit and the
// styles of the runs around each hit kept. Also when the replacement holds the find text, going
// up, and with a question text shown a part at a time (taken whole into its own editor by the
// first replacement).
TEST_F(FindReplaceTest, ReplaceAllSavesWhatRepeatedReplaceStepsSave)
{
    const QByteArray text = formattedQuestionText();
    const QByteArray explanation = oneParagraph(u"Because the cat is here."_s);
    const ReplaceCase cases[] = {
        {"dog", u"cat"_s, u"dog"_s, true, false, false, 7},
        {"holds the find text", u"cat"_s, u"concat"_s, true, false, false, 7},
        {"up", u"cat"_s, u"concat"_s, false, false, false, 7},
        {"match case, whole word", u"cat"_s, u"dog"_s, true, true, true, 4},
    };
    for (const bool isLong : {false, true}) {
        // Six text items make the question text long here; the other texts are single items.
        std::optional<RVPagedDocument::ScopedLimitsForTesting> limits;
        if (isLong)
            limits.emplace(5, 1'000'000);
        for (const ReplaceCase &run : cases) {
            SCOPED_TRACE(std::string(run.name) + (isLong ? ", long" : ""));
            const Replaced all = replaceInQuestion(text, explanation, run, true);
            const Replaced steps = replaceInQuestion(text, explanation, run, false);
            EXPECT_EQ(all.count, run.expectedCount);
            EXPECT_EQ(all.messages, QStringList{u"Cannot find \"cat\""_s});
            EXPECT_EQ(steps.messages, all.messages);
            EXPECT_EQ(all.question, steps.question);
        }
    }
    // What the replacements give, once spelled out.
    const auto data = ReadChoiceQuestionData(replaceInQuestion(text, explanation, cases[1], true).question, 2, false);
    ASSERT_TRUE(data.has_value());
    const QString replacedText = plainTextOf(data->QuestionText);
    EXPECT_EQ(replacedText.count(u"concat"_s, Qt::CaseInsensitive), 6) << replacedText.toStdString();
    EXPECT_TRUE(replacedText.contains(u"Nothing here"_s));
    EXPECT_EQ(plainTextOf(data->Explanation), u"Because the concat is here."_s);
    // The styled text after a hit keeps its style, the paragraph without one its paragraph style.
    const RVDocument replaced = readRVFDocument(data->QuestionText, RVStyleCounts{});
    QString styled;
    int untouchedParagraphStyle = -1;
    for (const RVItem &item : replaced.items) {
        if (item.styleNo == 1)
            styled += item.text;
        if (item.text == u"Nothing here"_s)
            untouchedParagraphStyle = item.paraNo;
    }
    EXPECT_TRUE(styled.endsWith(u" mat"_s)) << styled.toStdString();
    EXPECT_EQ(untouchedParagraphStyle, 1);
}

// A message service that notes something at each box it shows.
// How many of window's widgets and other objects go when the ones waiting to be freed are.
qsizetype objectsWaitingToBeFreed(QWidget &window)
{
    const qsizetype before = window.findChildren<QObject *>().size();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return before - window.findChildren<QObject *>().size();
}

// Delivers every event posted and not yet delivered; answers how many events that made.
int deliverPostedEvents()
{
    struct Counter : QObject
    {
        int events = 0;
        bool eventFilter(QObject *, QEvent *) override
        {
            ++events;
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    QCoreApplication::sendPostedEvents();
    qApp->removeEventFilter(&counter);
    return counter.events;
}

class NotingMessageService : public RecordingMessageService
{
public:
    std::function<void()> onBox;
    int showMessageBox(QWidget *owner, const QString &text, const QString &caption, unsigned flags) override
    {
        if (onBox)
            onBox();
        return RecordingMessageService::showMessageBox(owner, text, caption, flags);
    }
};

// Each question Replace All passes lets go of its widgets (choice buttons, the inspector's
// editor); they are freed on the way, so no more of them wait to be freed after forty questions
// than after moving from one question to the next. Every replacement is stored, and the last
// question shows laid out behind the message that ends the run.
TEST_F(FindReplaceTest, ReplaceAllAcrossManyQuestionsLeavesNoWidgetsWaitingToBeFreed)
{
    const QString path = fixture.temporaryPath(u"many.oxa"_s);
    SmallExamFiles::writeManyQuestions(path, 40);
    file().OpenFile(path);
    ASSERT_TRUE(file().IsOpen());
    const auto waitingToBeFreed = [this] { return objectsWaitingToBeFreed(fixture.host.window); };
    file().SelectNode(fixture.node({u"Exam A"_s, u"Question 1"_s}));
    waitingToBeFreed();
    file().SelectNode(fixture.node({u"Exam A"_s, u"Question 2"_s}));
    const qsizetype afterOneMove = waitingToBeFreed();

    file().SelectNode(file().RootNode());
    waitingToBeFreed();
    FindReplaceState &state = replaceDialogFor(u"cat"_s, u"dog"_s);
    NotingMessageService messages;
    const ScopedMessageService installed(messages);
    qreal shownHeight = -1;
    messages.onBox = [this, &shownHeight] {
        auto *frame = dynamic_cast<QuestionAuthoringFrame *>(fixture.frames().ActiveFrame());
        shownHeight = frame ? frame->Editor()->document()->documentLayout()->documentSize().height() : -1;
    };
    EXPECT_EQ(state.ReplaceAllClick(), 40);
    EXPECT_EQ(messages.texts(), QStringList{u"Cannot find \"cat\""_s});
    EXPECT_GT(shownHeight, 20);
    EXPECT_LE(waitingToBeFreed(), afterOneMove);
    EXPECT_EQ(storedText({u"Exam A"_s, u"Question 40"_s}), u"The dog number 40"_s);
    EXPECT_EQ(storedText({u"Exam A"_s, u"Question 1"_s}), u"The dog number 1"_s);
}

// Replace All through a testlet of many tabs holds one tab's page at a time: the tabs it leaves
// let go of their pages and editors at once, so no more documents are alive or wait to be freed
// after three hundred tabs than while one tab is shown, and the events the tabs post are
// delivered on the way rather than left to pile up. Every replacement is kept and saved; one
// undo takes back those of the tab shown last, as after any Replace All.
TEST_F(FindReplaceTest, ReplaceAllThroughManyTabsHoldsOneTabAtATime)
{
    constexpr int tabs = 300;
    const QString path = fixture.temporaryPath(u"tabs.oxa"_s);
    SmallExamFiles::writeManyTabs(path, tabs);
    file().OpenFile(path);
    ASSERT_TRUE(file().IsOpen());
    QWidget &window = fixture.host.window;
    const auto waitingToBeFreed = [&window] { return objectsWaitingToBeFreed(window); };
    const auto settled = [&window] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.findChildren<QTextDocument *>().size();
    };
    const QStringList testletPath{u"Exam A"_s, u"Testlet 1"_s};
    file().SelectNode(fixture.node(testletPath));
    auto *frame = dynamic_cast<TCaseStudyFrame *>(fixture.frames().ActiveFrame());
    ASSERT_NE(frame, nullptr);
    frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
    const qsizetype documentsOfOneTab = settled();
    deliverPostedEvents();
    frame->ActivatePage(1);
    const qsizetype afterOneMove = waitingToBeFreed();
    const int eventsOfOneMove = deliverPostedEvents();

    file().SelectNode(file().RootNode());
    settled();
    deliverPostedEvents();
    FindReplaceState &state = replaceDialogFor(u"cat"_s, u"dog"_s);
    NotingMessageService messages;
    const ScopedMessageService installed(messages);
    qsizetype documentsAtTheEnd = -1;
    qsizetype waitingAtTheEnd = -1;
    int eventsAtTheEnd = -1;
    messages.onBox = [&] {
        waitingAtTheEnd = waitingToBeFreed();
        documentsAtTheEnd = settled();
        eventsAtTheEnd = deliverPostedEvents();
    };
    EXPECT_EQ(state.ReplaceAllClick(), tabs);
    EXPECT_EQ(messages.texts(), QStringList{u"Cannot find \"cat\""_s});
    EXPECT_LE(waitingAtTheEnd, afterOneMove);
    EXPECT_LE(documentsAtTheEnd, documentsOfOneTab);
    // Those of the tabs since the last delivery at most, far fewer than those of every tab.
    EXPECT_LT(eventsAtTheEnd, eventsOfOneMove * tabs / 4) << eventsOfOneMove;
    ASSERT_EQ(fixture.frames().ActiveFrame(), frame);
    EXPECT_EQ(frame->ActivePageIndex(), tabs - 1);
    EXPECT_EQ(frame->GetSelectedText(), u"dog"_s);

    auto *testlet = dynamic_cast<TTestlet *>(fixture.node(testletPath)->Item());
    const auto tabText = [this, testlet](int index) {
        file().StoreCurrentItem();
        return plainTextOf(testlet->GetTab(index)->Content());
    };
    for (const int index : {0, 1, tabs / 2, tabs - 2, tabs - 1})
        EXPECT_EQ(tabText(index), u"The dog of tab %1"_s.arg(index + 1)) << index;
    frame->ActiveEditor()->undo();
    EXPECT_EQ(tabText(tabs - 1), u"The cat of tab %1"_s.arg(tabs));
    EXPECT_EQ(tabText(tabs - 2), u"The dog of tab %1"_s.arg(tabs - 1));
    ASSERT_TRUE(file().SaveToFile(path));
}

// All the replacements Replace All makes in one text are one edit: one undo takes them back,
// and the question is saved as the bytes it was read from.
TEST_F(FindReplaceTest, OneUndoTakesBackReplaceAllInAText)
{
    for (const bool isLong : {false, true}) {
        SCOPED_TRACE(isLong ? "long" : "short");
        std::optional<RVPagedDocument::ScopedLimitsForTesting> limits;
        if (isLong)
            limits.emplace(5, 1'000'000);
        DesignerFixture local{false};
        local.host.window.resize(900, 650);
        local.host.window.show();
        const QString path = local.temporaryPath(u"text.oxa"_s);
        SmallExamFiles::writeQuestionText(path, formattedQuestionText(), oneParagraph(u"Because."_s));
        local.file().OpenFile(path);
        const QStringList questionPath{u"Exam A"_s, u"Question 2"_s};
        auto *question = dynamic_cast<TQuestion *>(local.node(questionPath)->Item());
        const QByteArray stored = question->QuestionData();
        local.file().SelectNode(local.node(questionPath));
        FindReplaceState &state = local.file().FindState();
        state.ReplaceDialog().FindWhat = u"cat"_s;
        state.ReplaceDialog().ReplaceWith = u"concat"_s;
        EXPECT_EQ(state.ReplaceAllClick(), 6);
        local.file().StoreCurrentItem();
        EXPECT_NE(question->QuestionData(), stored);

        auto *frame = dynamic_cast<QuestionAuthoringFrame *>(local.frames().ActiveFrame());
        ASSERT_NE(frame, nullptr);
        QuestionTableEditor *editor = frame->Editor();
        // A long text is replaced in without being taken whole: its view shows it on, and the
        // question editor's undo takes the run back.
        EXPECT_EQ(editor->LongCellEditor(editor->CurrentCell()), nullptr);
        EXPECT_EQ(editor->LongCellView(editor->CurrentCell()) != nullptr, isLong);
        EXPECT_EQ(frame->GetSelectedText(), u"concat"_s);  // the last replacement
        local.file().StoreCurrentItem();
        const QByteArray replaced = question->QuestionData();
        // Undo and Redo pressed in the long text's view take the step, without asking for the
        // text whole.
        local.messages.clear();
        const auto press = [&](Qt::KeyboardModifiers modifiers) {
            if (RichTextPagedView *view = editor->LongCellView(editor->CurrentCell()))
                QTest::keyClick(view->pageView(), Qt::Key_Z, modifiers);
            else
                QTest::keyClick(editor, Qt::Key_Z, modifiers);
            local.file().StoreCurrentItem();
            return question->QuestionData();
        };
        EXPECT_EQ(press(Qt::ControlModifier), stored);
        EXPECT_EQ(press(Qt::ControlModifier | Qt::ShiftModifier), replaced);
        EXPECT_EQ(press(Qt::ControlModifier), stored);
        EXPECT_TRUE(local.messages.texts().isEmpty());
        EXPECT_EQ(editor->LongCellEditor(editor->CurrentCell()), nullptr);
    }
}

namespace {

// The long texts the Replace dialog reaches.
enum class LongPlace { QuestionText, Overview, TabText, TabItem, Description };

struct LongPlaceCase
{
    const char *name;
    LongPlace place;
};

// Writes a file whose text at place is text, every other text plain.
void writeLongText(const QString &path, LongPlace place, const QByteArray &text)
{
    if (place == LongPlace::QuestionText) {
        SmallExamFiles::writeQuestionText(path, text, oneParagraph(u"Because."_s));
        return;
    }
    const auto at = [&](LongPlace here) { return place == here ? text : oneParagraph(u"plain"_s); };
    SmallExamFiles::writeTestletTexts(path, at(LongPlace::Description), at(LongPlace::Overview),
                                      at(LongPlace::TabText), at(LongPlace::TabItem));
}

// Shows the text at place in its frame; answers the view that shows it a part at a time.
RichTextPagedView *showLongText(DesignerFixture &local, LongPlace place)
{
    TExamFile &file = local.file();
    if (place == LongPlace::QuestionText) {
        file.SelectNode(local.node({u"Exam A"_s, u"Question 2"_s}));
        QuestionTableEditor &editor = *dynamic_cast<QuestionAuthoringFrame *>(local.frames().ActiveFrame())->Editor();
        return editor.LongCellView(editor.CurrentCell());
    }
    if (place == LongPlace::Description) {
        file.SelectNode(file.RootNode());
        return dynamic_cast<TPropertiesFrame *>(local.frames().ActiveFrame())->PagedDescription();
    }
    file.SelectNode(local.node({u"Exam A"_s, u"Testlet 1"_s}));
    auto *frame = dynamic_cast<TCaseStudyFrame *>(local.frames().ActiveFrame());
    if (place == LongPlace::Overview) {
        frame->SelectStripTab(TCaseStudyFrame::overviewTab);
        return frame->PagedOverview();
    }
    frame->SelectStripTab(TCaseStudyFrame::caseStudyTab);
    const int tab = place == LongPlace::TabText ? 0 : 1;
    frame->ActivatePage(tab);
    if (place == LongPlace::TabItem)
        frame->Page(tab).SelectItem(1);
    return frame->Page(tab).PagedView();
}

// The editor the text at place is taken whole into, once it is; nullptr while none holds it.
RichTextEditor *longTextEditor(DesignerFixture &local, LongPlace place)
{
    IQuestionDesignerFrame *shown = local.frames().ActiveFrame();
    RichTextEditor *editor = nullptr;
    if (auto *question = dynamic_cast<QuestionAuthoringFrame *>(shown))
        editor = question->Editor()->LongCellEditor(question->Editor()->CurrentCell());
    else if (auto *properties = dynamic_cast<TPropertiesFrame *>(shown))
        editor = properties->DescriptionEditor();
    else if (auto *testlet = dynamic_cast<TCaseStudyFrame *>(shown))
        editor = place == LongPlace::Overview ? testlet->OverviewEditor() : testlet->Page(testlet->ActivePageIndex()).Editor();
    return editor != nullptr && editor->document()->characterCount() > 1 ? editor : nullptr;
}

// The text at place as the file keeps it (after a save).
QByteArray storedLongText(DesignerFixture &local, LongPlace place)
{
    if (place == LongPlace::QuestionText)
        return dynamic_cast<TQuestion *>(local.node({u"Exam A"_s, u"Question 2"_s})->Item())->QuestionData();
    if (place == LongPlace::Description)
        return local.file().Properties().GetDescription();
    const auto *testlet = dynamic_cast<TTestlet *>(local.node({u"Exam A"_s, u"Testlet 1"_s})->Item());
    if (place == LongPlace::Overview)
        return testlet->CaseStudy();
    if (place == LongPlace::TabText)
        return testlet->GetTab(0)->Content();
    return testlet->GetTab(1)->GetChild(1)->Content();
}

// What Replace All left in a long text, and its undo and redo.
struct ReplacedText
{
    int count = 0;
    QStringList messages;
    QString selected;
    // The text as saved after Replace All, after an undo, after a redo.
    QByteArray replaced, undone, redone;
    // The selection after each of those, as positions of the text.
    std::pair<qsizetype, qsizetype> selection, undoneSelection, redoneSelection;
    // What Find Next selects after the redo.
    QString foundAfter;
};

// Replace All through the long text at place of a file, started in it; with takenWhole the text
// is first taken whole into its editor, as typing there does, else it is shown a part at a time.
// Then an undo and a redo: in the editor that holds the text, or pressed in the view.
ReplacedText replaceInLongText(LongPlace place, const QByteArray &text, const ReplaceCase &run, bool takenWhole)
{
    DesignerFixture local{false};
    local.host.window.resize(900, 650);
    local.host.window.show();
    const QString path = local.temporaryPath(u"text.oxa"_s);
    writeLongText(path, place, text);
    TExamFile &file = local.file();
    file.OpenFile(path);
    RichTextPagedView *paged = showLongText(local, place);
    EXPECT_NE(paged, nullptr);
    if (paged == nullptr)
        return {};
    if (takenWhole)
        Q_EMIT paged->editRequested(0, 0);
    RichTextEditor *editor = longTextEditor(local, place);
    EXPECT_EQ(editor != nullptr, takenWhole);
    if (!run.isDown && editor != nullptr)
        editor->moveCursor(QTextCursor::End);
    else if (!run.isDown)
        paged->selectRange(paged->document()->plainText().size(), 0);
    FindReplaceState &state = replaceDialogFor(file, run);
    ReplacedText result;
    result.count = state.ReplaceAllClick();
    result.messages = local.messages.texts();
    result.selected = file.GetSelectedText();
    // Replaced in without being taken whole: the view shows it on.
    EXPECT_EQ(longTextEditor(local, place), editor);
    EXPECT_EQ(paged->document() != nullptr, !takenWhole);
    const auto selection = [&] {
        if (editor != nullptr)
            return std::pair<qsizetype, qsizetype>(editor->textCursor().selectionStart(),
                                                   editor->textCursor().selectionEnd());
        return std::pair(paged->selectionStart(), paged->selectionEnd());
    };
    const auto saved = [&] {
        EXPECT_TRUE(file.SaveToFile(path));
        return storedLongText(local, place);
    };
    const auto press = [&](bool isUndo) {
        const Qt::KeyboardModifiers modifiers = isUndo ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier;
        if (editor == nullptr)
            QTest::keyClick(paged->pageView(), Qt::Key_Z, modifiers);
        else if (isUndo)
            editor->undoChange();
        else
            editor->redoChange();
    };
    result.selection = selection();
    result.replaced = saved();
    press(true);
    result.undoneSelection = selection();
    result.undone = saved();
    press(false);
    result.redoneSelection = selection();
    result.redone = saved();
    // Undo and redo asked nothing and took nothing whole.
    EXPECT_EQ(local.messages.texts(), result.messages);
    EXPECT_EQ(longTextEditor(local, place), editor);
    EXPECT_TRUE(file.FindText(run.find.left(1), run.isDown ? down : up));
    result.foundAfter = file.GetSelectedText();
    return result;
}

} // namespace

// Replace All through a text shown a part at a time replaces in it without taking it whole, and
// gives what it gives in the text taken whole into its editor: the same replacements, text and
// formats saved, the last replacement selected; one undo puts back the text as it was and a redo
// the replaced one, each saved as the same bytes and with the caret where the editor leaves it;
// Find Next goes on from there. So for every long text the Replace dialog reaches.
TEST_F(FindReplaceTest, ReplaceAllInATextShownAPartAtATimeGivesWhatItGivesInItsEditor)
{
    const RVPagedDocument::ScopedLimitsForTesting limits(5, 1'000'000);
    const QByteArray text = formattedQuestionText();
    const LongPlaceCase places[] = {
        {"question text", LongPlace::QuestionText}, {"overview", LongPlace::Overview},
        {"tab text", LongPlace::TabText},           {"tab item", LongPlace::TabItem},
        {"description", LongPlace::Description},
    };
    const ReplaceCase cases[] = {
        {"dog", u"cat"_s, u"dog"_s, true, false, false, 6},
        {"holds the find text", u"cat"_s, u"concat"_s, true, false, false, 6},
        {"up", u"cat"_s, u"concat"_s, false, false, false, 6},
        {"match case, whole word", u"cat"_s, u"dog"_s, true, true, true, 3},
        {"longer, up, match case", u"Cat"_s, u"Caterpillar"_s, false, true, false, 1},
        {"by nothing", u"cat"_s, QString(), true, false, false, 6},
        {"not in the code page", u"at"_s, u"Жat"_s, true, false, false, 8},
    };
    for (const LongPlaceCase &where : places) {
        for (const ReplaceCase &run : cases) {
            SCOPED_TRACE(std::string(where.name) + ", " + run.name);
            const ReplacedText paged = replaceInLongText(where.place, text, run, false);
            const ReplacedText whole = replaceInLongText(where.place, text, run, true);
            EXPECT_EQ(paged.count, run.expectedCount);
            EXPECT_EQ(paged.count, whole.count);
            EXPECT_EQ(paged.messages, whole.messages);
            EXPECT_EQ(paged.selected, run.replacement);
            EXPECT_EQ(paged.selected, whole.selected);
            EXPECT_EQ(paged.selection, whole.selection);
            EXPECT_EQ(paged.replaced, whole.replaced);
            EXPECT_NE(paged.replaced, paged.undone);
            EXPECT_EQ(paged.undone, whole.undone);
            EXPECT_EQ(paged.undoneSelection, whole.undoneSelection);
            EXPECT_EQ(paged.redone, paged.replaced);
            EXPECT_EQ(paged.redone, whole.redone);
            EXPECT_EQ(paged.redoneSelection, whole.redoneSelection);
            EXPECT_EQ(paged.foundAfter, whole.foundAfter);
        }
    }
}

namespace {

// The answers of a fill-in-the-blank question as stored.
QStringList storedAnswers(const TQuestion &question)
{
    const auto &blank = dynamic_cast<const TFillInTheBlankQuestion &>(question);
    QBuffer stream;
    stream.setData(blank.AnswerData());
    stream.open(QIODevice::ReadOnly);
    QStringList answers;
    for (qint32 i = 0; i < blank.NumberOfAnswers(); ++i)
        answers.append(ReadString(stream));
    return answers;
}

} // namespace

// Replace All leaves as they are the hits whose field cannot hold the replacement (a fill-in
// answer is one line of single-byte text), replaces all the others, also those after them, and
// tells after the end of the run how many it left. The file then saves, the explorer and the
// frame show the same question, and one undo takes back the replacements in the last text, as
// after any Replace All.
TEST_F(FindReplaceTest, ReplaceAllLeavesHitsTheirFieldsCannotHoldAndGoesOn)
{
    const struct
    {
        const char *name;
        QString replacement;
        QString refusal;
    } cases[] = {
        {"not in the code page", u"Жизнь日本"_s, u"A one-line field cannot hold the character \"Ж\" (U+0416)"_s},
        {"line break", u"A\nB"_s, u"A one-line field cannot hold a line break or tab"_s},
    };
    const QStringList answers{u"cat"_s, u"Tom Cat"_s, u"Dog"_s};
    for (const bool isDown : {true, false}) {
        for (const auto &run : cases) {
            SCOPED_TRACE(std::string(run.name) + (isDown ? ", down" : ", up"));
            DesignerFixture local{false};
            local.host.window.resize(900, 650);
            local.host.window.show();
            const QString path = local.temporaryPath(u"blank.oxa"_s);
            SmallExamFiles::writeBlankAnswers(path, answers);
            TExamFile &file = local.file();
            file.OpenFile(path);
            const QStringList first{u"Exam A"_s, u"Question 1"_s};
            const QStringList blank{u"Exam A"_s, u"Question 2"_s};
            const QStringList last{u"Exam A"_s, u"Question 3"_s};
            const QStringList &endsIn = isDown ? last : first;
            auto *lastReplaced = dynamic_cast<TQuestion *>(local.node(endsIn)->Item());
            const QByteArray lastBefore = lastReplaced->QuestionData();
            if (!isDown) {
                file.SelectNode(local.node(last));
                local.frames().ActiveFrame()->MoveCaretToEnd();
            }
            FindReplaceState &state = file.FindState();
            state.ReplaceDialog().FindWhat = u"cat"_s;
            state.ReplaceDialog().ReplaceWith = run.replacement;
            state.ReplaceDialog().Down = isDown;

            EXPECT_EQ(state.ReplaceAllClick(), 3);  // two choice questions and the blank's question text
            EXPECT_EQ(state.SkippedCount(), 2);
            EXPECT_EQ(local.messages.texts(),
                      (QStringList{u"Cannot find \"cat\""_s, run.refusal + u": 2 hits were not replaced."_s}));
            auto *frame = dynamic_cast<QuestionAuthoringFrame *>(local.frames().ActiveFrame());
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(file.GetSelectedNode(), local.node(endsIn));
            EXPECT_EQ(frame->Question(), local.node(endsIn)->Item());

            EXPECT_TRUE(file.SaveToFile(path));
            const auto *blankQuestion = dynamic_cast<TQuestion *>(local.node(blank)->Item());
            EXPECT_EQ(storedAnswers(*blankQuestion), answers);
            const auto blankText = ReadQuestionTextBlocks(blankQuestion->QuestionData());
            ASSERT_TRUE(blankText.has_value());
            // (A line break is a paragraph of its own in a question text, which the plain text runs on.)
            EXPECT_EQ(plainTextOf(blankText->QuestionText), u"Name the "_s + QString(run.replacement).remove(u'\n'));
            const auto replaced = ReadChoiceQuestionData(lastReplaced->QuestionData(), 2, false);
            ASSERT_TRUE(replaced.has_value());
            EXPECT_FALSE(plainTextOf(replaced->QuestionText).contains(u"cat"_s));

            QuestionTableEditor *editor = frame->Editor();
            EXPECT_TRUE(editor->document()->isUndoAvailable());
            editor->undo();
            file.StoreCurrentItem();
            EXPECT_EQ(lastReplaced->QuestionData(), lastBefore);
        }
    }
}

// Replace refuses a hit whose field cannot hold the replacement with a message, writes nothing
// and leaves the hit selected; Find Next goes on past it.
TEST_F(FindReplaceTest, ReplaceRefusesAHitItsFieldCannotHold)
{
    const QString path = fixture.temporaryPath(u"blank.oxa"_s);
    SmallExamFiles::writeBlankAnswers(path, {u"cat"_s});
    file().OpenFile(path);
    file().SelectNode(fixture.node({u"Exam A"_s, u"Question 2"_s}));
    FindReplaceState &state = file().FindState();
    state.ReplaceDialog().FindWhat = u"cat"_s;
    state.ReplaceDialog().ReplaceWith = u"Жcat"_s;
    const QString refused = u"A one-line field cannot hold the character \"Ж\" (U+0416): the text was not replaced."_s;

    EXPECT_TRUE(state.ReplaceClick());  // nothing selected yet: finds the question text's "cat"
    EXPECT_TRUE(state.ReplaceClick());  // replaces it, finds the answer
    EXPECT_TRUE(fixture.messages.texts().isEmpty());
    EXPECT_TRUE(state.ReplaceClick());  // the answer cannot hold it
    EXPECT_EQ(fixture.messages.texts(), QStringList{refused});
    EXPECT_EQ(file().GetSelectedText(), u"cat"_s);
    EXPECT_EQ(file().GetSelectedNode(), fixture.node({u"Exam A"_s, u"Question 2"_s}));
    EXPECT_TRUE(state.ReplaceDialogFindNext());
    EXPECT_EQ(file().GetSelectedNode(), fixture.node({u"Exam A"_s, u"Question 3"_s}));

    EXPECT_TRUE(file().SaveToFile(path));
    const auto *blank = dynamic_cast<TQuestion *>(fixture.node({u"Exam A"_s, u"Question 2"_s})->Item());
    EXPECT_EQ(storedAnswers(*blank), QStringList{u"cat"_s});
    EXPECT_EQ(plainTextOf(ReadQuestionTextBlocks(blank->QuestionData())->QuestionText), u"Name the Жcat"_s);
}

// Find and Replace reopen with the last find text selected, so that typing takes its place.
TEST_F(FindReplaceTest, TheDialogsReopenWithTheFindTextSelected)
{
    openStandard();
    for (const bool isFind : {true, false}) {
        SCOPED_TRACE(isFind ? "Find" : "Replace");
        const auto open = [this, isFind] {
            isFind ? file().Find() : file().Replace();
            return isFind ? file().FindDialog() : file().ReplaceDialog();
        };
        FindReplaceDialog *dialog = open();
        QTest::keyClicks(dialog->FindEdit(), u"cat"_s);
        dialog->reject();
        dialog = open();
        EXPECT_EQ(dialog->FindEdit()->selectedText(), u"cat"_s);
        QTest::keyClicks(dialog->FindEdit(), u"dog"_s);
        EXPECT_EQ(dialog->FindEdit()->text(), u"dog"_s);
        dialog->reject();
    }
}
