#pragma once

#include <QWidget>

#include <memory>

class PictureBudget;

// One picture of a window's PictureBudget, decoded only when it is painted: a picture on a
// tab nobody opens is never decoded, and the window's budget bounds what stays decoded. Its
// size is the picture's own, from the header, so scroll boxes and dialog sizing work before
// anything is decoded. In a view larger than the picture, the picture stands in the middle.
// The view shares the budget, so a view that is deleted later than its window's next set of
// pictures is made never points at a freed one.
class StoredPictureView : public QWidget
{
    Q_OBJECT

public:
    StoredPictureView(std::shared_ptr<PictureBudget> budget, int picture, QWidget *parent = nullptr);

    int Picture() const { return m_picture; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<PictureBudget> m_budget;
    int m_picture;
};
