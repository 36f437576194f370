#include "HistoryFile.h"

#include <CodePage.h>
#include <Exceptions.h>
#include <FileErrors.h>
#include <OXAStream.h>
#include <ReadLockedFile.h>
#include <OwnFiles.h>
#include <SafeSave.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDate dayZero(1899, 12, 30);
constexpr qint64 millisecondsPerDay = 86400000;
// Scrambled name length, item count and percentage.
constexpr qint64 minimumSectionSize = 4 + 4 + 4;
// Two doubles, two string lengths, the flag and two integers.
constexpr qint64 minimumEarlierRecordSize = 8 + 8 + 4 + 4 + 1 + 4 + 4;

QString systemError()
{
    return SystemErrorText(errno);
}

// The history and its copies hold candidates' names and answers: only their owner reads them.
// A file that others could read is closed to them when it is next written; a save's new copy
// is closed while it is still empty.
void restrictToOwner(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (info.st_mode & 077) == 0)
        return;
    [[maybe_unused]] const int moded = ::fchmod(fd, info.st_mode & 07700);
}

// "history.dat" opened for reading and writing (created when missing) and held with an
// exclusive lock until the object goes. Writes are unbuffered: one write is one system call.
class ExclusiveHistoryFile
{
public:
    // throws ENotRegularFile, EFOpenError
    explicit ExclusiveHistoryFile(const QString &fileName)
    {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        m_fd = openRegularFile(fileName, O_RDWR | O_CREAT, 0600);
        restrictToOwner(m_fd);
        if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const QString error = systemError();
            ::close(m_fd);
            throw EFOpenError(error);
        }
        if (!m_file.open(m_fd, QIODevice::ReadWrite | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
            ::close(m_fd);
            throw EFOpenError(m_file.errorString());
        }
    }
    ~ExclusiveHistoryFile()
    {
        m_file.close();
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
    ExclusiveHistoryFile(const ExclusiveHistoryFile &) = delete;
    ExclusiveHistoryFile &operator=(const ExclusiveHistoryFile &) = delete;

    QFile &file() { return m_file; }

    // Replaces everything from offset on by bytes, in one write, and flushes it to the disk.
    // throws EWriteError
    void writeAt(qint64 offset, const QByteArray &bytes)
    {
        if (!m_file.resize(offset) || !m_file.seek(offset))
            throw EWriteError(m_file.errorString());
        writeExactly(m_file, bytes);
        if (::fsync(m_fd) != 0)
            throw EWriteError(systemError());
    }

private:
    int m_fd = -1;
    QFile m_file;
};

// A free name beside the history file for a copy of it: base, base.1, base.2 ...
QString backupName(const QString &base)
{
    QString name = base;
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = base + u'.' + QString::number(n);
    return name;
}

// Copies the file to target through the suite's writer; the copy is readable by its owner only
// from its first byte, and replaces an older file of that name only once it is complete.
// throws EWriteError
void copyPrivately(const QString &fileName, const QString &target)
{
    constexpr qint64 chunkSize = 1 << 20;
    QFile source(fileName);
    try {
        openForReading(source);
    } catch (const EFOpenError &error) {
        throw EWriteError(u"Cannot copy %1: %2"_s.arg(fileName, error.Message()));
    }
    SafeSave copy(target);
    restrictToOwner(copy.Handle());
    copy.Write([&source, &fileName](QIODevice &device) {
        while (!source.atEnd()) {
            const QByteArray chunk = source.read(chunkSize);
            if (chunk.isEmpty())
                throw EWriteError(u"Cannot copy %1: %2"_s.arg(fileName, source.errorString()));
            writeExactly(device, chunk);
        }
    });
    copy.Commit();
}

// Keeps a copy of the file as it is before it is cut or rewritten. throws EWriteError
void copyAside(const QString &fileName, const QString &suffix)
{
    copyPrivately(fileName, backupName(fileName + suffix));
}

// Keeps the file as it is before its damaged part is cut, as "history.dat.damaged". Only the
// newest damage is kept: each crash would otherwise leave one more copy of the whole history.
// throws EWriteError
void keepDamagedCopy(const QString &fileName)
{
    copyPrivately(fileName, fileName + u".damaged"_s);
}

void writeSection(const TSectionHistoryItem &section, QIODevice &stream)
{
    WriteScrambledString(section.Name, stream);
    WriteInteger(stream, section.Items);
    WriteInteger(stream, section.PercentCorrect);
}

// The earlier layout: the whole file one scrambled block of a counted list of short records.
// throws EReadError
std::vector<THistoryItem> readEarlierLayout(QIODevice &stream)
{
    QBuffer payload;
    ReadScrambledBlock(stream, payload);
    if (!payload.isOpen())
        payload.open(QIODevice::ReadOnly);
    payload.seek(0);
    const qint32 count = ReadInteger(payload);
    if (count < 0 || qint64(count) * minimumEarlierRecordSize > bytesLeft(payload))
        throw EReadError();
    std::vector<THistoryItem> items;
    for (qint32 i = 0; i < count; ++i) {
        THistoryItem item;
        item.Date = ReadDouble(payload);
        item.Time = ReadDouble(payload);
        item.Candidate = ReadScrambledString(payload);
        item.ExamTitle = ReadScrambledString(payload);
        item.Passed = ReadBoolean(payload);
        item.PassingScore = ReadInteger(payload);
        item.Score = ReadInteger(payload);
        items.push_back(std::move(item));
    }
    return items;
}

// The records of the current layout from the position on, until the end or the first record
// that cannot be read whole. goodEnd tells where the last complete record ends.
std::vector<THistoryItem> readRecords(QIODevice &stream, qint64 &goodEnd)
{
    std::vector<THistoryItem> items;
    goodEnd = stream.pos();
    try {
        while (stream.pos() < stream.size()) {
            items.push_back(ReadHistoryRecord(stream));
            goodEnd = stream.pos();
        }
    } catch (const EReadError &) {
        // The tail from goodEnd on is damaged; the records before it stand.
    }
    return items;
}

QByteArray currentLayoutBytes(const std::vector<THistoryItem> &items)
{
    QByteArray bytes = HistoryMagic();
    for (const THistoryItem &item : items)
        bytes += HistoryRecordBytes(item, nullptr);
    return bytes;
}

bool isTornMagic(const QByteArray &start)
{
    return start.size() < 3 && HistoryMagic().startsWith(start);
}

// Brings the locked file into the current layout with nothing damaged at its end and answers
// where the next record goes. Whatever is cut or rewritten is first copied aside.
// throws EWriteError
qint64 prepareForAppend(ExclusiveHistoryFile &locked, const QString &fileName)
{
    QFile &file = locked.file();
    const qint64 size = file.size();
    file.seek(0);
    const QByteArray start = file.read(3);
    if (start == HistoryMagic()) {
        qint64 goodEnd = 3;
        readRecords(file, goodEnd);
        if (goodEnd != size) {
            keepDamagedCopy(fileName);
            if (!file.resize(goodEnd))
                throw EWriteError(file.errorString());
        }
        return goodEnd;
    }
    QByteArray content = HistoryMagic();
    if (!isTornMagic(start)) {
        file.seek(0);
        try {
            content = currentLayoutBytes(readEarlierLayout(file));
            copyAside(fileName, u".bak"_s);
        } catch (const EReadError &) {
            keepDamagedCopy(fileName);
        }
    }
    locked.writeAt(0, content);
    return content.size();
}

} // namespace

double DelphiDate(const QDate &date)
{
    return double(dayZero.daysTo(date));
}

double DelphiTime(const QTime &time)
{
    return double(time.msecsSinceStartOfDay()) / double(millisecondsPerDay);
}

QDate DateFromDelphi(double date)
{
    // Beyond a few million days no calendar date makes sense; such a value shows nothing.
    if (!std::isfinite(date) || std::fabs(date) > 3.0e6)
        return {};
    return dayZero.addDays(qint64(std::trunc(date)));
}

QTime TimeFromDelphi(double time)
{
    if (!std::isfinite(time))
        return QTime(0, 0);
    double fraction = std::fabs(time - std::trunc(time));
    qint64 ms = qint64(std::llround(fraction * double(millisecondsPerDay)));
    if (ms >= millisecondsPerDay)
        ms = millisecondsPerDay - 1;
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

QString HistoryElapsedText(qint32 seconds)
{
    const qint64 s = qMax<qint64>(seconds, 0);
    return u"%1 hr %2 min %3 sec"_s.arg(s / 3600).arg(s / 60 % 60).arg(s % 60);
}

QByteArray HistoryMagic()
{
    return QByteArrayLiteral("\x73\x23\x62");
}

THistoryItem ReadHistoryRecord(QIODevice &stream)
{
    THistoryItem item;
    item.ExamTitle = ReadScrambledString(stream);
    item.ExamNumber = ReadScrambledString(stream);
    item.Candidate = ReadScrambledString(stream);
    item.Date = ReadDouble(stream);
    item.Time = ReadDouble(stream);
    item.Elapsed = ReadInteger(stream);
    item.PassingScore = ReadInteger(stream);
    item.Score = ReadInteger(stream);
    item.Passed = ReadBoolean(stream);
    const qint32 sectionCount = ReadInteger(stream);
    if (sectionCount < 0)
        throw EReadError();
    requireBytesLeft(stream, qint64(sectionCount) * minimumSectionSize);
    for (qint32 i = 0; i < sectionCount; ++i) {
        TSectionHistoryItem section;
        section.Name = ReadScrambledString(stream);
        section.Items = ReadInteger(stream);
        section.PercentCorrect = ReadInteger(stream);
        item.Sections.push_back(std::move(section));
    }
    item.HasAnswers = ReadBoolean(stream);
    if (item.HasAnswers) {
        item.AnswersOffset = stream.pos();
        SkipBlock(stream);
    }
    return item;
}

QByteArray HistoryRecordBytes(const THistoryItem &item, const QByteArray *answers, qint64 *answersOffset)
{
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::WriteOnly);
    WriteScrambledString(item.ExamTitle, stream);
    WriteScrambledString(item.ExamNumber, stream);
    WriteScrambledString(item.Candidate, stream);
    WriteDouble(stream, item.Date);
    WriteDouble(stream, item.Time);
    WriteInteger(stream, item.Elapsed);
    WriteInteger(stream, item.PassingScore);
    WriteInteger(stream, item.Score);
    WriteBoolean(stream, item.Passed);
    WriteInteger(stream, qint32(item.Sections.size()));
    for (const TSectionHistoryItem &section : item.Sections)
        writeSection(section, stream);
    WriteBoolean(stream, answers != nullptr);
    if (answers) {
        if (answersOffset)
            *answersOffset = stream.pos();
        WriteScrambledBlock(*answers, stream);
    }
    stream.close();
    return bytes;
}

QString ScoreHistory::DefaultFileName()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Orvanta Suite/history.dat"_s;
}

ScoreHistory::ScoreHistory(QString fileName)
    : m_fileName(std::move(fileName))
{
}

QString ScoreHistory::LoadErrorText()
{
    return u"An error occurred while loading the score history data."_s;
}

QString ScoreHistory::OwnFileRefusal()
{
    return u"It is the score history of this program or one of its copies"_s;
}

ScoreHistory::LoadResult ScoreHistory::LoadHistory()
{
    const LoadResult result = readHistory();
    if (result == LoadResult::Damaged) {
        // Cut the damage now, keeping a copy, so that only this start reports it and not
        // every start until the next append.
        try {
            ExclusiveHistoryFile locked(m_fileName);
            prepareForAppend(locked, m_fileName);
        } catch (const Exception &) {
            // Another Manager holds the file, or the copy cannot be written: the next append
            // cuts the damage instead, as before.
        }
    }
    return result;
}

ScoreHistory::LoadResult ScoreHistory::readHistory()
{
    m_items.clear();
    m_refusal.clear();
    if (!QFileInfo::exists(m_fileName))
        return LoadResult::NoFile;
    std::vector<THistoryItem> earlier;
    try {
        ReadLockedFile file(m_fileName);
        file.openShared();
        const qint64 size = file.size();
        const QByteArray start = file.read(qMin<qint64>(size, 3));
        if (start == HistoryMagic()) {
            qint64 goodEnd = 3;
            m_items = readRecords(file, goodEnd);
            return goodEnd == size ? LoadResult::Loaded : LoadResult::Damaged;
        }
        if (size < 3)
            return isTornMagic(start) ? LoadResult::Loaded : LoadResult::Damaged;
        file.seek(0);
        earlier = readEarlierLayout(file);
    } catch (const ENotRegularFile &error) {
        m_items.clear();
        m_refusal = error.Message();
        return LoadResult::NotAFile;
    } catch (const Exception &) {
        m_items.clear();
        return LoadResult::Damaged;
    }
    m_items = std::move(earlier);
    try {
        SafeSave save(m_fileName);
        restrictToOwner(save.Handle());
        save.Write([this](QIODevice &device) { writeExactly(device, currentLayoutBytes(m_items)); });
        copyAside(m_fileName, u".bak"_s);
        save.Commit();
    } catch (const Exception &) {
        // The earlier file stays as it was and is converted by the next append.
        return LoadResult::Loaded;
    }
    return LoadResult::Converted;
}

int ScoreHistory::AddHistoryRecord(const QString &candidate, const QString &examNumber, qint32 score,
                                   qint32 passingScore, bool passed, const QString &examTitle, const QDateTime &now)
{
    THistoryItem item;
    item.Candidate = candidate;
    item.ExamNumber = examNumber;
    item.Score = score;
    item.PassingScore = passingScore;
    item.Passed = passed;
    item.ExamTitle = examTitle;
    item.Date = DelphiDate(now.date());
    item.Time = DelphiTime(now.time());
    m_items.push_back(std::move(item));
    return int(m_items.size()) - 1;
}

void ScoreHistory::AppendHistoryFile(const std::optional<QByteArray> &answers)
{
    Q_ASSERT(!m_items.empty());
    THistoryItem &item = m_items.back();
    qint64 offsetInRecord = 0;
    const QByteArray record = HistoryRecordBytes(item, answers ? &*answers : nullptr, &offsetInRecord);

    ExclusiveHistoryFile locked(m_fileName);
    const qint64 end = prepareForAppend(locked, m_fileName);
    locked.writeAt(end, record);
    item.HasAnswers = answers.has_value();
    item.AnswersOffset = answers ? end + offsetInRecord : 0;
}

void ScoreHistory::ClearHistory()
{
    m_items.clear();
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    SafeSave save(m_fileName);
    restrictToOwner(save.Handle());
    save.Write([](QIODevice &device) { writeExactly(device, HistoryMagic()); });
    save.Commit();
}

QString ScoreHistory::ExportText(const std::vector<THistoryItem> &items, const QLocale &locale)
{
    QStringList lines;
    for (const THistoryItem &item : items) {
        if (!lines.isEmpty())
            lines.append(QString());
        lines.append(u"[item begin]"_s);
        lines.append(u"Candidate: "_s + item.Candidate);
        lines.append(u"Exam Title: "_s + item.ExamTitle);
        lines.append(u"Exam Number: "_s + item.ExamNumber);
        lines.append(u"Date: "_s + locale.toString(DateFromDelphi(item.Date), QLocale::ShortFormat));
        lines.append(u"Time: "_s + locale.toString(TimeFromDelphi(item.Time), QLocale::ShortFormat));
        lines.append(u"Elapsed Time: "_s + HistoryElapsedText(item.Elapsed));
        lines.append(u"Passing Score: "_s + QString::number(item.PassingScore));
        lines.append(u"Candidate Score: "_s + QString::number(item.Score));
        lines.append(item.Passed ? u"Grade: Pass"_s : u"Grade: Fail"_s);
        if (!item.Sections.empty()) {
            lines.append(u"[results by section begin]"_s);
            for (const TSectionHistoryItem &section : item.Sections)
                lines.append(u"Section: "_s + section.Name + u"; Items: "_s + QString::number(section.Items)
                             + u"; Percent Correct: "_s + QString::number(section.PercentCorrect));
            lines.append(u"[results by section end]"_s);
        }
        lines.append(u"[item end]"_s);
    }
    QString text;
    for (const QString &line : std::as_const(lines))
        text += line + u"\r\n"_s;
    return text;
}

void ScoreHistory::ExportHistory(const QString &fileName, const QLocale &locale, const OwnFiles *ownFiles) const
{
    const std::optional<QByteArray> bytes = CodePage::encodeAnsi(ExportText(m_items, locale));
    if (!bytes)
        throw EWriteError();
    // Without the program's list, the history still never overwrites itself or its copies.
    OwnFiles history;
    history.AddFile(m_fileName, OwnFileRefusal(), true);
    SafeSave save(fileName, ownFiles ? ownFiles : &history);
    save.Write([&bytes](QIODevice &device) { writeExactly(device, *bytes); });
    save.Commit();
}

QByteArray ScoreHistory::ReadAnswers(int index) const
{
    Q_ASSERT(index >= 0 && index < Count());
    const THistoryItem &item = m_items[std::size_t(index)];
    ReadLockedFile file(m_fileName);
    file.openShared();
    if (!item.HasAnswers || item.AnswersOffset <= 0 || !file.seek(item.AnswersOffset))
        throw EReadError();
    QByteArray answers;
    ReadScrambledBlock(file, answers);
    return answers;
}
