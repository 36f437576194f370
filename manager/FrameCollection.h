#pragma once

#include <QPointer>
#include <QWidget>

#include <array>

class IQuestionFrame;
class QuestionViewFrame;
class TCreateTreeViewFrame;
class TDragNConnectViewFrame;
class TFillInTheBlankViewFrame;
class THotAreaViewFrame;
class TImageQuestionViewFrame;
class TPointAndShotViewFrame;
class TRVStyle;
class TTextQuestionViewFrame;

// The view frames of the exam window: one frame of each class on the window's client panel,
// the frame of a question kind, the one visible frame, and the window's settings passed to all
// frames at once. The frames are children of the panel; the collection never frees them.
class TManagerFrameCollection
{
public:
    // Makes the frames on panel, hidden, bound to styles; the message boxes of the frames are
    // owned by owner (the exam window).
    TManagerFrameCollection(QWidget *panel, QWidget *owner, TRVStyle &styles);
    TManagerFrameCollection(const TManagerFrameCollection &) = delete;
    TManagerFrameCollection &operator=(const TManagerFrameCollection &) = delete;

    // The frame of a kind byte. throws EUnknownQuestionType (kind 6, top bit set, above 9, or a
    // kind whose frame this build does not have)
    IQuestionFrame &GetFrame(quint8 kind) const;
    // The frame widget of a kind, null when there is none.
    QuestionViewFrame *frameWidget(quint8 kind) const;
    // Shows frame and hides the one shown before; nullptr hides the active frame.
    void SetActiveFrame(IQuestionFrame *frame);
    IQuestionFrame *ActiveFrame() const { return m_activeFrame; }
    QuestionViewFrame *activeFrameWidget() const;

    void ClearAll();
    void CloseAllCalculators();
    void SetShowAnswer(bool value);
    void SetCalculatorButton(bool value);
    void SetShowAnswerButton(bool value);
    void SetShuffleChoices(bool value);
    // The question pane height of the frames with a splitter, kept alike from item to item.
    void SetSplitterHeight(int height);
    int SplitterHeight() const { return m_splitterHeight; }

    TTextQuestionViewFrame *TextFrame() const { return m_textFrame; }
    TFillInTheBlankViewFrame *FillFrame() const { return m_fillFrame; }
    TImageQuestionViewFrame *ImageFrame() const { return m_imageFrame; }
    TPointAndShotViewFrame *PointFrame() const { return m_pointFrame; }
    THotAreaViewFrame *HotAreaFrame() const { return m_hotAreaFrame; }
    TCreateTreeViewFrame *TreeFrame() const { return m_treeFrame; }
    TDragNConnectViewFrame *ConnectFrame() const { return m_connectFrame; }

private:
    // The frames in the order of the broadcasts: text, image, point and shot, fill in the
    // blank, tree, drop and connect, hot area. Slots of frames this build lacks stay empty.
    enum Slot { Text, Image, Point, Fill, Tree, Connect, HotArea, SlotCount };

    static int slotOfKind(quint8 kind);
    void applySplitterHeight(IQuestionFrame *frame);
    void CreateFrames(TRVStyle &styles);
    void prepare(QuestionViewFrame *frame, TRVStyle &styles);
    template <typename Work> void forEachFrame(Work work) const;

    QWidget *m_owner;
    QWidget *m_panel;
    IQuestionFrame *m_activeFrame = nullptr;
    int m_splitterHeight = -1;
    TTextQuestionViewFrame *m_textFrame = nullptr;
    TFillInTheBlankViewFrame *m_fillFrame = nullptr;
    TImageQuestionViewFrame *m_imageFrame = nullptr;
    TPointAndShotViewFrame *m_pointFrame = nullptr;
    THotAreaViewFrame *m_hotAreaFrame = nullptr;
    TCreateTreeViewFrame *m_treeFrame = nullptr;
    TDragNConnectViewFrame *m_connectFrame = nullptr;
    std::array<QPointer<QuestionViewFrame>, SlotCount> m_frames;
};
