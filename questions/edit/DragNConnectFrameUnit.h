#pragma once

#include "AuthoringFrame.h"

#include <functional>

class TDragNConnectEditFrame;
class TDragNConnectViewFrame;
class TDropAndConnectQuestion;

// The Designer's content frame of drop-and-connect questions (kind 7): the "Question and
// Answer" page with the edit frame (question editor above the canvas) and the "Preview" page
// with the view frame. The page code given by the document is remembered until the author
// picks a tab. Besides the three items every question has, the inspector shows the objects,
// the connectors, the connectors title and the object size. Once edited, every store writes
// all blocks again until the next load.
class TDragNConnectFrame : public QuestionAuthoringFrame
{
    Q_OBJECT

public:
    static constexpr int MinObjectSide = 20;
    static constexpr int MaxObjectSide = 200;

    explicit TDragNConnectFrame(QWidget *parent);
    TDragNConnectFrame(const TDragNConnectFrame &) = delete;
    TDragNConnectFrame &operator=(const TDragNConnectFrame &) = delete;
    ~TDragNConnectFrame() override;

    // The edit frame's and the preview's.
    void SetQuestionPaneHeight(int height);
    // What the canvas menu's "Properties" runs: the main window's properties window.
    void SetShowPropertiesWindow(std::function<void()> handler);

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

    TDragNConnectEditFrame *EditFrame() const { return m_editFrame; }
    TDragNConnectViewFrame *Preview() const { return m_preview; }

Q_SIGNALS:
    // The author moved a splitter: the new pane height, for the other frames.
    void QuestionPaneHeightChanged(int height);

protected:
    bool acceptsItem(const DocumentItem &item) const override;
    void buildEditor(TQuestion &question) override;
    void writeBlocks(TQuestion &question) override;
    void buildKindItems(InspectorItemId questionCategory, InspectorItemId kindCategory) override;
    QString kindCategoryName() const override;
    void clearKindState() override;
    bool staysModifiedAfterStore() const override { return true; }

private:
    TDropAndConnectQuestion *question() const;
    void refreshItem(const QString &name);

    TDragNConnectEditFrame *m_editFrame;
    TDragNConnectViewFrame *m_preview;

    // The inspector's bound values.
    QString m_objectsText;
    QString m_connectorsText;
    QString m_connectorsTitle;
    qint32 m_objectHeight = 0;
    qint32 m_objectWidth = 0;
};
