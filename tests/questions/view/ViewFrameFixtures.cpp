/*
 * Builds small questions and rich-text payloads for the view-frame tests, and inspects or drives a
 * frame once it is shown. The payload builders wrap text, pictures or exhibits in an RVDocument or
 * ExhibitList and serialize them with the library writers. The question builders then store those
 * bytes as question and answer data. The pane probes walk the QuestionView's QTextDocument:
 * answerBoxes selects top-level tables by background colour, and firstPictureRight finds the first
 * fragment that has an image width. showQuestion and savedResponse pass responses through
 * in-memory QBuffer streams, and clickChoice only works after a question has been shown, because
 * only then do the marks have rectangles.
 */
#include "ViewFrameFixtures.h"

#include <ChoiceMarks.h>
#include <FrameInterface.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <QuestionView.h>
#include <RVColors.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <TextQuestionViewFrameUnit.h>
#include <TreeViewEx.h>

#include <Screenshots.h>
#include <WidePicture.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace ViewFrameFixtures {

void saveShot(QWidget &widget, const char *name)
{
    saveScreenshot(QLatin1StringView(name), [&widget] { return widget.grab(); });
}

QByteArray richText(const QString &text)
{
    RVDocument document;
    document.items.append(RVItem::makeText(0, 0, text, false));
    return writeRVFDocument(document);
}

QByteArray numberedParagraphs(const QString &name, int count)
{
    RVDocument document;
    for (int i = 1; i <= count; ++i)
        document.items.append(RVItem::makeText(0, 0, u"%1 paragraph %2"_s.arg(name).arg(i, 5, 10, QChar(u'0')), false));
    return writeRVFDocument(document);
}

// The title is set whether or not there is a case study, but the case study text is only filled
// when hasCaseStudy is true. The same choices value drives both SetNumberOfChoices and the number
// of choice texts, so the two always agree.
std::unique_ptr<TMultipleChoiceQuestion> choiceQuestion(quint8 kind, int choices, const char *correct,
                                                        bool hasCaseStudy)
{
    auto question = std::make_unique<TMultipleChoiceQuestion>(kind);
    question->SetNumberOfChoices(choices);
    question->SetHasCaseStudy(hasCaseStudy);
    question->SetCaseStudyTitle(u"Contoso"_s);
    question->SetComplexity(3);
    ChoiceQuestionData data;
    data.QuestionText = richText(u"Which of these is right?"_s);
    data.HasCaseStudy = hasCaseStudy;
    if (hasCaseStudy)
        data.CaseStudyText = richText(u"The case of Contoso."_s);
    for (int i = 1; i <= choices; ++i)
        data.ChoiceTexts.append(richText(u"Choice %1"_s.arg(i)));
    data.Explanation = richText(u"Because it is."_s);
    question->SetQuestionData(WriteChoiceQuestionData(data));
    // The correct letters are stored byte for byte as the answer data: "AC" becomes the two bytes
    // 'A' and 'C'.
    question->SetAnswerData(QByteArray(correct));
    return question;
}

std::unique_ptr<TFillInTheBlankQuestion> blankQuestion(const QStringList &answers)
{
    auto question = std::make_unique<TFillInTheBlankQuestion>(8);
    // The answer count is taken from the list itself, so it matches the answer list written below.
    question->SetNumberOfAnswers(int(answers.size()));
    question->SetComplexity(4);
    QuestionTextBlocks blocks;
    blocks.QuestionText = richText(u"The capital of the state of New York is a city. Name the largest city."_s);
    blocks.Explanation = richText(u"Not the capital."_s);
    question->SetQuestionData(WriteQuestionTextBlocks(blocks));
    BlankAnswerList list;
    list.Answers = answers;
    question->SetAnswerData(WriteBlankAnswerList(list));
    return question;
}

QByteArray exhibits(const QStringList &titles)
{
    ExhibitList list;
    for (const QString &title : titles) {
        // Each title gets its own tiny 8x6 red image, encoded as PNG into an in-memory buffer.
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        Exhibit exhibit;
        exhibit.Title = title;
        exhibit.Format = 7;  // a format without decoder: no picture, never a failure
        exhibit.Picture = buffer.data();
        list.Exhibits.append(exhibit);
    }
    return WriteExhibitList(list);
}

QByteArray textAndPicture(const QString &text, int width)
{
    RVDocument document;
    document.items.append(RVItem::makeText(0, 0, text, false));
    // The picture item follows the text item and is always 60 pixels high; only its width varies.
    document.items.append(RVItem::makePicture("TGIFImage", widePictureGif(width, 60), 0, 0));
    return writeRVFDocument(document);
}

QList<QRect> answerBoxes(QuestionView &pane)
{
    QList<QRect> boxes;
    // Only direct children of the root frame are examined, so a table nested in another frame is
    // not found. The results come out in document order.
    const QList<QTextFrame *> frames = pane.document()->rootFrame()->childFrames();
    for (QTextFrame *child : frames) {
        auto *table = qobject_cast<QTextTable *>(child);
        if (table && table->format().background().color() == toQColor(clInfoBk))
            boxes.append(pane.TableRect(table));
    }
    return boxes;
}

int firstPictureRight(QuestionView &pane)
{
    // Blocks and their fragments are visited in document order, and the first fragment with a
    // positive image width decides the result. A cursor placed one character past that fragment's
    // start sits just after the image, so the left edge of its cursorRect is the picture's right
    // edge.
    for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
        for (auto part = block.begin(); !part.atEnd(); ++part) {
            // Choice buttons and other placeholders are objects too, but carry no picture size.
            if (part.fragment().charFormat().doubleProperty(QTextFormat::ImageWidth) <= 0)
                continue;
            QTextCursor after(pane.document());
            after.setPosition(part.fragment().position() + 1);
            return pane.cursorRect(after).left();
        }
    }
    return -1;
}

void showQuestion(IQuestionFrame &frame, TQuestion *question, const QByteArray *response,
                  const QString &caption, bool showAnswer)
{
    // The buffer exists only for the duration of the ShowQuestion call. When no response is given
    // it stays unopened and nullptr is passed instead.
    QBuffer stream;
    if (response != nullptr) {
        stream.setData(*response);
        stream.open(QIODevice::ReadOnly);
    }
    frame.ShowQuestion(question, response != nullptr ? &stream : nullptr, caption, true, showAnswer);
}

void clickChoice(TTextQuestionViewFrame &frame, int position)
{
    QuestionView *pane = frame.QuestionPane();
    // The scroll range follows the layout once the events run.
    pane->document()->size();
    // Pending events run here so that layout-driven scroll ranges and mark positions are up to
    // date before MarkRect is read.
    QCoreApplication::processEvents();
    QRect mark = frame.Marks().MarkRect(position);
    ASSERT_FALSE(mark.isNull());
    // Scrolling puts the mark's top half a viewport down. For example, with value 0, mark top 900
    // and a viewport 400 high, the value becomes 700 and the mark's top lands at 200. The
    // rectangle is read again because MarkRect reports it in viewport coordinates, which scrolling
    // changes.
    if (!pane->viewport()->rect().contains(mark)) {
        QScrollBar *bar = pane->verticalScrollBar();
        bar->setValue(bar->value() + mark.top() - pane->viewport()->height() / 2);
        mark = frame.Marks().MarkRect(position);
    }
    // ASSERT_TRUE returns from this function on failure, so no click is made at a position outside
    // the viewport.
    ASSERT_TRUE(pane->viewport()->rect().contains(mark))
        << mark.x() << "," << mark.y() << " " << mark.width() << "x" << mark.height() << " in "
        << pane->viewport()->width() << "x" << pane->viewport()->height() << " scrolled "
        << pane->verticalScrollBar()->value() << " of " << pane->verticalScrollBar()->maximum();
    QTest::mouseClick(pane->viewport(), Qt::LeftButton, Qt::NoModifier, mark.center());
}

QByteArray savedResponse(IQuestionFrame &frame, const QByteArray &stale)
{
    QBuffer stream;
    // The stale bytes are written first and the position is left after them. The returned data
    // therefore equals the response alone only if SaveResponse itself replaces the buffer's
    // earlier content, which is exactly what callers comparing against it check.
    stream.open(QIODevice::ReadWrite);
    stream.write(stale);
    frame.SaveResponse(stream);
    return stream.data();
}

TVirtualNode *nodeWithCaption(TTreeViewEx *tree, const QString &caption)
{
    // Depth-first search with an explicit stack; the root itself is never matched. Children are
    // pushed in index order, so the last child is searched first, and when captions repeat, the
    // first node found in that order is returned.
    std::vector<TVirtualNode *> pending{tree->RootNode()};
    while (!pending.empty()) {
        TVirtualNode *node = pending.back();
        pending.pop_back();
        if (node != tree->RootNode() && node->Data.Caption == caption)
            return node;
        for (int i = 0; i < node->ChildCount(); ++i)
            pending.push_back(node->Child(i));
    }
    return nullptr;
}

} // namespace ViewFrameFixtures
