#pragma once

#include <FrameInterface.h>

#include <QFrame>

class TDragNConnectEditFrame;
class TDragNConnectViewFrame;
class TDropAndConnectQuestion;
class TOXATabSet;
class TRVStyle;

// The Designer's content frame of drop-and-connect questions: the "Question and Answer" page
// with the edit frame and the "Preview" page with the view frame, switched by the page strip
// at the bottom. The page code given by the document is remembered until the author picks a
// tab. The question belongs to the document.
class TDragNConnectFrame : public QFrame, public IQuestionDesignerFrame
{
    Q_OBJECT

public:
    // The style table must outlive the frame.
    TDragNConnectFrame(TRVStyle &styles, QWidget *parent);
    TDragNConnectFrame(const TDragNConnectFrame &) = delete;
    TDragNConnectFrame &operator=(const TDragNConnectFrame &) = delete;
    ~TDragNConnectFrame() override;

    bool GetVisible() const override;
    void SetVisible(bool value) override;
    void SetActivePage(quint8 page) override;
    quint8 GetActivePage() const override;
    void SetShowAnswer(bool value) override;
    bool GetShowAnswer() const override;
    void ResetView() override;
    void ShowEditorPage() override;
    void FocusQuestionText() override;
    bool SearchText(const QString &text, int flags) override;
    void InsertText(const QString &text) override;
    QString GetSelectedText() const override;
    void MoveCaretToEnd() override;
    // throws EReadError
    void LoadItem(DocumentItem *item) override;
    // throws EWriteError
    void StoreItem(DocumentItem *item) override;
    void ClearItem() override;
    void RefreshPreview() override;
    void CloseCalculator() override;

    void SetQuestionPaneHeight(int height);

    // What the frame's inspector items do with their values.
    // "Height" and "Width": typed text outside 20..200 (or no integer) is refused with a warning.
    bool ValidateObjectSide(const QString &text);
    void ApplyObjectHeight(int value);
    void ApplyObjectWidth(int value);
    // "Connectors Title": text the single-byte code page cannot hold is refused as typed.
    static bool AcceptsConnectorsTitle(const QString &text);
    void ApplyConnectorsTitle(const QString &text);
    // "Objects" and "Connectors": the dialog, then the item's text ("(empty)" or "(collection)").
    QString EditObjects();
    QString EditConnectors();
    QString ObjectsText() const;
    QString ConnectorsText() const;

    // The page strip's change handler, run before the strip changes.
    void tsQuestionChange(int newTab, bool &allowChange);

    TDragNConnectEditFrame *EditFrame() const { return m_editFrame; }
    TDragNConnectViewFrame *Preview() const { return m_preview; }
    TOXATabSet *PageStrip() const { return tsQuestion; }

Q_SIGNALS:
    void OnModified();
    void OnEditorEnter(QWidget *editor);
    void OnCaretLeave(QWidget *editor, bool forward);

private:
    void showEditPage();
    void showPreviewPage();
    void refreshShownPreview();

    TDropAndConnectQuestion *m_question = nullptr;
    quint8 m_pageCode = 0;
    bool m_isPageChangedByUser = false;

    TDragNConnectEditFrame *m_editFrame;
    TDragNConnectViewFrame *m_preview;
    TOXATabSet *tsQuestion;
};
