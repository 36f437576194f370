#pragma once

#include "ExhibitSizing.h"
#include "SNPState.h"

#include <UIStateForm.h>

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>

#include <memory>

class ImageView32;
class QFrame;
class QIODevice;
class QPushButton;
class QWidget;

// How the answer dialog fits the screen: the client size for the picture (picture plus the
// 7-pixel border, the bevel and the button panel) and whether the picture scrolls. A picture
// larger than the work area still has to be answerable, so the client is capped to the work
// area (10 pixels inside it, with room for the window frame) and the picture scrolls.
struct SNPFormSizing
{
    QSize client;
    bool scrolls = false;
};
SNPFormSizing SNPClientSizing(QSize picture, QSize workArea, int scrollBarExtent);

// Where the dialog goes: centred over the main window, then moved back so it ends 10 pixels
// inside the work area, and never less than 10 pixels from its left and top. Global
// coordinates; dialog is the outer size.
QPoint SNPFormPosition(const QRect &mainWindow, QSize dialog, const QRect &workArea);

// The modal answer dialog of select and place (objects dragged onto places) and point and
// shot (one marker point) over the question's picture. Its frame creates it once and refills
// it for every question; the answering state lives in SNPState.
class TSNPForm : public TUIStateForm
{
    Q_OBJECT

public:
    explicit TSNPForm(QWidget *parent);
    ~TSNPForm() override;
    TSNPForm(const TSNPForm &) = delete;
    TSNPForm &operator=(const TSNPForm &) = delete;

    // Client size for a picture of Width x Height, capped to the work area.
    void SetClientSize(int width, int height);
    void Clear();
    // throws PictureError
    void LoadPicture(const QByteArray &picture, quint8 format);
    // throws EReadError
    void LoadObjects(const QByteArray &questionData);
    // throws EReadError
    void LoadCorrectAnswer(const QByteArray &answerData);
    QByteArray SaveResponse() const { return m_state->SaveResponse(); }
    // throws EReadError
    void LoadResponse(QIODevice &stream);
    void Reset();
    qint32 GetEarnedPoints(qint32 points) const { return m_state->GetEarnedPoints(points); }
    bool IsPointInAnswer() const { return m_state->IsPointInAnswer(); }
    // The correct answer as a new picture; null without a picture.
    QImage CreateAnswerBitmap() const { return m_state->CreateAnswerBitmap(); }

    void SetMode(quint8 mode) { m_state->SetMode(mode); }
    quint8 Mode() const { return m_state->Mode(); }
    void SetDragType(quint8 dragType) { m_state->SetDragType(dragType); }
    void SetReadOnly(bool value) { m_state->SetReadOnly(value); }
    bool ReadOnly() const { return m_state->ReadOnly(); }
    void SetModified(bool value) { m_state->SetModified(value); }
    bool Modified() const { return m_state->Modified(); }

    const SNPState &State() const { return *m_state; }
    // Tests and hosts may size against other metrics than the primary screen's.
    void SetScreenMetrics(const ScreenMetrics &metrics) { m_metrics = metrics; }

    // The Reset button: asks first, resets on Yes.
    void cmdResetClick();

    QFrame *pnlBorder;
    ImageView32 *scrQuestion;
    QFrame *bvlLine;
    QWidget *pnlButtons;
    QPushButton *cmdReset;
    QPushButton *cmdOK;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void scrQuestionMouseDown(Qt::MouseButton button, QPoint viewPoint);
    void scrQuestionMouseMove(QPoint viewPoint);
    void scrQuestionMouseUp(Qt::MouseButton button, QPoint viewPoint);
    void showStateCursor();

    ScreenMetrics m_metrics;
    std::unique_ptr<SNPState> m_state;  // works on scrQuestion's model
};
