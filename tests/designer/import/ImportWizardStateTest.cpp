/*
 * Tests the import wizard's page logic with no widgets. A FakeTarget stands in for the import
 * destination and samples the wizard's state from inside the import call. The tests step the
 * wizard with Next, which comes back empty when a page is accepted and with the warning text when
 * it refuses. They then check the page number, captions, chosen file, preview rows and any
 * exception that escapes. Sources are written into a QTemporaryDir, so each test reads only bytes
 * it wrote.
 */
#include <FileErrors.h>
#include <ImportWizardState.h>
#include <RtfReader.h>
#include <HangGuard.h>
#include <NonRegularFiles.h>
#include <ReadLockedFile.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps a reference to the wizard so that ImportQuestions can read CanClose and HeaderTitle while
// the import is still running.
class FakeTarget : public IImportTarget
{
public:
    explicit FakeTarget(const ImportWizardState &wizard) : m_wizard(wizard) {}

    void ImportQuestions(const QByteArray &description, const TImportArray &questions, const TRVStyle &,
                         const QString &name, const ImportProgress &) override
    {
        calls.append(name);
        count = int(questions.size());
        hasDescription = !description.isEmpty();
        couldClose = m_wizard.CanClose();
        header = m_wizard.HeaderTitle();
    }

    QStringList calls;
    int count = -1;
    bool hasDescription = false;
    // Starts true, so a false afterwards can only come from CanClose refusing during the call.
    bool couldClose = true;
    QString header;

private:
    const ImportWizardState &m_wizard;
};

// Returns the full path inside dir, as SetFileName takes it; the QFile closes on leaving scope, so
// the bytes are on disk before the wizard opens them.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    QFile file(dir.filePath(name));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return file.fileName();
}

// Walks a wizard for a text source to the page before the preview, with the file chosen.
void chooseTextSource(ImportWizardState &wizard, FakeTarget &target, const QString &name)
{
    // The first Next leaves the overview, the second accepts the default text kind, and the third
    // checks the name, leaving the wizard on page 4 with nothing parsed yet.
    wizard.Next(target);
    wizard.Next(target);
    wizard.SetFileName(name);
    wizard.Next(target);
}

} // namespace

TEST(ImportWizardState, WalksThePagesWithTheirTexts)
{
    ImportWizardState wizard;
    FakeTarget target(wizard);
    EXPECT_EQ(wizard.Caption(), u"Import Wizard - Step 1 of 6"_s);
    EXPECT_EQ(wizard.HeaderTitle(), u"Overview"_s);
    EXPECT_FALSE(wizard.IsBackEnabled());
    EXPECT_EQ(wizard.NextText(), u"&Next >"_s);
    EXPECT_FALSE(wizard.Next(target));
    EXPECT_EQ(wizard.HeaderTitle(), u"Select Source File Type"_s);
    EXPECT_TRUE(wizard.IsBackEnabled());
    wizard.Back();
    EXPECT_EQ(wizard.Page(), 1);
    EXPECT_FALSE(wizard.IsBackEnabled());
}

TEST(ImportWizardState, SourceFilePageWarnsAndForgetsTheNameWhenTheKindChanges)
{
    QTemporaryDir dir;
    const QString text = writeFile(dir, u"questions.txt"_s, "1. Q\n");
    ImportWizardState wizard;
    FakeTarget target(wizard);
    wizard.Next(target);
    wizard.Next(target);
    ASSERT_EQ(wizard.Page(), 3);
    EXPECT_EQ(wizard.FileFilter(), u"Text Files (*.txt)|*.txt"_s);
    // A name of spaces only counts as no name.
    wizard.SetFileName(u"   "_s);
    EXPECT_EQ(wizard.Next(target), u"Please select a file to import."_s);
    wizard.SetFileName(dir.filePath(u"missing.txt"_s));
    EXPECT_EQ(wizard.Next(target), u"Selected file does not exist."_s);
    // A folder gets the same text as a missing path, and each refusal leaves the wizard on the
    // page it was on.
    wizard.SetFileName(dir.path()); // a folder is no file
    EXPECT_EQ(wizard.Next(target), u"Selected file does not exist."_s);
    EXPECT_EQ(wizard.Page(), 3);
    wizard.SetFileName(u" "_s + text + u" "_s);
    EXPECT_FALSE(wizard.Next(target));
    EXPECT_EQ(wizard.FileName(), text);
    EXPECT_EQ(wizard.Page(), 4);

    wizard.Back();
    EXPECT_EQ(wizard.FileName(), text); // same kind: kept
    wizard.Back();
    // With the same kind the name was kept; choosing another kind clears it once the file page is
    // reached again, and the filter follows the kind.
    wizard.SetSourceKind(ImportSourceKind::Rtf);
    wizard.Next(target);
    EXPECT_TRUE(wizard.FileName().isEmpty());
    EXPECT_EQ(wizard.FileFilter(), u"Rich Text Format Files (*.rtf)|*.rtf"_s);
}

// A pipe chosen as the source once froze the wizard at "Preparing Preview". The source page
// now refuses a pipe, a socket or a device with its name; one put in the file's place after
// that page is refused by the read itself.
TEST(ImportWizardState, PipesAndDevicesAreRefusedAsSources)
{
    QTemporaryDir dir;
    // Each special file comes with a label and the exact refusal text expected for it; the trace
    // names the kind that fails.
    for (const SpecialFile &special : makeSpecialFiles(dir.path(), u"questions.txt"_s)) {
        SCOPED_TRACE(special.label);
        ImportWizardState wizard;
        FakeTarget target(wizard);
        wizard.Next(target);
        wizard.Next(target);
        wizard.SetFileName(special.path);
        EXPECT_EQ(wizard.Next(target), special.refusal());
        EXPECT_EQ(wizard.Page(), 3);
    }

    const QString text = writeFile(dir, u"swapped.txt"_s, "1. Q\nA. a\nAnswer: A\n");
    ImportWizardState wizard;
    FakeTarget target(wizard);
    chooseTextSource(wizard, target, text);
    ASSERT_EQ(wizard.Page(), 4);
    // The accepted text file is swapped for a pipe of the same name after page 3 checked it, so
    // this refusal can only come from the read itself.
    ASSERT_TRUE(QFile::remove(text));
    const SpecialFile pipe = makeSpecialFiles(dir.path(), u"swapped.txt"_s).front();
    try {
        // The read refuses by throwing ENotRegularFile, not by returning a warning; afterwards the
        // wizard is idle and the target was never called.
        wizard.Next(target);
        FAIL() << "the pipe was read";
    } catch (const ENotRegularFile &error) {
        EXPECT_EQ(error.Message(), pipe.refusal());
    }
    EXPECT_FALSE(wizard.IsBusy());
    EXPECT_TRUE(target.calls.isEmpty());
}

// A regular file of size 0 whose read waits for ever (/proc/kmsg) passed the source page and
// froze the wizard at the next step. Its read now ends with a message naming it, the wizard
// idle on the preview page and nothing imported.
TEST(ImportWizardState, SourceWhoseReadWaitsReturnsWithAMessage)
{
    const std::optional<QString> waiting = waitingSystemFile();
    if (!waiting)
        GTEST_SKIP() << "no file of the system that waits on read can be opened here";
    const HangGuard guard(60, "importing from /proc/kmsg");
    ImportWizardState wizard;
    FakeTarget target(wizard);
    chooseTextSource(wizard, target, *waiting);
    ASSERT_EQ(wizard.Page(), 4);
    try {
        wizard.Next(target);
        FAIL() << "the source was read";
    } catch (const EInOutError &error) {
        EXPECT_EQ(error.Message(), readWouldWaitText(*waiting));
    }
    EXPECT_FALSE(wizard.IsBusy());
    EXPECT_TRUE(target.calls.isEmpty());
}

TEST(ImportWizardState, PreviewsAndImportsIntoTheTarget)
{
    QTemporaryDir dir;
    // The line before "1." becomes the description, question 2 counts though it has no choices,
    // and the answer keeps its written order "B, A".
    const QString name = writeFile(dir, u"Network Quiz.txt"_s, "About\n1. Q\nA. a\nB. b\nAnswer: B, A\n2. R\n");
    ImportWizardState wizard;
    FakeTarget target(wizard);
    chooseTextSource(wizard, target, name);
    QStringList labels;
    const ImportProgress progress{[&labels](const QString &text) { labels.append(text); }, {}, {}};
    EXPECT_FALSE(wizard.Next(target, progress));
    EXPECT_EQ(wizard.Page(), 5);
    EXPECT_EQ(wizard.HeaderTitle(), u"Import Preview"_s);
    EXPECT_EQ(labels.last(), u"Importing:"_s);
    // The description takes the first row, then one row per question.
    EXPECT_EQ(wizard.Items(), (QStringList{u"Description"_s, u"Question 1"_s, u"Question 2"_s}));
    EXPECT_EQ(documentPlainText(wizard.PreviewOf(1)), u"Q\n\nA. a\nB. b\n\nAnswer: B, A"_s);
    EXPECT_FALSE(wizard.ParseWarning());
    EXPECT_EQ(documentPlainText(wizard.PreviewOf(0)), u"About"_s);

    wizard.Next(target);
    EXPECT_EQ(wizard.NextText(), u"Import"_s);
    wizard.Back();
    EXPECT_EQ(wizard.Items().size(), 3); // shown again, not parsed again
    wizard.Next(target);
    // Next on the Import page imports once, under the file's base name without ".txt", with two
    // questions and a non-empty description.
    EXPECT_FALSE(wizard.Next(target));
    EXPECT_EQ(target.calls, QStringList{u"Network Quiz"_s});
    EXPECT_EQ(target.count, 2);
    EXPECT_TRUE(target.hasDescription);
    // Sampled inside the call: mid-import the wizard refuses to close and shows "Import in
    // Progress"; after the call, closing is allowed.
    EXPECT_FALSE(target.couldClose);
    EXPECT_EQ(target.header, u"Import in Progress"_s);
    EXPECT_TRUE(wizard.IsImported());
    EXPECT_TRUE(wizard.CanClose());
}

TEST(ImportWizardState, ParseErrorLeavesThePreviewUsable)
{
    QTemporaryDir dir;
    const QString name = writeFile(dir, u"broken.rtf"_s, "{\\rtf1 cut");
    ImportWizardState wizard;
    FakeTarget target(wizard);
    wizard.Next(target);
    wizard.SetSourceKind(ImportSourceKind::Rtf);
    wizard.Next(target);
    wizard.SetFileName(name);
    wizard.Next(target);
    // The parse runs on leaving page 4 and throws, yet the wizard is already on page 5, with Next
    // enabled to try again, closing allowed and no rows kept.
    EXPECT_THROW(wizard.Next(target), RtfReadError);
    EXPECT_EQ(wizard.Page(), 5);
    EXPECT_TRUE(wizard.IsNextEnabled());
    EXPECT_TRUE(wizard.CanClose());
    EXPECT_TRUE(wizard.Items().isEmpty());
}

TEST(ImportWizardState, WarnsWhenTheSourceGoesOnPastQuestion999)
{
    QByteArray source;
    for (int n = 1; n <= 1200; ++n)
        source += QByteArray::number(n) + ". Question\nA. a\nAnswer: A\n";
    QTemporaryDir dir;
    const QString name = writeFile(dir, u"many.txt"_s, source);
    ImportWizardState wizard;
    FakeTarget target(wizard);
    chooseTextSource(wizard, target, name);
    wizard.Next(target);
    // Questions 1 to 999 get a row each and no description row appears; questions 1000 to 1200 go
    // into Question 999.
    EXPECT_EQ(wizard.Items().size(), 999);
    EXPECT_EQ(wizard.ParseWarning(),
              u"The source goes on past the highest question number the delimiter can hold. From line 2998 "
              "(\"1000. Question\") on, the lines are imported as part of Question 999."_s);
}

TEST(ImportWizardState, RunningOutOfMemoryWhileParsingKeepsNothing)
{
    QTemporaryDir dir;
    const QString name = writeFile(dir, u"q.txt"_s, "1. Q\n2. R\n3. S\n");
    ImportWizardState wizard;
    FakeTarget target(wizard);
    chooseTextSource(wizard, target, name);
    // The third ImportProgress callback gets a position; throwing std::bad_alloc when it reports 2
    // stands for memory running out partway.
    const ImportProgress failing{{}, {}, [](int position) {
                                     if (position == 2)
                                         throw std::bad_alloc();
                                 }};
    // The exception escapes Next, and neither the preview rows nor the parser keep any question
    // read before it.
    EXPECT_THROW(wizard.Next(target, failing), std::bad_alloc);
    EXPECT_EQ(wizard.Page(), 5);
    EXPECT_TRUE(wizard.CanClose());
    EXPECT_TRUE(wizard.Items().isEmpty());
    EXPECT_TRUE(wizard.Parser().Questions().empty());
}
