#include <AnswersBlock.h>
#include <HistoryReplay.h>

#include <Exceptions.h>

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace {

// Two exams of three and two questions, and a case-study exam of two blocks.
class FixedSource : public ExamItemSource, public CaseStudyItemSource
{
public:
    int ExamCount() const override { return 2; }
    int QuestionCount(int exam) const override { return exam == 0 ? 3 : 2; }
    int SectionIdOf(int exam, int question) const override { return (exam + question) % 3 - 1; }
    int TotalQuestionCount() const override { return 5; }
    int CountInSections(const QList<qint32> &ids) const override
    {
        int n = 0;
        for (int exam = 0; exam < 2; ++exam)
            for (int q = 0; q < QuestionCount(exam); ++q)
                n += ids.contains(SectionIdOf(exam, q)) ? 1 : 0;
        return n;
    }
    QuestionHeader ReadQuestionHeader(int exam, int question) override
    {
        if (exam < 0 || exam >= 2 || question < 0 || question >= QuestionCount(exam))
            __builtin_trap();
        return {quint8(question % 2 ? 8 : 0), SectionIdOf(exam, question), 2};
    }
    int BlockCount(int) const override { return 2; }
    int BlockQuestionCount(int, int block) const override { return block == 0 ? 2 : 1; }
    QuestionHeader ReadBlockQuestionHeader(int, int block, int question) override
    {
        if (block < 0 || block >= 2 || question < 0 || question >= BlockQuestionCount(0, block))
            __builtin_trap();
        return {9, -1, 3};
    }
};

void restore(const TAnswersBlock &block, bool caseStudy)
{
    FixedSource source;
    ReplayRun run;
    run.Block = block;
    const RestoreErrorBox ignore = [](const QString &) {};
    bool restored = false;
    if (caseStudy) {
        restored = RestoreCaseStudyItems(run, source);
        if (restored && run.BlockItems.size() != 2)
            __builtin_trap();
        return;
    }
    const std::vector<ExamSection> sections = {{0, QStringLiteral("A"), 0}, {1, QStringLiteral("B"), 0}};
    switch (block.StartOptions.Mode) {
    case 0: restored = RestoreExamItems(run, source, ignore); break;
    case 1: restored = RestoreSectionItems(run, source, sections, ignore); break;
    case 2: restored = RestoreRandomItems(run, source, ignore); break;
    default: return;
    }
    if (restored && (run.Rows.size() != run.Items.size() || run.Order.size() != qsizetype(run.Items.size())))
        __builtin_trap();
}

} // namespace

// Any bytes as the answers block of a standard and of a case-study exam: refused, or read into
// a block that writes bytes which read back as the same block; a block that reads is checked
// against a fixed exam file without reading outside it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const bool caseStudy : {false, true}) {
        TAnswersBlock block;
        try {
            block = ReadAnswersBlock(bytes, caseStudy);
        } catch (const EReadError &) {
            continue;
        }
        const QByteArray written = AnswersBlockBytes(block, caseStudy);
        if (!(ReadAnswersBlock(written, caseStudy) == block))
            __builtin_trap();
        restore(block, caseStudy);
    }
    return 0;
}
