#pragma once

#include "AuthoringFrame.h"
#include "QuestionTextTables.h"

#include <QuestionLayouts.h>

#include <QByteArray>
#include <QList>
#include <QPixmap>

#include <optional>

class TCreateTreeAnswerFrame;
class TCreateTreeEditFrame;
class TCreateTreeViewFrame;
class TTreeQuestion;

// The authoring frame of create-a-tree (kind 4) and build-list-and-reorder (kind 5)
// questions. Its Question page is the edit frame (question and explanation above a
// splitter, the author's tree and choices below), its Answer page the answer editor, its
// Preview the kind's view frame. The edit frame keeps the structure and the correct answer;
// the answer editor works on its own copy, read from the question each time its page is
// shown and written back before the page is left or the question stored.
class TCreateTreeFrame : public QuestionAuthoringFrame
{
    Q_OBJECT

public:
    enum Page { QuestionPage = 0, AnswerPage = 1, PreviewPage = 2 };

    explicit TCreateTreeFrame(QWidget *parent);
    TCreateTreeFrame(const TCreateTreeFrame &) = delete;
    TCreateTreeFrame &operator=(const TCreateTreeFrame &) = delete;
    ~TCreateTreeFrame() override;

    void LoadItem(DocumentItem *item) override;
    // The Answer page writes its answer first; the blocks are written while anything was
    // changed since the load, every time (the frame stays modified until the next load).
    // throws EWriteError
    void StoreItem(DocumentItem *item) override;
    void ClearItem() override;

    // The question pane above the splitter of the edit frame and of the preview.
    void SetQuestionPaneHeight(int height);
    // The pictures of the node shapes, for whoever draws tree questions.
    QList<QPixmap> GetNodeImages() const;

    TCreateTreeEditFrame *EditFrame() const { return m_editFrame; }
    TCreateTreeAnswerFrame *AnswerFrame() const { return m_answerFrame; }
    TCreateTreeViewFrame *TreePreview() const { return m_preview; }
    bool IsLoaded() const { return m_isLoaded; }

Q_SIGNALS:
    // The author moved a splitter of the frame.
    void QuestionPaneHeightChanged(int height);

protected:
    bool acceptsItem(const DocumentItem &item) const override;
    void buildEditor(TQuestion &question) override;
    void writeBlocks(TQuestion &question) override;
    void buildKindItems(InspectorItemId questionCategory, InspectorItemId kindCategory) override;
    QString kindCategoryName() const override;
    void clearKindState() override;
    QWidget *editorPage() const override;
    void pageChanging(int newTab, bool &allowChange) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TTreeQuestion *treeQuestion() const;
    int currentPage() const;
    // Writes the edit frame's blocks when anything changed since the load.
    void storeEditFrame();
    // The Answer page's answer into the question, and the edit frame's answer from it.
    void takeAnswerPage(bool reloadEditFrame);
    // Loads the answer editor from the question (the edit frame stored first).
    void showAnswer();
    // After a drag type or reorder-only change: the answer page reloaded, or the preview.
    void refreshShownPage();
    // The Preview page is left: its frame lets go of the question.
    void leavePreview();
    // The edit frame's structure where it is the one the question's data stores.
    std::optional<TreeQuestionStructure> storedStructure(const TTreeQuestion &question) const;
    void titleChanged();
    void dragTypeChanged();
    void reorderOnlyChanged();
    void enableListItems();

    TCreateTreeEditFrame *m_editFrame;
    TCreateTreeAnswerFrame *m_answerFrame;
    TCreateTreeViewFrame *m_preview;
    // The question data the edit frame's structure was read from or last written as (empty once
    // the structure may differ from it): while the question holds these very bytes, the preview
    // shares the edit frame's structure instead of reading its own.
    QByteArray m_structureBytes;
    QuestionTextTables m_textTables;
    bool m_isLoaded = false;

    ChoiceList m_dragTypes;
    QString m_choicesTitle;
    QString m_structureTitle;
    bool m_orderIsImportant = true;
    bool m_reorderOnly = false;
};
