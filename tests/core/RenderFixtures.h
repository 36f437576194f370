#pragma once

// Small fixtures shared by the rendering and search tests: a render host over the built-in
// style table, questions with rich-text blocks, and an outline of a rendered document that
// shows its paragraphs with their style indexes, its tables and its pictures.
#include <BuiltInStyles.h>
#include <ExamDocument.h>
#include <ExamFileGenerator.h>
#include <OXAMain.h>
#include <OXAPictures.h>
#include <OXAStream.h>
#include <OXARender.h>
#include <QuestionLayouts.h>
#include <RVDocumentBridge.h>
#include <RVObjectHandler.h>

#include <QBuffer>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <memory>
#include <string>

namespace RenderFixtures {

using namespace Qt::Literals::StringLiterals;

class TestRenderHost : public IRenderHost
{
public:
    explicit TestRenderHost(const TSectionCollection *sections = nullptr)
        : m_sections(sections)
    {
    }
    const TRVStyle &StyleTable() const override { return m_styles; }
    QString GetSectionName(qint32 sectionId) const override
    {
        return m_sections ? m_sections->GetSectionName(sectionId) : (sectionId == -1 ? u"(none)"_s : QString());
    }
    ITreePicturePainter *TreePainter() const override { return m_painter; }
    void setTreePainter(ITreePicturePainter *painter) { m_painter = painter; }

private:
    TRVStyle m_styles = makeBuiltInStyleTable();
    const TSectionCollection *m_sections;
    ITreePicturePainter *m_painter = nullptr;
};

inline QByteArray rich(const QString &text)
{
    return ExamFileGenerator::richText(text);
}

inline QByteArray stringsOf(const QStringList &texts)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    for (const QString &text : texts)
        WriteString(text, buffer);
    return buffer.data();
}

inline QByteArray exhibitsOf(const QList<std::pair<QString, quint8>> &exhibits, const QByteArray &picture)
{
    ExhibitList list;
    for (const auto &[title, format] : exhibits)
        list.Exhibits.append({title, format, picture});
    return WriteExhibitList(list);
}

// Kind 0 or 1 with "Q<n>" question text, choices "Choice A".., explanation "Explain <n>".
inline std::unique_ptr<TMultipleChoiceQuestion> choiceQuestion(int number, int choices = 3, bool caseStudy = false,
                                                               const QByteArray &letters = "B")
{
    auto question = std::make_unique<TMultipleChoiceQuestion>(caseStudy ? 1 : 0);
    question->SetNumberOfChoices(choices);
    question->SetHasCaseStudy(caseStudy);
    question->SetCaseStudyTitle(u"Fabrikam"_s);
    ChoiceQuestionData data;
    data.QuestionText = rich(u"Q"_s + QString::number(number));
    data.HasCaseStudy = caseStudy;
    if (caseStudy)
        data.CaseStudyText = rich(u"Study text"_s);
    for (int i = 0; i < choices; ++i)
        data.ChoiceTexts.append(rich(u"Choice "_s + QChar(u'A' + i)));
    data.Explanation = rich(u"Explain "_s + QString::number(number));
    question->SetQuestionData(WriteChoiceQuestionData(data));
    question->SetAnswerData(letters);
    return question;
}

inline std::unique_ptr<TFillInTheBlankQuestion> blankQuestion(const QStringList &answers)
{
    auto question = std::make_unique<TFillInTheBlankQuestion>(8);
    question->SetNumberOfAnswers(qint32(answers.size()));
    QuestionTextBlocks blocks;
    blocks.QuestionText = rich(u"Capital of France?"_s);
    blocks.Explanation = rich(u"It is Paris."_s);
    question->SetQuestionData(WriteQuestionTextBlocks(blocks));
    question->SetAnswerData(stringsOf(answers));
    return question;
}

inline QString fragmentOutline(const QTextFragment &fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    // A picture item keeps its stored bytes and is decoded when painted; a bitmap is an image.
    if (format.isImageFormat() || format.hasProperty(QTextFormat::ImageName)) {
        const QString name = format.stringProperty(RenderItemNameProperty);
        return name.isEmpty() ? u"{pic}"_s : u"{pic "_s + name + u"}"_s;
    }
    if (format.objectType() == RVItemObjectType)
        return u"{marker}"_s;
    return u"s"_s + QString::number(format.intProperty(RVTextProperty::StyleNo)) + u":"_s + fragment.text();
}

// One line per paragraph: "p<para> s<style>:<text> ..." ("p<para> s<style>:" for an empty
// line, "!" before a page break); one line per table: "table <name> [cell|cell]".
inline QString blockOutline(const QTextBlock &block)
{
    const QTextBlockFormat format = block.blockFormat();
    QString line = format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore ? u"!"_s : QString();
    line += u"p"_s + QString::number(format.intProperty(RVTextProperty::ParaNo));
    if (block.length() == 1)
        return line + u" s"_s + QString::number(block.charFormat().intProperty(RVTextProperty::StyleNo)) + u":"_s;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        line += u" "_s + fragmentOutline(it.fragment());
    return line;
}

// Lines joined for comparison, so that a failure prints them readably.
inline std::string joined(const QStringList &lines)
{
    return lines.join(u'\n').toStdString();
}

inline QStringList outline(const QTextDocument &document)
{
    QStringList lines;
    const QTextFrame *root = document.rootFrame();
    for (auto it = root->begin(); !it.atEnd(); ++it) {
        if (auto *table = qobject_cast<QTextTable *>(it.currentFrame())) {
            QStringList cells;
            for (int column = 0; column < table->columns(); ++column) {
                const QTextTableCell cell = table->cellAt(0, column);
                QTextCursor range = cell.firstCursorPosition();
                range.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                cells.append(range.selectedText());
            }
            lines.append(u"table "_s + table->format().stringProperty(RenderItemNameProperty) + u" ["_s
                         + cells.join(u'|') + u"]"_s);
        } else if (it.currentBlock().isValid()) {
            lines.append(blockOutline(it.currentBlock()));
        }
    }
    return lines;
}

} // namespace RenderFixtures
