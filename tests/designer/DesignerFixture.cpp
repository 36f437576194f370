/*
 * Builds the test doubles and setup shared by the designer tests. FakeExamFileHost stands in for
 * the main window: it records what the document controller tells it and answers its dialogs from
 * queued or preset values. FakeFrame and LoggingPropertiesFrame append a "Name.Operation" line to
 * one shared log for each frame call, so tests can check the order of calls across frames.
 * DesignerFixture wires a TExamFile to the host and to a frame collection built by a factory,
 * using either those logging frames or the standard ones. File, tree and rich-text helpers round
 * it out.
 */
#include "DesignerFixture.h"

#include <BuiltInStyles.h>
#include <ExplorerModel.h>
#include <ExplorerTree.h>
#include <OXAMain.h>
#include <OXAStream.h>
#include <RVDocument.h>
#include <RVFCodec.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// The tree and panel are children of window, which owns and deletes them; the layout stacks them
// vertically.
FakeExamFileHost::FakeExamFileHost()
    : tree(new ExplorerView(&window))
    , panel(new QWidget(&window))
{
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(tree);
    layout->addWidget(panel);
}

void FakeExamFileHost::SetCommentTexts(const QString &, const QString &)
{
}

void FakeExamFileHost::BeginWorkAreaUpdate()
{
    // Begin and end calls change one counter, so balanced nesting leaves lockCount at 0.
    ++lockCount;
}

void FakeExamFileHost::EndWorkAreaUpdate()
{
    --lockCount;
}

std::optional<NewQuestionChoice> FakeExamFileHost::ChooseNewQuestion(bool)
{
    // With nothing queued, it returns a default-constructed choice (a value, not nullopt); a
    // queued nullopt is handed back as it is.
    if (newQuestionAnswers.empty())
        return NewQuestionChoice{};
    std::optional<NewQuestionChoice> answer = newQuestionAnswers.front();
    newQuestionAnswers.pop_front();
    return answer;
}

std::optional<MoveTarget> FakeExamFileHost::ChooseMoveTarget(TExamCollection &, TExam *, TQuestionSet *, bool,
                                                             const std::function<bool(const MoveTarget &)> &accepts)
{
    // Keeps the controller's acceptance check for the test to call, and gives back the same
    // moveAnswer on every call.
    lastMoveCheck = accepts;
    ++moveDialogCount;
    return moveAnswer;
}

void FakeExamFileHost::FillFirstQuestion(TQuestion &question)
{
    if (fillFirst)
        fillFirst(question);
    else
        question.SetQuestionData(QByteArray("first"));
}

// log and loadHook are held by reference, so both must outlive the frame; the fixture's members
// do.
FakeFrame::FakeFrame(const QString &name, QStringList &log, std::function<void(const QString &)> &loadHook,
                     QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_log(log)
    , m_loadHook(loadHook)
{
}

void FakeFrame::SetVisible(bool value)
{
    m_log.append(m_name + u".SetVisible("_s + (value ? u"1"_s : u"0"_s) + u")"_s);
    setVisible(value);
}

void FakeFrame::SetActivePage(quint8 value)
{
    m_log.append(m_name + u".SetActivePage("_s + QString::number(value) + u")"_s);
    page = value;
}

void FakeFrame::SetShowAnswer(bool value)
{
    m_log.append(m_name + u".SetShowAnswer("_s + (value ? u"1"_s : u"0"_s) + u")"_s);
    showAnswer = value;
}

void FakeFrame::ResetView()
{
    m_log.append(m_name + u".ResetView"_s);
    // Forgets the item and the page, but keeps showAnswer.
    item = nullptr;
    page = 0;
}

void FakeFrame::FocusQuestionText()
{
    m_log.append(m_name + u".FocusQuestionText"_s);
}

void FakeFrame::LoadItem(DocumentItem *loaded)
{
    m_log.append(m_name + u".LoadItem"_s);
    // The item is stored before the hook runs, so the hook sees the frame already loaded.
    item = loaded;
    if (m_loadHook)
        m_loadHook(m_name);
}

void FakeFrame::StoreItem(DocumentItem *stored)
{
    m_log.append(m_name + u".StoreItem"_s);
    // A frame stores only into the item it holds.
    EXPECT_EQ(stored, item) << m_name.toStdString();
}

void FakeFrame::ClearItem()
{
    m_log.append(m_name + u".ClearItem"_s);
    item = nullptr;
}

// The wiring's document, propertiesDocument and styles pointers are dereferenced here and must not
// be null.
LoggingPropertiesFrame::LoggingPropertiesFrame(const FrameWiring &wiring, QStringList &log,
                                               std::function<void(const QString &)> &loadHook, QWidget *parent)
    : TPropertiesFrame(*wiring.document, *wiring.propertiesDocument, *wiring.styles, parent)
    , m_log(log)
    , m_loadHook(loadHook)
{
    SetModifiedNotifier(wiring.modified);
}

void LoggingPropertiesFrame::logCall(const QString &operation)
{
    m_log.append(frameName(FrameSlot::Properties) + u'.' + operation);
}

void LoggingPropertiesFrame::SetVisible(bool value)
{
    logCall(u"SetVisible("_s + (value ? u"1"_s : u"0"_s) + u")"_s);
    // Each override logs before calling the base, so its entry precedes any entries that the
    // base's work causes.
    TPropertiesFrame::SetVisible(value);
}

void LoggingPropertiesFrame::SetActivePage(quint8 value)
{
    logCall(u"SetActivePage("_s + QString::number(value) + u")"_s);
    TPropertiesFrame::SetActivePage(value);
}

void LoggingPropertiesFrame::SetShowAnswer(bool value)
{
    logCall(u"SetShowAnswer("_s + (value ? u"1"_s : u"0"_s) + u")"_s);
    TPropertiesFrame::SetShowAnswer(value);
}

void LoggingPropertiesFrame::ResetView()
{
    logCall(u"ResetView"_s);
    TPropertiesFrame::ResetView();
}

void LoggingPropertiesFrame::FocusQuestionText()
{
    logCall(u"FocusQuestionText"_s);
    TPropertiesFrame::FocusQuestionText();
}

void LoggingPropertiesFrame::LoadItem(DocumentItem *item)
{
    logCall(u"LoadItem"_s);
    TPropertiesFrame::LoadItem(item);
    // The hook runs only after the base frame has loaded the item.
    if (m_loadHook)
        m_loadHook(frameName(FrameSlot::Properties));
}

void LoggingPropertiesFrame::StoreItem(DocumentItem *item)
{
    logCall(u"StoreItem"_s);
    TPropertiesFrame::StoreItem(item);
}

void LoggingPropertiesFrame::ClearItem()
{
    logCall(u"ClearItem"_s);
    TPropertiesFrame::ClearItem();
}

void LoggingPropertiesFrame::RefreshPreview()
{
    logCall(u"RefreshPreview"_s);
    TPropertiesFrame::RefreshPreview();
}

void LoggingPropertiesFrame::CloseCalculator()
{
    logCall(u"CloseCalculator"_s);
    TPropertiesFrame::CloseCalculator();
}

// Indexed by the slot's integer value, so the entries must follow FrameSlot's value order.
QString frameName(FrameSlot slot)
{
    static const char16_t *names[] = {u"Text",       u"Blank",     u"Properties", u"Exam",     u"Image",
                                      u"PointAndShot", u"Tree",   u"CaseStudy",  u"Connect",  u"HotArea"};
    return QString::fromUtf16(names[int(slot)]);
}

DesignerFixture::DesignerFixture(bool withFakeFrames, IInspectorBinding *inspector)
{
    // Built before the file because TExamFile is given a reference to styles.
    styles = makeBuiltInStyleTable();
    m_file = std::make_unique<TExamFile>(host, *host.tree, styles);
    TDesignerFrameCollection::FrameFactory factory;
    // The wiring is copied into the factory lambda; the lambda also captures this for frameLog and
    // loadHook.
    FrameWiring wiring = m_file->ContentFrameWiring();
    if (withFakeFrames) {
        factory = [this, wiring](FrameSlot slot, QWidget *panel) -> QWidget * {
            if (slot == FrameSlot::Properties)
                return new LoggingPropertiesFrame(wiring, frameLog, loadHook, panel);
            return new FakeFrame(frameName(slot), frameLog, loadHook, panel);
        };
    } else {
        // Only the standard frames get the inspector; the fake path ignores it.
        wiring.inspector = inspector;
        factory = TDesignerFrameCollection::StandardFrames(wiring);
    }
    m_frames = std::make_unique<TDesignerFrameCollection>(host.panel, factory);
    m_file->SetFrameCollection(m_frames.get());
}

DesignerFixture::~DesignerFixture()
{
    // The file goes first because it was handed the collection, then the frames. Both go before
    // frameLog and loadHook, which the frames refer to.
    m_file.reset();
    m_frames.reset();
}

ExplorerNode *DesignerFixture::node(const QStringList &path) const
{
    // Starts at the top node and, for each caption, moves to the matching child; on duplicates the
    // last match wins. A missing caption yields null, and null stays null for the rest of the
    // path. An empty path returns the top node.
    ExplorerNode *current = m_file ? m_file->Tree().Model().TopNode() : nullptr;
    for (const QString &caption : path) {
        ExplorerNode *found = nullptr;
        for (int i = 0; current && i < current->childCount(); ++i) {
            if (m_file->Tree().Model().Caption(current->ChildNode(i)) == caption)
                found = current->ChildNode(i);
        }
        current = found;
    }
    return current;
}

QStringList DesignerFixture::childCaptions(const QStringList &path) const
{
    QStringList captions;
    // An unresolved path gives an empty list.
    if (ExplorerNode *parent = node(path)) {
        for (int i = 0; i < parent->childCount(); ++i)
            captions.append(m_file->Tree().Model().Caption(parent->ChildNode(i)));
    }
    return captions;
}

QString DesignerFixture::temporaryPath(const QString &name) const
{
    return QDir(home.path()).filePath(name);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // EXPECT rather than ASSERT, so a failed open yields an empty array and the test continues.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed ASSERT returns only from this helper, not from the calling test.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Where the modified stamp (two doubles) starts in a file.
qint64 modifiedStampOffset(const QByteArray &file)
{
    // Skips a fixed five bytes, then reads the header fields in stored order: two scrambled
    // strings, two integers, a scrambled string and two doubles. It returns the position just
    // after the second double.
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(5);
    ReadScrambledString(buffer);
    ReadScrambledString(buffer);
    ReadInteger(buffer);
    ReadInteger(buffer);
    ReadScrambledString(buffer);
    ReadDouble(buffer);
    ReadDouble(buffer);
    return buffer.pos();
}

QString plainTextOf(const QByteArray &block)
{
    QString text;
    // Joins the items' texts with no separator, read with default style counts, so the formatting
    // is dropped.
    for (const RVItem &item : readRVFDocument(block, RVStyleCounts{}).items)
        text += item.text;
    return text;
}
