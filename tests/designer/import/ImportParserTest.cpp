/*
 * Tests for ImportParser, which splits plain-text or RTF source into an optional description and
 * questions, each holding question text, choices and an explanation as RVF byte parts plus an
 * answer string. The helpers read each part back as a document and most checks compare plain text
 * only, so formatting is tested in a few cases of its own. The parser is given lines through
 * textSourceLines or rtfSourceLines, or it reads a file itself through ParseImportSource. Other
 * cases cover the static line tests, progress callbacks, the size limit, RTF styles, pictures,
 * lists, hidden text and the question-number overflow.
 */
#include <BuiltInStyles.h>
#include <FileErrors.h>
#include <ImportParser.h>
#include <RVFCodec.h>

#include <OfficeRtf.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::Literals::StringLiterals;

namespace {

// Decodes one part with the style counts of the built-in table. Parts from a parser whose table
// grew, such as the coloured runs below, are read with that parser's Styles() counts instead.
RVDocument readPart(const QByteArray &bytes)
{
    return readRVFDocument(bytes, styleCountsOf(makeBuiltInStyleTable()));
}

// Reduces a part to its plain text, so comparisons through it ignore styles, pictures and list
// markers.
QString partText(const QByteArray &bytes)
{
    return documentPlainText(readPart(bytes));
}

// A parsed question with its parts as plain text.
struct ParsedQuestion
{
    // All four fields are plain text. The answer is the letter string exactly as the parser stores
    // it, for example "CA".
    QString text;
    QStringList choices;
    QString answer;
    QString explanation;

    // The defaulted comparison covers every field, which lets EXPECT_EQ compare whole lists of
    // questions.
    bool operator==(const ParsedQuestion &) const = default;
};

// gtest finds this PrintTo by argument-dependent lookup, so a failing comparison prints each
// question as its text, choices, answer and explanation.
void PrintTo(const ParsedQuestion &q, std::ostream *out)
{
    *out << "{" << q.text.toStdString() << " | " << q.choices.join(u" / "_s).toStdString() << " | "
         << q.answer.toStdString() << " | " << q.explanation.toStdString() << "}";
}

// Description is nullopt when the parser reports none. That differs from an empty string: an empty
// file gives nullopt, while a file of blank lines gives "".
struct Parsed
{
    std::optional<QString> description;
    QList<ParsedQuestion> questions;
};

Parsed parsedOf(const ImportParser &parser)
{
    Parsed parsed;
    // Description() is read only when HasDescription() holds, so a missing description stays
    // nullopt rather than becoming empty text.
    if (parser.HasDescription())
        parsed.description = partText(parser.Description());
    for (const TRVFImportQuestion &question : parser.Questions()) {
        // Answer is already a string and is taken as it is; the question text and explanation are
        // parts and are decoded.
        ParsedQuestion q{partText(question.QuestionText), {}, question.Answer, partText(question.Explanation)};
        for (const QByteArray &choice : question.Choices)
            q.choices.append(partText(choice));
        parsed.questions.append(q);
    }
    return parsed;
}

// Settings are, in order: source kind, file name, delimiter kind and whether to import the
// description. The name stays empty because lines are handed over directly and no file is opened.
Parsed parseText(const QByteArray &bytes, TImportDelimiterKind kind = TImportDelimiterKind::Number,
                 bool importDescription = true)
{
    ImportParser parser(ImportSettings{ImportSourceKind::Text, {}, kind, importDescription});
    // textSourceLines deals with encodings, byte-order marks, line ends and control characters
    // before parseLines applies the line rules, as the encoding cases in the table show.
    parser.parseLines(textSourceLines(bytes));
    return parsedOf(parser);
}

Parsed parseRtf(const QByteArray &bytes)
{
    // RTF input is always parsed with plain numbers as question delimiters and with the
    // description imported.
    ImportParser parser(ImportSettings{ImportSourceKind::Rtf, {}, TImportDelimiterKind::Number, true});
    parser.parseLines(rtfSourceLines(bytes));
    return parsedOf(parser);
}

// One row of the table: source bytes, the two options and the expected description and questions.
struct FileCase
{
    const char *name;
    QByteArray source;
    TImportDelimiterKind kind;
    bool importDescription;
    std::optional<QString> description;
    QList<ParsedQuestion> questions;
};

} // namespace

TEST(ImportParser, ParsesEachSmallFile)
{
    using K = TImportDelimiterKind;
    // Traced examples: in "a number out of sequence" the line "4. Four" after question 2 is not 3,
    // so it joins choice a as "a\n4. Four". Numbering may start at 7. A choice C after A is text.
    // "Answer: A" with no choices gives an empty answer, and the line after it still becomes the
    // explanation. Blank lines at the ends of a part are removed, while blank lines inside a part
    // are kept.
    const QList<FileCase> cases{
        {"five lines", "1. What?\nA. one\nB) two\nAnswer: B\nBecause.\n", K::Number, true, std::nullopt,
         {{u"What?"_s, {u"one"_s, u"two"_s}, u"B"_s, u"Because."_s}}},
        {"letters kept in the order found", "1. Q\nA. a\nB. b\nC. c\nAnswer: C, A\n", K::Number, true,
         std::nullopt, {{u"Q"_s, {u"a"_s, u"b"_s, u"c"_s}, u"CA"_s, u""_s}}},
        {"description kept", "Intro line\n\nmore\n1. Q\nA. a\n", K::Number, true, u"Intro line\n\nmore"_s,
         {{u"Q"_s, {u"a"_s}, u""_s, u""_s}}},
        {"description skipped", "Intro line\n1. Q\nA. a\n", K::Number, false, std::nullopt,
         {{u"Q"_s, {u"a"_s}, u""_s, u""_s}}},
        {"a number out of sequence is text", "1. One\n2. Two\nA. a\n4. Four\nAnswer: A\n", K::Number, true,
         std::nullopt, {{u"One"_s, {}, u""_s, u""_s}, {u"Two"_s, {u"a\n4. Four"_s}, u"A"_s, u""_s}}},
        {"numbering from the first number found", "7. Seven\n8. Eight\n", K::Number, true, std::nullopt,
         {{u"Seven"_s, {}, u""_s, u""_s}, {u"Eight"_s, {}, u""_s, u""_s}}},
        {"lower-case choice letters", "1. Q\na) first\nb) second\nans : b\n", K::Number, true, std::nullopt,
         {{u"Q"_s, {u"first"_s, u"second"_s}, u"B"_s, u""_s}}},
        {"a choice letter out of order is text", "1. Q\nA. a\nC. c\nAnswer: A and C\n", K::Number, true,
         std::nullopt, {{u"Q"_s, {u"a\nC. c"_s}, u"A"_s, u""_s}}},
        {"answer without choices", "1. Q\nmore text\nAnswer: A\nwhy\n\n2. Next\n", K::Number, true, std::nullopt,
         {{u"Q\nmore text"_s, {}, u""_s, u"why"_s}, {u"Next"_s, {}, u""_s, u""_s}}},
        {"Q-prefixed numbers", "Q1. First\nA. a\nQ2. Second\n", K::PrefixedNumber, true, std::nullopt,
         {{u"First"_s, {u"a"_s}, u""_s, u""_s}, {u"Second"_s, {}, u""_s, u""_s}}},
        {"Q alone on its line", "Q1\nFirst line\nsecond\nA. a\nq 2\nNext\n", K::PrefixedNumberAtSeparateLine, true,
         std::nullopt, {{u"First line\nsecond"_s, {u"a"_s}, u""_s, u""_s}, {u"Next"_s, {}, u""_s, u""_s}}},
        {"no question at all", "just\ntext\n", K::Number, true, u"just\ntext"_s, {}},
        {"empty file", "", K::Number, true, std::nullopt, {}},
        {"only blank lines", "\n  \r\n\t\n\n", K::Number, true, u""_s, {}},
        {"blank lines inside a part kept", "1. Q\n\n\nmore\n\n", K::Number, true, std::nullopt,
         {{u"Q\n\n\nmore"_s, {}, u""_s, u""_s}}},
        {"UTF-16 LE after a byte-order mark", QByteArray("\xFF\xFE" "1\0.\0 \0\xE9\0\n\0A\0.\0 \0\xAC\x20\n\0", 22),
         K::Number, true, std::nullopt, {{u"\u00e9"_s, {u"\u20ac"_s}, u""_s, u""_s}}},
        {"UTF-16 BE after a byte-order mark", QByteArray("\xFE\xFF\0" "1\0.\0 \0\xE9\0\n\0A\0.\0 \x20\xAC\0\n", 22),
         K::Number, true, std::nullopt, {{u"\u00e9"_s, {u"\u20ac"_s}, u""_s, u""_s}}},
        {"lone CR, CR LF and LF line ends", "1. Q\rA. a\r\nB. b\nAnswer: A\r", K::Number, true, std::nullopt,
         {{u"Q"_s, {u"a"_s, u"b"_s}, u"A"_s, u""_s}}},
        {"NUL and control characters dropped", QByteArray("1. Q\0x\x01y\x7f\nA. a\tb\n", 17), K::Number, true,
         std::nullopt, {{u"Qxy"_s, {u"a\tb"_s}, u""_s, u""_s}}},
        {"paragraph and line separators become blanks", "1. a\xE2\x80\xA9" "b\xE2\x80\xA8" "c\n", K::Number, true,
         std::nullopt, {{u"a b c"_s, {}, u""_s, u""_s}}},
        {"UTF-8 text", "1. caf\xC3\xA9 \xE2\x82\xAC\n", K::Number, true, std::nullopt,
         {{u"caf\u00e9 \u20ac"_s, {}, u""_s, u""_s}}},
        {"UTF-8 text after a byte-order mark", "\xEF\xBB\xBF" "1. \xC3\xA9\n", K::Number, true, std::nullopt,
         {{u"\u00e9"_s, {}, u""_s, u""_s}}},
        {"Windows-1252 text", "1. caf\xE9 \x80\n", K::Number, true, std::nullopt,
         {{u"caf\u00e9 \u20ac"_s, {}, u""_s, u""_s}}},
        {"blank lines around parts removed", "1.   Q  \n\n\nA.  a \n\n", K::Number, true, std::nullopt,
         {{u"Q"_s, {u"a"_s}, u""_s, u""_s}}},
    };
    for (const FileCase &c : cases) {
        // SCOPED_TRACE labels each failure with the case name, because every case runs in the same
        // loop.
        SCOPED_TRACE(c.name);
        const Parsed parsed = parseText(c.source, c.kind, c.importDescription);
        EXPECT_EQ(parsed.description, c.description);
        EXPECT_EQ(parsed.questions, c.questions);
    }
}

TEST(ImportParser, KeepsTwentySixOfThirtyChoices)
{
    // Thirty choice lines whose first characters run from 'A' upward, so the last four use
    // characters past 'Z'.
    QByteArray source = "1. Many\n";
    for (int i = 0; i < 30; ++i)
        source += QByteArray(1, char('A' + i)) + ". choice " + QByteArray::number(i) + "\n";
    source += "2. Next\n";
    const Parsed parsed = parseText(source);
    ASSERT_EQ(parsed.questions.size(), 2);
    // Only 26 choices are kept. The exact match on choices[25] shows that the lines past 'Z' are
    // not appended to the 26th choice either, and question 2 is still found after them.
    ASSERT_EQ(parsed.questions[0].choices.size(), 26);
    EXPECT_EQ(parsed.questions[0].choices[25], u"choice 25"_s);
    EXPECT_EQ(parsed.questions[1].text, u"Next"_s);
}

TEST(ImportParser, LineTests)
{
    using K = TImportDelimiterKind;
    // A row gives the line, the delimiter kind, the expected number, the last number before the
    // call, the expected result and the last number afterwards. Going by the rows, -1 means no
    // number has been taken, and with an expected value of 0 and last -1 the first number read
    // passes. "123." and " 1 0." (spaces inside the number) pass, "1234." fails, and "Q" with no
    // number fails.
    struct QuestionCase
    {
        QString line;
        K kind;
        int expected;
        int last;
        bool passes;
        int lastAfter;
    };
    const QList<QuestionCase> questions{
        {u"1. x"_s, K::Number, 0, -1, true, 1},    {u"12. x"_s, K::Number, 5, -1, true, 12},
        {u"123. x"_s, K::Number, 123, 4, true, 123}, {u"1234. x"_s, K::Number, 0, -1, false, -1},
        {u" 1 0. x"_s, K::Number, 10, 9, true, 10}, {u"3. x"_s, K::Number, 2, 1, false, 3},
        {u"a. x"_s, K::Number, 0, -1, false, -1},   {u"Q1. x"_s, K::Number, 0, -1, false, -1},
        {u"q12. x"_s, K::PrefixedNumber, 0, -1, true, 12}, {u"1. x"_s, K::PrefixedNumber, 0, -1, false, -1},
        {u"Q 3"_s, K::PrefixedNumberAtSeparateLine, 3, 2, true, 3},
        {u"Q1234"_s, K::PrefixedNumberAtSeparateLine, 0, -1, false, -1},
        {u"Q"_s, K::PrefixedNumberAtSeparateLine, 0, -1, false, -1},
    };
    for (const QuestionCase &c : questions) {
        SCOPED_TRACE(c.line.toStdString());
        // The copy is needed because IsQuestionStart updates the last number through its reference
        // argument.
        int last = c.last;
        EXPECT_EQ(ImportParser::IsQuestionStart(c.line, c.kind, c.expected, last), c.passes);
        EXPECT_EQ(last, c.lastAfter);
    }

    // The second argument is the choice index, where 0 is A. Case is ignored, spaces may come
    // before the separator, and only the first character after the letter is looked at, so "B.x)
    // y" passes for index 1.
    EXPECT_TRUE(ImportParser::IsChoiceStart(u"a) x"_s, 0));
    EXPECT_TRUE(ImportParser::IsChoiceStart(u" c . x"_s, 2));
    EXPECT_TRUE(ImportParser::IsChoiceStart(u"B.x) y"_s, 1));
    EXPECT_FALSE(ImportParser::IsChoiceStart(u"B. x"_s, 0));
    EXPECT_FALSE(ImportParser::IsChoiceStart(u"AB. x"_s, 0));
    EXPECT_FALSE(ImportParser::IsChoiceStart(u"A x"_s, 0));

    // Only "Answer" or "Ans" at the start passes, in any case and with optional spaces before a
    // colon that is required. Plurals, "An", leading words and a missing colon fail.
    for (const QString &line : {u"Answer: A"_s, u"answer : a"_s, u"ANS  : c"_s, u"Ans: B"_s})
        EXPECT_TRUE(ImportParser::IsAnswerLine(line)) << line.toStdString();
    for (const QString &line : {u"Answers: A"_s, u"An: A"_s, u"The answer: A"_s, u"Ans A"_s})
        EXPECT_FALSE(ImportParser::IsAnswerLine(line)) << line.toStdString();

    // Letters are kept in the order found and each only once. Letters beyond the choice count are
    // dropped, for example E with four choices. A line without a colon, or a count of 0, gives an
    // empty string.
    const QList<std::tuple<QString, int, QString>> letters{
        {u"Answer: A and C"_s, 4, u"AC"_s}, {u"ANS  : c"_s, 4, u"C"_s}, {u"Answer: E, A"_s, 4, u"A"_s},
        {u"Answer: B, B"_s, 4, u"B"_s},     {u"Answer: C, A"_s, 4, u"CA"_s}, {u"Answer B"_s, 4, u""_s},
        {u"Answer: D C B A"_s, 26, u"DCBA"_s}, {u"Answer: A"_s, 0, u""_s},
    };
    for (const auto &[line, count, expected] : letters)
        EXPECT_EQ(ImportParser::ParseAnswerLetters(line, count), expected) << line.toStdString();
}

TEST(ImportParser, ReportsProgressOverTheLines)
{
    ImportParser parser;
    QStringList labels;
    int maximum = -1;
    QList<int> positions;
    // The three callbacks receive the step label, the maximum and each position in turn.
    ImportProgress progress{[&labels](const QString &text) { labels.append(text); },
                            [&maximum](int value) { maximum = value; },
                            [&positions](int value) { positions.append(value); }};
    parser.parseLines(textSourceLines("Intro\n1. Q\nA. a\nAnswer: A\n2. R\n"), progress);
    EXPECT_EQ(labels, (QStringList{u"Importing: Description"_s, u"Importing: Question 1"_s,
                                   u"Importing: Question 2"_s}));
    // Five source lines give a maximum of 4 and the positions 0 to 4, one for each line. A label
    // is sent when the description starts and when each question starts.
    EXPECT_EQ(maximum, 4);
    EXPECT_EQ(positions, (QList<int>{0, 1, 2, 3, 4}));
}

TEST(ImportParser, ReadsFilesAndRefusesTooLargeOnes)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(u"questions.txt"_s);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("1. Q\r\nA. a\r\nAnswer: A\r\n");
    file.close();
    // The parser opens the named file itself. CR LF line ends in the file do not affect the answer
    // that is read.
    ImportParser parser(ImportSettings{ImportSourceKind::Text, name, TImportDelimiterKind::Number, true});
    parser.ParseImportSource();
    ASSERT_EQ(parser.Questions().size(), 1u);
    EXPECT_EQ(parser.Questions()[0].Answer, u"A"_s);

    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.resize(MaxImportSourceSize + 1)); // sparse: no 64 MB written
    file.close();
    // A source over MaxImportSourceSize is refused with EFOpenError carrying
    // importSourceTooLargeText(), rather than being parsed.
    try {
        parser.ParseImportSource();
        ADD_FAILURE() << "not refused";
    } catch (const EFOpenError &error) {
        EXPECT_EQ(error.Message(), importSourceTooLargeText());
    }
    EXPECT_EQ(parser.Questions().size(), 1u); // what was parsed before stays
    // loadImportSource also throws EFOpenError for a directory and for a missing file.
    EXPECT_THROW(loadImportSource(dir.path(), ImportSourceKind::Text), EFOpenError);
    EXPECT_THROW(loadImportSource(dir.filePath(u"missing.txt"_s), ImportSourceKind::Text), EFOpenError);
}

TEST(ImportParser, TakesRtfRunsPicturesAndTableCellsIntoParts)
{
    // The list text "1." counts toward the line tests, so this line starts question 1. The table
    // cells join the question as lines of their own, \line splits a choice within its part, and a
    // leading tab before "b)" still lets the choice be found.
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fmodern Courier New;}}"
        "Title line\\par"
        "{\\listtext 1.\\tab}What is {\\b bold} and {\\f1 code}?\\par"
        "\\trowd\\cellx1000\\cellx2000\\pard\\intbl one cell\\cell\\pard\\intbl another\\cell\\row\\pard"
        "{\\listtext a)\\tab}First\\line second line\\par"
        "\\tab b)  Other\\par "
        "Answer: b\\par}";
    ImportParser parser(ImportSettings{ImportSourceKind::Rtf, {}, TImportDelimiterKind::Number, true});
    parser.parseLines(rtfSourceLines(rtf));
    EXPECT_EQ(partText(parser.Description()), u"Title line"_s);
    ASSERT_EQ(parser.Questions().size(), 1u);
    const TRVFImportQuestion &question = parser.Questions()[0];
    const RVDocument text = readPart(question.QuestionText);
    EXPECT_EQ(documentPlainText(text), u"What is bold and code?\none cell\nanother"_s);
    // The seven items are "What is ", "bold", " and ", "code", "?" and the two cells. Item 3 maps
    // to the monowidth style because its font is marked \fmodern.
    ASSERT_EQ(text.items.size(), 7);
    EXPECT_EQ(text.items[0].text, u"What is "_s);
    EXPECT_EQ(text.items[1].styleNo, RVBuiltIn::MainTextBold);
    EXPECT_EQ(text.items[1].text, u"bold"_s);
    EXPECT_EQ(text.items[3].styleNo, RVBuiltIn::MonowidthFont);
    EXPECT_EQ(text.items[3].options, RVItemOption::Unicode | RVItemOption::ContinuesParagraph);
    ASSERT_EQ(question.Choices.size(), 2);
    EXPECT_EQ(partText(question.Choices[0]), u"First\nsecond line"_s);
    EXPECT_EQ(partText(question.Choices[1]), u"Other"_s);
    EXPECT_EQ(question.Answer, u"B"_s);
}

TEST(ImportParser, NotesWhereTheSourceGoesOnPastTheHighestQuestionNumber)
{
    using K = TImportDelimiterKind;
    // Each row gives the numbers written from first to last, the number of questions expected and
    // the one-based source line where the overflow is noted, if any.
    struct Case
    {
        const char *name;
        K kind;
        int first;
        int last;
        std::size_t questions;
        std::optional<qsizetype> overflowLine; // from 1
    };
    // Each question takes three lines.
    const Case cases[] = {
        {"999 questions", K::Number, 1, 999, 999, std::nullopt},
        {"1,000 questions from 0", K::Number, 0, 999, 1000, std::nullopt},
        {"1,000 questions", K::Number, 1, 1000, 999, 999 * 3 + 1},
        {"1,200 questions", K::Number, 1, 1200, 999, 999 * 3 + 1},
        {"1,200 Q-prefixed questions", K::PrefixedNumber, 1, 1200, 999, 999 * 3 + 1},
        {"1,200 questions numbered alone", K::PrefixedNumberAtSeparateLine, 1, 1200, 999, 999 * 4 + 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray source;
        for (int n = c.first; n <= c.last; ++n) {
            const QByteArray number = QByteArray::number(n);
            // The source is built in the shape that the row's delimiter kind expects.
            if (c.kind == K::Number)
                source += number + ". Question " + number + "\n";
            else if (c.kind == K::PrefixedNumber)
                source += "Q" + number + ". Question " + number + "\n";
            else
                source += "Q" + number + "\nQuestion " + number + "\n";
            source += "A. a\nAnswer: A\n";
        }
        ImportParser parser(ImportSettings{ImportSourceKind::Text, {}, c.kind, true});
        parser.parseLines(textSourceLines(source));
        EXPECT_EQ(parser.Questions().size(), c.questions);
        ASSERT_EQ(parser.Overflow().has_value(), c.overflowLine.has_value());
        if (c.overflowLine) {
            EXPECT_EQ(parser.Overflow()->lineNumber, *c.overflowLine);
            EXPECT_EQ(parser.Overflow()->questionCount, 999);
            // The overflow keeps the text of the line that held question 1000, along with its line
            // number and the count of questions kept.
            EXPECT_TRUE(parser.Overflow()->line.contains(u"1000"_s));
            // The line rules stay: the rest of the source is the last question's explanation.
            EXPECT_TRUE(partText(parser.Questions().back().Explanation).endsWith(u"Answer: A"_s));
        }
    }
}

TEST(ImportParser, MapsRtfFacesAndUnderlineToTheClosestStyle)
{
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}{\\f2\\fmodern Fixed;}}"
                           "1. plain {\\f1 mono} {\\f1\\b monobold} {\\ul under} {\\b\\ul boldunder} {\\f2 modern}"
                           " {\\ul0 notunder}\\par}";
    ImportParser parser(ImportSettings{ImportSourceKind::Rtf, {}, TImportDelimiterKind::Number, true});
    parser.parseLines(rtfSourceLines(rtf));
    ASSERT_EQ(parser.Questions().size(), 1u);
    const RVDocument text = readPart(parser.Questions()[0].QuestionText);
    QList<std::pair<QString, int>> runs;
    for (const RVItem &item : text.items) {
        if (!item.text.trimmed().isEmpty())
            runs.append({item.text.trimmed(), item.styleNo});
    }
    const QList<std::pair<QString, int>> expected{
        {u"plain"_s, RVBuiltIn::MainText},           {u"mono"_s, RVBuiltIn::MonowidthFont},
        {u"monobold"_s, RVBuiltIn::MonowidthBold},   {u"under"_s, RVBuiltIn::Underline},
        {u"boldunder"_s, RVBuiltIn::MainTextBold},   {u"modern"_s, RVBuiltIn::MonowidthFont},
        {u"notunder"_s, RVBuiltIn::MainText},
    };
    EXPECT_EQ(runs, expected);
}

TEST(ImportParser, PicturesStayInTheirLineBetweenRuns)
{
    // The lines are built by hand: a picture sits between two runs of one line, and a second line
    // holds only a picture.
    ImportLines lines;
    lines.appendText(u"1. before "_s);
    lines.appendPicture("jpeg-bytes", QSize(10, 20));
    lines.appendText(u" after"_s, RVBuiltIn::MainTextBold);
    lines.endLine();
    lines.appendPicture("second", QSize());
    lines.endLine();
    EXPECT_EQ(lines.lineCount(), 2);
    // text() holds the lines separated by '\n'. plainText leaves the picture out, which is why the
    // first line shows two spaces between "before" and "after".
    EXPECT_EQ(lines.plainText(0, lines.text().indexOf(u'\n')), u"1. before  after"_s);
    ImportParser parser;
    parser.parseLines(lines);
    ASSERT_EQ(parser.Questions().size(), 1u);
    const RVDocument text = readPart(parser.Questions()[0].QuestionText);
    ASSERT_EQ(text.items.size(), 4);
    // The "1. " delimiter is cut from the first run, leaving "before ".
    EXPECT_EQ(text.items[0].text, u"before "_s);
    EXPECT_EQ(text.items[1].kind, RVItemKind::Picture);
    EXPECT_EQ(text.items[1].body, "jpeg-bytes");
    EXPECT_EQ(text.items[1].property("height", 0), 20);
    EXPECT_EQ(text.items[2].styleNo, RVBuiltIn::MainTextBold);
    EXPECT_EQ(text.items[2].text, u" after"_s);
    // A line of a picture only is a paragraph of its own, not a blank one to drop.
    EXPECT_EQ(text.items[3].kind, RVItemKind::Picture);
    EXPECT_TRUE(text.items[3].startsParagraph());
}

// An office suite's colours and lists reach the parts: coloured runs in styles the parser's table
// adds, list items as list paragraphs. The markers it rendered still count as the line's text
// for the line tests, so questions and choices numbered by lists are found; their own number is
// cut off with the marker.
TEST(ImportParser, KeepsAnOfficeSuitesColoursAndListsInParts)
{
    // The red runs use \cf6. Bullet and numbered items follow the explanation paragraph, so they
    // end up in the question's explanation.
    const QByteArray rtf = officeRtf(
        officeParagraph("{\\loch\nQ1. Which colour is }{\\loch\\cf6\\loch\nred}{\\loch\n?}")
        + officeParagraph("{\\loch\nA. Red}") + officeParagraph("{\\loch\nB. Blue}")
        + officeParagraph("{\\loch\nAnswer: A}")
        + officeParagraph("{\\loch\nMind the }{\\loch\\cf6\\loch\nred text}{\\loch\n:}")
        + officeBulletItem("first item") + officeBulletItem("second item")
        + officeNumberedItem(1, "step one") + officeNumberedItem(2, "step two"));
    ImportParser parser(ImportSettings{ImportSourceKind::Rtf, {}, TImportDelimiterKind::PrefixedNumber, true});
    parser.parseLines(rtfSourceLines(rtf));
    ASSERT_EQ(parser.Questions().size(), 1u);
    const TRVFImportQuestion &question = parser.Questions()[0];
    const TRVStyle &styles = parser.Styles();
    // The parser adds exactly one style to its table, at index kBuiltInTextStyleCount. It equals
    // main text except that its colour is red.
    ASSERT_EQ(styles.TextStyles().size(), std::size_t(kBuiltInTextStyleCount + 1));
    TFontInfo red = styles.textStyle(RVBuiltIn::MainText);
    red.Color = clRed;
    EXPECT_TRUE(styles.textStyle(kBuiltInTextStyleCount).isEqual(red));

    const RVStyleCounts counts = styleCountsOf(styles);
    const RVDocument text = readRVFDocument(question.QuestionText, counts);
    ASSERT_EQ(text.items.size(), 3);
    EXPECT_EQ(text.items[1].text, u"red"_s);
    EXPECT_EQ(text.items[1].styleNo, kBuiltInTextStyleCount);
    EXPECT_EQ(question.Answer, u"A"_s);

    const RVDocument explanation = readRVFDocument(question.Explanation, counts);
    EXPECT_EQ(documentPlainText(explanation), u"Mind the red text:\nfirst item\nsecond item\nstep one\nstep two"_s);
    QList<RVItem> markers;
    for (const RVItem &item : explanation.items) {
        if (item.kind == RVItemKind::ListMarker) {
            EXPECT_TRUE(item.startsParagraph());
            markers.append(item);
        }
    }
    // Each list item becomes a list marker that starts a paragraph. The two numbered items differ
    // from each other in one flag, while the two bullet markers are identical.
    EXPECT_EQ(markers, (QList<RVItem>{RVItem::makeListMarker(RVBuiltIn::Bullets, 0, 1, false, 0),
                                      RVItem::makeListMarker(RVBuiltIn::Bullets, 0, 1, false, 0),
                                      RVItem::makeListMarker(RVBuiltIn::Numbering, 0, 1, true, 0),
                                      RVItem::makeListMarker(RVBuiltIn::Numbering, 0, 1, false, 0)}));

    // Questions and choices numbered by lists.
    const QByteArray numbered = officeRtf(officeNumberedItem(1, "What is red?") + officeParagraph("{\\loch\nA. Red}")
                                          + officeParagraph("{\\loch\nAnswer: A}") + officeBulletItem("because"));
    ImportParser listParser(ImportSettings{ImportSourceKind::Rtf, {}, TImportDelimiterKind::Number, true});
    listParser.parseLines(rtfSourceLines(numbered));
    ASSERT_EQ(listParser.Questions().size(), 1u);
    const TRVFImportQuestion &listed = listParser.Questions()[0];
    const RVDocument listedText = readRVFDocument(listed.QuestionText, styleCountsOf(listParser.Styles()));
    ASSERT_EQ(listedText.items.size(), 1);
    EXPECT_EQ(listedText.items[0].text, u"What is red?"_s);
    const RVDocument because = readRVFDocument(listed.Explanation, styleCountsOf(listParser.Styles()));
    ASSERT_EQ(because.items.size(), 2);
    EXPECT_EQ(because.items[0].kind, RVItemKind::ListMarker);
    EXPECT_EQ(because.items[1].text, u"because"_s);
}

// What an office suite marks hidden is not imported: a hidden note between the question and its
// choices is no line of the question, the answer hidden after a choice is not part of it, and a
// hidden paragraph in the description or hidden words in a table cell are left out there too.
TEST(ImportParser, LeavesHiddenRtfTextOut)
{
    // The row defines two cells. The first holds visible and hidden words, and the second holds
    // hidden words only.
    const QByteArray row = officeRowDefinition("\\cellx2045\\cellx3798");
    const QByteArray rtf = officeRtf(
        officeParagraph("{\\loch\nQuiz}") + officeParagraph(officeHiddenRun("Author's notes"))
        + officeParagraph("{\\loch\n1. Which answer?}") + officeParagraph(officeHiddenRun("A note for the author"))
        + officeParagraph("{\\loch\nA. Yes}") + officeParagraph("{\\loch\nB. No }" + officeHiddenRun("the answer is B"))
        + officeParagraph("{\\loch\nAnswer: B}") + row + officeCellParagraph() + "{\\loch\nSee }"
        + officeHiddenRun("the key") + "\\cell" + officeCellParagraph() + officeHiddenRun("hidden cell")
        + "\\cell\\row\\pard");
    const Parsed parsed = parseRtf(rtf);
    EXPECT_EQ(parsed.description, u"Quiz"_s);
    ASSERT_EQ(parsed.questions.size(), 1);
    // The hidden note does not split the question from its choices, the hidden words after "No" do
    // not reach that choice, and only "See" is left of the table.
    EXPECT_EQ(parsed.questions[0], (ParsedQuestion{u"Which answer?"_s, {u"Yes"_s, u"No"_s}, u"B"_s, u"See"_s}));
}
