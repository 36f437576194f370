#pragma once

#include <FrameInterface.h>

#include <QWidget>

class IFrameDocumentState;
class QLabel;

// Fills the slot of a content frame that this build does not have yet: it shows the frame's
// caption, stores nothing and hands back the document's page and show-answer state, so
// selecting its nodes leaves both unchanged.
class PlaceholderFrame : public QWidget, public IQuestionDesignerFrame
{
    Q_OBJECT

public:
    PlaceholderFrame(const QString &caption, const IFrameDocumentState &document, QWidget *parent);

    bool GetVisible() const override { return isVisible(); }
    void SetVisible(bool value) override;
    void SetActivePage(quint8) override {}
    quint8 GetActivePage() const override;
    void SetShowAnswer(bool) override {}
    bool GetShowAnswer() const override;
    void ResetView() override { ClearItem(); }
    void ShowEditorPage() override {}
    void FocusQuestionText() override {}
    bool SearchText(const QString &, int) override { return false; }
    void InsertText(const QString &) override {}
    QString GetSelectedText() const override { return QString(); }
    void MoveCaretToEnd() override {}
    void LoadItem(DocumentItem *item) override;
    void StoreItem(DocumentItem *) override {}
    void ClearItem() override;
    void RefreshPreview() override {}
    void CloseCalculator() override {}

    DocumentItem *LoadedItem() const { return m_item; }

private:
    const IFrameDocumentState &m_document;
    QLabel *m_caption;
    QLabel *m_itemLabel;
    DocumentItem *m_item = nullptr;
};
