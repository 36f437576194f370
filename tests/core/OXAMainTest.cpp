/*
 * Tests the exam model: numbering and explorer captions after deletes, sections and their ids,
 * counts by section, class lookup by type byte, defaults of new items, and the binary records of
 * questions, testlets and exam collections. FakeHost stands in for the user interface: it keeps
 * explorer nodes as captioned records whose addresses serve as ExplorerNode handles, and it
 * records progress, modification marks and section rows so tests can see what the model reported.
 * written serialises any item that has WriteToStream, and expectCorrupt demands the corrupt-file
 * exception with its fixed message.
 */
#include <OXAMain.h>
#include <OXAStream.h>

#include "ByteBuilder.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// A host that keeps the explorer as captions, so tests can see what the model asks for.
class FakeHost : public IDocumentHost
{
public:
    // One explorer node as the model described it: parent handle, caption, node data and image
    // index.
    struct Node
    {
        Node *parent = nullptr;
        QString caption;
        TExamNodeData data;
        int image = 0;
    };

    // The file node is a member, so its handle stays the same for the host's lifetime.
    ExplorerNode *FileNode() override { return handle(&m_file); }
    ExplorerNode *AddExplorerNode(ExplorerNode *parent, const QString &caption, const TExamNodeData &data,
                                  int imageIndex) override
    {
        // The parent handle is cast back to the Node it stands for; a null parent stays null.
        auto node = std::make_unique<Node>(Node{reinterpret_cast<Node *>(parent), caption, data, imageIndex});
        // Nodes live on the heap, so handles already given out stay valid as the vector grows.
        m_nodes.push_back(std::move(node));
        return handle(m_nodes.back().get());
    }
    void RenameExplorerNode(ExplorerNode *node, const QString &caption) override
    {
        reinterpret_cast<Node *>(node)->caption = caption;
    }
    quint8 FileKind() const override { return 0; }
    void LoadProgress(qint64, qint64 position) override { lastProgress = position; }
    // Starting a save records the total and zeroes the steps, so a test can compare steps taken
    // with the total announced.
    void StartSaveProgress(qint32 total) override { saveTotal = total, saveSteps = 0; }
    void StepSaveProgress() override { ++saveSteps; }
    qint32 GetQuestionCount() override { return 0; }
    void MarkModified() override { ++modified; }
    void AddSectionRow(const QString &caption, const QString &, qint32, qint32, int) override
    {
        rows.push_back(caption);
    }
    void ClearSectionRows() override { rows.clear(); }

    // Turns a handle back into its node; only meaningful for handles this host gave out.
    static const Node &node(ExplorerNode *handle) { return *reinterpret_cast<Node *>(handle); }

    qint64 lastProgress = -1;
    int saveTotal = -1;
    int saveSteps = 0;
    int modified = 0;
    QStringList rows;

private:
    static ExplorerNode *handle(Node *node) { return reinterpret_cast<ExplorerNode *>(node); }
    Node m_file;
    std::vector<std::unique_ptr<Node>> m_nodes;
};

// Abbreviated function template: works for questions, sections and exam collections alike,
// anything with a const WriteToStream taking the device.
QByteArray written(const auto &item)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    item.WriteToStream(buffer);
    return buffer.data();
}

template<typename Function>
void expectCorrupt(Function function)
{
    try {
        function();
        // Reached only when nothing was thrown; gtest's FAIL returns from this function.
        FAIL() << "no EIncorrectFileFormat";
    } catch (const EIncorrectFileFormat &error) {
        EXPECT_EQ(error.Message(), u"Invalid file format or corrupted file."_s);
    }
}

std::unique_ptr<TQuestion> filledQuestion(quint8 type)
{
    std::unique_ptr<TQuestion> question = GetQuestionClass(type).Create(type);
    question->SetSectionId(3);
    question->SetComplexity(7);
    question->SetQuestionData("question data");
    question->SetAnswerData("AC");
    // Only type 9 gets exhibits in this helper, so its record carries the exhibit fields.
    if (type == 9) {
        question->SetExhibitCount(2);
        question->SetExhibits("two exhibits");
    }
    // Each dynamic_cast fills the extra fields of its subclass, so the round trip covers every
    // class's own fields.
    if (auto *image = dynamic_cast<TImageQuestion *>(question.get())) {
        image->SetPicture("GIF89a");
        image->SetPictureFormat(1);
        image->SetQuestionText("text");
    }
    if (auto *tree = dynamic_cast<TTreeQuestion *>(question.get()))
        tree->SetReorderOnly(true);
    if (auto *connect = dynamic_cast<TDropAndConnectQuestion *>(question.get())) {
        connect->SetLayout("layout");
        connect->SetObjectHeight(33);
    }
    if (auto *blank = dynamic_cast<TFillInTheBlankQuestion *>(question.get()))
        blank->SetNumberOfAnswers(2);
    return question;
}

} // namespace

TEST(OXAMain, DeletingRenumbersAndRenamesNodes)
{
    FakeHost host;
    TExamCollection exams(&host);
    for (int i = 0; i < 3; ++i)
        exams.Add(GetExamClass(1).Create(1));
    auto *caseStudy = static_cast<TCaseStudyExam *>(exams.GetExam(0));
    for (int i = 0; i < 3; ++i)
        caseStudy->AddBlock(TTestlet::Class().Create(1));
    // Captions count from 1 while indexes count from 0, so the block at index 2 is Testlet 3; the
    // test expects image 61 for a testlet node.
    EXPECT_EQ(FakeHost::node(caseStudy->GetBlock(2)->Node()).caption, u"Testlet 3"_s);
    EXPECT_EQ(FakeHost::node(caseStudy->GetBlock(2)->Node()).image, 61);

    // Deleting the first block must renumber the rest and rename their nodes; the old Testlet 2
    // becomes Testlet 1.
    caseStudy->DeleteBlock(0);
    ASSERT_EQ(caseStudy->BlockCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(caseStudy->GetBlock(i)->Index(), i);
        EXPECT_EQ(FakeHost::node(caseStudy->GetBlock(i)->Node()).caption, u"Testlet "_s + QString::number(i + 1));
    }

    TExam *formerC = exams.GetExam(2);
    // Deleting exam B shifts the former C to index 1 and renames its node to Exam B.
    exams.Delete(1);
    EXPECT_EQ(exams.Count(), 2);
    EXPECT_EQ(formerC->Index(), 1);
    EXPECT_EQ(FakeHost::node(formerC->Node()).caption, u"Exam B"_s);

    TExam *exam = exams.GetExam(1);
    // Types 0, 8 and 4: the third question's node carries kind and subkind 4 and hangs under the
    // exam's node.
    for (quint8 type : {0, 8, 4})
        exam->AddQuestion(GetQuestionClass(type).Create(type));
    const FakeHost::Node &node = FakeHost::node(exam->GetQuestion(2)->Node());
    EXPECT_EQ(node.caption, u"Question 3"_s);
    EXPECT_EQ(node.data.Kind, 4);
    EXPECT_EQ(node.data.SubKind, 4);
    EXPECT_EQ(node.parent, reinterpret_cast<const FakeHost::Node *>(exam->Node()));
    // After the first question goes, the former Question 3 sits at index 1 and is renamed Question
    // 2.
    exam->DeleteQuestion(0);
    EXPECT_EQ(exam->GetQuestion(1)->Index(), 1);
    EXPECT_EQ(FakeHost::node(exam->GetQuestion(1)->Node()).caption, u"Question 2"_s);
}

TEST(OXAMain, SectionIdsAndNames)
{
    FakeHost host;
    TExamCollection exams;
    // The collection gets the host for rows and progress, and the exams whose questions it must
    // update when a section is deleted.
    TSectionCollection sections(&host, &exams);
    QBuffer record;
    // Record: count 3, then id and name pairs with ids 1, 2 and 5.
    record.setData(ByteBuilder().int32(3).int32(1).string("One", true).int32(2).string("Two", true)
                       .int32(5).string("Five", true));
    record.open(QIODevice::ReadOnly);
    sections.ReadFromStream(record);
    EXPECT_EQ(host.rows, (QStringList{u"One"_s, u"Two"_s, u"Five"_s}));
    // Reading fills the rows and reports progress up to the record's end without marking the
    // document modified.
    EXPECT_EQ(host.modified, 0);
    EXPECT_EQ(host.lastProgress, record.size());

    // Add takes one more than the highest id, so 5 gives 6, appended at index 3, and this marks
    // the document modified.
    sections.Add(u"Six"_s);
    EXPECT_EQ(sections.GetSection(3).Id, 6);
    EXPECT_EQ(sections.GetSection(3).Index, 3);
    EXPECT_EQ(host.modified, 1);

    // With Six and Five deleted the highest id left is 2, so Again gets 3.
    sections.Delete(3);
    sections.Delete(2);
    sections.Add(u"Again"_s);
    EXPECT_EQ(sections.GetSection(2).Id, 3);

    // -1 means no section and has a fixed name, an unknown id gives an empty string, and
    // NameExists compares case-sensitively.
    EXPECT_EQ(sections.GetSectionName(-1), u"(none)"_s);
    EXPECT_EQ(sections.GetSectionName(2), u"Two"_s);
    EXPECT_EQ(sections.GetSectionName(42), QString());
    EXPECT_TRUE(sections.NameExists(u"Two"_s));
    EXPECT_FALSE(sections.NameExists(u"two"_s));
    EXPECT_EQ(sections.IndexOfId(3), 2);

    // Writing gives the same count, id and name layout that reading expects.
    EXPECT_EQ(written(sections), ByteBuilder().int32(3).int32(1).string("One", true).int32(2)
                                     .string("Two", true).int32(3).string("Again", true).data());
}

TEST(OXAMain, NegativeSectionCountReadsAsNoSections)
{
    // A negative count is read as zero sections, not refused.
    QByteArray bytes = ByteBuilder().int32(-1).data();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TSectionCollection sections;
    sections.ReadFromStream(buffer);
    EXPECT_EQ(sections.Count(), 0);
}

TEST(OXAMain, DeletingSectionFreesItsQuestions)
{
    TExamCollection exams;
    TSectionCollection sections(nullptr, &exams);
    sections.Add(u"A"_s);
    sections.Add(u"B"_s);
    TExam *exam = exams.Add(TExam::Class().Create(0));
    for (qint32 id : {1, 2, 2})
        exam->AddQuestion(GetQuestionClass(0).Create(0))->SetSectionId(id);
    EXPECT_EQ(exams.CountInSection(2), 2);
    // Deleting B, id 2, moves its two questions to -1, meaning no section, and leaves the id 1
    // question alone.
    sections.Delete(1);
    EXPECT_EQ(exams.CountInSection(2), 0);
    EXPECT_EQ(exams.CountInSection(-1), 2);
    EXPECT_EQ(exams.CountInSection(1), 1);
    EXPECT_EQ(sections.Count(), 1);
}

TEST(OXAMain, CountsBySectionWalkQuestionsOfExamsAndBlocksOnce)
{
    TExamCollection exams;
    TExam *standard = exams.Add(TExam::Class().Create(0));
    for (qint32 id : {1, -1, 1})
        standard->AddQuestion(GetQuestionClass(0).Create(0))->SetSectionId(id);
    auto *caseStudy = static_cast<TCaseStudyExam *>(exams.Add(TCaseStudyExam::Class().Create(1)));
    caseStudy->AddBlock(GetQuestionBlockClass(0).Create(0));
    TQuestionSet *testlet = caseStudy->AddBlock(GetQuestionBlockClass(1).Create(1));
    for (qint32 id : {2, 1})
        testlet->AddQuestion(GetQuestionClass(0).Create(0))->SetSectionId(id);

    // Standard exam questions ids 1, -1, 1 and testlet questions ids 2, 1 give 1:3, -1:1 and 2:1;
    // the empty block adds nothing.
    const QHash<qint32, qint32> counts = exams.CountsBySection();
    EXPECT_EQ(counts, (QHash<qint32, qint32>{{1, 3}, {-1, 1}, {2, 1}}));
    // Id 7 has no question, so both the hash's default value and CountInSection give 0.
    for (qint32 id : {1, 2, -1, 7})
        EXPECT_EQ(counts.value(id), exams.CountInSection(id)) << id;
}

TEST(OXAMain, ClassLookups)
{
    // Lookup ignores the top bit: 0x81 finds the same class as 1, and the question keeps 0x81 as
    // its type and 1 as its kind.
    EXPECT_EQ(&GetQuestionClass(0x81), &TMultipleChoiceQuestion::Class());
    auto question = GetQuestionClass(0x81).Create(0x81);
    EXPECT_EQ(question->QuestionType(), 0x81);
    EXPECT_EQ(question->QuestionKind(), 1);

    const std::map<int, const TQuestionClass *> known = {
        {0, &TMultipleChoiceQuestion::Class()}, {1, &TMultipleChoiceQuestion::Class()},
        {2, &TImageQuestion::Class()},          {3, &TImageQuestion::Class()},
        {9, &TImageQuestion::Class()},          {4, &TTreeQuestion::Class()},
        {5, &TTreeQuestion::Class()},           {7, &TDropAndConnectQuestion::Class()},
        {8, &TFillInTheBlankQuestion::Class()}};
    // Every byte value is tried: those whose low seven bits are in the table map to that class,
    // every other one must throw EUnknownQuestionType.
    for (int type = 0; type < 256; ++type) {
        SCOPED_TRACE(type);
        const auto found = known.find(type & 0x7F);
        if (found != known.end()) {
            EXPECT_EQ(&GetQuestionClass(quint8(type)), found->second);
            continue;
        }
        try {
            GetQuestionClass(quint8(type));
            FAIL();
        } catch (const EUnknownQuestionType &error) {
            EXPECT_EQ(error.Message(), u"Unknown question type."_s);
        }
    }

    EXPECT_EQ(&GetExamClass(1), &TCaseStudyExam::Class());
    EXPECT_EQ(&GetQuestionBlockClass(1), &TTestlet::Class());
    try {
        GetExamClass(2);
        FAIL();
    } catch (const EUnknownExamType &error) {
        EXPECT_EQ(error.Message(), u"Unknown exam type."_s);
    }
    try {
        GetQuestionBlockClass(2);
        FAIL();
    } catch (const EUnknownQBlockType &error) {
        EXPECT_EQ(error.Message(), u"Unknown question block type."_s);
    }
    EXPECT_EQ(EUnknownBlockType().Message(), u"Unknown node type."_s);
    EXPECT_EQ(EOXAException().Message(), u"Assert Error"_s);
    EXPECT_EQ(GetConnectorName(3), u"One to Many"_s);
    EXPECT_EQ(GetReverseConnectorName(3), u"Many to One"_s);
}

TEST(OXAMain, NewItemDefaults)
{
    EXPECT_EQ(TTreeQuestion(4).StructureTitle(), u"Tree Structure Title"_s);
    EXPECT_EQ(TTreeQuestion(5).StructureTitle(), u"Ordered List Title"_s);
    EXPECT_EQ(TTreeQuestion(5).ChoicesTitle(), u"Answer Choices Title"_s);
    const TMultipleChoiceQuestion choice(0);
    EXPECT_EQ(choice.SectionId(), -1);
    EXPECT_EQ(choice.Complexity(), 5);
    EXPECT_EQ(choice.NumberOfChoices(), 4);
    EXPECT_EQ(choice.CaseStudyTitle(), u"Case Study Title"_s);
    EXPECT_EQ(TDropAndConnectQuestion(7).ConnectorsTitle(), u"Connectors"_s);
    const TTestlet testlet;
    EXPECT_EQ(testlet.Title(), u"Case Study"_s);
    EXPECT_EQ(testlet.TimeLimit(), 25);
    EXPECT_EQ(testlet.StoreBack(), 1);
    EXPECT_EQ(TQuestionSet().StoreBack(), 0);

    // GetQuestionCount adds up the questions of every block, one in the set and two in the
    // testlet, and a question in a block names that block as its owner.
    TCaseStudyExam exam;
    EXPECT_EQ(exam.GetQuestionCount(), 0);
    exam.AddBlock(std::make_unique<TQuestionSet>())->AddQuestion(GetQuestionClass(0).Create(0));
    TQuestionSet *testletBlock = exam.AddBlock(std::make_unique<TTestlet>());
    testletBlock->AddQuestion(GetQuestionClass(8).Create(8));
    testletBlock->AddQuestion(GetQuestionClass(8).Create(8));
    EXPECT_EQ(exam.GetQuestionCount(), 3);
    EXPECT_EQ(testletBlock->GetQuestion(1)->OwnerKind(), TQuestion::Owner::QuestionSet);
    EXPECT_EQ(testletBlock->GetQuestion(1)->QuestionSet(), testletBlock);
}

TEST(OXAMain, QuestionRecordsRoundTripAndSkip)
{
    for (quint8 type : {0, 0x81, 2, 3, 9, 4, 5, 7, 8}) {
        SCOPED_TRACE(type);
        // The record starts with the full type byte, top bit included.
        const QByteArray record = written(*filledQuestion(type));
        ASSERT_EQ(quint8(record[0]), type);

        QBuffer in;
        // A tail after the record shows that reading stops at the record's end.
        in.setData(record + "tail");
        in.open(QIODevice::ReadOnly);
        // As in a file, the type byte is read first to choose the class, then the class reads the
        // rest.
        const quint8 readType = ReadByte(in);
        auto question = GetQuestionClass(readType).Create(readType);
        question->ReadFromStream(in);
        EXPECT_EQ(in.pos(), record.size());
        EXPECT_EQ(written(*question), record);

        // SkipInStream also starts after the type byte; it must end where the reader ended, and
        // the test expects it to return 3 for each of these records.
        in.seek(1);
        EXPECT_EQ(GetQuestionClass(type).SkipInStream(in), 3);
        EXPECT_EQ(in.pos(), record.size());
    }
}

TEST(OXAMain, QuestionRecordLayout)
{
    TFillInTheBlankQuestion blank(8);
    blank.SetAnswerData("x");
    // Layout of a type-8 record with only answer data set: type byte, section -1, complexity 5,
    // two zero integers, the answer block, then an integer and three booleans.
    EXPECT_EQ(written(blank), ByteBuilder().byte(8).int32(-1).int32(5).int32(0).int32(0).block("x", true)
                                  .int32(1).boolean(false).boolean(true).boolean(true).data());

    TDropAndConnectQuestion connect(7);
    EXPECT_EQ(written(connect).right(8), ByteBuilder().int32(70).int32(90).data()); // height first
}

TEST(OXAMain, ExhibitCountRuleIsSharedByReaderAndSkipper)
{
    const auto record = [](qint32 exhibitCount) {
        return ByteBuilder().int32(-1).int32(5).int32(exhibitCount).int32(0).int32(0).block("EX", true)
            .int32(1).boolean(false).boolean(true).boolean(true).data();
    };
    // 256, -1 and 0x10001 must be refused by both ReadFromStream and SkipInStream; 255 below is
    // the largest count accepted.
    for (qint32 count : {256, -1, 0x10001}) {
        SCOPED_TRACE(count);
        QBuffer in;
        in.setData(record(count));
        in.open(QIODevice::ReadOnly);
        TFillInTheBlankQuestion question(8);
        expectCorrupt([&] { question.ReadFromStream(in); });
        in.seek(0);
        expectCorrupt([&] { TFillInTheBlankQuestion::SkipInStream(in); });
    }
    QBuffer in;
    in.setData(record(255));
    in.open(QIODevice::ReadOnly);
    TFillInTheBlankQuestion question(8);
    question.ReadFromStream(in);
    EXPECT_EQ(question.ExhibitCount(), 255);
    EXPECT_EQ(question.Exhibits(), QByteArray("EX"));
    // The record has no type byte, so the rewrite is compared without its first byte.
    EXPECT_EQ(written(question).mid(1), record(255));
}

TEST(OXAMain, TestletBodyAndTabs)
{
    TTestlet testlet;
    testlet.SetTimeLimit(40);
    testlet.SetCaseStudy("overview");
    testlet.SetTabCount(2);
    auto first = std::make_unique<TCaseStudyTab>();
    first->SetName(u"Tab"_s);
    first->SetContent("content");
    testlet.SetTab(0, std::move(first));
    auto second = std::make_unique<TCaseStudyTab>();
    second->SetName(u"Parent"_s);
    second->SetChildCount(1);
    second->SetChild(0, std::make_unique<TCaseStudyTab>());
    testlet.SetTab(1, std::move(second));
    testlet.AddQuestion(GetQuestionClass(8).Create(8));

    const QByteArray record = written(testlet);
    const QByteArray expectedStart = ByteBuilder().byte(1).int32(40).string("Case Study", true).int32(0)
                                         .int32(0).block("overview", true).int32(2)
                                         .string("Tab", true).int32(0).block("content", true)
                                         .string("Parent", true).int32(1)
                                         .int32(0).int32(0).int32(0) // empty child: name, no children, content
                                         .int32(1).data();
    EXPECT_TRUE(record.startsWith(expectedStart));

    QBuffer in;
    in.setData(record);
    in.open(QIODevice::ReadOnly);
    // Reading starts past the block kind byte, just as the exam reader consumes it before choosing
    // the block class.
    in.seek(1);
    TTestlet read;
    read.ReadFromStream(in);
    EXPECT_EQ(written(read), record);
    EXPECT_EQ(read.GetTab(1)->GetChild(0)->ChildCount(), 0);
    in.seek(1);
    // Skipping must consume the whole record, tabs and question included.
    TTestlet::SkipInStream(in, nullptr);
    EXPECT_TRUE(in.atEnd());
}

TEST(OXAMain, HostileCountsAndNestingAreRefused)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool alsoSkip = true;
    };
    // A tab nested far deeper than any editor writes.
    ByteBuilder deep;
    // 100000 levels, each an empty name and a child count of 1, nesting one tab inside the next.
    for (int i = 0; i < 100000; ++i)
        deep.int32(0).int32(1);
    // Each case starts with an exam count and an exam kind byte at offset 4; the counts promise
    // far more than the bytes that follow, and all must be refused as corrupt.
    const std::vector<Case> cases = {
        {"inflated exam count", ByteBuilder().int32(0x7FFFFFFF).byte(0).int32(0)},
        {"inflated question count", ByteBuilder().int32(1).byte(0).int32(100000).raw(QByteArray(64, '\0'))},
        {"inflated block count", ByteBuilder().int32(1).byte(1).int32(0x40000000).raw(QByteArray(64, '\0'))},
        {"inflated tab count", ByteBuilder().int32(1).byte(1).int32(1).byte(1).int32(25).int32(0).int32(0)
                                   .int32(0).int32(0).int32(0x7FFFFFF0).raw(QByteArray(64, '\0'))},
        {"negative tab count", ByteBuilder().int32(1).byte(1).int32(1).byte(1).int32(25).int32(0).int32(0)
                                   .int32(0).int32(0).int32(-1).int32(0)},
        {"deep tabs", ByteBuilder().int32(1).byte(1).int32(1).byte(1).int32(25).int32(0).int32(0).int32(0)
                          .int32(0).int32(1).raw(deep.data())},
        {"exam of the other kind", ByteBuilder().int32(1).byte(1).int32(0), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QBuffer in;
        in.setData(c.bytes);
        in.open(QIODevice::ReadOnly);
        TExamCollection exams;
        // File kind 0 is passed, so the last case's kind-1 exam is of the other kind.
        expectCorrupt([&] { exams.ReadFromStream(in, 0); });
        // Case-study exams are also skipped from offset 5, just past count and kind; the
        // mixed-kind case is checked only through the reader.
        if (c.alsoSkip && quint8(c.bytes[4]) == 1) {
            in.seek(5);
            expectCorrupt([&] { TCaseStudyExam::SkipInStream(in, nullptr); });
        }
    }
}

TEST(OXAMain, WriteReportsSaveProgressPerQuestion)
{
    struct CountingHost : FakeHost
    {
        // The host announces three questions, so the save total is known before writing; one step
        // is expected per question, whatever its type.
        qint32 GetQuestionCount() override { return 3; }
    } host;
    TExamCollection exams(&host);
    TExam *exam = exams.Add(TExam::Class().Create(0));
    exam->AddQuestion(GetQuestionClass(0).Create(0));
    exam->AddQuestion(GetQuestionClass(0).Create(0));
    exam->AddQuestion(GetQuestionClass(8).Create(8));
    const QByteArray bytes = written(exams);
    EXPECT_EQ(host.saveTotal, 3);
    EXPECT_EQ(host.saveSteps, 3);

    FakeHost readingHost;
    TExamCollection read(&readingHost);
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    read.ReadFromStream(in, 0);
    // Reading reports progress up to the end of the bytes, and a rewrite gives the same bytes
    // back.
    EXPECT_EQ(readingHost.lastProgress, bytes.size());
    EXPECT_EQ(written(read), bytes);
}
