#pragma once

#include "AuthoringFrame.h"
#include "QuestionTextTables.h"

class PictureAnswerFrame;
class QSplitter;
class TImageQuestion;
class TPictureEditFrame;

// What the authoring frames of the picture questions (select and place, point and shot, hot
// area) share: the Question page with the question text above a splitter and the kind's
// picture editor below it, the "Background Image" item with its dialog, loading and storing
// through the picture editor's state, and, for kinds that have one, the Answer page between
// Question and Preview. The editor state keeps its modified flag after a store, so every later
// store writes the blocks again.
class PictureQuestionFrame : public QuestionAuthoringFrame
{
    Q_OBJECT

public:
    ~PictureQuestionFrame() override;
    PictureQuestionFrame(const PictureQuestionFrame &) = delete;
    PictureQuestionFrame &operator=(const PictureQuestionFrame &) = delete;

    void LoadItem(DocumentItem *item) override;
    // throws EWriteError
    void StoreItem(DocumentItem *item) override;
    void ClearItem() override;

    TPictureEditFrame *EditFrame() const { return m_editFrame; }
    PictureAnswerFrame *AnswerFrame() const { return m_answerFrame; }
    TImageQuestion *ImageQuestion() const;
    bool IsLoaded() const { return m_isLoaded; }
    bool IsAnswerPageShown() const;

    // The question editor's height above the splitter, in pixels.
    void SetQuestionPaneHeight(int height);
    int GetQuestionPaneHeight() const { return m_paneHeight; }

    // "(GIF Image)", "(JPEG Image)" or "(empty)" for the question's picture.
    QString BackgroundImageText() const;
    // The "Background Image" item's edit button: confirmation when a picture exists, the
    // dialog, and on OK with a change the new picture with both data blocks emptied.
    void EditBackgroundImage();

    // The answer page rebuilt from the question (after the question's blocks were written).
    void RefreshAnswerPage();

Q_SIGNALS:
    // The author moved the splitter: the new pane height, for the other frames.
    void QuestionPaneHeightChanged(int height);

protected:
    // answerTab: the tab index of the Answer page, -1 without one.
    PictureQuestionFrame(QWidget *parent, const QStringList &tabs, bool remembersPage, int answerTab);

    // Called once by the kind's constructor, before setPreview.
    void setPages(TPictureEditFrame *editFrame, PictureAnswerFrame *answerFrame);

    bool acceptsItem(const DocumentItem &item) const override;
    // throws Exception (the question text cannot be read)
    void buildEditor(TQuestion &question) override;
    void writeBlocks(TQuestion &question) override;
    void clearKindState() override;
    void buildKindItems(InspectorItemId questionCategory, InspectorItemId kindCategory) override;
    QString kindCategoryName() const override { return QString(); }
    void layoutPage(const QRect &page) override;
    void pageLeaving(int currentTab, int newTab) override;
    void pageShown(int tab) override;

    void addBackgroundImageItem(InspectorItemId questionCategory);
    // Writes the question text and the kind's blocks when anything is modified.
    void storeQuestion();
    // The kind's steps after LoadItem and after the picture changed.
    virtual void afterLoad() {}
    virtual void afterPictureChanged() {}

private:
    QSplitter *splDrag;
    TPictureEditFrame *m_editFrame = nullptr;
    PictureAnswerFrame *m_answerFrame = nullptr;
    int m_answerTab;
    int m_paneHeight = 140;
    bool m_isLoaded = false;
    QuestionTextTables m_textTables;
    QString m_loadMessage;
    QString m_backgroundImageText;
};
