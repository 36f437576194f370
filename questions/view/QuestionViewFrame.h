#pragma once

#include <FrameInterface.h>

#include <QByteArray>
#include <QFrame>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class PictureBudget;
class QBuffer;
class QSplitter;
class QStackedLayout;
class QTextCursor;
class QuestionView;
class TQuestion;
class TRVStyle;

// One exhibit as the exhibit viewers show it: its title and its decoded picture (null when
// its format is unknown or its bytes cannot be decoded).
struct ShownExhibit
{
    QString Title;
    QImage Picture;
};

// What the seven view frames share: the host settings, the header row above every question
// (caption, Calculator, Exhibit and Show Answer buttons), the calculator, the exhibits, the
// sizing and the contract operations that work alike in all of them. A frame never keeps a
// reference to the question it shows: it copies what it reads, so a host may free the
// question as soon as ShowQuestion returns.
class QuestionViewFrame : public QFrame, public IQuestionFrame
{
    Q_OBJECT

public:
    // LoadCalc's signature: parent, x, y, options; non-zero on success.
    using CalculatorLauncher = std::function<int(QWidget *, int, int, int)>;
    // Shows the exhibits of a question modally, owned by the frame.
    using ExhibitPresenter = std::function<void(QWidget *owner, const QList<ShownExhibit> &exhibits)>;

    ~QuestionViewFrame() override;

    // IQuestionFrame, alike in every frame.
    bool GetVisible() const override;
    void SetVisible(bool value) override;
    bool GetShowAnswerButton() const override { return m_hasShowAnswerButton; }
    void SetShowAnswerButton(bool value) override { m_hasShowAnswerButton = value; }
    void FocusQuestion() override;
    void CloseCalculator() override;

    // Host settings, through the frame's class.
    bool ShowAnswer() const { return m_showAnswer; }
    // Switches between answering and answer display; nothing when value is the current state.
    // While a question is shown, applyShowAnswer switches the display and the Show Answer
    // button is relabelled; otherwise only the state is stored (frames whose answer view is
    // swapped even then extend this).
    virtual void SetShowAnswer(bool value);
    void SetRVStyle(TRVStyle *style);
    TRVStyle *RVStyle() const { return m_styles; }
    // Stored for the hosts; the frame copies what it needs in either mode.
    void SetDetached(bool value) { m_isDetached = value; }
    bool DetachedMode() const { return m_isDetached; }
    void SetCalculatorButton(bool value) { m_hasCalculatorButton = value; }
    bool CalculatorButton() const { return m_hasCalculatorButton; }
    // The window that owns the frame's message boxes; the frame's own window when none.
    void SetMessageOwner(QWidget *owner) { m_messageOwner = owner; }
    void SetCalculatorLauncher(CalculatorLauncher launcher);
    void SetExhibitPresenter(ExhibitPresenter presenter);

    bool IsShown() const { return m_isShown; }
    const QString &Caption() const { return m_caption; }
    qint32 Points() const { return m_points; }
    qint32 ExhibitCount() const { return m_exhibitCount; }

    void ScrollToTop();
    virtual void FitToParent();
    void CalculatorButtonClick();
    // The Exhibit button. throws EReadError, PictureError
    void ShowExhibits();

    QuestionView *QuestionPane() const { return rvQuestion; }
    QPushButton *ShowAnswerButton() const { return m_showAnswerButtonWidget; }
    QPushButton *CalculatorButtonWidget() const { return m_calculatorButtonWidget; }
    QPushButton *ExhibitButton() const { return m_exhibitButtonWidget; }

protected:
    explicit QuestionViewFrame(QWidget *parent);

    // The question pane fills the frame; frames with a splitter lay out their panes here.
    void resizeEvent(QResizeEvent *event) override;

    // The kind's switch of the display while a question is shown.
    virtual void applyShowAnswer(bool value) = 0;
    // The calculator's parent window: the question pane unless the frame says otherwise.
    virtual QWidget *calculatorParent() const;

    // Steps common to ShowQuestion: the caption from the question's owner or the caller,
    // the points, the exhibit count and the copy of the exhibits.
    void takeCommonFields(const TQuestion &question, const QString &caption);
    // Forgets the common per-question state and empties the question pane.
    void clearCommon();
    // The header row at the cursor: a one-row table with the caption and the buttons;
    // then a horizontal line.
    void buildHeader(QTextCursor &cursor, bool showsExhibitButton);
    // Empties the question pane and fills it with the header and the question's text; the
    // cursor returned stands at the pane's end.
    QTextCursor startQuestionPane(const QByteArray &questionText, bool showsExhibitButton);
    // Appends a one-cell row with a button centred in it, as the pane's Case Study and answer
    // buttons stand; the cursor ends after the row. The pane owns the button.
    QPushButton *appendCentredButton(QTextCursor &cursor, const QString &caption, const QString &objectName);
    void relabelShowAnswerButton();
    // The question pane above a vertical splitter "splDrag" of the frame (140 pixels for the
    // question at first), below it an answer area whose panes stack; the answer area takes
    // what the splitter gains.
    QSplitter *splitQuestionPane(QWidget *&answerArea, QStackedLayout *&answerStack);
    // Gives the question pane height pixels of the splitter and the answer area the rest.
    static void setQuestionPaneHeight(QSplitter &splitter, int height);
    // SaveResponse's result: the stream holds exactly bytes, open for reading and writing, at its end.
    static void replaceResponse(QBuffer &stream, const QByteArray &bytes);
    // The copied exhibits, decoded, in list order. throws EReadError, PictureError
    QList<ShownExhibit> decodedExhibits() const;
    // The question's exhibits as stored pictures, decoded only when shown, and their titles in
    // the same order (an exhibit of an unknown format is a picture that never decodes).
    std::shared_ptr<PictureBudget> storedExhibits(QStringList &titles) const;
    void setShown(bool value) { m_isShown = value; }
    QWidget *messageOwner() const;
    // Runs a user action; its errors are shown in an error box owned by the message owner.
    void runGuarded(const std::function<void()> &work);

    QuestionView *rvQuestion;

private:
    QPushButton *createHeaderButton(const QString &caption, int width, int helpContext);

    bool m_hasCalculatorButton = true;
    bool m_hasShowAnswerButton = false;
    bool m_showAnswer = false;
    bool m_isDetached = false;
    bool m_isShown = false;
    QPointer<QWidget> m_messageOwner;
    TRVStyle *m_styles = nullptr;
    QString m_caption;
    qint32 m_exhibitCount = 0;
    QByteArray m_exhibits;
    qint32 m_points = 0;
    QPointer<QPushButton> m_calculatorButtonWidget;
    QPointer<QPushButton> m_exhibitButtonWidget;
    QPointer<QPushButton> m_showAnswerButtonWidget;
    CalculatorLauncher m_launchCalculator;
    ExhibitPresenter m_presentExhibits;
};
