#pragma once

#include "PictureAnswerFrame.h"

#include <memory>

class HotAreaState;

// The Answer page of hot-area authoring: a click on an area makes it correct or not correct.
// The areas are painted and hovered as the candidate sees them, a correct area as a chosen one;
// the state is the view frame's own.
class THotAreaAnswerFrame : public PictureAnswerFrame
{
    Q_OBJECT

public:
    explicit THotAreaAnswerFrame(QWidget *parent);
    ~THotAreaAnswerFrame() override;

    void LoadQuestion(const TImageQuestion &question) override;
    void StoreAnswer(TImageQuestion &question) override;
    void ClearPicture() override;

    const HotAreaState &State() const { return *m_state; }
    // The correct flags as the page shows them.
    QList<bool> CorrectFlags() const;

private:
    void mouseDown(Qt::MouseButton button, QPoint viewPoint);

    std::unique_ptr<HotAreaState> m_state;  // works on the view's model
    quint8 m_kind = 0;
};
