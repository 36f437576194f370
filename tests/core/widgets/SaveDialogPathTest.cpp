#include <MessageService.h>
#include <SaveDialogPath.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// A save dialog in folder w, where dl links to ../deep/sub and w/report.pdf exists.
struct LinkedFolders
{
    LinkedFolders()
    {
        QDir(dir.path()).mkpath(u"w"_s);
        QDir(dir.path()).mkpath(u"deep/sub"_s);
        QFile::link(u"../deep/sub"_s, dir.filePath(u"w/dl"_s));
        QFile report(dir.filePath(u"w/report.pdf"_s));
        report.open(QIODevice::WriteOnly);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(u"pdf"_s);
        dialog.setDirectory(dir.filePath(u"w"_s));
    }
    void type(const QString &text) { dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(text); }

    QTemporaryDir dir;
    QFileDialog dialog;
};

} // namespace

// A typed path keeps its steps back, which only the system can resolve, and gets the default
// suffix where none was typed; a plain name is the dialog's own answer.
TEST(ChosenSavePath, KeepsTheTypedStepsBack)
{
    LinkedFolders f;
    const QString w = f.dir.filePath(u"w"_s);
    const struct
    {
        QString typed;
        QString chosen;
    } cases[] = {
        {u"dl/../report.pdf"_s, w + u"/dl/../report.pdf"_s},
        {u"dl/../report"_s, w + u"/dl/../report.pdf"_s},
        {w + u"/dl/../other.pdf"_s, w + u"/dl/../other.pdf"_s},
        {u"report.pdf"_s, w + u"/report.pdf"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        f.type(c.typed);
        EXPECT_EQ(ChosenSavePath(f.dialog).toStdString(), c.chosen.toStdString());
    }
}

// The question before a file is replaced is about the file the save writes: "dl/../report.pdf"
// writes deep/report.pdf, whatever w/report.pdf is. A No shows the dialog again.
TEST(RunSaveDialog, AsksAboutTheFileWritten)
{
    LinkedFolders f;
    RecordingMessageService messages;
    const ScopedMessageService installed(messages);
    int shown = 0;
    messages.setDialogHandler([&shown](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(u"dl/../report.pdf"_s);
        return int(++shown == 1 ? QDialog::Accepted : QDialog::Rejected);
    });
    const QString typed = f.dir.filePath(u"w/dl/../report.pdf"_s);
    EXPECT_EQ(RunSaveDialog(f.dialog), typed);
    EXPECT_TRUE(messages.texts().isEmpty());

    QFile(f.dir.filePath(u"deep/report.pdf"_s)).open(QIODevice::WriteOnly);
    const QString question = f.dir.filePath(u"deep/report.pdf"_s) + u" already exists.\nDo you want to replace it?"_s;
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        shown = 0;
        messages.clear();
        messages.queueAnswer(answer);
        EXPECT_EQ(RunSaveDialog(f.dialog), answer == IDYES ? typed : QString());
        ASSERT_EQ(messages.texts(), QStringList{question});
        EXPECT_EQ(messages.requests().first().flags & MessageBoxFlags::DefaultMask, MessageBoxFlags::DefaultButton2);
        EXPECT_EQ(shown, answer == IDYES ? 1 : 2);
    }
}
