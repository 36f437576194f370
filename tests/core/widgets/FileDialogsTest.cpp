#include <FileDialogs.h>
#include <FileNameText.h>
#include <MessageService.h>
#include <PrintTargetDialog.h>
#include <ProgramStart.h>
#include <SaveDialogPath.h>

#include <HangGuard.h>
#include <NonRegularFiles.h>
#include <Registry.h>
#include <TempHome.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString commentOf(const QString &mimeType)
{
    return QMimeDatabase().mimeTypeForName(mimeType).comment();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lets the dialog's file list take in what its gatherer found until every listed name of
// folder has its type, as the list and its completer show them.
void waitForTypes(QFileDialog &dialog, const QString &folder)
{
    auto *model = dialog.findChild<QFileSystemModel *>();
    ASSERT_NE(model, nullptr);
    const QModelIndex parent = model->index(folder);
    ASSERT_TRUE(parent.isValid());
    while (model->canFetchMore(parent) || model->rowCount(parent) == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        while (model->type(index).isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_FALSE(model->data(index, Qt::DecorationRole).isNull()) << model->fileName(index).toStdString();
    }
}

} // namespace

// Types come from names alone: a file whose bytes say otherwise keeps the type of its name.
TEST(NameOnlyFileIconProvider, TellsTypesByNameWithoutReadingFiles)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(u"notes.pdf"_s), "plain text, no PDF");
    writeFile(dir.filePath(u"picture.gif"_s), "%PDF-1.4");
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"folder.pdf"_s));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(u"queue.txt"_s)).constData(), 0600), 0);
    const NameOnlyFileIconProvider provider;
    const struct
    {
        const char *name;
        QString type;
    } cases[] = {
        {"notes.pdf", commentOf(u"application/pdf"_s)},
        {"picture.gif", commentOf(u"image/gif"_s)},
        {"folder.pdf", u"Folder"_s},
        {"queue.txt", commentOf(u"text/plain"_s)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QFileInfo info(dir.filePath(QString::fromLatin1(c.name)));
        EXPECT_EQ(provider.type(info), c.type);
        EXPECT_FALSE(provider.icon(info).isNull());
    }
    EXPECT_EQ(provider.type(QFileInfo(u"/"_s)), u"Drive"_s);
}

// A file dialog shown on a folder lists every name with its type and icon and closes: a pipe
// there, or a file of the system whose read waits (the dialog once read /proc/kmsg to tell its
// type and froze the program), is never read.
TEST(FileDialogs, DialogOnFolderWithFilesThatWaitReturns)
{
    const HangGuard guard(240, "a file dialog listing a pipe or /proc");
    QTemporaryDir dir;
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(u"pipe"_s)).constData(), 0600), 0);
    writeFile(dir.filePath(u"exam.oxa"_s), "x");
    QStringList folders{dir.path()};
    if (waitingSystemFile())
        folders.append(u"/proc"_s);
    for (const QString &folder : std::as_const(folders)) {
        SCOPED_TRACE(folder.toStdString());
        QFileDialog dialog;
        PrepareFileDialog(dialog);
        dialog.setDirectory(folder);
        dialog.show();
        waitForTypes(dialog, folder);
        dialog.close();
    }
}

// Qt reads its own settings file whenever a file dialog is made; a pipe in its place kept the
// dialog, and the program, waiting for ever. Such a file is left alone, said at the start, and
// the dialogs open and close as on a fresh account; a real file is used and left as it was.
TEST(FileDialogs, DialogOpensWhenQtsOwnSettingsFileIsNoFile)
{
    const HangGuard guard(240, "a file dialog whose settings file is a pipe");
    const struct
    {
        const char *label;
        std::optional<NonFile> what;   // nothing: a file
    } files[] = {{"pipe", NonFile::Pipe}, {"folder", NonFile::Folder}, {"file", std::nullopt}};
    for (const auto &file : files) {
        SCOPED_TRACE(file.label);
        const TempHome home;
        const QString path = ToolkitSettingsPath();
        ASSERT_EQ(QFileInfo(path).absolutePath(), home.configPath());
        std::optional<QString> problem;
        if (file.what)
            problem = u"The settings file \"%1\" is %2, not a file. The default settings are used, and no settings "
                      u"are saved."_s.arg(path, makeNonFile(path, *file.what));
        else
            writeFile(path, "[Other]\nkept=1\n");
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner | QFileDevice::ReadOther));
        EXPECT_EQ(KeepToolkitSettingsToAFile(), problem);
        EXPECT_EQ(StartProblems({}, {}), problem ? QStringList{*problem} : QStringList{});
        const QFileInfo before(path);
        {
            QFileDialog dialog;
            PrepareFileDialog(dialog);
            dialog.setDirectory(home.path());
            dialog.show();
            dialog.close();
        }
        // Qt wrote its settings on closing: into the file when it is one, elsewhere when not.
        const QFileInfo after(path);
        EXPECT_EQ(after.isFile(), before.isFile());
        EXPECT_EQ(after.permissions(), before.permissions());
        if (!problem) {
            const QByteArray written = readFile(path);
            EXPECT_TRUE(written.contains("kept=1")) << written.toStdString();
            EXPECT_TRUE(written.contains("[FileDialog]")) << written.toStdString();
        }
        QFile::remove(path);
        QDir().rmdir(path);
        EXPECT_FALSE(KeepToolkitSettingsToAFile().has_value());
    }
}

// A name in a save dialog that stands for a folder whose name is not text (the list shows it
// with U+FFFD) is that folder; once another folder reads the same, the path is refused with the
// name it may stand for, and nothing is chosen.
TEST(FileDialogs, SaveDialogTakesANameThatIsNotTextUnlessTwoReadTheSame)
{
    QTemporaryDir dir;
    const QByteArray latin1 = QFile::encodeName(dir.path()) + "/caf\xE9";
    ASSERT_EQ(::mkdir(latin1.constData(), 0700), 0);
    // Qt's removal of the temporary folder cannot name what is not text.
    const auto removeLatin1 = qScopeGuard([&latin1] { ::rmdir(latin1.constData()); });
    RecordingMessageService messages;
    const ScopedMessageService installed(messages);
    const QString typed = dir.path() + u"/caf\uFFFD/report.pdf"_s;
    messages.setDialogHandler([&typed](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(u"fileNameEdit"_s)->setText(typed);
        return int(QDialog::Accepted);
    });
    const auto choose = [] {
        QFileDialog dialog;
        dialog.setDefaultSuffix(u"pdf"_s);
        return RunSaveDialog(dialog);
    };
    EXPECT_EQ(SystemFileName(choose()), latin1 + "/report.pdf");
    EXPECT_TRUE(messages.texts().isEmpty());
    ASSERT_EQ(::mkdir((QFile::encodeName(dir.path()) + "/caf\xEF\xBF\xBD").constData(), 0700), 0);
    EXPECT_TRUE(choose().isEmpty());
    EXPECT_EQ(messages.texts(),
              QStringList{u"The file name \"caf\\xE9\" cannot be used: it holds bytes that are not valid text "
                          u"(shown here as \\xNN)."_s});
}

// Print on a system with no printer once did nothing and said nothing.
TEST(PrintTargetDialog, PrintWithNoPrinterSaysSo)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this system has printers";
    RecordingMessageService messages;
    const ScopedMessageService installed(messages);
    messages.setDialogHandler([](QDialog &dialog) {
        EXPECT_NE(qobject_cast<QPrintDialog *>(&dialog), nullptr);
        return int(QDialog::Accepted);
    });
    QPrinter printer;
    EXPECT_EQ(ChoosePrintTarget(printer, nullptr, u"Score Report"_s), PrintTarget::Cancelled);
    EXPECT_EQ(messages.texts(), QStringList{NoPrinterText()});
}
