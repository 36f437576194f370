/*
 * Implements the shared helpers, with one piece of state: a lazily created random generator that
 * Random draws from and SetRandomSeed replaces. RoundHalfEven rounds in 128-bit integers so
 * neither negating nor doubling a value can overflow. The path helpers read directories as the
 * system's bytes: storedEntryName picks an entry's stored spelling, ResolveFileNameCase applies it
 * to each component recursively, and NormalizeFileName walks from the root and follows links as it
 * goes.
 */
#include "OXAUtils.h"

#include "FileErrors.h"
#include "ReadLockedFile.h"

#include <Exceptions.h>
#include <FileNameText.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QModelIndex>
#include <QRandomGenerator>
#include <QRect>
#include <QRectF>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>

#include <dirent.h>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<QRandomGenerator> &generator()
{
    static std::optional<QRandomGenerator> s_generator;
    return s_generator;
}

// Seeded once from QRandomGenerator::system() on the first draw, unless SetRandomSeed already
// created the generator.
QRandomGenerator &seededGenerator()
{
    auto &instance = generator();
    if (!instance)
        instance.emplace(QRandomGenerator::system()->generate());
    return *instance;
}

// Casting an out-of-range float to an integer is undefined, so NaN becomes 0 and other values are
// clamped first: 3e9f gives 2147483520.
qint32 truncateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    const float limit = 2147483520.0f;  // the largest float below 2^31
    return static_cast<qint32>(std::clamp(value, -limit, limit));
}

bool isBlankOrControl(QChar character)
{
    return character.unicode() <= u' ';
}

// The entry name of folder that stands for component: the exact name when it exists,
// otherwise the first entry differing only in letter case, otherwise nothing.
std::optional<QString> storedEntryName(const QString &folder, const QString &component)
{
    // Listed as the system's bytes: a name that is not valid text keeps its bytes.
    const auto closer = [](DIR *dir) { ::closedir(dir); };
    const std::unique_ptr<DIR, decltype(closer)> dir(
        ::opendir(folder.isEmpty() ? "." : SystemFileName(folder).constData()), closer);
    if (!dir)
        return std::nullopt;
    QStringList entries;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QString name = FileNameFromSystem(entry->d_name);
        if (name == component)
            return component;
        if (name != u"."_s && name != u".."_s)
            entries.append(name);
    }
    // Sorting makes the pick stable when several entries differ only in case: "README" sorts
    // before "ReadMe" and "readme", so it is the one returned.
    std::sort(entries.begin(), entries.end());
    for (const QString &entry : std::as_const(entries)) {
        if (entry.compare(component, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return std::nullopt;
}

// The path with every link followed, as the system's bytes; empty when it leads nowhere.
QString canonicalPath(const QString &path)
{
    // realpath allocates its result, which the unique_ptr frees; a failed lookup gives null and so
    // the empty string.
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(SystemFileName(path).constData(), nullptr),
                                                           &std::free);
    return real ? FileNameFromSystem(real.get()) : QString();
}

} // namespace

// ---- rounding --------------------------------------------------------------------------

qint64 RoundHalfEven(qint64 numerator, qint64 denominator)
{
    Q_ASSERT(denominator != 0);
    if (denominator == 0)
        return 0;
    __int128 n = numerator;
    __int128 d = denominator;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Division truncates toward zero, so a negative remainder is turned into floor form: -5 / 2
    // gives -2 remainder -1, then -3 remainder 1.
    __int128 quotient = n / d;
    __int128 remainder = n % d;
    if (remainder < 0) {  // floor division: 0 <= remainder < d
        quotient -= 1;
        remainder += d;
    }
    const __int128 twice = remainder * 2;
    // Rounds up past half, or at exactly half when the floor is odd: for -5 / 2, twice = 2 equals
    // d and -3 is odd, giving -2; 5 / 2 keeps the even 2.
    if (twice > d || (twice == d && quotient % 2 != 0))
        quotient += 1;
    return static_cast<qint64>(quotient);
}

// ---- the one pseudo-random generator ---------------------------------------------------

int Random(int range)
{
    if (range < 1)
        return 0;
    return static_cast<int>(seededGenerator().bounded(static_cast<quint32>(range)));
}

void SetRandomSeed(quint32 seed)
{
    // Replaces any existing generator, so every later draw follows from seed alone.
    generator().emplace(seed);
}

// ---- integer arrays --------------------------------------------------------------------

void SortIntArray(TIntArray &values)
{
    std::sort(values.begin(), values.end());
}

qint32 IndexOfInt(const TIntArray &values, qint32 value)
{
    return static_cast<qint32>(values.indexOf(value));
}

void DeleteIntAt(TIntArray &values, qint32 index)
{
    if (index >= 0 && index < values.size())
        values.removeAt(index);
}

void ShuffleIntArray(TIntArray &values)
{
    // Draws from a shrinking copy: with {10, 20, 30}, drawing 1 and then 0 gives 20 and 10,
    // leaving 30 for the last slot.
    TIntArray work = values;
    for (qsizetype i = 0; i < values.size(); ++i) {
        const int drawn = Random(static_cast<int>(work.size()));
        values[i] = work.at(drawn);
        work.removeAt(drawn);
    }
}

// ---- question kinds --------------------------------------------------------------------

QString GetQuestionTypeName(quint8 kind)
{
    // The top bit is ignored, so 0x81 names the same kind as 1.
    switch (kind & 0x7F) {
    case 0:
    case 1:
        return u"Multiple Choice"_s;
    case 2:
        return u"Select and Place"_s;
    case 3:
        return u"Point and Shot"_s;
    case 4:
        return u"Create a Tree"_s;
    case 5:
        return u"Build List and Reorder"_s;
    case 7:
        return u"Drop and Connect"_s;
    case 8:
        return u"Fill in the Blank"_s;
    case 9:
        return u"Hot Area"_s;
    default:
        return QString();
    }
}

// ---- files and paths -------------------------------------------------------------------

QString IncludeTrailingBackSlash(const QString &path)
{
    // An empty path gives "/".
    if (path.endsWith(u'/'))
        return path;
    return path + u'/';
}

QString TempPath()
{
    return IncludeTrailingBackSlash(QDir::tempPath());
}

qint64 FileSizeByName(const QString &fileName)
{
    QFile file(fileName);
    try {
        // A path that is not a regular file keeps its own message; any other open failure gets the
        // file name added; both surface as EStreamError.
        openForReading(file);
    } catch (const ENotRegularFile &error) {
        throw EStreamError(error.Message());
    } catch (const EFOpenError &error) {
        throw EStreamError(CannotOpenFileText(fileName, error.Message()));
    }
    return file.size();
}

QString ResolveFileNameCase(const QString &path)
{
    // Without a '/', slash is -1: the whole path is the component and the empty folder stands for
    // the current directory.
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString component = path.mid(slash + 1);
    if (component.isEmpty())
        return path;  // the root, or a path ending with '/'
    QString folder = path.left(slash + 1);
    // The trailing '/' is dropped before recursing, except on the root: "/home/u/Exam.oxa"
    // resolves "/home/u", then "/home", and stops at "/".
    if (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    if (!folder.isEmpty() && folder != u"/"_s)
        folder = IncludeTrailingBackSlash(ResolveFileNameCase(folder));
    return folder + storedEntryName(folder, component).value_or(component);
}

QString TrimBlanksAndControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlankOrControl(text.at(first)))
        ++first;
    while (last > first && isBlankOrControl(text.at(last - 1)))
        --last;
    return text.mid(first, last - first);
}

QString NormalizeFileName(const QString &path)
{
    const QString trimmed = TrimBlanksAndControls(path);
    const QString absolute = trimmed.startsWith(u'/') ? trimmed : CurrentFolder() + u'/' + trimmed;
    // Walked a component at a time as the system walks it: the folders reached so far are held
    // with their links followed, so ".." after a linked folder goes to the real parent of where
    // the link leads, not back to the folder its name stands in.
    const QStringList components = absolute.split(u'/', Qt::SkipEmptyParts);
    QString reached = u"/"_s;
    for (qsizetype i = 0; i < components.size(); ++i) {
        const QString &component = components.at(i);
        if (component == u"."_s)
            continue;
        if (component == u".."_s) {
            // reached is already link-free, so ".." climbs the real tree.
            reached = QFileInfo(reached).path();
            continue;
        }
        const std::optional<QString> stored = storedEntryName(reached, component);
        const QString next = IncludeTrailingBackSlash(reached) + stored.value_or(component);
        const bool isLast = i + 1 == components.size();
        // Links are followed only for an existing intermediate component; the last keeps its
        // stored name, so a linked file is named by its link.
        const QString followed = isLast || !stored ? QString() : canonicalPath(next);
        // For "/tmp/nope/a" with "/tmp" existing and no "nope" in it, "nope/a" is appended as
        // written to the resolved "/tmp".
        if (isLast || followed.isEmpty()) {
            // The last name, or one that leads nowhere: what follows stays as written, for the
            // open to report as the system does.
            QStringList rest = components.mid(i + 1);
            rest.prepend(next);
            return rest.join(u'/');
        }
        reached = followed;
    }
    return reached;
}

QString ExtractFileTitle(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Only the last dot counts: "exam.tar.gz" gives "exam.tar", and ".profile" gives the empty
    // string.
    return dot < 0 ? name : name.left(dot);
}

qint32 SBPos(const QByteArray &substring, const QByteArray &text)
{
    if (substring.isEmpty())
        return 0;
    // indexOf gives -1 when absent, which the + 1 turns into 0.
    return static_cast<qint32>(text.indexOf(substring) + 1);
}

qint32 SBPos(const QString &substring, const QString &text)
{
    if (substring.isEmpty())
        return 0;
    return static_cast<qint32>(text.indexOf(substring, 0, Qt::CaseSensitive) + 1);
}

// ---- rectangles ------------------------------------------------------------------------

qint32 RectHeight(const PixelRect &rect)
{
    // Unsigned subtraction wraps instead of overflowing: Top = -2147483648 and Bottom = 2147483647
    // give 0xFFFFFFFF, returned as -1.
    return static_cast<qint32>(static_cast<quint32>(rect.Bottom) - static_cast<quint32>(rect.Top));
}

qint32 RectWidth(const PixelRect &rect)
{
    return static_cast<qint32>(static_cast<quint32>(rect.Right) - static_cast<quint32>(rect.Left));
}

qint32 RectHeight(const QRect &rect)
{
    return rect.height();
}

qint32 RectWidth(const QRect &rect)
{
    return rect.width();
}

qint32 FloatRectHeight(const QRectF &rect)
{
    // Each edge is narrowed to float before subtracting, so large coordinates lose precision
    // first.
    return truncateToInt(static_cast<float>(rect.bottom()) - static_cast<float>(rect.top()));
}

qint32 FloatRectWidth(const QRectF &rect)
{
    return truncateToInt(static_cast<float>(rect.right()) - static_cast<float>(rect.left()));
}

// ---- tree nodes ------------------------------------------------------------------------

bool IsPrecedingSibling(const QModelIndex &node, const QModelIndex &other)
{
    // Indexes of different models never count as siblings.
    if (!node.isValid() || !other.isValid() || node.model() != other.model())
        return false;
    // The comparison is strict, so node never precedes itself.
    return other.parent() == node.parent() && other.row() < node.row();
}
