#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

class IQuestionFrame;
class QuestionView;
class TTextQuestionViewFrame;
class TFillInTheBlankQuestion;
class TMultipleChoiceQuestion;
class TQuestion;
class TTreeViewEx;
class TVirtualNode;

// Small questions for the view-frame tests, with real rich-text blocks.
namespace ViewFrameFixtures {

// Saves a picture of the widget as the screenshot name, when screenshots are asked for.
void saveShot(QWidget &widget, const char *name);

// One paragraph of plain text as a rich-text document.
QByteArray richText(const QString &text);
// A rich-text document of count paragraphs reading "name paragraph 00001", "... 00002", ...
QByteArray numberedParagraphs(const QString &name, int count);

// A multiple-choice question whose choices read "Choice 1", "Choice 2", ... in the
// question's own order.
std::unique_ptr<TMultipleChoiceQuestion> choiceQuestion(quint8 kind, int choices, const char *correct,
                                                        bool hasCaseStudy = false);

std::unique_ptr<TFillInTheBlankQuestion> blankQuestion(const QStringList &answers);

// An exhibits block of one GIF picture per title.
QByteArray exhibits(const QStringList &titles);

// A rich-text document of a line of text and a picture width pixels wide (see widePictureGif).
QByteArray textAndPicture(const QString &text, int width);
// The yellow answer boxes the pane shows, top to bottom, in the pane's coordinates.
QList<QRect> answerBoxes(QuestionView &pane);
// The right edge of the first picture in the pane, in the pane's coordinates; -1 when none.
int firstPictureRight(QuestionView &pane);

// Shows the question in the frame as a host does, applying showAnswer, with the stored
// response handed in a read-only stream (nullptr: none).
void showQuestion(IQuestionFrame &frame, TQuestion *question, const QByteArray *response,
                  const QString &caption, bool showAnswer);
// What the frame saves into a stream that already holds stale bytes: the response alone.
QByteArray savedResponse(IQuestionFrame &frame, const QByteArray &stale = "stale");

// Clicks the drawn mark of a choice (display position) with the mouse, scrolling it into view
// first as a candidate would.
void clickChoice(TTextQuestionViewFrame &frame, int position);

// A node below the tree's root whose caption is the text; null when none.
TVirtualNode *nodeWithCaption(TTreeViewEx *tree, const QString &caption);

// A view frame of one kind in a shown host window of the given size, visible, with the Show
// Answer button where asked; questions are shown under caption as a host shows them.
template<typename Frame>
class ShownViewFrameTest : public ::testing::Test
{
protected:
    ShownViewFrameTest(QSize hostSize, const QString &caption, bool showAnswerButton)
        : m_caption(caption)
    {
        host.resize(hostSize);
        frame = new Frame(&host);
        if (showAnswerButton)
            frame->SetShowAnswerButton(true);
        frame->SetVisible(true);
        host.show();
    }

    void show(TQuestion *question, const QByteArray *response = nullptr, bool showAnswer = false)
    {
        showQuestion(*frame, question, response, m_caption, showAnswer);
    }
    QByteArray save() { return savedResponse(*frame); }

    QWidget host;
    Frame *frame = nullptr;

private:
    QString m_caption;
};

} // namespace ViewFrameFixtures
