#pragma once

#include "PictureScoring.h"

#include <OXAPlaces.h>

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>

#include <memory>
#include <vector>

class ImageViewModel;
class PositionedLayer;
class QIODevice;

// The answering state of a hot-area question (kind 9): the picture, one area per rectangle of
// the question with the candidate's selection and the correct flag, the hover layer, the
// answered flag and the response stream. It works on the picture view's model (borrowed) and
// owns no widget. Areas are TObjectPlace entries: Chosen is the selection, Correct the flag of
// the answer data.
class HotAreaState
{
public:
    static constexpr int HoverTag = -7;

    explicit HotAreaState(ImageViewModel &view);
    ~HotAreaState();
    HotAreaState(const HotAreaState &) = delete;
    HotAreaState &operator=(const HotAreaState &) = delete;

    quint8 Kind() const { return m_kind; }
    void SetKind(quint8 kind) { m_kind = kind; }
    bool Answered() const { return m_isAnswered; }
    bool AnswerMode() const { return m_isAnswerMode; }
    // Answer mode paints the correct areas, takes no input and hides the hover layer.
    void SetAnswerMode(bool value);

    // No areas, no layers, an empty picture, unanswered.
    void Clear();
    // Decodes the picture (1 GIF, 2 JPEG; other formats load nothing); with a picture, a
    // kind-9 question gets the hover layer. throws PictureError
    void LoadPicture(const QByteArray &picture, quint8 format);
    // Kind 9: one area per rectangle of the question data. throws EReadError
    void LoadAreas(const QByteArray &questionData);
    // Kind 9: the correct flags; flags beyond the areas are passed over. throws EReadError
    void LoadCorrectFlags(const QByteArray &answerData);

    // The response stream: empty for a kind other than 9.
    QByteArray SaveResponse() const;
    // Restores selection and answered flag from the stream's position; entries beyond the
    // areas are passed over. throws EReadError
    void LoadResponse(QIODevice &stream);
    // Every area unselected; answered := false.
    void Reset();

    qint32 EarnedPoints(qint32 points) const;
    // A copy of the picture with the areas drawn as answer mode shows them; null without one.
    QImage CreateSolutionPicture() const;

    // Input from the picture view, in view coordinates.
    void MouseDown(Qt::MouseButton button, QPoint viewPoint);
    void MouseMove(QPoint viewPoint);
    void MouseLeave();
    void MouseUp(Qt::MouseButton button);

    int AreaCount() const { return int(m_areas.size()); }
    const TObjectPlace &Area(int index) const { return *m_areas.at(std::size_t(index)); }
    PositionedLayer *HoverLayer() const { return m_hover; }
    const QImage &Picture() const { return m_picture; }

private:
    bool takesInput() const;
    int areaAt(QPoint viewPoint) const;
    void paintArea(const TObjectPlace &area, QPainter &painter) const;
    void paintHover(QPainter &painter) const;

    ImageViewModel &m_view;
    QImage m_picture;
    quint8 m_kind = 0;
    bool m_isAnswered = false;
    bool m_isAnswerMode = false;
    std::vector<std::unique_ptr<TObjectPlace>> m_areas;
    QList<PixelRect> m_rects;
    PositionedLayer *m_hover = nullptr;
};
