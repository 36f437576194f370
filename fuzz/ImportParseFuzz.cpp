/*
 * Parses one input, checks every RVF part against the parser's style counts, then checks the same
 * part carried through ImportStyleMap against the document table's counts. It then builds each
 * question and compares its stored data and answer letters with the parsed item.
 */
#include <BuiltInStyles.h>
#include <ImportParser.h>
#include <ImportedQuestions.h>
#include <OXAQuestions.h>
#include <QuestionLayouts.h>
#include <RVFCodec.h>
#include <RtfReader.h>

#include <QByteArray>
#include <QGuiApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

// A question file of any bytes, parsed as the import does: the first byte picks text or RTF,
// the delimiter and whether a description is taken. Every part written must read back as a
// document of the parser's styles, and again once carried over into a document's table, and
// every question made from it must hold readable data.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The offscreen platform must be set before QGuiApplication is built, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The static application lives for the whole fuzzing run and is built only once.
    static std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

namespace {

// Empty parts are skipped; any other part that fails to read as RVF with the given counts traps.
void checkPart(const QByteArray &bytes, const RVStyleCounts &counts)
{
    if (bytes.isEmpty())
        return;
    try {
        (void)readRVFDocument(bytes, counts);
    } catch (const EReadError &) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // Bit 0 picks the source kind, (selector >> 1) % 3 the delimiter, and bit 3 the description.
    // For example 0x0B gives RTF, delimiter 2 (5 % 3) and a description. Bit 3 also feeds the
    // delimiter value.
    const quint8 selector = data[0];
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    ImportSettings settings;
    settings.SourceKind = selector & 1 ? ImportSourceKind::Rtf : ImportSourceKind::Text;
    settings.DelimiterKind = TImportDelimiterKind((selector >> 1) % 3);
    settings.ImportDescription = selector & 8;
    ImportParser parser(settings);
    try {
        const ImportLines lines =
            settings.SourceKind == ImportSourceKind::Rtf ? rtfSourceLines(bytes) : textSourceLines(bytes);
        parser.parseLines(lines);
    } catch (const RtfReadError &) {
        return 0;
    }
    const RVStyleCounts counts = styleCountsOf(parser.Styles());
    TRVStyle documentStyles = makeBuiltInStyleTable();
    // Grows the document's text styles one past the built-ins before the map is made, so the map
    // targets a table that differs from the parser's.
    documentStyles.TextStyles().resize(kBuiltInTextStyleCount + 1);
    const ImportStyleMap styleMap(parser.Styles(), documentStyles);
    // Counted after the map is constructed, so the counts cover whatever the map left in the
    // table.
    const RVStyleCounts documentCounts = styleCountsOf(documentStyles);
    checkPart(parser.Description(), counts);
    checkPart(styleMap.map(parser.Description()), documentCounts);
    for (const TRVFImportQuestion &item : parser.Questions()) {
        checkPart(item.QuestionText, counts);
        for (const QByteArray &choice : item.Choices)
            checkPart(choice, counts);
        checkPart(item.Explanation, counts);
        const TRVFImportQuestion mapped = styleMap.map(item);
        checkPart(mapped.QuestionText, documentCounts);
        for (const QByteArray &choice : mapped.Choices)
            checkPart(choice, documentCounts);
        checkPart(mapped.Explanation, documentCounts);
        if (item.Choices.size() > 26)
            __builtin_trap();
        const std::unique_ptr<TMultipleChoiceQuestion> question = MakeImportedQuestion(item);
        // The question's stored data must read back with exactly its count of choices and nothing
        // left over.
        const std::optional<ChoiceQuestionData> stored =
            ReadChoiceQuestionData(question->QuestionData(), question->NumberOfChoices(), false);
        if (!stored || !stored->Trailing.isEmpty())
            __builtin_trap();
        const ChoiceAnswerLetters answer =
            ReadChoiceAnswerLetters(question->AnswerData(), question->QuestionType(), question->NumberOfChoices());
        // The answer letters read back must equal the parsed answer sorted, so an answer "DB" must
        // store as "BD".
        QByteArray found = item.Answer.toLatin1();
        std::sort(found.begin(), found.end());
        if (answer.Letters != found)
            __builtin_trap();
        (void)writeRVFDocument(BuildImportPreview(item, parser.Styles()));
    }
    return 0;
}
