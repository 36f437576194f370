#pragma once

#include <FrameInterface.h>
#include <PropertyGridBinding.h>

#include <QFrame>

class DocumentItem;
class ExamItemListModel;
class FlatBorderReportView;
class QAction;
class QMenu;
class TExam;
class TExamFile;
class TQuestionSet;

// The main window's commands the item list runs: the three New commands of the Exam menu on
// the selected exam or question set, and showing the Properties panel with the inspector
// focused.
class IExamFrameCommands
{
public:
    virtual void NewQuestionCommand() = 0;
    virtual void NewTestletCommand() = 0;
    virtual void NewQuestionSetCommand() = 0;
    virtual void ShowPropertiesWindow() = 0;

protected:
    ~IExamFrameCommands() = default;
};

// The content frame of exam and question-set nodes: the list of the node's items (the
// questions of a standard exam or a question set, the blocks of a case-study exam) with the
// item operations on them. Every change goes through the document's item operations; the frame
// keeps no copy of the items (its list reads them as it draws them) and stores nothing back.
class TExamFrame : public QFrame, public IQuestionDesignerFrame
{
    Q_OBJECT

public:
    TExamFrame(TExamFile &document, QWidget *parent);

    void SetCommands(IExamFrameCommands *commands) { m_commands = commands; }
    void SetInspector(IInspectorBinding *inspector) { m_inspector = inspector; }

    bool GetVisible() const override { return isVisible(); }
    void SetVisible(bool value) override;
    void SetActivePage(quint8) override {}
    quint8 GetActivePage() const override;
    void SetShowAnswer(bool) override {}
    bool GetShowAnswer() const override;
    void ResetView() override;
    void ShowEditorPage() override {}
    void FocusQuestionText() override {}
    bool SearchText(const QString &, int) override { return false; }
    bool InsertText(const QString &) override { return true; }
    QString GetSelectedText() const override { return QString(); }
    void MoveCaretToEnd() override {}
    void LoadItem(DocumentItem *item) override;
    void StoreItem(DocumentItem *) override {}
    // Lets go of the listed items, which may be about to leave the document.
    void ClearItem() override;
    void RefreshPreview() override {}
    void CloseCalculator() override {}

    // The handlers of the actions and the popup.
    void acActionItemUpdate();
    void acMoveUpUpdate();
    void acMoveDownUpdate();
    void acPropertiesExecute();
    void acDeleteExecute();
    void acMoveToExecute();
    // tag 1 up, 2 down.
    void acMoveExecute(int tag);
    void mnuExamFramePopUpPopup();
    void acNewQuestionExecute();
    void acNewTestletExecute();
    void acNewQuestionSetExecute();
    void FrameResize();
    // Selects (and with focusTree focuses the explorer first) the node of the selected row's
    // item; a block's node is expanded too. Nothing without a selected row.
    void OpenSelected(bool focusTree);

    FlatBorderReportView *List() const { return m_list; }
    ExamItemListModel *Model() const { return m_rows; }
    TExam *Exam() const;
    TQuestionSet *QuestionSet() const;
    // The selected row, -1 when none.
    int SelectedRow() const;
    // Runs the update handlers of every action.
    void UpdateActions();

    QAction *acNewQuestion;
    QAction *acNewTestlet;
    QAction *acNewQuestionSet;
    QAction *acMoveUp;
    QAction *acMoveDown;
    QAction *acMoveTo;
    QAction *acDelete;
    QAction *acDeleteKey;
    QAction *acProperties;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createActions();
    void selectRow(int row);
    void fitItemColumn();
    void buildInspector();

    TExamFile &m_document;
    IExamFrameCommands *m_commands = nullptr;
    IInspectorBinding *m_inspector = nullptr;
    ExamItemListModel *m_rows;
    FlatBorderReportView *m_list;
    QMenu *mnuExamFramePopUp;
    qint32 m_timeLimit = 0;
};
