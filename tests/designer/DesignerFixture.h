#pragma once

#include <ExamFile.h>
#include <ExplorerNode.h>
#include <ExplorerView.h>
#include <FrameCollection.h>
#include <FrameInterface.h>
#include <PropertiesFrameUnit.h>

#include <MessageService.h>
#include <RVStyle.h>
#include <TempHome.h>

#include <QStringList>
#include <QTreeView>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

// The text of a stored rich-text block, without its formatting.
QString plainTextOf(const QByteArray &block);

// The main window as the document controller sees it, recording what it is told.
class FakeExamFileHost : public IExamFileHost
{
public:
    FakeExamFileHost();

    QWidget *HostWindow() override { return &window; }
    void SetStatusText(int panel, const QString &text) override { status[panel] = text; }
    void SetCommentTexts(const QString &name, const QString &description) override;
    void ShowProgress(int position) override
    {
        progress.append(position);
        if (progressHook)
            progressHook(position);
    }
    void BeginWorkAreaUpdate() override;
    void EndWorkAreaUpdate() override;
    void ResumeWorkAreaRedraw() override { ++resumeCount; }
    void SetDocumentLook(bool isOpen) override { hasOpenLook = isOpen; }
    void SetCaseStudyCommandsVisible(bool visible) override { caseStudyCommandsVisible = visible; }
    void RecentFilesChanged() override {}
    void ProcessPendingMessages() override {}
    bool IsExplorerVisible() const override { return true; }
    std::optional<NewQuestionChoice> ChooseNewQuestion(bool isCaseStudyFile) override;
    std::optional<MoveTarget> ChooseMoveTarget(TExamCollection &exams, TExam *exam, TQuestionSet *block,
                                               bool examsOnly,
                                               const std::function<bool(const MoveTarget &)> &accepts) override;
    void FillFirstQuestion(TQuestion &question) override;
    bool EditExhibits(QWidget *owner, QByteArray &stream, qint32 &count) override
    {
        return exhibitEditor ? exhibitEditor(owner, stream, count) : false;
    }

    QWidget window;
    ExplorerView *tree;
    QWidget *panel;
    QString status[3];
    QList<int> progress;
    int lockCount = 0;
    int resumeCount = 0;
    bool hasOpenLook = false;
    bool caseStudyCommandsVisible = false;
    std::deque<std::optional<NewQuestionChoice>> newQuestionAnswers;
    std::optional<MoveTarget> moveAnswer;
    int moveDialogCount = 0;
    // The check the last Move To dialog was given.
    std::function<bool(const MoveTarget &)> lastMoveCheck;
    // What a new file's first question gets; empty: the question data "first".
    std::function<void(TQuestion &)> fillFirst;
    // Runs on every progress step (a test may throw from it); empty: nothing.
    std::function<void(int)> progressHook;
    // The exhibit editor; empty: cancelled.
    std::function<bool(QWidget *, QByteArray &, qint32 &)> exhibitEditor;
};

// A content frame that writes every call it gets into a shared log ("Name.Operation").
class FakeFrame : public QWidget, public IQuestionDesignerFrame
{
    Q_OBJECT

public:
    // loadHook, when set, runs after each LoadItem with the frame's name (a frame fills the
    // inspector there).
    FakeFrame(const QString &name, QStringList &log, std::function<void(const QString &)> &loadHook, QWidget *parent);

    bool GetVisible() const override { return isVisible(); }
    void SetVisible(bool value) override;
    void SetActivePage(quint8 page) override;
    quint8 GetActivePage() const override { return page; }
    void SetShowAnswer(bool value) override;
    bool GetShowAnswer() const override { return showAnswer; }
    void ResetView() override;
    void ShowEditorPage() override {}
    void FocusQuestionText() override;
    bool SearchText(const QString &, int) override { return false; }
    bool InsertText(const QString &) override { return true; }
    QString GetSelectedText() const override { return QString(); }
    void MoveCaretToEnd() override {}
    void LoadItem(DocumentItem *item) override;
    void StoreItem(DocumentItem *item) override;
    void ClearItem() override;
    void RefreshPreview() override { m_log.append(m_name + QStringLiteral(".RefreshPreview")); }
    void CloseCalculator() override { m_log.append(m_name + QStringLiteral(".CloseCalculator")); }

    DocumentItem *item = nullptr;
    quint8 page = 0;
    bool showAnswer = false;

private:
    QString m_name;
    QStringList &m_log;
    std::function<void(const QString &)> &m_loadHook;
};

// The program's properties frame, which keeps the file's properties, logging the calls of the
// frame switch into the shared log as FakeFrame does ("Properties.Operation").
class LoggingPropertiesFrame : public TPropertiesFrame
{
    Q_OBJECT

public:
    LoggingPropertiesFrame(const FrameWiring &wiring, QStringList &log,
                           std::function<void(const QString &)> &loadHook, QWidget *parent);

    void SetVisible(bool value) override;
    void SetActivePage(quint8 value) override;
    void SetShowAnswer(bool value) override;
    void ResetView() override;
    void FocusQuestionText() override;
    void LoadItem(DocumentItem *item) override;
    void StoreItem(DocumentItem *item) override;
    void ClearItem() override;
    void RefreshPreview() override;
    void CloseCalculator() override;

private:
    void logCall(const QString &operation);

    QStringList &m_log;
    std::function<void(const QString &)> &m_loadHook;
};

// An inspector with a plain list of items; a name starting with "#" is a category heading.
class FakeDesignerInspector : public IDesignerInspector
{
public:
    QWidget *widget() override { return nullptr; }
    bool HasItems() const override { return !items.isEmpty(); }
    int VisibleItemCount() const override { return int(items.size()); }
    QString DisplayName(int index) const override { return items.value(index); }
    bool IsCategory(int index) const override { return items.value(index).startsWith(u'#'); }
    int SelectedIndex() const override { return selected; }
    void SelectItem(int index) override { selected = index; }
    void ClearItems() override
    {
        items.clear();
        selected = -1;
    }
    void ClearEvents() override {}
    void BeginUpdate() override {}
    void EndUpdate() override {}
    bool IsCategorized() const override { return categorized; }
    void SetCategorized(bool value) override { categorized = value; }
    int Divider() const override { return 50; }
    void SetDivider(int) override {}
    void CloseDropDown() override {}

    QStringList items;
    int selected = -1;
    bool categorized = true;
};

QString frameName(FrameSlot slot);

QByteArray readAll(const QString &path);
void writeAll(const QString &path, const QByteArray &bytes);
// Where the modified stamp (two doubles) starts in a file.
qint64 modifiedStampOffset(const QByteArray &file);

// A document controller over the fake host, with fake frames (logging into frameLog; the
// properties frame is the program's own, logging too) or the program's own frames, and a
// recording message service.
class DesignerFixture
{
public:
    // The program's frames get inspector as their property inspector (may be null).
    explicit DesignerFixture(bool withFakeFrames = true, IInspectorBinding *inspector = nullptr);
    ~DesignerFixture();

    TExamFile &file() { return *m_file; }
    TDesignerFrameCollection &frames() { return *m_frames; }
    // The node whose caption path is given, e.g. {"Exam A", "Question 2"}.
    ExplorerNode *node(const QStringList &path) const;
    // Captions of the children of a node, in order.
    QStringList childCaptions(const QStringList &path) const;
    QString temporaryPath(const QString &name) const;

    TempHome home;
    RecordingMessageService messages;
    ScopedMessageService messageScope{messages};
    FakeExamFileHost host;
    TRVStyle styles;
    QStringList frameLog;
    std::function<void(const QString &)> loadHook;

private:
    std::unique_ptr<TExamFile> m_file;
    std::unique_ptr<TDesignerFrameCollection> m_frames;
};
