// Hostile but valid exam files: dump, roundtrip, index and whole-file render of generated
// case-study files of 2 and 20 MB whose bytes are spread over many small records of every
// kind (added styles, sections, numbered description paragraphs, empty exams, empty question
// sets, case-study tabs) and many exhibits of large pictures that compress well; then dump and
// roundtrip of files of one small record many times: empty style lists (five bytes a style)
// and empty case-study exams (five bytes an exam).
//
// Each command runs as its own oxatool process, so its peak memory is the child's maximum
// resident set. Baseline: "oxatool crc" of the same file, which reads every byte once.
// Reported per run: seconds and peak MB per MB of file, the ratio to the baseline's time,
// "withinMemory" (1 when the peak stays within 10 x the file size + 100 MB) and, on the
// 20 MB file, "growth" = its time / the 2 MB file's time (the target is at most 12).

#include "LargeExam.h"

#include <BuiltInStyles.h>
#include <ExamDocument.h>
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <OXAStream.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RVPropertyList.h>
#include <RVStyle.h>

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QtEndian>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 megabyte = 1024 * 1024;

// A JPEG of a large, nearly flat picture: few bytes, many pixels once decoded.
QByteArray largeFlatJpeg()
{
    QImage image(1600, 1600, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < image.height(); y += 200)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, 0x336699);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 30);
    return bytes;
}

// A GIF of a large white picture crossed by a few lines: some ten thousand codes of the
// compression, the most pixels the decoder accepts once decoded.
QByteArray largeFlatGif(int side)
{
    QByteArray out("GIF89a");
    const auto word = [&out](int value) {
        out.append(char(value & 0xFF));
        out.append(char((value >> 8) & 0xFF));
    };
    word(side);
    word(side);
    out.append(char(0x81));  // global table of 4 entries
    out.append(char(0));
    out.append(char(0));
    out.append(QByteArray("\xFF\xFF\xFF\x33\x66\x99\x00\x00\x00\x00\x00\x00", 12));
    out.append(char(0x2C));
    word(0);
    word(0);
    word(side);
    word(side);
    out.append(char(0));
    constexpr int minimumCodeSize = 2;
    constexpr int clearCode = 1 << minimumCodeSize;
    out.append(char(minimumCodeSize));

    QByteArray data;
    quint32 bitBuffer = 0;
    int bitCount = 0;
    const auto put = [&](int code, int width) {
        bitBuffer |= quint32(code) << bitCount;
        bitCount += width;
        while (bitCount >= 8) {
            data.append(char(bitBuffer & 0xFF));
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    // The code table as a tree: the code that follows a code with one more pixel value.
    std::vector<std::array<quint16, 4>> next(4096);
    int codeSize = minimumCodeSize + 1;
    int maxCode = clearCode + 1;
    put(clearCode, codeSize);
    int current = -1;
    for (int y = 0; y < side; ++y) {
        const int value = y % 300 == 0 ? 1 : 0;
        for (int x = 0; x < side; ++x) {
            if (current < 0) {
                current = value;
            } else if (next[std::size_t(current)][std::size_t(value)] != 0) {
                current = next[std::size_t(current)][std::size_t(value)];
            } else {
                put(current, codeSize);
                next[std::size_t(current)][std::size_t(value)] = quint16(++maxCode);
                if (maxCode >= (1 << codeSize))
                    ++codeSize;
                if (maxCode == 4095) {
                    put(clearCode, codeSize);
                    std::fill(next.begin(), next.end(), std::array<quint16, 4>{});
                    codeSize = minimumCodeSize + 1;
                    maxCode = clearCode + 1;
                }
                current = value;
            }
        }
    }
    put(current, codeSize);
    put(clearCode, codeSize);
    put(clearCode + 1, minimumCodeSize + 1);
    if (bitCount > 0)
        data.append(char(bitBuffer & 0xFF));
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray chunk = data.mid(at, 255);
        out.append(char(chunk.size()));
        out.append(chunk);
    }
    out.append(char(0));
    out.append(char(0x3B));
    return out;
}

QByteArray exhibitList(int count, const QByteArray &picture, ExhibitFormat format = ExhibitFormat::Jpeg)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    for (int i = 0; i < count; ++i) {
        WriteString(u"Exhibit "_s + QString::number(i + 1), buffer);
        WriteByte(buffer, quint8(format));
        WriteBlock(picture, buffer);
    }
    return buffer.data();
}

QByteArray numberedParagraphs(qint64 bytes)
{
    RVDocument document;
    const qint64 count = qMax<qint64>(1, bytes / 40);
    for (qint64 i = 0; i < count; ++i) {
        document.items.append(RVItem::makeListMarker(0, 0, 1, false, 0));
        document.items.append(RVItem::makeText(0, 0, u"x"_s, false, 1));
    }
    return writeRVFDocument(document);
}

QByteArray manyStyles(qint64 bytes)
{
    TRVStyle styles = makeBuiltInStyleTable();
    const qint64 count = qMax<qint64>(1, bytes / 2 / 40);
    for (qint64 i = 0; i < count; ++i) {
        styles.TextStyles().push_back(TFontInfo());
        styles.ParaStyles().push_back(TParaInfo());
    }
    return writeStylesRecord(styles);
}

// An exam file of the given kind (0 standard, 1 case study) around its records, the exams
// record already written.
QByteArray examFile(quint8 kind, const QByteArray &styles, const QByteArray &description, qint32 sections,
                    const QByteArray &examsRecord)
{
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    for (const int byte : {0x85, 0xA8, 1, 1})
        WriteByte(file, quint8(byte));
    WriteByte(file, kind);
    WriteScrambledString(u"000-000"_s, file);
    WriteScrambledString(u"Hostile"_s, file);
    WriteInteger(file, 800);
    WriteInteger(file, 120);
    WriteScrambledString(u"1.0"_s, file);
    for (int i = 0; i < 4; ++i)
        WriteDouble(file, 45000);
    WriteBoolean(file, true);
    WriteBoolean(file, false);
    WriteBlock(QByteArray(), file);
    WriteScrambledBlock(styles, file);
    WriteScrambledBlock(description, file);
    WriteInteger(file, sections);
    for (qint32 id = 1; id <= sections; ++id) {
        WriteInteger(file, id);
        WriteScrambledString(QString(), file);
    }
    file.write(examsRecord);
    WriteInteger(file, qint32(file.pos()));
    return file.data();
}

// A case-study file of about the given size, a sixth of it each: styles, sections, numbered
// description paragraphs, empty exams, empty question sets, and testlets of empty tabs and
// large exhibits.
QByteArray caseStudyFile(const TExamCollection &exams, const QByteArray &styles, const QByteArray &description,
                         qint32 sections)
{
    QBuffer record;
    record.open(QIODevice::WriteOnly);
    exams.WriteToStream(record);
    return examFile(1, styles, description, sections, record.data());
}

// A standard file whose styles record adds count empty style lists (the least bytes a style
// takes), half of them text styles and half paragraph styles.
QByteArray styleListsFile(qint64 count)
{
    const auto emptyLists = [](qint64 lists) {
        QByteArray bytes(4, Qt::Uninitialized);
        qToLittleEndian<qint32>(qint32(lists), bytes.data());
        bytes.reserve(4 + lists * 5);
        for (qint64 i = 0; i < lists; ++i)
            bytes.append("TPF0\0", 5);
        return bytes;
    };
    const QByteArray styles = emptyLists(count / 2) + emptyLists(count - count / 2);
    QBuffer record;
    record.open(QIODevice::WriteOnly);
    WriteInteger(record, 0);
    return examFile(0, styles, QByteArray(), 0, record.data());
}

// A file of count empty exams of the kind (0 standard, 1 case study): five bytes an exam.
QByteArray emptyExamsFile(qint64 count, quint8 kind)
{
    QBuffer record;
    record.open(QIODevice::WriteOnly);
    WriteInteger(record, qint32(count));
    for (qint64 i = 0; i < count; ++i) {
        WriteByte(record, kind);
        WriteInteger(record, 0);
    }
    return examFile(kind, writeStylesRecord(makeBuiltInStyleTable()), QByteArray(), 0, record.data());
}

QByteArray hostileFile(qint64 size)
{
    const qint64 share = size / 6;
    TExamCollection exams;
    for (qint64 i = 0; i < share / 5; ++i)
        exams.Add(GetExamClass(1).Create(1));

    auto *sets = static_cast<TCaseStudyExam *>(exams.Add(GetExamClass(1).Create(1)));
    for (qint64 i = 0; i < share / 9; ++i)
        sets->AddBlock(GetQuestionBlockClass(0).Create(0));

    const QByteArray picture = largeFlatJpeg();
    qint64 left = share;
    while (left > 0) {
        auto *exam = static_cast<TCaseStudyExam *>(exams.Add(GetExamClass(1).Create(1)));
        auto *testlet = static_cast<TTestlet *>(exam->AddBlock(GetQuestionBlockClass(1).Create(1)));
        const int exhibits = int(std::clamp<qint64>(left / 2 / picture.size(), 1, 255));
        testlet->SetExhibitCount(exhibits);
        testlet->SetExhibits(exhibitList(exhibits, picture));
        const int tabs = int(std::clamp<qint64>(left / 2 / 13, 1, 100000));
        testlet->SetTabCount(tabs);
        for (int t = 0; t < tabs; ++t)
            testlet->SetTab(t, std::make_unique<TCaseStudyTab>());
        left -= qint64(exhibits) * picture.size() + qint64(tabs) * 13;
    }

    return caseStudyFile(exams, manyStyles(share), numberedParagraphs(share), qint32(share / 8));
}

// A single-select question of two choices whose texts are whole rich-text documents, so that
// every reader of the question's streams takes it. Caller owns it.
std::unique_ptr<TQuestion> answerableQuestion(int number);

// A case-study file of one testlet with a question and count case-study tabs named "Tab 1",
// "Tab 2"..., each holding a line of its own text, or, with items above 0, that many items
// named "Item 1"... each holding a line of text: the authoring dialog allows 30 of each, the
// file any number.
QByteArray manyTabsFile(int count, int items)
{
    const auto line = [](const QString &text) {
        RVDocument document;
        document.items.append(RVItem::makeText(0, 0, text, true));
        return writeRVFDocument(document);
    };
    TExamCollection exams;
    auto *exam = static_cast<TCaseStudyExam *>(exams.Add(GetExamClass(1).Create(1)));
    auto *testlet = static_cast<TTestlet *>(exam->AddBlock(GetQuestionBlockClass(1).Create(1)));
    testlet->SetTitle(u"Many tabs"_s);
    testlet->SetCaseStudy(line(u"Overview"_s));
    testlet->SetTabCount(count);
    for (int t = 0; t < count; ++t) {
        auto tab = std::make_unique<TCaseStudyTab>();
        tab->SetName(u"Tab "_s + QString::number(t + 1));
        if (items <= 0) {
            tab->SetContent(line(u"Text of tab "_s + QString::number(t + 1)));
        } else {
            tab->SetChildCount(items);
            for (int i = 0; i < items; ++i) {
                auto item = std::make_unique<TCaseStudyTab>();
                item->SetName(u"Item "_s + QString::number(i + 1));
                item->SetContent(line(u"Text of item %1 of tab %2"_s.arg(i + 1).arg(t + 1)));
                tab->SetChild(i, std::move(item));
            }
        }
        testlet->SetTab(t, std::move(tab));
    }
    testlet->AddQuestion(answerableQuestion(1));
    return caseStudyFile(exams, writeStylesRecord(makeBuiltInStyleTable()), QByteArray(), 0);
}

// The record kinds a file of one kind multiplies.
enum class Family { EmptyExams, EmptyQuestionSets, Sections, Tabs };

constexpr std::array<std::pair<Family, const char *>, 4> familyNames{
    {{Family::EmptyExams, "exams"}, {Family::EmptyQuestionSets, "sets"}, {Family::Sections, "sections"},
     {Family::Tabs, "tabs"}}};

// A case-study exam of one question set of one question, so that the Manager can start the file.
std::unique_ptr<TExam> answerableExam()
{
    std::unique_ptr<TExam> exam = GetExamClass(1).Create(1);
    TQuestionSet *set = static_cast<TCaseStudyExam *>(exam.get())->AddBlock(GetQuestionBlockClass(0).Create(0));
    set->AddQuestion(answerableQuestion(1));
    return exam;
}

// The exam's record as the exams record of a file writes it (without the count before it).
QByteArray writtenExam(std::unique_ptr<TExam> exam)
{
    TExamCollection exams;
    exams.Add(std::move(exam));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    exams.WriteToStream(buffer);
    return buffer.data().mid(4);
}

QByteArray writtenBlock(const TQuestionSet &block)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    block.WriteToStream(buffer);
    return buffer.data();
}

// A case-study file of about size bytes that holds one record kind many times (empty exams of
// five bytes, empty question sets of one exam, sections of eight bytes, or empty tabs of one
// testlet, twelve bytes a tab) and after them one exam of one question.
QByteArray oneKindFile(Family family, qint64 size)
{
    std::unique_ptr<TExam> last = answerableExam();
    QByteArray record;
    record.reserve(size + 1024);
    const auto integer = [](qint32 value) {
        QByteArray bytes(4, Qt::Uninitialized);
        qToLittleEndian<qint32>(value, bytes.data());
        return bytes;
    };
    qint32 sections = 0;
    switch (family) {
    case Family::EmptyExams: {
        const qint32 count = qint32(size / 5);
        record += integer(count + 1);
        for (qint32 i = 0; i < count; ++i)
            record.append("\x01\0\0\0\0", 5);
        record += writtenExam(std::move(last));
        break;
    }
    case Family::EmptyQuestionSets: {
        // The exam's own record: its kind, its block count and its one block.
        const QByteArray exam = writtenExam(std::move(last));
        const QByteArray empty = writtenBlock(*GetQuestionBlockClass(0).Create(0));
        const qint32 count = qint32(size / empty.size());
        record += integer(1);
        record.append(char(1));
        record += integer(count + 1);
        for (qint32 i = 0; i < count; ++i)
            record += empty;
        record += exam.mid(5);
        break;
    }
    case Family::Sections:
        sections = qint32(size / 8);
        record += integer(1) + writtenExam(std::move(last));
        break;
    case Family::Tabs: {
        auto *exam = static_cast<TCaseStudyExam *>(last.get());
        auto *testlet = static_cast<TTestlet *>(exam->AddBlock(GetQuestionBlockClass(1).Create(1)));
        testlet->AddQuestion(answerableQuestion(2));
        const int count = int(size / 12);
        testlet->SetTabCount(count);
        for (int t = 0; t < count; ++t)
            testlet->SetTab(t, std::make_unique<TCaseStudyTab>());
        record += integer(1) + writtenExam(std::move(last));
        break;
    }
    }
    return examFile(1, writeStylesRecord(makeBuiltInStyleTable()), QByteArray(), sections, record);
}

// A case-study file of one testlet whose 14 exhibits are GIFs of the most pixels the decoder
// accepts (a file of some 400 KB that decodes to more than 2 GB at once), and of a
// description of 10,000 numbered paragraphs.
QByteArray largeExhibitsFile()
{
    TExamCollection exams;
    auto *exam = static_cast<TCaseStudyExam *>(exams.Add(GetExamClass(1).Create(1)));
    auto *testlet = static_cast<TTestlet *>(exam->AddBlock(GetQuestionBlockClass(1).Create(1)));
    constexpr int exhibits = 14;
    testlet->SetExhibitCount(exhibits);
    testlet->SetExhibits(exhibitList(exhibits, largeFlatGif(6300), ExhibitFormat::Gif));
    testlet->SetTabCount(1);
    testlet->SetTab(0, std::make_unique<TCaseStudyTab>());
    testlet->AddQuestion(answerableQuestion(1));
    return caseStudyFile(exams, writeStylesRecord(makeBuiltInStyleTable()), numberedParagraphs(10000 * 40), 0);
}

// A paragraph of text, then count pictures, each in a paragraph of its own behind a line
// that names it.
QByteArray picturesText(const QString &title, int count, const QByteArray &picture)
{
    RVDocument document;
    document.items.append(RVItem::makeText(0, 0, title, true));
    for (int i = 0; i < count; ++i) {
        document.items.append(RVItem::makeText(0, 0, u"Picture %1 of %2"_s.arg(i + 1).arg(count), true));
        document.items.append(RVItem::makePicture("TGIFImage", picture, 0, 0));
    }
    document.items.append(RVItem::makeText(0, 0, u"End of "_s + title, true));
    return writeRVFDocument(document);
}

std::unique_ptr<TQuestion> choiceQuestion(const QByteArray &text, const QByteArray &explanation)
{
    auto question = GetQuestionClass(0).Create(0);
    auto &choice = static_cast<TMultipleChoiceQuestion &>(*question);
    choice.SetNumberOfChoices(2);
    ChoiceQuestionData data;
    data.QuestionText = text;
    data.ChoiceTexts = {picturesText(u"First choice"_s, 0, {}), picturesText(u"Second choice"_s, 0, {})};
    data.Explanation = explanation;
    question->SetQuestionData(WriteChoiceQuestionData(data));
    question->SetAnswerData("A");
    return question;
}

std::unique_ptr<TQuestion> answerableQuestion(int number)
{
    return choiceQuestion(picturesText(u"Question "_s + QString::number(number), 0, {}),
                          picturesText(u"Explanation "_s + QString::number(number), 0, {}));
}

// One case-study exam of count testlets, each of one tab "Text of testlet N" and one question.
QByteArray manyTestletsFile(int count)
{
    TExamCollection exams;
    auto *exam = static_cast<TCaseStudyExam *>(exams.Add(GetExamClass(1).Create(1)));
    for (int t = 0; t < count; ++t) {
        auto *testlet = static_cast<TTestlet *>(exam->AddBlock(GetQuestionBlockClass(1).Create(1)));
        testlet->SetTitle(u"Testlet "_s + QString::number(t + 1));
        testlet->SetCaseStudy(picturesText(u"Overview"_s, 0, {}));
        testlet->SetTabCount(1);
        auto tab = std::make_unique<TCaseStudyTab>();
        tab->SetName(u"Tab"_s);
        tab->SetContent(picturesText(u"Text of testlet "_s + QString::number(t + 1), 0, {}));
        testlet->SetTab(0, std::move(tab));
        testlet->AddQuestion(answerableQuestion(t + 1));
    }
    return caseStudyFile(exams, writeStylesRecord(makeBuiltInStyleTable()), QByteArray(), 0);
}

std::unique_ptr<ExamDocument> pictureBombDocument()
{
    auto document = std::make_unique<ExamDocument>();
    TFileProperties &properties = document->Properties();
    properties.ExamNumber = u"000-001"_s;
    properties.ExamTitle = u"Pictures"_s;
    properties.CreatedDate = 45000;
    properties.ModifiedDate = 45000;
    properties.ShowDescription = true;
    document->Styles() = writeStylesRecord(makeBuiltInStyleTable());
    return document;
}

// The bytes of the document as a file, its dates as they stand.
QByteArray fileBytes(ExamDocument &document)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    document.Write(buffer, ExamDocument::DateStamp::KeepAsRead);
    return buffer.data();
}

// A standard exam file whose rich text holds count GIFs of the most pixels the decoder accepts
// (6300 x 6300, some 28 KB each): count in the description, count in the first question's
// text and count in the second question's explanation.
QByteArray richTextPictureBomb(int count)
{
    const QByteArray picture = largeFlatGif(6300);
    std::unique_ptr<ExamDocument> document = pictureBombDocument();
    document->Description() = picturesText(u"Description"_s, count, picture);
    TExam *exam = document->Exams().Add(GetExamClass(0).Create(0));
    exam->AddQuestion(choiceQuestion(picturesText(u"Question 1"_s, count, picture), picturesText(u"Explanation 1"_s, 0, {})));
    exam->AddQuestion(choiceQuestion(picturesText(u"Question 2"_s, 0, {}), picturesText(u"Explanation 2"_s, count, picture)));
    return fileBytes(*document);
}

// A standard exam file of one question with 255 exhibits, each a GIF of the most pixels the
// decoder accepts.
QByteArray manyExhibitsFile()
{
    std::unique_ptr<ExamDocument> document = pictureBombDocument();
    document->Description() = picturesText(u"Exhibits"_s, 0, {});
    TExam *exam = document->Exams().Add(GetExamClass(0).Create(0));
    auto question = choiceQuestion(picturesText(u"Question 1"_s, 0, {}), picturesText(u"Explanation 1"_s, 0, {}));
    question->SetExhibitCount(255);
    question->SetExhibits(exhibitList(255, largeFlatGif(6300), ExhibitFormat::Gif));
    exam->AddQuestion(std::move(question));
    return fileBytes(*document);
}

// A text of count plain paragraphs, each a numbered line.
QByteArray longText(const QString &what, int count)
{
    RVDocument document;
    document.items.reserve(count);
    for (int i = 0; i < count; ++i)
        document.items.append(RVItem::makeText(0, 0, u"%1 paragraph %2"_s.arg(what).arg(i + 1), false));
    return writeRVFDocument(document);
}

// A file whose one long text has count plain paragraphs: where is "question" (a multiple-choice
// question's text), "explanation" (its explanation), "description" (the file's description),
// "tab" (the one case-study tab of a testlet), "overview" (that testlet's overview) or "testlet"
// (both).
QByteArray longTextFile(const QByteArray &where, int count)
{
    if (where == "tab" || where == "overview" || where == "testlet") {
        const bool isOverview = where != "tab";
        const bool isTab = where != "overview";
        TExamCollection exams;
        auto *exam = static_cast<TCaseStudyExam *>(exams.Add(GetExamClass(1).Create(1)));
        auto *testlet = static_cast<TTestlet *>(exam->AddBlock(GetQuestionBlockClass(1).Create(1)));
        testlet->SetTitle(u"Long tab"_s);
        testlet->SetCaseStudy(isOverview ? longText(u"Overview"_s, count) : picturesText(u"Overview"_s, 0, {}));
        testlet->SetTabCount(1);
        auto tab = std::make_unique<TCaseStudyTab>();
        tab->SetName(u"Tab 1"_s);
        tab->SetContent(isTab ? longText(u"Tab"_s, count) : picturesText(u"Tab 1"_s, 0, {}));
        testlet->SetTab(0, std::move(tab));
        testlet->AddQuestion(answerableQuestion(1));
        return caseStudyFile(exams, writeStylesRecord(makeBuiltInStyleTable()), QByteArray(), 0);
    }
    std::unique_ptr<ExamDocument> document = pictureBombDocument();
    const bool isDescription = where == "description";
    document->Description() = isDescription ? longText(u"Description"_s, count) : picturesText(u"Long texts"_s, 0, {});
    TExam *exam = document->Exams().Add(GetExamClass(0).Create(0));
    const bool isQuestion = where == "question";
    exam->AddQuestion(choiceQuestion(isQuestion ? longText(u"Question"_s, count) : picturesText(u"Question 1"_s, 0, {}),
                                     isQuestion || isDescription ? picturesText(u"Explanation 1"_s, 0, {})
                                                                : longText(u"Explanation"_s, count)));
    return fileBytes(*document);
}

// A standard file of count questions in one exam, each question text of paragraphs plain
// paragraphs ("Question paragraph 1"...): Replace All meets a few hits in each of many items.
QByteArray manyQuestionsFile(int count, int paragraphs)
{
    std::unique_ptr<ExamDocument> document = pictureBombDocument();
    document->Description() = picturesText(u"Many questions"_s, 0, {});
    TExam *exam = document->Exams().Add(GetExamClass(0).Create(0));
    const QByteArray text = longText(u"Question"_s, paragraphs);
    for (int i = 0; i < count; ++i)
        exam->AddQuestion(choiceQuestion(text, picturesText(u"Explanation "_s + QString::number(i + 1), 0, {})));
    return fileBytes(*document);
}

// A small JPEG background for the picture kinds of the wide questions.
QByteArray smallJpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(0xE0E8F0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 50);
    return bytes;
}

// The question text and explanation of a wide question, naming what it holds.
QByteArray wideQuestionText(const QString &what)
{
    QuestionTextBlocks blocks;
    blocks.QuestionText = picturesText(what, 0, {});
    blocks.Explanation = picturesText(u"Explanation"_s, 0, {});
    return WriteQuestionTextBlocks(blocks);
}

// A picture question of the kind (2 select and place, 9 hot area) over a small background.
std::unique_ptr<TQuestion> widePictureQuestion(quint8 kind, const QString &what)
{
    std::unique_ptr<TQuestion> question = GetQuestionClass(kind).Create(kind);
    auto &image = static_cast<TImageQuestion &>(*question);
    image.SetQuestionText(wideQuestionText(what));
    image.SetPictureFormat(quint8(PictureFormat::Jpeg));
    image.SetPicture(smallJpeg(600, 400));
    return question;
}

// A rectangle of a grid of 10 by 10 pixel cells over the 600 by 400 background.
PixelRect gridRect(int index)
{
    const int x = (index % 60) * 10;
    const int y = (index / 60) % 40 * 10;
    return PixelRect{x, y, x + 8, y + 8};
}

std::unique_ptr<TQuestion> wideChoiceQuestion(quint8 kind, int count)
{
    std::unique_ptr<TQuestion> question = GetQuestionClass(kind).Create(kind);
    auto &choice = static_cast<TMultipleChoiceQuestion &>(*question);
    choice.SetNumberOfChoices(count);
    ChoiceQuestionData data;
    data.QuestionText = picturesText(u"%1 choices"_s.arg(count), 0, {});
    data.ChoiceTexts.resize(count);
    data.ChoiceTexts[0] = picturesText(u"First choice"_s, 0, {});
    data.Explanation = picturesText(u"Explanation"_s, 0, {});
    question->SetQuestionData(WriteChoiceQuestionData(data));
    question->SetAnswerData(kind == 0 ? "A" : "AB");
    return question;
}

std::unique_ptr<TQuestion> widePlaceQuestion(int count)
{
    std::unique_ptr<TQuestion> question = widePictureQuestion(2, u"%1 objects and places"_s.arg(count));
    PlaceObjectList objects;
    objects.Objects.reserve(count);
    for (int i = 0; i < count; ++i)
        objects.Objects.append(PlaceObject{quint8(i % 2 == 0 ? PlaceObjectKind::SourceObject : PlaceObjectKind::TargetPlace),
                                           0, gridRect(i)});
    question->SetQuestionData(WritePlaceObjectList(objects));
    question->SetAnswerData(WritePlaceAnswerLinks(ResetPlaceAnswerLinks(objects)));
    return question;
}

std::unique_ptr<TQuestion> wideHotAreaQuestion(int count)
{
    std::unique_ptr<TQuestion> question = widePictureQuestion(9, u"%1 hot areas"_s.arg(count));
    HotAreaList areas;
    HotAreaAnswerFlags flags;
    for (int i = 0; i < count; ++i) {
        areas.Areas.append(gridRect(i));
        flags.Correct.append(i % 7 == 0);
    }
    question->SetQuestionData(WriteHotAreaList(areas));
    question->SetAnswerData(WriteHotAreaAnswerFlags(flags));
    return question;
}

// A create-a-tree (kind 4) question of count nodes, each under the one before in runs of ten,
// and count choices, or a build-list (kind 5) question of count choices.
std::unique_ptr<TQuestion> wideTreeQuestion(quint8 kind, int count)
{
    std::unique_ptr<TQuestion> question = GetQuestionClass(kind).Create(kind);
    auto &tree = static_cast<TTreeQuestion &>(*question);
    tree.SetQuestionText(wideQuestionText(kind == 4 ? u"%1 nodes and choices"_s.arg(count)
                                                    : u"%1 list entries"_s.arg(count)));
    TreeQuestionStructure structure;
    structure.IsTreeForm = kind == 4;
    for (int i = 0; i < count; ++i) {
        if (structure.IsTreeForm)
            structure.Nodes.append(TreeNode{u"N%1"_s.arg(i), i % TreeNodeShapeCount, true, i % 10 == 0 ? -1 : i - 1});
        structure.Choices.append(u"C%1"_s.arg(i));
    }
    question->SetQuestionData(WriteTreeQuestionStructure(structure));
    return question;
}

// A drop-and-connect question of count objects, count connectors and count connections.
std::unique_ptr<TQuestion> wideConnectQuestion(int count)
{
    std::unique_ptr<TQuestion> question = GetQuestionClass(7).Create(7);
    auto &connect = static_cast<TDropAndConnectQuestion &>(*question);
    connect.SetQuestionText(wideQuestionText(u"%1 objects, connectors and connections"_s.arg(count)));
    ConnectQuestion items;
    items.HasItems = items.HasConnections = items.HasLayout = true;
    for (int i = 0; i < count; ++i) {
        items.Connectors.append(Connector{u"K%1"_s.arg(i), quint8(i % ConnectorKindCount)});
        items.Objects.append(ConnectObject{u"O%1"_s.arg(i), (i % 20) * 40, (i / 20) % 50 * 30});
        items.Connections.append(Connection{i, (i + 1) % count, i, true, 0, 0});
    }
    const ConnectStreams streams = WriteConnectQuestion(items);
    question->SetQuestionData(streams.QuestionData);
    question->SetAnswerData(streams.AnswerData);
    connect.SetLayout(streams.Layout);
    return question;
}

std::unique_ptr<TQuestion> wideBlankQuestion(int count)
{
    std::unique_ptr<TQuestion> question = GetQuestionClass(8).Create(8);
    static_cast<TFillInTheBlankQuestion &>(*question).SetNumberOfAnswers(count);
    question->SetQuestionData(wideQuestionText(u"%1 accepted answers"_s.arg(count)));
    BlankAnswerList answers;
    for (int i = 0; i < count; ++i)
        answers.Answers.append(u"a%1"_s.arg(i));
    question->SetAnswerData(WriteBlankAnswerList(answers));
    return question;
}

// A point-and-shot question with as many small exhibits as a question holds (at most 255).
std::unique_ptr<TQuestion> wideExhibitsQuestion(int count)
{
    std::unique_ptr<TQuestion> question = widePictureQuestion(3, u"Exhibits"_s);
    const int exhibits = std::min(count, 255);
    question->SetExhibitCount(quint8(exhibits));
    question->SetExhibits(exhibitList(exhibits, smallJpeg(40, 30)));
    question->SetAnswerData(WritePointAnswerRect(PointAnswerRect{NewPointAnswerRect, {}}));
    return question;
}

// A standard exam file of one exam holding one question of each kind, each with count of
// the record it repeats: choices (single and multiple select), select-and-place objects, tree
// nodes and choices, list entries, drop-and-connect objects, connectors and connections,
// accepted blank answers, hot areas, and exhibits (at most 255).
QByteArray wideQuestionsFile(int count)
{
    std::unique_ptr<ExamDocument> document = pictureBombDocument();
    document->Description() = picturesText(u"Wide questions"_s, 0, {});
    TExam *exam = document->Exams().Add(GetExamClass(0).Create(0));
    exam->AddQuestion(wideChoiceQuestion(0, count));
    exam->AddQuestion(wideChoiceQuestion(1, count));
    exam->AddQuestion(widePlaceQuestion(count));
    exam->AddQuestion(wideExhibitsQuestion(count));
    exam->AddQuestion(wideTreeQuestion(4, count));
    exam->AddQuestion(wideTreeQuestion(5, count));
    exam->AddQuestion(wideConnectQuestion(count));
    exam->AddQuestion(wideBlankQuestion(count));
    exam->AddQuestion(wideHotAreaQuestion(count));
    return fileBytes(*document);
}

// A standard exam file of one question: question.
QByteArray oneQuestionFile(std::unique_ptr<TQuestion> question)
{
    std::unique_ptr<ExamDocument> document = pictureBombDocument();
    document->Description() = picturesText(u"One question"_s, 0, {});
    document->Exams().Add(GetExamClass(0).Create(0))->AddQuestion(std::move(question));
    return fileBytes(*document);
}

// A standard exam file of one create-a-tree question of count nodes and count choices (kind 4),
// or of one build-list question of count choices (kind 5), as the questions of those kinds in
// the file above.
QByteArray treeQuestionFile(int count, quint8 kind)
{
    return oneQuestionFile(wideTreeQuestion(kind, count));
}

// A standard exam file of one drop-and-connect question of count connectors, with two objects
// and one connection.
QByteArray connectorsQuestionFile(int count)
{
    std::unique_ptr<TQuestion> question = GetQuestionClass(7).Create(7);
    auto &connect = static_cast<TDropAndConnectQuestion &>(*question);
    connect.SetQuestionText(wideQuestionText(u"%1 connectors"_s.arg(count)));
    ConnectQuestion items;
    items.HasItems = items.HasConnections = items.HasLayout = true;
    for (int i = 0; i < count; ++i)
        items.Connectors.append(Connector{u"K%1"_s.arg(i), quint8(i % ConnectorKindCount)});
    items.Objects.append(ConnectObject{u"O1"_s, 0, 0});
    items.Objects.append(ConnectObject{u"O2"_s, 200, 0});
    items.Connections.append(Connection{0, 1, 0, true, 0, 0});
    const ConnectStreams streams = WriteConnectQuestion(items);
    question->SetQuestionData(streams.QuestionData);
    question->SetAnswerData(streams.AnswerData);
    connect.SetLayout(streams.Layout);
    return oneQuestionFile(std::move(question));
}

// A standard exam file of one multiple-choice question (kind 0 or 1) of count choices.
QByteArray choiceQuestionFile(int count, quint8 kind)
{
    std::unique_ptr<ExamDocument> document = pictureBombDocument();
    document->Description() = picturesText(u"Choice question"_s, 0, {});
    document->Exams().Add(GetExamClass(0).Create(0))->AddQuestion(wideChoiceQuestion(kind, count));
    return fileBytes(*document);
}

// A file whose description and multiple-choice question (text, choices, explanation) are each
// partly in an added text style of the given font size (points, as stored, unchecked), and
// whose numbered and choice list markers are as high (pixels): what a crafted file may hold.
QByteArray fontSizesFile(qint32 size)
{
    std::unique_ptr<ExamDocument> document = pictureBombDocument();
    TRVStyle styles = makeBuiltInStyleTable();
    TFontInfo font = styles.TextStyles()[RVBuiltIn::MainText];
    font.Size = size;
    font.StyleName = u"Size %1"_s.arg(size);
    styles.TextStyles().push_back(font);
    for (const int list : {RVBuiltIn::Numbering, RVBuiltIn::Choices})
        styles.ListStyles()[std::size_t(list)].Levels[0].FontHeight = size;
    document->Styles() = writeStylesRecord(styles);
    const auto text = [size](const QString &what) {
        RVDocument rich;
        rich.items = {RVItem::makeText(RVBuiltIn::MainText, 0, u"%1 at %2 points:"_s.arg(what).arg(size), false),
                      RVItem::makeText(kBuiltInTextStyleCount, 0, u"Huge words"_s, false)};
        return writeRVFDocument(rich);
    };
    document->Description() = text(u"The description"_s);
    std::unique_ptr<TQuestion> question = wideChoiceQuestion(0, 4);
    ChoiceQuestionData data;
    data.QuestionText = text(u"The question"_s);
    for (int choice = 0; choice < 4; ++choice)
        data.ChoiceTexts.append(text(u"Choice %1"_s.arg(choice + 1)));
    data.Explanation = text(u"The explanation"_s);
    question->SetQuestionData(WriteChoiceQuestionData(data));
    document->Exams().Add(GetExamClass(0).Create(0))->AddQuestion(std::move(question));
    return fileBytes(*document);
}

// A file of a multiple-choice question that stores no choice texts and a fill-in-the-blank
// question that stores no accepted answers, each claiming count of them: the file holds only
// the counts.
QByteArray claimedCountsFile(qint32 count)
{
    std::unique_ptr<ExamDocument> document = pictureBombDocument();
    document->Description() = picturesText(u"%1 choices and answers claimed"_s.arg(count), 0, {});
    TExam *exam = document->Exams().Add(GetExamClass(0).Create(0));
    std::unique_ptr<TQuestion> choice = GetQuestionClass(1).Create(1);
    static_cast<TMultipleChoiceQuestion &>(*choice).SetNumberOfChoices(count);
    choice->SetAnswerData("AB");
    exam->AddQuestion(std::move(choice));
    std::unique_ptr<TQuestion> blank = GetQuestionClass(8).Create(8);
    static_cast<TFillInTheBlankQuestion &>(*blank).SetNumberOfAnswers(count);
    exam->AddQuestion(std::move(blank));
    return fileBytes(*document);
}

// A case-study file of one testlet of one tab and count exhibits, each a small JPEG, before
// one question.
QByteArray testletExhibitsFile(int count)
{
    TExamCollection exams;
    auto *exam = static_cast<TCaseStudyExam *>(exams.Add(GetExamClass(1).Create(1)));
    auto *testlet = static_cast<TTestlet *>(exam->AddBlock(GetQuestionBlockClass(1).Create(1)));
    testlet->SetTitle(u"Many exhibits"_s);
    testlet->SetCaseStudy(picturesText(u"Overview"_s, 0, {}));
    testlet->SetTabCount(1);
    auto tab = std::make_unique<TCaseStudyTab>();
    tab->SetName(u"Tab 1"_s);
    tab->SetContent(picturesText(u"Text of tab 1"_s, 0, {}));
    testlet->SetTab(0, std::move(tab));
    testlet->SetExhibitCount(count);
    testlet->SetExhibits(exhibitList(count, smallJpeg(40, 30)));
    testlet->AddQuestion(answerableQuestion(1));
    return caseStudyFile(exams, writeStylesRecord(makeBuiltInStyleTable()), QByteArray(), 0);
}

struct ChildRun
{
    double seconds = 0;
    double peakMegabytes = 0;
    int exitCode = -1;
};

// Starts the tool on our behalf from a process forked before anything else was loaded: a
// process begins with its parent's resident size as its first peak, so a tool started from the
// benchmark itself would report the benchmark's memory as its own.
class Launcher
{
public:
    static Launcher &instance()
    {
        static Launcher launcher;
        return launcher;
    }

    // Call first thing in main.
    void start()
    {
        int requests[2];
        int replies[2];
        if (pipe(requests) != 0 || pipe(replies) != 0)
            qFatal("no pipes for the launcher");
        m_pid = fork();
        if (m_pid == 0) {
            close(requests[1]);
            close(replies[0]);
            serve(requests[0], replies[1]);
            _exit(0);
        }
        close(requests[0]);
        close(replies[1]);
        m_requests = requests[1];
        m_replies = replies[0];
    }

    // Runs oxatool with the arguments, its output thrown away; wall time and peak resident set.
    ChildRun run(const QStringList &arguments)
    {
        QByteArray request = QByteArray(OXATOOL_PATH) + '\0';
        for (const QString &argument : arguments)
            request += QFile::encodeName(argument) + '\0';
        const quint32 size = quint32(request.size());
        ChildRun run;
        if (!writeAll(m_requests, &size, sizeof size) || !writeAll(m_requests, request.constData(), size)
            || !readAll(m_replies, &run, sizeof run))
            qFatal("the launcher stopped");
        return run;
    }

private:
    static bool writeAll(int fd, const void *data, size_t count)
    {
        const auto *bytes = static_cast<const char *>(data);
        while (count > 0) {
            const ssize_t n = write(fd, bytes, count);
            if (n <= 0)
                return false;
            bytes += n;
            count -= size_t(n);
        }
        return true;
    }

    static bool readAll(int fd, void *data, size_t count)
    {
        auto *bytes = static_cast<char *>(data);
        while (count > 0) {
            const ssize_t n = read(fd, bytes, count);
            if (n <= 0)
                return false;
            bytes += n;
            count -= size_t(n);
        }
        return true;
    }

    // The launcher's loop: one request is the NUL-separated argument list behind its length.
    static void serve(int in, int out)
    {
        for (;;) {
            quint32 size = 0;
            if (!readAll(in, &size, sizeof size))
                return;
            std::vector<char> request(size);
            if (!readAll(in, request.data(), size))
                return;
            std::vector<char *> argv;
            for (size_t at = 0; at < request.size(); at += std::strlen(request.data() + at) + 1)
                argv.push_back(request.data() + at);
            argv.push_back(nullptr);

            const auto start = std::chrono::steady_clock::now();
            const pid_t child = fork();
            if (child == 0) {
                if (std::freopen("/dev/null", "w", stdout) == nullptr)
                    _exit(126);
                execv(argv[0], argv.data());
                _exit(127);
            }
            int status = 0;
            rusage usage {};
            wait4(child, &status, 0, &usage);
            ChildRun run;
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            run.peakMegabytes = double(usage.ru_maxrss) / 1024;
            run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (!writeAll(out, &run, sizeof run))
                return;
        }
    }

    pid_t m_pid = -1;
    int m_requests = -1;
    int m_replies = -1;
};

ChildRun runTool(const QStringList &arguments)
{
    return Launcher::instance().run(arguments);
}

// What a generated file is made of: every kind of record, or one record kind many times.
enum class Shape { Mixed, StyleLists, EmptyExams, ExamFamily, QuestionSetFamily, SectionFamily, TabFamily };

QByteArray shapedFile(Shape shape, qint64 size)
{
    switch (shape) {
    case Shape::StyleLists:
        return styleListsFile(size / 5);
    case Shape::EmptyExams:
        return emptyExamsFile(size / 5, 1);
    case Shape::ExamFamily:
        return oneKindFile(Family::EmptyExams, size);
    case Shape::QuestionSetFamily:
        return oneKindFile(Family::EmptyQuestionSets, size);
    case Shape::SectionFamily:
        return oneKindFile(Family::Sections, size);
    case Shape::TabFamily:
        return oneKindFile(Family::Tabs, size);
    case Shape::Mixed:
        break;
    }
    return hostileFile(size);
}

class HostileFiles
{
public:
    static HostileFiles &instance()
    {
        static HostileFiles files;
        return files;
    }

    QString fileOf(Shape shape, int megabytes)
    {
        const QString key = u"hostile-%1-%2.oxa"_s.arg(int(shape)).arg(megabytes);
        if (!m_paths.contains(key)) {
            const QString path = m_folder.filePath(key);
            // Written by a child process: a command's peak memory is read from a process this
            // one starts, which begins with this one's resident memory, so this one never holds
            // a generated file.
            const pid_t child = fork();
            if (child == 0) {
                QFile file(path);
                const QByteArray bytes = shapedFile(shape, megabytes * megabyte);
                _exit(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? 0 : 1);
            }
            int status = 0;
            if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                qFatal("the hostile file could not be written");
            m_paths.insert(key, path);
        }
        return m_paths.value(key);
    }
    QString outputPath(const QString &name) const { return m_folder.filePath(name); }

    QMap<QString, double> smallFileSeconds;

private:
    QTemporaryDir m_folder;
    QMap<QString, QString> m_paths;
};

void BM_HostileFile(benchmark::State &state, const QString &command, Shape shape)
{
    HostileFiles &files = HostileFiles::instance();
    const int megabytes = int(state.range(0));
    const QString path = files.fileOf(shape, megabytes);
    const double fileMegabytes = double(QFile(path).size()) / megabyte;
    QStringList arguments{command, path};
    if (command == u"roundtrip"_s)
        arguments.append(files.outputPath(u"roundtrip.oxa"_s));
    else if (command == u"render"_s)
        arguments.append(files.outputPath(u"render.pdf"_s));

    ChildRun run;
    ChildRun baseline;
    for (auto _ : state) {
        baseline = runTool({u"crc"_s, path});
        run = runTool(arguments);
        state.SetIterationTime(run.seconds);
    }
    if (run.exitCode != 0)
        state.SkipWithError("oxatool failed");
    state.counters["fileMB"] = fileMegabytes;
    state.counters["secondsPerMB"] = run.seconds / fileMegabytes;
    state.counters["peakMBPerMB"] = run.peakMegabytes / fileMegabytes;
    state.counters["peakMB"] = run.peakMegabytes;
    state.counters["ratio"] = run.seconds / qMax(baseline.seconds, 1e-6);
    state.counters["withinMemory"] = run.peakMegabytes <= 10 * fileMegabytes + 100 ? 1 : 0;
    const QString smallFile = command + QString::number(int(shape));
    if (megabytes == 2)
        files.smallFileSeconds.insert(smallFile, run.seconds);
    else if (files.smallFileSeconds.contains(smallFile))
        state.counters["growth"] = run.seconds / qMax(files.smallFileSeconds.value(smallFile), 1e-6);
}

} // namespace

#define HOSTILE_FILE_BENCHMARK(name, command, shape)                                                       \
    BENCHMARK_CAPTURE(BM_HostileFile, name, command, shape)                                                \
        ->Arg(2)->Arg(20)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond)

HOSTILE_FILE_BENCHMARK(dump, u"dump"_s, Shape::Mixed);
HOSTILE_FILE_BENCHMARK(roundtrip, u"roundtrip"_s, Shape::Mixed);
HOSTILE_FILE_BENCHMARK(index, u"index"_s, Shape::Mixed);
HOSTILE_FILE_BENCHMARK(render, u"render"_s, Shape::Mixed);
HOSTILE_FILE_BENCHMARK(styleListsDump, u"dump"_s, Shape::StyleLists);
HOSTILE_FILE_BENCHMARK(styleListsRoundtrip, u"roundtrip"_s, Shape::StyleLists);
HOSTILE_FILE_BENCHMARK(emptyExamsDump, u"dump"_s, Shape::EmptyExams);
HOSTILE_FILE_BENCHMARK(emptyExamsRoundtrip, u"roundtrip"_s, Shape::EmptyExams);
HOSTILE_FILE_BENCHMARK(examFamilyRoundtrip, u"roundtrip"_s, Shape::ExamFamily);
HOSTILE_FILE_BENCHMARK(questionSetFamilyRoundtrip, u"roundtrip"_s, Shape::QuestionSetFamily);
HOSTILE_FILE_BENCHMARK(sectionFamilyRoundtrip, u"roundtrip"_s, Shape::SectionFamily);
HOSTILE_FILE_BENCHMARK(tabFamilyRoundtrip, u"roundtrip"_s, Shape::TabFamily);

// "HostileFileBench --write FILE KILOBYTES" writes one generated file (for the fuzz seeds)
// instead of measuring; "--write-exhibits FILE" writes the file of 14 large exhibits,
// "--write-picture-bomb FILE COUNT" the file of COUNT large pictures in each of its description,
// a question text and an explanation, "--write-many-exhibits FILE" the file of a question with
// 255 large exhibits. The picture harness shows the last two in both programs.
// "--write-style-lists FILE COUNT" writes a file of COUNT empty style lists,
// "--write-empty-exams FILE COUNT KIND" one of COUNT empty exams of KIND (0 or 1).
// "--write-many-tabs FILE COUNT ITEMS" one case-study exam whose testlet has COUNT tabs of
// ITEMS items each (0: tabs with their own text); the tabs harness shows it in both programs.
// "--write-many-testlets FILE COUNT" one case-study exam of COUNT testlets of one tab each (the
// Replace All benchmark replaces in their tabs).
// "--write-one-kind FILE FAMILY MEGABYTES" writes a case-study file of about MEGABYTES MB of one
// record kind, FAMILY one of exams, sets, sections, tabs (and one exam of one question after
// them); the Designer and Manager benchmarks open each.
// "--write-wide-questions FILE COUNT" writes a file of one question of each kind, each with
// COUNT of its repeated record (the picture harnesses show it in both programs).
// "--write-long-text FILE WHERE COUNT" writes a file whose question text, explanation,
// description, case-study tab or testlet overview (WHERE: question, explanation, description,
// tab, overview; testlet: both of the last two) has COUNT plain paragraphs; the long-text
// harnesses show it in both programs.
// "--write-many-questions FILE COUNT PARAGRAPHS" writes a file of COUNT questions whose texts
// have PARAGRAPHS plain paragraphs each (the Replace All benchmark replaces in them).
// "--write-tree-question FILE COUNT [KIND]" writes a file of one create-a-tree question of COUNT
// nodes and COUNT choices (the Manager's picture harness shows it), or with KIND 5 of one
// build-list question of COUNT choices; "--write-connectors-question FILE COUNT" one of a
// drop-and-connect question of COUNT connectors (the tree harnesses show them).
// "--write-choice-question FILE COUNT KIND" writes a file of one multiple-choice question of KIND
// (0 or 1) and COUNT choices, "--write-font-sizes FILE SIZE" one whose texts are partly in a
// style of font size SIZE, "--write-testlet-exhibits FILE COUNT" a case-study file of one
// testlet of COUNT exhibits (ManagerChoicesHarness shows both). "--write-claimed-counts FILE
// COUNT" a file of a choice question and a blank that claim COUNT choices and accepted answers
// and store none.
int main(int argc, char **argv)
{
    Launcher::instance().start();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--write-exhibits") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        return file.open(QIODevice::WriteOnly) && file.write(largeExhibitsFile()) > 0 ? 0 : 1;
    }
    if (argc == 4 && qstrcmp(argv[1], "--write-picture-bomb") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const int count = std::clamp(QByteArray(argv[3]).toInt(), 1, 1000);
        return file.open(QIODevice::WriteOnly) && file.write(richTextPictureBomb(count)) > 0 ? 0 : 1;
    }
    if (argc == 3 && qstrcmp(argv[1], "--write-many-exhibits") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        return file.open(QIODevice::WriteOnly) && file.write(manyExhibitsFile()) > 0 ? 0 : 1;
    }
    if (argc == 4 && qstrcmp(argv[1], "--write-style-lists") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const qint64 count = std::clamp<qint64>(QByteArray(argv[3]).toLongLong(), 0, 100'000'000);
        return file.open(QIODevice::WriteOnly) && file.write(styleListsFile(count)) > 0 ? 0 : 1;
    }
    if (argc == 5 && qstrcmp(argv[1], "--write-empty-exams") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const qint64 count = std::clamp<qint64>(QByteArray(argv[3]).toLongLong(), 0, 100'000'000);
        const quint8 kind = QByteArray(argv[4]).toInt() == 1 ? 1 : 0;
        return file.open(QIODevice::WriteOnly) && file.write(emptyExamsFile(count, kind)) > 0 ? 0 : 1;
    }
    if (argc == 5 && qstrcmp(argv[1], "--write-many-tabs") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const int count = std::clamp(QByteArray(argv[3]).toInt(), 0, 10'000'000);
        const int items = std::clamp(QByteArray(argv[4]).toInt(), 0, 10'000'000);
        return file.open(QIODevice::WriteOnly) && file.write(manyTabsFile(count, items)) > 0 ? 0 : 1;
    }
    if (argc == 4 && qstrcmp(argv[1], "--write-many-testlets") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const int count = std::clamp(QByteArray(argv[3]).toInt(), 1, 1'000'000);
        return file.open(QIODevice::WriteOnly) && file.write(manyTestletsFile(count)) > 0 ? 0 : 1;
    }
    if (argc == 5 && qstrcmp(argv[1], "--write-one-kind") == 0) {
        const auto named = std::find_if(familyNames.begin(), familyNames.end(),
                                        [argv](const auto &entry) { return qstrcmp(argv[3], entry.second) == 0; });
        if (named == familyNames.end())
            return 2;
        QFile file(QFile::decodeName(argv[2]));
        const qint64 size = std::clamp<qint64>(QByteArray(argv[4]).toLongLong(), 1, 200) * megabyte;
        return file.open(QIODevice::WriteOnly) && file.write(oneKindFile(named->first, size)) > 0 ? 0 : 1;
    }
    if (argc == 5 && qstrcmp(argv[1], "--write-choice-question") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const int count = std::clamp(QByteArray(argv[3]).toInt(), 1, 1'000'000);
        const quint8 kind = QByteArray(argv[4]).toInt() == 1 ? 1 : 0;
        return file.open(QIODevice::WriteOnly) && file.write(choiceQuestionFile(count, kind)) > 0 ? 0 : 1;
    }
    if (argc == 4 && qstrcmp(argv[1], "--write-font-sizes") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const qint32 size = qint32(std::clamp<qint64>(QByteArray(argv[3]).toLongLong(), INT_MIN, INT_MAX));
        return file.open(QIODevice::WriteOnly) && file.write(fontSizesFile(size)) > 0 ? 0 : 1;
    }
    if (argc == 4 && qstrcmp(argv[1], "--write-claimed-counts") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const qint32 count = qint32(std::clamp<qint64>(QByteArray(argv[3]).toLongLong(), 0, 0x7FFFFFFF));
        return file.open(QIODevice::WriteOnly) && file.write(claimedCountsFile(count)) > 0 ? 0 : 1;
    }
    if (argc == 4 && qstrcmp(argv[1], "--write-testlet-exhibits") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const int count = std::clamp(QByteArray(argv[3]).toInt(), 1, 1'000'000);
        return file.open(QIODevice::WriteOnly) && file.write(testletExhibitsFile(count)) > 0 ? 0 : 1;
    }
    if (argc == 4 && qstrcmp(argv[1], "--write-wide-questions") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const int count = std::clamp(QByteArray(argv[3]).toInt(), 1, 1'000'000);
        return file.open(QIODevice::WriteOnly) && file.write(wideQuestionsFile(count)) > 0 ? 0 : 1;
    }
    if (argc == 5 && qstrcmp(argv[1], "--write-long-text") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const int count = std::clamp(QByteArray(argv[4]).toInt(), 1, 10'000'000);
        return file.open(QIODevice::WriteOnly) && file.write(longTextFile(argv[3], count)) > 0 ? 0 : 1;
    }
    if (argc == 5 && qstrcmp(argv[1], "--write-many-questions") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const int count = std::clamp(QByteArray(argv[3]).toInt(), 1, 1'000'000);
        const int paragraphs = std::clamp(QByteArray(argv[4]).toInt(), 1, 1'000'000);
        return file.open(QIODevice::WriteOnly) && file.write(manyQuestionsFile(count, paragraphs)) > 0 ? 0 : 1;
    }
    if ((argc == 4 || argc == 5) && qstrcmp(argv[1], "--write-tree-question") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const int count = std::clamp(QByteArray(argv[3]).toInt(), 1, 1'000'000);
        const quint8 kind = argc == 5 && QByteArray(argv[4]).toInt() == 5 ? 5 : 4;
        return file.open(QIODevice::WriteOnly) && file.write(treeQuestionFile(count, kind)) > 0 ? 0 : 1;
    }
    if (argc == 4 && qstrcmp(argv[1], "--write-connectors-question") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        const int count = std::clamp(QByteArray(argv[3]).toInt(), 1, 1'000'000);
        return file.open(QIODevice::WriteOnly) && file.write(connectorsQuestionFile(count)) > 0 ? 0 : 1;
    }
    if (argc == 4 && qstrcmp(argv[1], "--write") == 0) {
        QFile file(QFile::decodeName(argv[2]));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(hostileFile(QByteArray(argv[3]).toLongLong() * 1024));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
