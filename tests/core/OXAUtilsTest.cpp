/*
 * Checks the shared helpers in OXAUtils: half-even integer rounding, the seeded random generator
 * and shuffle, small int-array operations, question type names, path and text helpers, file size
 * reading, case-correcting and normalizing of file names, rectangle measures and a model sibling
 * test. File-system tests build their trees in a QTemporaryDir with the touch helper. The random
 * tests depend on the generator's shared state, so each one seeds it before drawing values.
 */
#include <OXAUtils.h>

#include <Exceptions.h>

#include <QDir>
#include <QFile>
#include <QRect>
#include <QRectF>
#include <QSet>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Creates or truncates a file holding the given bytes; a failed open stops only this helper, not
// the calling test, since a gtest ASSERT in a void function just returns from that function.
void touch(const QString &path, const QByteArray &content = QByteArray())
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(OXAUtils, RoundHalfEvenBreaksTiesTowardEven)
{
    struct Case { qint64 numerator, denominator, expected; };
    // Ties go to the even quotient: 5/2 = 2.5 gives 2, 7/2 = 3.5 gives 4, 25/10 gives 2 and 35/10
    // gives 4, while 29/10 = 2.9 rounds to 3. The odd max/2 ends in .5, so it rounds up to the
    // even max/2+1, and min/-1 is expected to give min itself.
    const Case cases[] = {
        {5, 2, 2}, {7, 2, 4}, {1, 2, 0}, {3, 2, 2}, {-5, 2, -2}, {-7, 2, -4}, {-1, 2, 0},
        {5, -2, -2}, {-5, -2, 2}, {10, 4, 2}, {14, 4, 4}, {1, 3, 0}, {2, 3, 1}, {-2, 3, -1},
        {0, 7, 0}, {6, 3, 2}, {29, 10, 3}, {25, 10, 2}, {35, 10, 4},
        // 2/3 of 10 points, 1/4 of 10 points, 3/8 of 4 points
        {2 * 10, 3, 7}, {1 * 10, 4, 2}, {3 * 4, 8, 2},
        {std::numeric_limits<qint64>::max(), 2, std::numeric_limits<qint64>::max() / 2 + 1},
        {std::numeric_limits<qint64>::min(), -1, std::numeric_limits<qint64>::min()},
    };
    for (const Case &c : cases) {
        // Adds the numerator and denominator to any failure message so the failing case can be
        // identified.
        SCOPED_TRACE(testing::Message() << c.numerator << " / " << c.denominator);
        EXPECT_EQ(RoundHalfEven(c.numerator, c.denominator), c.expected);
    }
}

TEST(OXAUtils, RandomStaysInRangeAndRepeatsWithItsSeed)
{
    SetRandomSeed(42);
    QList<int> first;
    for (int i = 0; i < 50; ++i) {
        const int value = Random(7);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 7);
        first.append(value);
    }
    // Reseeding with the same value must repeat the first 50 draws exactly, each in the range 0 to
    // 6.
    SetRandomSeed(42);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random(7), first.at(i));
    // A bound of zero, below zero or one yields 0.
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(-3), 0);
    EXPECT_EQ(Random(1), 0);
}

TEST(OXAUtils, ShuffleKeepsEmptyAndSingleArrays)
{
    TIntArray empty;
    ShuffleIntArray(empty);
    EXPECT_TRUE(empty.isEmpty());
    TIntArray single{9};
    ShuffleIntArray(single);
    EXPECT_EQ(single, TIntArray{9});
}

TEST(OXAUtils, ShuffleReachesEveryPermutationOfThree)
{
    // With a fixed seed, 300 shuffles of three values must always keep the same values and
    // together reach all 6 orders.
    SetRandomSeed(7);
    QSet<QList<qint32>> seen;
    for (int i = 0; i < 300; ++i) {
        TIntArray values{1, 2, 3};
        ShuffleIntArray(values);
        TIntArray sorted = values;
        SortIntArray(sorted);
        ASSERT_EQ(sorted, (TIntArray{1, 2, 3}));
        seen.insert(values);
    }
    EXPECT_EQ(seen.size(), 6);
}

TEST(OXAUtils, IntArrayOperations)
{
    TIntArray values{5, -1, 3, 5, 0};
    EXPECT_EQ(IndexOfInt(values, 5), 0);
    EXPECT_EQ(IndexOfInt(values, 0), 4);
    EXPECT_EQ(IndexOfInt(values, 8), -1);
    SortIntArray(values);
    EXPECT_EQ(values, (TIntArray{-1, 0, 3, 5, 5}));
    DeleteIntAt(values, 1);
    EXPECT_EQ(values, (TIntArray{-1, 3, 5, 5}));
    // Index 4 is one past the end of the four remaining values, and -1 is before the start; both
    // calls leave the array unchanged.
    DeleteIntAt(values, 4);
    DeleteIntAt(values, -1);
    EXPECT_EQ(values, (TIntArray{-1, 3, 5, 5}));
}

TEST(OXAUtils, QuestionTypeNamesMaskTheTopBit)
{
    struct Case { int kind; const char16_t *name; };
    // Only the low seven bits choose the name: 0x85 reads as 5, 0x81 as 1, and 0x86 and 0xFF give
    // no name, like 6 and 10. Kinds 0 and 1 share a name.
    const Case cases[] = {
        {0, u"Multiple Choice"}, {1, u"Multiple Choice"}, {2, u"Select and Place"},
        {3, u"Point and Shot"}, {4, u"Create a Tree"}, {5, u"Build List and Reorder"},
        {6, u""}, {7, u"Drop and Connect"}, {8, u"Fill in the Blank"}, {9, u"Hot Area"},
        {10, u""}, {0x85, u"Build List and Reorder"}, {0x81, u"Multiple Choice"}, {0x86, u""},
        {0xFF, u""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(GetQuestionTypeName(static_cast<quint8>(c.kind)), QString::fromUtf16(c.name));
    }
}

TEST(OXAUtils, PathTextHelpers)
{
    // A separator is appended only when the path lacks one.
    EXPECT_EQ(IncludeTrailingBackSlash(u"/tmp"_s), u"/tmp/"_s);
    EXPECT_EQ(IncludeTrailingBackSlash(u"/tmp/"_s), u"/tmp/"_s);
    EXPECT_TRUE(TempPath().endsWith(u'/'));

    // Only the folders and the last extension are removed; a dot in a folder name or a second
    // extension stays.
    EXPECT_EQ(ExtractFileTitle(u"/home/a/exam.oxa"_s), u"exam"_s);
    EXPECT_EQ(ExtractFileTitle(u"/home/a.b/exam"_s), u"exam"_s);
    EXPECT_EQ(ExtractFileTitle(u"picture.old.gif"_s), u"picture.old"_s);
    EXPECT_EQ(ExtractFileTitle(u"name"_s), u"name"_s);

    // Gives the one-based position of the first match, and 0 when the text is absent or the needle
    // is empty; the string match is case-sensitive.
    EXPECT_EQ(SBPos(QByteArray("b"), QByteArray("abcb")), 2);
    EXPECT_EQ(SBPos(QByteArray("x"), QByteArray("abc")), 0);
    EXPECT_EQ(SBPos(QByteArray(), QByteArray("abc")), 0);
    EXPECT_EQ(SBPos(u"C"_s, u"abc"_s), 0);
    EXPECT_EQ(SBPos(u"bc"_s, u"abc"_s), 2);
}

TEST(OXAUtils, FileSizeByNameReadsSizeOrRefuses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    touch(dir.filePath(u"five"_s), QByteArray("12345"));
    EXPECT_EQ(FileSizeByName(dir.filePath(u"five"_s)), 5);
    try {
        FileSizeByName(dir.filePath(u"missing"_s));
        FAIL() << "no exception";
    } catch (const EStreamError &error) {
        EXPECT_TRUE(error.Message().startsWith(u"Cannot open file \""_s + dir.filePath(u"missing"_s)));
    }
}

TEST(OXAUtils, ResolveFileNameCasePrefersExactMatchAndKeepsMissingNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The root is made canonical so the expected strings have the same form as the paths the
    // function returns.
    const QString root = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(QDir(root).mkpath(u"Exams/Old"_s));
    touch(root + u"/Exams/Old/Test.oxa"_s);
    touch(root + u"/Exams/Old/test.OXA"_s);
    touch(root + u"/Exams/Old/Only.oxa"_s);

    // exact names win, even where another entry differs only in case
    EXPECT_EQ(ResolveFileNameCase(root + u"/Exams/Old/test.OXA"_s), root + u"/Exams/Old/test.OXA"_s);
    EXPECT_EQ(ResolveFileNameCase(root + u"/Exams/Old/Test.oxa"_s), root + u"/Exams/Old/Test.oxa"_s);
    // folders and files take their stored case
    EXPECT_EQ(ResolveFileNameCase(root + u"/exams/OLD/only.OXA"_s), root + u"/Exams/Old/Only.oxa"_s);
    // a file that does not exist keeps its name, its existing folders are corrected
    EXPECT_EQ(ResolveFileNameCase(root + u"/EXAMS/old/New.oxa"_s), root + u"/Exams/Old/New.oxa"_s);
    // The bare root stays as given, and so does a name ending in a separator, even one whose
    // folder differs in case.
    EXPECT_EQ(ResolveFileNameCase(u"/"_s), u"/"_s);
    EXPECT_EQ(ResolveFileNameCase(root + u"/exams/"_s), root + u"/exams/"_s);
}

TEST(OXAUtils, NormalizeFileNameTrimsExpandsAndResolves)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(QDir(root).mkpath(u"Exams"_s));
    touch(root + u"/Exams/Final.oxa"_s);
    // Surrounding spaces and tabs are trimmed, . and .. are collapsed, and every part takes its
    // stored case.
    EXPECT_EQ(NormalizeFileName(u"  "_s + root + u"/exams/../EXAMS/./final.oxa \t"_s),
              root + u"/Exams/Final.oxa"_s);

    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    const QString relative = NormalizeFileName(u"exams/final.OXA"_s);
    // The previous working directory is restored straight after the call, so later tests do not
    // run inside the temporary folder.
    QDir::setCurrent(previous);
    EXPECT_EQ(relative, root + u"/Exams/Final.oxa"_s);
}

TEST(OXAUtils, NormalizeFileNameTakesDotDotAfterALinkedFolderAsTheSystemDoes)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).canonicalPath();
    ASSERT_TRUE(QDir(root).mkpath(u"deep/sub"_s));
    // dl is a relative link to deep/sub. DL is first resolved to dl and then followed, so the ..
    // that comes after it leads to deep and not to the root.
    ASSERT_TRUE(QFile::link(u"deep/sub"_s, root + u"/dl"_s));
    touch(root + u"/exam.oxa"_s);
    touch(root + u"/deep/exam.oxa"_s);

    EXPECT_EQ(NormalizeFileName(root + u"/DL/../exam.oxa"_s), root + u"/deep/exam.oxa"_s);
    // The last name is not followed: a link to the exam stays the name that was given.
    ASSERT_TRUE(QFile::link(root + u"/exam.oxa"_s, root + u"/deep/sub/link.oxa"_s));
    // link.oxa is itself a link, yet it is kept, because the last name is never followed.
    EXPECT_EQ(NormalizeFileName(root + u"/dl/link.oxa"_s), root + u"/deep/sub/link.oxa"_s);
    // Past a name that leads nowhere the rest stays as written.
    EXPECT_EQ(NormalizeFileName(root + u"/missing/../exam.oxa"_s), root + u"/missing/../exam.oxa"_s);
}

TEST(OXAUtils, RectangleMeasures)
{
    // PixelRect holds left, top, right and bottom, so the width is 50 - 10 = 40 and the height is
    // 25 - 20 = 5. When the edges are reversed the width is negative: 5 - 10 = -5.
    EXPECT_EQ(RectWidth(PixelRect{10, 20, 50, 25}), 40);
    EXPECT_EQ(RectHeight(PixelRect{10, 20, 50, 25}), 5);
    EXPECT_EQ(RectWidth(PixelRect{10, 20, 5, 25}), -5);
    EXPECT_EQ(RectWidth(QRect(3, 4, 40, 5)), 40);
    EXPECT_EQ(RectHeight(QRect(3, 4, 40, 5)), 5);
    // A span of 9.5 gives 9 and a span of -9.5 gives -9. A width far beyond the int range comes
    // out as the finite value 2147483520.
    EXPECT_EQ(FloatRectWidth(QRectF(QPointF(10.7, 0), QPointF(20.2, 0))), 9);
    EXPECT_EQ(FloatRectHeight(QRectF(QPointF(0, 20.2), QPointF(0, 10.7))), -9);
    EXPECT_EQ(FloatRectWidth(QRectF(QPointF(0, 0), QPointF(1e20, 0))), 2147483520);
}

TEST(OXAUtils, IsPrecedingSiblingLooksOnlyAtEarlierSiblings)
{
    QStandardItemModel model;
    auto *first = new QStandardItem(u"first"_s);
    auto *second = new QStandardItem(u"second"_s);
    auto *third = new QStandardItem(u"third"_s);
    model.appendRow(first);
    model.appendRow(second);
    model.appendRow(third);
    auto *childOfFirst = new QStandardItem(u"child"_s);
    first->appendRow(childOfFirst);

    // The check is true only when the second index is an earlier row under the same parent. The
    // same item, a later item, a child of another parent and an invalid index all give false.
    EXPECT_TRUE(IsPrecedingSibling(third->index(), first->index()));
    EXPECT_TRUE(IsPrecedingSibling(third->index(), second->index()));
    EXPECT_FALSE(IsPrecedingSibling(first->index(), second->index()));
    EXPECT_FALSE(IsPrecedingSibling(second->index(), second->index()));
    EXPECT_FALSE(IsPrecedingSibling(second->index(), childOfFirst->index()));
    EXPECT_FALSE(IsPrecedingSibling(second->index(), QModelIndex()));
}
