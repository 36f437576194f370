/*
 * Implements the designer fixture's setup and teardown and the shared read-back helpers. The
 * constructor gives the exam file the clearing inspector, so that each node load empties the
 * recording inspector the frames fill. It also shows the host window and waits for it to appear
 * before any test drives the frames. The helpers reopen a saved file through ExamDocument, so
 * tests check what was stored rather than what is in memory.
 */
#include "AuthoredFiles.h"

#include <ExamDocument.h>

#include <QFile>
#include <QTest>

ThroughDesignerTest::ThroughDesignerTest(bool framesFillFirstQuestion)
{
    // Attached before the window shows, so the first node the frames load already fills the
    // recording inspector.
    file.SetInspector(&designerInspector);
    if (framesFillFirstQuestion)
        fixture.host.fillFirst = [this](TQuestion &question) { fixture.frames().FillNewQuestion(question); };
    fixture.host.window.resize(900, 650);
    fixture.host.window.show();
    // EXPECT rather than ASSERT: a constructor cannot stop the test, but a window that never
    // appears is still reported.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&fixture.host.window));
}

ThroughDesignerTest::~ThroughDesignerTest()
{
    // Detaches the inspector before the members are destroyed, so the file keeps no pointer to it
    // during the fixture's teardown.
    file.SetInspector(nullptr);
}

// Lines end in CR LF as the import wizard receives them; the second question lists two answer
// letters and ends with an explanation line.
const char importedQuestionsText[] = "Pick files\r\n"
                                     "1. First question\r\n"
                                     "A. one\r\nB. two\r\nC. three\r\n"
                                     "Answer: B\r\n"
                                     "2. Second question\r\n"
                                     "A. red\r\nB. green\r\nC. blue\r\nD. white\r\n"
                                     "Answer: C, A\r\n"
                                     "Because.\r\n";

std::unique_ptr<ExamDocument> readBack(const QString &path)
{
    QFile stored(path);
    EXPECT_TRUE(stored.open(QIODevice::ReadOnly)) << path.toStdString();
    return ExamDocument::Read(stored);
}

std::unique_ptr<ExamDocument> saveAndReadBack(DesignerFixture &fixture, const QString &name)
{
    const QString path = fixture.temporaryPath(name);
    const bool saved = fixture.file().SaveToFile(path);
    EXPECT_TRUE(saved) << fixture.messages.texts().join(u'\n').toStdString();
    // Closes before the early return, so even a failed save leaves the fixture with no file open.
    fixture.file().Close();
    if (!saved)
        return nullptr;
    return readBack(path);
}
