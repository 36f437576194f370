#pragma once

#include "DropAndConnectState.h"
#include "QuestionViewFrame.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class DragNConnectCanvas;
class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QStackedLayout;
class QuestionView;
class TConnectForm;
class TFlatScrollBox;
class TVirtualNode;

// A straight line between two points of its parent, 2 pixels wide; its bounds are the
// rectangle the points span, grown by 2 pixels on every side. A press on it is a press on
// what lies beneath.
class TSimpleLine : public QWidget
{
    Q_OBJECT

public:
    explicit TSimpleLine(QWidget *parent);

    int X1() const { return m_x1; }
    int Y1() const { return m_y1; }
    int X2() const { return m_x2; }
    int Y2() const { return m_y2; }
    void SetX1(int value);
    void SetY1(int value);
    void SetX2(int value);
    void SetY2(int value);
    void SetPoints(QPoint from, QPoint to);

    // The line's painting, also used where connections are drawn without a widget each.
    static void PaintSegment(QPainter &painter, QPoint from, QPoint to);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateBounds();

    int m_x1 = 0;
    int m_y1 = 0;
    int m_x2 = 0;
    int m_y2 = 0;
};

// One object box of drop and connect: a push-button frame, filled in the window colour
// while selected, with its caption word-wrapped in the middle.
class TDragObjectControl : public QWidget
{
    Q_OBJECT

public:
    explicit TDragObjectControl(QWidget *parent);

    QString ObjectCaption() const { return m_caption; }
    void SetObjectCaption(const QString &caption);
    bool Selected() const { return m_isSelected; }
    void SetSelected(bool value);
    int Index() const { return m_index; }
    void SetIndex(int value) { m_index = value; }

    // The box's painting, also used for the answer picture (always unselected).
    static void PaintBox(QPainter &painter, const QRect &rect, const QString &caption, const QFont &font,
                         bool selected);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    bool m_isSelected = false;
    int m_index = 0;
};

// One connector of a question: its caption (trimmed, at most 100 characters), its kind and
// whether the kind has a direction; its entry in the connectors window.
class TConnector
{
public:
    const QString &Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    quint8 Kind() const { return m_kind; }
    // The kinds One to One, One to Many and Many to Many also take their kind's name.
    void SetKind(quint8 kind);
    bool Directional() const { return m_isDirectional; }
    qint32 Index() const { return m_index; }
    void SetIndex(qint32 index) { m_index = index; }
    TVirtualNode *Node() const { return m_node; }
    void SetNode(TVirtualNode *node) { m_node = node; }

private:
    QString m_caption;
    quint8 m_kind = 0;
    bool m_isDirectional = false;
    qint32 m_index = 0;
    TVirtualNode *m_node = nullptr;
};

// The view frame of drop-and-connect questions (kind 7): the question text above a
// splitter, below it the drag area with the object boxes, the candidate's labelled
// connections and the connectors window, or in answer mode the picture of the correct
// connections with the explanation. Positions are kept in the drag area's content
// coordinates. The answering state lives in DropAndConnectState.
class TDragNConnectViewFrame : public QuestionViewFrame
{
    Q_OBJECT

public:
    explicit TDragNConnectViewFrame(QWidget *parent);
    TDragNConnectViewFrame(const TDragNConnectViewFrame &) = delete;
    TDragNConnectViewFrame &operator=(const TDragNConnectViewFrame &) = delete;
    ~TDragNConnectViewFrame() override;

    // throws EReadError (question data or response)
    void ShowQuestion(TQuestion *question, QBuffer *response, const QString &caption,
                      bool applyShowAnswer, bool showAnswer) override;
    void SaveResponse(QBuffer &stream) override;
    void ResetResponse() override;
    void ClearItem() override;
    qint32 GetEarnedPoints() override;
    QString GetResponseText() override;
    QString GetResponseSummary() override;
    void FocusQuestion() override;

    void FitToParent() override;
    void SetQuestionPaneHeight(int height);
    int QuestionPaneHeight() const;

    bool AddConnection(int first, int second, bool atMidpoint, QPoint labelPosition, quint8 direction, int connector);
    // The connectors window's callback.
    void ConnectorChosen(int connector);
    void SelectConnection(int index);
    void mnuRelationshipReverseClick();
    void mnuRelationshipDeleteClick();

    const DropAndConnectState &State() const { return m_state; }
    const TConnector *GetConnector(int index) const;
    TFlatScrollBox *DragArea() const;
    QWidget *DragContent() const;
    TConnectForm *ConnectForm() const;
    QuestionView *ExplanationPane() const { return rvExplanation; }
    const QImage &AnswerPicture() const { return m_answerPicture; }
    QMenu *RelationshipMenu() const { return mnuRelationship; }

Q_SIGNALS:
    // The splitter moved: the host hands the new question-pane height to its other frames.
    void QuestionPaneHeightChanged(int height);

protected:
    void applyShowAnswer(bool value) override;
    QWidget *calculatorParent() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void connectSignals();
    void showAnswerArea(bool showAnswer);
    void buildQuestionPane(const QByteArray &questionText);
    void buildExplanation(const QByteArray &explanation);
    void pressLabel(int connection, Qt::MouseButton button, QPoint globalPoint);
    void showRelationshipMenu(int connection, const QPoint &globalPoint);

    DropAndConnectState m_state;
    std::vector<TConnector> m_connectors;
    QImage m_answerPicture;

    QSplitter *splDrag;
    QWidget *m_answerArea;
    QStackedLayout *m_answerStack;
    DragNConnectCanvas *m_canvas;
    TFlatScrollBox *scrDragArea;
    QuestionView *rvExplanation;
    QMenu *mnuRelationship;
    QAction *mnuRelationshipReverse;
    QAction *mnuRelationshipDelete;
    QAction *acDeleteConnector;
};
