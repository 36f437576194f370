#pragma once

#include <QString>

class DocumentItem;
class QBuffer;
class TQuestion;

// The two contracts through which the hosts drive the content frames without knowing their
// classes. Frames are widgets owned by their host window; a host reaches a frame's contract
// with dynamic_cast from the frame widget and never deletes a frame through it.

// Every content frame of the Designer: the authoring frame of each question kind, the item
// list of exams and question sets, the testlet editor and the file's properties frame. The
// document controller and the Designer's frame collection drive it. Page codes: 0 the first
// editor page, 1 the second editor page (the answer page of three-page frames), 2 Preview.
class IQuestionDesignerFrame
{
public:
    IQuestionDesignerFrame(const IQuestionDesignerFrame &) = delete;
    IQuestionDesignerFrame &operator=(const IQuestionDesignerFrame &) = delete;

    virtual bool GetVisible() const = 0;
    // When showing a hidden frame, first sizes it to its parent's client area.
    virtual void SetVisible(bool value) = 0;
    // Codes other than 0, 1 and 2 change nothing.
    virtual void SetActivePage(quint8 page) = 0;
    virtual quint8 GetActivePage() const = 0;
    virtual void SetShowAnswer(bool value) = 0;
    virtual bool GetShowAnswer() const = 0;
    // Closes the calculator, clears the item and selects the first page.
    virtual void ResetView() = 0;
    virtual void ShowEditorPage() = 0;
    virtual void FocusQuestionText() = 0;
    // Searches from the caret with the search flags (1 match case, 2 forwards, 4 whole
    // words); selects the hit and returns true, or returns false.
    virtual bool SearchText(const QString &text, int flags) = 0;
    // Replaces the selection of the focused editor (on the first page) with text. False when the
    // text stays as it was because the author would not have it changed (asked about a very long
    // text) or there is not memory enough to change it.
    virtual bool InsertText(const QString &text) = 0;
    // Why the field that holds the selection cannot take text in its place, as the start of a
    // sentence to show; empty when it can. Replace leaves such a hit as it is.
    virtual QString TextRefusal(const QString &) const { return {}; }
    virtual QString GetSelectedText() const = 0;
    // Replace All brackets the replacements it makes in the frame with these: in between, those
    // made in one text are one edit, laid out once when it ends and taken back by one undo.
    virtual void BeginReplaceAll() {}
    virtual void EndReplaceAll() {}
    // Ends the edit Replace All has open in the frame, so the frame knows its item changed before
    // the item is stored; the replacements go on.
    virtual void CloseReplaceEdit() {}
    // Puts the caret at the end of the frame's text, so that a backward search starts there.
    virtual void MoveCaretToEnd() = 0;
    // Fills the frame from the item; an item of another class is ignored. Loading never
    // marks the document modified. The item stays its owner's.
    virtual void LoadItem(DocumentItem *item) = 0;
    // Writes the frame's content back into the item, only when the frame is modified.
    virtual void StoreItem(DocumentItem *item) = 0;
    // Forgets the item and empties the editors without marking the document modified.
    virtual void ClearItem() = 0;
    // Stores the item, then shows it in the preview with no response and an empty caption.
    virtual void RefreshPreview() = 0;
    virtual void CloseCalculator() = 0;

protected:
    IQuestionDesignerFrame() = default;
    virtual ~IQuestionDesignerFrame() = default;
};

// Every view frame that shows a question to be answered. The Manager's exam window and the
// Designer's preview pages drive it.
class IQuestionFrame
{
public:
    IQuestionFrame(const IQuestionFrame &) = delete;
    IQuestionFrame &operator=(const IQuestionFrame &) = delete;

    virtual bool GetVisible() const = 0;
    // When showing, lays the frame out for its parent's client area.
    virtual void SetVisible(bool value) = 0;
    virtual bool GetShowAnswerButton() const = 0;
    // Takes effect at the next ShowQuestion.
    virtual void SetShowAnswerButton(bool value) = 0;
    // Renders the question (borrowed: the caller may free it once the frame is cleared or
    // shows another). When applyShowAnswer is set, first switches the answer display to
    // showAnswer. A response (written by SaveResponse of the same kind) is restored from
    // its start; nullptr means no response: the question starts unanswered. caption is the
    // header caption.
    virtual void ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                              bool applyShowAnswer, bool showAnswer) = 0;
    // Empties the stream and writes the current response in the kind's response layout.
    virtual void SaveResponse(QBuffer &stream) = 0;
    virtual void ResetResponse() = 0;
    virtual void ClearItem() = 0;
    // Points of the current response: 0 .. the question's Complexity.
    virtual qint32 GetEarnedPoints() = 0;
    // "[None]" for no response.
    virtual QString GetResponseText() = 0;
    // The empty string while the item is unanswered.
    virtual QString GetResponseSummary() = 0;
    virtual void FocusQuestion() = 0;
    virtual void CloseCalculator() = 0;

protected:
    IQuestionFrame() = default;
    virtual ~IQuestionFrame() = default;
};
