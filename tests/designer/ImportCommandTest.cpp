// The Import command of the Designer's main window, end to end: the wizard driven through its
// own pages, the questions added, the file saved, and the saved file read back and answered
// through the multiple-choice state the Manager's exam run scores with.
#include "AuthoredFiles.h"

#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <BuiltInStyles.h>
#include <ExamDocument.h>
#include <ImportWizardFormUnit.h>
#include <MessageService.h>
#include <MultipleChoiceState.h>
#include <OXAMain.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <RVFCodec.h>
#include <RVPropertyList.h>
#include <TempHome.h>

#include <OfficeRtf.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs File > Import with the wizard driven through its pages on the given source file.
// Answers how often the wizard was shown.
int importThroughTheCommand(TAppMainForm &window, RecordingMessageService &messages, const QString &source)
{
    int wizards = 0;
    messages.setDialogHandler([&](QDialog &dialog) {
        auto *wizard = qobject_cast<TImportWizardForm *>(&dialog);
        EXPECT_NE(wizard, nullptr);
        if (!wizard)
            return int(QDialog::Rejected);
        ++wizards;
        dialog.show();
        auto *next = dialog.findChild<QPushButton *>(u"cmdNext"_s);
        // The kind of the source is chosen on its page; the other pages keep their defaults.
        dialog.findChild<QRadioButton *>(source.endsWith(u".rtf"_s) ? u"rbRTF"_s : u"rbTXT"_s)->setChecked(true);
        for (int step = 0; step < 10 && !wizard->State().IsImported(); ++step) {
            if (wizard->State().Page() == 3)
                dialog.findChild<QLineEdit *>(u"txtImportFileName"_s)->setText(source);
            next->click();
        }
        return dialog.result();
    });
    QCoreApplication::processEvents();
    window.action(u"acFileImport"_s)->trigger();
    messages.setDialogHandler({});
    return wizards;
}

// File > Import of the test questions (or of the bytes given) from a source of the given name,
// written in a home of its own, into a window without a file.
struct TextSourceImport
{
    explicit TextSourceImport(const QString &name, const QByteArray &bytes = importedQuestionsText)
    {
        SetApplicationTitle(u"Orvanta Designer"_s);
        const QString source = home.path() + u"/"_s + name;
        writeAll(source, bytes);
        window.show();
        QCoreApplication::processEvents();
        wizards = importThroughTheCommand(window, messages, source);
    }

    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope{messages};
    TAppMainForm window{QStringList{}};
    int wizards = 0;
};

// The two imported questions, answered as stored, score full marks on the 0..1000 scale; a
// wrong answer earns nothing.
void expectImportedExamScoresFull(const TExam &exam)
{
    ASSERT_EQ(exam.Count(), 2);
    qint32 maximum = 0;
    qint32 earned = 0;
    for (int i = 0; i < exam.Count(); ++i) {
        const auto *question = dynamic_cast<const TMultipleChoiceQuestion *>(exam.GetQuestion(i));
        ASSERT_NE(question, nullptr);
        // Each question keeps the letters its answer line named.
        EXPECT_FALSE(question->AnswerData().isEmpty()) << i;
        MultipleChoiceQuestionFields fields;
        fields.Kind = question->QuestionType();
        fields.NumberOfChoices = question->NumberOfChoices();
        fields.Points = question->Complexity();
        fields.AnswerData = question->AnswerData();
        MultipleChoiceState state;
        state.Start(fields, false, nullptr);
        state.SetSelectedLetters(QString::fromLatin1(question->AnswerData()));
        EXPECT_GT(question->Complexity(), 0);
        EXPECT_EQ(state.EarnedPoints(), question->Complexity());
        maximum += question->Complexity();
        earned += state.EarnedPoints();
        state.SetSelectedLetters(u"D"_s);
        EXPECT_EQ(state.EarnedPoints(), 0);
    }
    ASSERT_GT(maximum, 0);
    EXPECT_EQ(earned * 1000 / maximum, 1000);
}

} // namespace

TEST(ImportCommandTest, ImportedQuestionsAreSavedAndAnsweredForFullMarks)
{
    TextSourceImport run(u"Networking.txt"_s);
    EXPECT_EQ(run.wizards, 1);
    TempHome &home = run.home;
    RecordingMessageService &messages = run.messages;
    TExamFile &file = run.window.ExamFile();
    ASSERT_TRUE(file.IsOpen());
    ASSERT_EQ(file.Exams().Count(), 1);
    EXPECT_EQ(file.Exams().GetExam(0)->Count(), 2);

    const QString saved = home.path() + u"/Networking.oxa"_s;
    ASSERT_TRUE(file.SaveToFile(saved)) << messages.texts().join(u'\n').toStdString();
    file.CloseCommand();
    ASSERT_FALSE(file.IsOpen());

    const std::unique_ptr<ExamDocument> read = readBack(saved);
    expectImportedExamScoresFull(*read->Exams().GetExam(0));
}

// A source named in a script the file cannot store titles the new file with what it can of its
// name; the file's own name keeps the whole name, and the save takes what the Title shows.
TEST(ImportCommandTest, ASourceNamedInAnotherScriptTitlesTheFileWithWhatItCanStore)
{
    TextSourceImport run(u"Жизнь Café.txt"_s);
    EXPECT_EQ(run.wizards, 1);
    TempHome &home = run.home;
    RecordingMessageService &messages = run.messages;
    TExamFile &file = run.window.ExamFile();
    ASSERT_TRUE(file.IsOpen());
    EXPECT_EQ(file.Properties().GetExamTitle(), u"Café"_s);
    EXPECT_EQ(file.GetTitleName(), u"Жизнь Café"_s);

    const QString saved = home.path() + u"/Жизнь Café.oxa"_s;
    ASSERT_TRUE(file.SaveToFile(saved)) << messages.texts().join(u'\n').toStdString();
    EXPECT_TRUE(messages.texts().isEmpty());
    file.CloseCommand();
    EXPECT_EQ(readBack(saved)->Properties().ExamTitle, u"Café"_s);
}

// A choice that an office suite wrote with the answer hidden after it ("No " and hidden "the answer
// is B") is imported, saved and shown as "No" alone; a hidden note between the question and its
// choices is not part of the question.
TEST(ImportCommandTest, HiddenRichTextNeverReachesTheImportedQuestion)
{
    TextSourceImport run(u"Hidden.rtf"_s,
                         officeRtf(officeParagraph("{\\loch\n1. Is it A?}") + officeParagraph(officeHiddenRun("note"))
                                   + officeParagraph("{\\loch\nA. Yes}")
                                   + officeParagraph("{\\loch\nB. No }" + officeHiddenRun("the answer is B"))
                                   + officeParagraph("{\\loch\nAnswer: B}")));
    EXPECT_EQ(run.wizards, 1);
    TExamFile &file = run.window.ExamFile();
    ASSERT_TRUE(file.IsOpen());
    const QString saved = run.home.path() + u"/Hidden.oxa"_s;
    ASSERT_TRUE(file.SaveToFile(saved)) << run.messages.texts().join(u'\n').toStdString();
    file.CloseCommand();

    const std::unique_ptr<ExamDocument> read = readBack(saved);
    ASSERT_EQ(read->Exams().Count(), 1);
    ASSERT_EQ(read->Exams().GetExam(0)->Count(), 1);
    const auto *question = dynamic_cast<const TMultipleChoiceQuestion *>(read->Exams().GetExam(0)->GetQuestion(0));
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->AnswerData(), QByteArray("B"));
    const std::optional<ChoiceQuestionData> data
        = ReadChoiceQuestionData(question->QuestionData(), question->NumberOfChoices(), false);
    ASSERT_TRUE(data.has_value());
    TRVStyle styles = makeBuiltInStyleTable();
    loadStylesRecord(styles, read->Styles());
    const RVStyleCounts counts = styleCountsOf(styles);
    EXPECT_EQ(documentPlainText(readRVFDocument(data->QuestionText, counts)), u"Is it A?"_s);
    ASSERT_EQ(data->ChoiceTexts.size(), 2);
    EXPECT_EQ(documentPlainText(readRVFDocument(data->ChoiceTexts[0], counts)), u"Yes"_s);
    EXPECT_EQ(documentPlainText(readRVFDocument(data->ChoiceTexts[1], counts)), u"No"_s);
}

// The same questions from a rich-text source, imported into a copy of the sample file: they
// come as one more exam after the sample's own, which stay as they were.
TEST(ImportCommandTest, RichTextSourceIntoAnOpenFileAddsOneExamThatScoresFull)
{
    SetApplicationTitle(u"Orvanta Designer"_s);
    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope(messages);
    const QString copy = home.path() + u"/Sample.oxa"_s;
    ASSERT_TRUE(QFile::copy(QStringLiteral(OXA_SAMPLES_DIR "/Sample.oxa"), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    const std::unique_ptr<ExamDocument> original = readBack(copy);
    const QString source = home.path() + u"/Networking.rtf"_s;
    writeAll(source, "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}\\f0 Pick files\\par\n"
                      "1. First question\\par A. one\\par B. two\\par C. three\\par Answer: B\\par\n"
                      "2. Second question\\par A. red\\par B. {\\b green}\\par C. blue\\par D. white\\par\n"
                      "Answer: C, A\\par Because.\\par}");

    TAppMainForm window({copy});
    window.show();
    QCoreApplication::processEvents();
    TExamFile &file = window.ExamFile();
    ASSERT_TRUE(file.IsOpen()) << messages.texts().join(u'\n').toStdString();
    const int examsBefore = file.Exams().Count();
    ASSERT_EQ(examsBefore, original->Exams().Count());

    EXPECT_EQ(importThroughTheCommand(window, messages, source), 1);
    ASSERT_EQ(file.Exams().Count(), examsBefore + 1);
    ASSERT_TRUE(file.SaveToFile(copy)) << messages.texts().join(u'\n').toStdString();
    file.CloseCommand();

    const std::unique_ptr<ExamDocument> read = readBack(copy);
    ASSERT_EQ(read->Exams().Count(), examsBefore + 1);
    for (int e = 0; e < examsBefore; ++e) {
        EXPECT_EQ(read->Exams().GetExam(e)->Count(), original->Exams().GetExam(e)->Count()) << e;
        for (int q = 0; q < original->Exams().GetExam(e)->Count(); ++q)
            EXPECT_EQ(read->Exams().GetExam(e)->GetQuestion(q)->QuestionData(),
                      original->Exams().GetExam(e)->GetQuestion(q)->QuestionData())
                << e << "/" << q;
    }
    const TExam *imported = read->Exams().GetExam(examsBefore);
    expectImportedExamScoresFull(*imported);
    const auto *second = dynamic_cast<const TMultipleChoiceQuestion *>(imported->GetQuestion(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->AnswerData(), QByteArray("AC"));
}

namespace {

class DiscardingTarget : public IImportTarget
{
public:
    void ImportQuestions(const QByteArray &, const TImportArray &, const TRVStyle &, const QString &,
                         const ImportProgress &) override
    {
    }
};

} // namespace

// The wizard on its own: after preparing the preview its bar is never left running as "busy",
// and a source numbered past 999 is pointed out.
TEST(ImportCommandTest, WizardBarEndsAndNumberingPast999IsPointedOut)
{
    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope(messages);
    QByteArray many;
    for (int n = 1; n <= 1200; ++n)
        many += QByteArray::number(n) + ". Question\nA. a\nAnswer: A\n";
    struct Case
    {
        const char *name;
        QByteArray source;
        int items;
        int warnings;
    };
    const Case cases[] = {{"empty", "", 0, 0}, {"one line", "1. Q\n", 1, 0}, {"1,200 questions", many, 999, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const QString source = home.path() + u"/source.txt"_s;
        writeAll(source, c.source);
        DiscardingTarget target;
        TImportWizardForm wizard(target);
        wizard.show();
        auto *next = wizard.findChild<QPushButton *>(u"cmdNext"_s);
        while (wizard.State().Page() < 5) {
            if (wizard.State().Page() == 3)
                wizard.findChild<QLineEdit *>(u"txtImportFileName"_s)->setText(source);
            next->click();
        }
        const auto *bar = wizard.findChild<QProgressBar *>(u"pbImportStatus"_s);
        EXPECT_LT(bar->minimum(), bar->maximum());
        EXPECT_EQ(wizard.State().Items().size(), c.items);
        EXPECT_EQ(messages.texts().size(), c.warnings) << messages.texts().join(u'\n').toStdString();
        EXPECT_TRUE(next->isEnabled());
    }
}
