/*
 * Implements the dump and roundtrip commands on a file opened by LoadExamFile. Dump walks the
 * document with Dumper, which writes its properties, sections, exams, blocks, tabs and questions
 * into a JsonOut feeding a HeldOutput, and the text reaches out only after the walk ends.
 * Roundtrip uses Rewriter through rewriteDocument to re-encode each rich-text block, exhibit list
 * and question's inner layout in place, and then saves the document. Both commands return 0 or 1
 * and put the message for a failure on err.
 */
#include "DocumentCommands.h"

#include "DocumentModel.h"
#include "JsonOut.h"
#include "ToolMessages.h"

#include <BuiltInStyles.h>
#include <CodePage.h>
#include <ExamDocument.h>
#include <FileErrors.h>
#include <OXAExceptions.h>
#include <OXAMain.h>
#include <OXAStream.h>
#include <QuestionInnerData.h>
#include <QuestionLayouts.h>
#include <RVFCodec.h>
#include <RVPropertyList.h>

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace {

// Only the first block of the stream is read; an empty stream gives an empty block without calling
// ReadBlock.
QByteArray firstBlock(const QByteArray &stream)
{
    QBuffer buffer;
    buffer.setData(stream);
    buffer.open(QIODevice::ReadOnly);
    QByteArray block;
    if (!stream.isEmpty())
        ReadBlock(buffer, block);
    return block;
}

// The titles follow the order of the list. When ReadExhibitList gives no list, the array is empty
// rather than an error.
QJsonArray exhibitTitles(const QByteArray &block, qint32 count)
{
    QJsonArray titles;
    if (const std::optional<ExhibitList> list = ReadExhibitList(block, count)) {
        for (const Exhibit &exhibit : list->Exhibits)
            titles.append(exhibit.Title);
    }
    return titles;
}

// Blanks and control characters removed at both ends, as readers of the letters do.
QString trimmedLetters(const QByteArray &stream)
{
    qsizetype first = 0;
    qsizetype last = stream.size();
    // Every byte up to 0x20 counts, control and space alike. For " AB\r\n", first stops at 1 and
    // last at 3, giving "AB". A stream that is all blanks meets in the middle and decodes to an
    // empty string.
    while (first < last && quint8(stream[first]) <= 0x20)
        ++first;
    while (last > first && quint8(stream[last - 1]) <= 0x20)
        --last;
    return CodePage::decodeAnsi(stream.mid(first, last - first));
}

// Writes one loaded file as a single JSON object into a JsonOut. It holds references to both, so
// the file and the writer must outlive it. The order of the calls on m_out is the order of the
// members in the output.
class Dumper
{
public:
    Dumper(const LoadedExamFile &file, JsonOut &out)
        : m_file(file)
        , m_out(out)
    {
    }

    // throws EReadError (a rich-text block that cannot be read)
    void document()
    {
        const ExamDocument &document = *m_file.document;
        const TFileProperties &properties = document.Properties();
        // The added styles are those of the loaded table after the built-in ones: no second copy.
        const auto added = [](std::size_t size, std::size_t builtIn) { return qint64(size > builtIn ? size - builtIn : 0); };
        m_out.beginObject();
        m_out.member(u"kind"_s, int(properties.FileKind));
        m_out.member(u"number"_s, properties.ExamNumber);
        m_out.member(u"title"_s, properties.ExamTitle);
        m_out.member(u"passingScore"_s, properties.PassingScore);
        m_out.member(u"timeLimit"_s, properties.TimeLimit);
        m_out.member(u"version"_s, properties.FileVersion);
        m_out.member(u"showDescription"_s, properties.ShowDescription);
        m_out.member(u"hasPassword"_s, properties.HasPassword);
        m_out.member(u"rawBlockSize"_s, qint64(document.RawBlock().size()));
        // The guard in added keeps the size_t subtraction from wrapping: a table of 7 styles
        // against 5 built-in ones gives 2, and one of 3 gives 0.
        m_out.member(u"addedTextStyles"_s, added(m_file.styles.TextStyles().size(), kBuiltInTextStyleCount));
        m_out.member(u"addedParaStyles"_s, added(m_file.styles.ParaStyles().size(), kBuiltInParaStyleCount));
        // plainText throws EReadError for a block that cannot be read; it leaves document() part
        // way, and nothing is released to the caller's stream.
        m_out.member(u"description"_s, plainText(document.Description()));
        m_out.key(u"sections"_s);
        m_out.beginArray();
        // Sections and exams are written as arrays in index order, one object per entry.
        for (int i = 0; i < document.Sections().Count(); ++i) {
            const TSection section = document.Sections().GetSection(i);
            m_out.beginObject();
            m_out.member(u"id"_s, section.Id);
            m_out.member(u"name"_s, section.Name);
            m_out.endObject();
        }
        m_out.endArray();
        m_out.key(u"exams"_s);
        m_out.beginArray();
        for (int i = 0; i < document.Exams().Count(); ++i)
            exam(*document.Exams().GetExam(i));
        m_out.endArray();
        m_out.endObject();
    }

private:
    // Reads the block against the loaded file's style counts; an empty block gives "".
    QString plainText(const QByteArray &richText) const { return RichTextPlainText(richText, m_file.counts); }

    // dynamic_cast tells the kinds apart. A case-study exam is kind 1 and lists its blocks; any
    // other exam is kind 0 and lists its questions directly.
    void exam(const TExam &exam)
    {
        m_out.beginObject();
        if (const auto *caseStudy = dynamic_cast<const TCaseStudyExam *>(&exam)) {
            m_out.member(u"kind"_s, 1);
            m_out.key(u"blocks"_s);
            m_out.beginArray();
            for (int i = 0; i < caseStudy->BlockCount(); ++i)
                block(*caseStudy->GetBlock(i));
            m_out.endArray();
        } else {
            m_out.member(u"kind"_s, 0);
            m_out.key(u"questions"_s);
            questions(exam);
        }
        m_out.endObject();
    }

    // The questions of an exam or of a block.
    template<typename Owner>
    void questions(const Owner &owner)
    {
        m_out.beginArray();
        for (int i = 0; i < owner.Count(); ++i)
            question(*owner.GetQuestion(i));
        m_out.endArray();
    }

    // A testlet is kind 1 and adds its title, exhibit titles, case-study text and tabs. Any other
    // question set is kind 0 and carries only its time limit and questions.
    void block(const TQuestionSet &block)
    {
        m_out.beginObject();
        const auto *testlet = dynamic_cast<const TTestlet *>(&block);
        m_out.member(u"kind"_s, testlet ? 1 : 0);
        m_out.member(u"timeLimit"_s, block.TimeLimit());
        if (testlet) {
            m_out.member(u"title"_s, testlet->Title());
            m_out.member(u"exhibits"_s, exhibitTitles(testlet->Exhibits(), testlet->ExhibitCount()));
            m_out.member(u"caseStudy"_s, plainText(testlet->CaseStudy()));
            m_out.key(u"tabs"_s);
            m_out.beginArray();
            for (int i = 0; i < testlet->TabCount(); ++i)
                tab(testlet->GetTab(i));
            m_out.endArray();
        }
        m_out.key(u"questions"_s);
        questions(block);
        m_out.endObject();
    }

    // A null tab, or one without children, writes a name and a content, both empty when it is
    // null. A tab with children recurses into them, and its own content is not written.
    void tab(const TCaseStudyTab *tab)
    {
        m_out.beginObject();
        m_out.member(u"name"_s, tab ? tab->Name() : QString());
        if (!tab || tab->ChildCount() == 0) {
            m_out.member(u"content"_s, tab ? plainText(tab->Content()) : QString());
        } else {
            m_out.key(u"children"_s);
            m_out.beginArray();
            for (int i = 0; i < tab->ChildCount(); ++i)
                this->tab(tab->GetChild(i));
            m_out.endArray();
        }
        m_out.endObject();
    }

    // The members in the order of their names, as a JSON object keeps them.
    void question(const TQuestion &question)
    {
        const QuestionStreams streams = QuestionStreamsOf(question);
        const int questionClass = question.QuestionKind();
        // Classes 0, 1 and 8 keep their text in the question data and the others in the question
        // text; only the first block of that stream is shown.
        const bool textInQuestionData = questionClass <= 1 || questionClass == 8;
        const QByteArray textBlock = firstBlock(textInQuestionData ? streams.QuestionData : streams.QuestionText);
        m_out.beginObject();
        m_out.member(u"adataSize"_s, qint64(question.AnswerData().size()));
        // Classes 0 and 1 answer with the trimmed letters of the answer data and class 8 with a
        // list of blanks; other classes have no answer member.
        if (questionClass <= 1) {
            m_out.member(u"answer"_s, trimmedLetters(question.AnswerData()));
        } else if (questionClass == 8) {
            m_out.key(u"answer"_s);
            m_out.beginArray();
            // A list that cannot be read leaves an empty array.
            if (const auto list = ReadBlankAnswerList(streams.AnswerData, streams.NumberOfAnswers)) {
                for (const QString &answer : list->Answers)
                    m_out.value(answer);
            }
            m_out.endArray();
        }
        m_out.member(u"complexity"_s, question.Complexity());
        m_out.member(u"exhibits"_s, exhibitTitles(question.Exhibits(), question.ExhibitCount()));
        m_out.member(u"qdataSize"_s, qint64(question.QuestionData().size()));
        m_out.member(u"section"_s, question.SectionId());
        m_out.member(u"text"_s, plainText(textBlock));
        m_out.member(u"type"_s, int(question.QuestionType()));
        m_out.endObject();
    }

    // References to the caller's file and writer, neither owned.
    const LoadedExamFile &m_file;
    JsonOut &m_out;
};

// ---- roundtrip ------------------------------------------------------------------------

class Rewriter
{
public:
    // Rewrites the rich text of the document's objects in place, reading each block against the
    // style counts it references.
    explicit Rewriter(const RVStyleCounts &counts)
        : m_counts(counts)
    {
    }

    // The items pass one by one from the reader to a writer of the document's version, so that
    // a document of millions of paragraphs is never held whole. A document whose version changes
    // on the way (a later version record bringing the options field), or one that cannot be read,
    // is read whole instead: the streamed bytes would not be the document's, and the error is
    // the whole reader's to raise.
    QByteArray richText(const QByteArray &bytes) const
    {
        // An empty block stays empty and is never parsed.
        if (bytes.isEmpty())
            return bytes;
        // Reading a single item is enough to learn the version and subversion the writer must use.
        RVReadOptions first;
        first.maxItems = 1;
        const RVDocument head = readRVFDocumentPartially(bytes, m_counts, first).document;
        RVFWriter writer(head.version, head.subVersion);
        // Each item read is handed straight to the writer through the callback.
        const RVReadResult read =
            readRVFItems(bytes, m_counts, {}, [&writer](RVItem &item) { writer.append(item); });
        // The streamed bytes are kept only when the reader reached the end and the version did not
        // change. Otherwise the whole read and write runs, and readRVFDocument raises the error
        // for an unreadable block.
        if (read.isComplete && read.document.version == head.version && read.document.subVersion == head.subVersion)
            return writer.take();
        return writeRVFDocument(readRVFDocument(bytes, m_counts));
    }

    // An exhibit list that does not parse keeps its bytes as they were; null tabs are skipped.
    void testlet(TTestlet &testlet) const
    {
        testlet.SetCaseStudy(richText(testlet.CaseStudy()));
        if (const auto exhibits = ReadExhibitList(testlet.Exhibits(), testlet.ExhibitCount()))
            testlet.SetExhibits(WriteExhibitList(*exhibits));
        for (int i = 0; i < testlet.TabCount(); ++i) {
            if (TCaseStudyTab *tab = testlet.GetTab(i))
                this->tab(*tab);
        }
    }

    // The same rule as Dumper::tab: only a tab without children holds content, and a parent only
    // recurses.
    void tab(TCaseStudyTab &tab) const
    {
        if (tab.ChildCount() == 0) {
            tab.SetContent(richText(tab.Content()));
            return;
        }
        for (int i = 0; i < tab.ChildCount(); ++i) {
            if (TCaseStudyTab *child = tab.GetChild(i))
                this->tab(*child);
        }
    }

    // Parsing gives optional parts, and only those present are re-encoded. WriteQuestionInnerData
    // must fill the streams before StoreQuestionStreams puts them back into the question.
    void question(TQuestion &question) const
    {
        QuestionStreams streams = QuestionStreamsOf(question);
        QuestionInnerData data = ParseQuestionInnerData(streams);
        if (data.TextBlocks) {
            data.TextBlocks->QuestionText = richText(data.TextBlocks->QuestionText);
            data.TextBlocks->Explanation = richText(data.TextBlocks->Explanation);
        }
        if (data.Choice) {
            data.Choice->QuestionText = richText(data.Choice->QuestionText);
            data.Choice->CaseStudyText = richText(data.Choice->CaseStudyText);
            for (RichTextBlock &choice : data.Choice->ChoiceTexts)
                choice = richText(choice);
            data.Choice->Explanation = richText(data.Choice->Explanation);
        }
        WriteQuestionInnerData(data, streams);
        StoreQuestionStreams(streams, question);
    }

    template<typename Owner>
    void questionsOf(Owner &owner) const
    {
        for (int i = 0; i < owner.Count(); ++i)
            question(*owner.GetQuestion(i));
    }

private:
    // The counts belong to the loaded file, which must outlive the rewriter.
    const RVStyleCounts &m_counts;
};

// The styles record is regenerated from the loaded table first. Then come the description and each
// exam: a case-study exam's testlet blocks get their case study, exhibits and tabs rewritten, and
// every block's questions are rewritten.
void rewriteDocument(LoadedExamFile &file)
{
    ExamDocument &document = *file.document;
    const Rewriter rewriter(file.counts);
    document.Styles() = writeStylesRecord(file.styles);
    document.Description() = rewriter.richText(document.Description());
    for (int e = 0; e < document.Exams().Count(); ++e) {
        TExam *exam = document.Exams().GetExam(e);
        auto *caseStudy = dynamic_cast<TCaseStudyExam *>(exam);
        if (!caseStudy) {
            rewriter.questionsOf(*exam);
            continue;
        }
        for (int b = 0; b < caseStudy->BlockCount(); ++b) {
            TQuestionSet *block = caseStudy->GetBlock(b);
            if (auto *testlet = dynamic_cast<TTestlet *>(block))
                rewriter.testlet(*testlet);
            rewriter.questionsOf(*block);
        }
    }
}

} // namespace

int RunDumpCommand(const QString &fileName, QTextStream &out, QTextStream &err)
{
    try {
        // Load errors end here as ReadFailureText, before any output exists.
        const LoadedExamFile file = LoadExamFile(fileName);
        // Held back until the whole document is written, so that a block that cannot be
        // read leaves nothing on out.
        HeldOutput held;
        JsonOut json(&held);
        Dumper(file, json).document();
        // Reached only after the whole document was written into held, so out gets either the full
        // JSON and a newline or nothing.
        held.releaseTo(out);
        out << '\n';
        return 0;
    } catch (const HeldOutputError &error) {
        err << error.Message() << '\n';
        return 1;
    } catch (const std::exception &error) {
        err << ReadFailureText(error, fileName) << '\n';
        return 1;
    }
}

int RunRoundtripCommand(const QString &inName, const QString &outName, QTextStream &err)
{
    try {
        LoadedExamFile file = LoadExamFile(inName);
        try {
            rewriteDocument(file);
        } catch (const EReadError &) {
            throw EIncorrectFileFormat();
        }
        // KeepAsRead leaves the document's dates as they were read instead of stamping new ones.
        file.document->SaveToFile(outName, ExamDocument::DateStamp::KeepAsRead);
        return 0;
    } catch (const EWriteError &error) {
        err << error.Message() << '\n';
        return 1;
    } catch (const std::exception &error) {
        err << ReadFailureText(error, inName) << '\n';
        return 1;
    }
}
