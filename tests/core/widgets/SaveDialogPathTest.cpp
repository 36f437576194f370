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
