// The Import command of the Designer's main window, end to end: the wizard driven through its
// own pages, the questions added, the file saved, and the saved file read back and answered
// through the multiple-choice state the Manager's exam run scores with.
#include <MainFormUnit.h>

#include <ApplicationTitle.h>
#include <ExamDocument.h>
#include <ImportWizardFormUnit.h>
#include <MessageService.h>
#include <MultipleChoiceState.h>
#include <OXAMain.h>
#include <OXAQuestions.h>
#include <TempHome.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two questions: the first answered "B", the second "C, A".
constexpr char questionsText[] = "Pick files\r\n"
                                 "1. First question\r\n"
                                 "A. one\r\nB. two\r\nC. three\r\n"
                                 "Answer: B\r\n"
                                 "2. Second question\r\n"
                                 "A. red\r\nB. green\r\nC. blue\r\nD. white\r\n"
                                 "Answer: C, A\r\n"
                                 "Because.\r\n";

} // namespace

TEST(ImportCommandTest, ImportedQuestionsAreSavedAndAnsweredForFullMarks)
{
    SetApplicationTitle(u"Orvanta Designer"_s);
    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService scope(messages);
    const QString source = home.path() + u"/Networking.txt"_s;
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(questionsText);
    }
    TAppMainForm window({});
    window.show();
    QCoreApplication::processEvents();

    int wizards = 0;
    messages.setDialogHandler([&](QDialog &dialog) {
        auto *wizard = qobject_cast<TImportWizardForm *>(&dialog);
        EXPECT_NE(wizard, nullptr);
        if (!wizard)
            return int(QDialog::Rejected);
        ++wizards;
        dialog.show();
        auto *next = dialog.findChild<QPushButton *>(u"cmdNext"_s);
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
    EXPECT_EQ(wizards, 1);
    TExamFile &file = window.ExamFile();
    ASSERT_TRUE(file.IsOpen());
    ASSERT_EQ(file.Exams().Count(), 1);
    EXPECT_EQ(file.Exams().GetExam(0)->Count(), 2);

    const QString saved = home.path() + u"/Networking.oxa"_s;
    ASSERT_TRUE(file.SaveToFile(saved)) << messages.texts().join(u'\n').toStdString();
    file.CloseCommand();
    ASSERT_FALSE(file.IsOpen());

    QFile stored(saved);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    const std::unique_ptr<ExamDocument> read = ExamDocument::Read(stored);
    const TExam *exam = read->Exams().GetExam(0);
    ASSERT_EQ(exam->Count(), 2);
    qint32 maximum = 0;
    qint32 earned = 0;
    for (int i = 0; i < exam->Count(); ++i) {
        const auto *question = dynamic_cast<const TMultipleChoiceQuestion *>(exam->GetQuestion(i));
        ASSERT_NE(question, nullptr);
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
        // A wrong answer earns nothing.
        state.SetSelectedLetters(u"D"_s);
        EXPECT_EQ(state.EarnedPoints(), 0);
    }
    // The exam scores full marks on the 0..1000 scale.
    ASSERT_GT(maximum, 0);
    EXPECT_EQ(earned * 1000 / maximum, 1000);
}
