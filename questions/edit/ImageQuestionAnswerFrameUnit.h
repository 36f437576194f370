#pragma once

#include "PictureAnswerFrame.h"

#include <memory>

class SNPState;

// The Answer page of select-and-place authoring: the author drags the source objects onto the
// target places as a candidate would, and what lies where is the correct answer. The dragging
// is the candidate dialog's own state; its response for select and place is the answer block.
class TImageQuestionAnswerFrame : public PictureAnswerFrame
{
    Q_OBJECT

public:
    explicit TImageQuestionAnswerFrame(QWidget *parent);
    ~TImageQuestionAnswerFrame() override;

    void LoadQuestion(const TImageQuestion &question) override;
    void StoreAnswer(TImageQuestion &question) override;
    void ClearPicture() override;

    const SNPState &State() const { return *m_state; }

private:
    void mouseUp(Qt::MouseButton button, QPoint viewPoint);
    void showStateCursor();

    std::unique_ptr<SNPState> m_state;  // works on the view's model
    quint8 m_kind = 0;
};
