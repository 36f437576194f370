#include "HistoryFile.h"

#include "HistoryIndex.h"
#include "HistoryScan.h"

#include <CodePage.h>
#include <Exceptions.h>
#include <FileErrors.h>
#include <OXAStream.h>
#include <ReadLockedFile.h>
#include <OwnFiles.h>
#include <SafeSave.h>
#include <SuiteFolders.h>
#include <StoredText.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QDate dayZero(1899, 12, 30);
constexpr qint64 millisecondsPerDay = 86400000;
// Two doubles, two string lengths, the flag and two integers.
constexpr qint64 minimumEarlierRecordSize = 8 + 8 + 4 + 4 + 1 + 4 + 4;

QString systemError()
{
    return SystemErrorText(errno);
}

// Whether the name still leads to the open file (a rename may have put another in its place).
bool namesDescriptor(const QString &fileName, int fd)
{
    struct stat named {};
    struct stat opened {};
    return ::stat(QFile::encodeName(fileName).constData(), &named) == 0 && ::fstat(fd, &opened) == 0
           && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

// "history.dat" opened for reading and writing (created when missing) and held with an
// exclusive lock until the object goes. Writes are unbuffered: one write is one system call.
class ExclusiveHistoryFile
{
public:
    // throws ENotRegularFile, EFOpenError
    explicit ExclusiveHistoryFile(const QString &fileName)
        : m_fileName(fileName)
    {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        // A repair replaces the file by a new one: a lock had on the one it replaced, between
        // our open and our lock, would guard nothing. Open the name again then.
        for (int attempt = 0;; ++attempt) {
            m_fd = openNamed(fileName);
            if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
                const QString error = openErrorText(fileName, systemError());
                ::close(m_fd);
                throw EFOpenError(error);
            }
            if (attempt == 3 || namesDescriptor(fileName, m_fd))
                break;
            ::close(m_fd);
        }
        RestrictHistoryFileToOwner(m_fd);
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

    // Removes the file when it is still empty and still has the name (for a file this append
    // created and could not write its first record into).
    void removeIfEmpty()
    {
        struct stat info {};
        if (::fstat(m_fd, &info) == 0 && info.st_size == 0 && namesDescriptor(m_fileName, m_fd))
            ::unlink(QFile::encodeName(m_fileName).constData());
    }

    // Replaces everything from offset on by bytes, in one write, and flushes it to the disk.
    // A write that fails takes its bytes out again: a full disk takes what fits of a record,
    // and that part would read as damage behind every record before it.
    // throws EWriteError, naming the file and the reason
    void writeAt(qint64 offset, const QByteArray &bytes)
    {
        if (::ftruncate(m_fd, offset) != 0)
            throw EWriteError(writeErrorText(errno));
        for (qint64 done = 0; done < bytes.size();) {
            const ssize_t written =
                ::pwrite(m_fd, bytes.constData() + done, std::size_t(bytes.size() - done), offset + done);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                failWrite(offset, written < 0 ? errno : ENOSPC);
            done += written;
        }
        if (::fsync(m_fd) != 0)
            failWrite(offset, errno);
    }

private:
    // The messages name the file: they come at the end of an exam, with no file in sight.
    static QString openErrorText(const QString &fileName, const QString &reason)
    {
        return CannotOpenFileText(QDir::toNativeSeparators(fileName), reason + u'.');
    }
    QString writeErrorText(int error) const
    {
        return CannotWriteFileText(QDir::toNativeSeparators(m_fileName), SystemErrorText(error) + u'.');
    }
    [[noreturn]] void failWrite(qint64 offset, int error)
    {
        [[maybe_unused]] const int cut = ::ftruncate(m_fd, offset);
        throw EWriteError(writeErrorText(error));
    }
    // throws ENotRegularFile (which names the file already), EFOpenError
    static int openNamed(const QString &fileName)
    {
        try {
            return openRegularFile(fileName, O_RDWR | O_CREAT, 0600);
        } catch (const ENotRegularFile &) {
            throw;
        } catch (const EFOpenError &error) {
            throw EFOpenError(openErrorText(fileName, error.Message()));
        }
    }

    QString m_fileName;
    int m_fd = -1;
    QFile m_file;
};

// The bytes of an open file, mapped (or, where that fails, read) for a look at all of them.
class FileBytes
{
public:
    // throws EReadError
    FileBytes(int fd, qint64 size) : m_size(size)
    {
        if (size <= 0)
            return;
        void *mapped = ::mmap(nullptr, std::size_t(size), PROT_READ, MAP_SHARED, fd, 0);
        if (mapped != MAP_FAILED) {
            m_mapped = mapped;
            return;
        }
        m_read.resize(size);
        for (qint64 done = 0; done < size;) {
            const ssize_t got = ::pread(fd, m_read.data() + done, std::size_t(size - done), done);
            if (got <= 0)
                throw EReadError();
            done += got;
        }
    }
    ~FileBytes()
    {
        if (m_mapped)
            ::munmap(m_mapped, std::size_t(m_size));
    }
    FileBytes(const FileBytes &) = delete;
    FileBytes &operator=(const FileBytes &) = delete;

    QByteArrayView view() const
    {
        if (m_mapped)
            return QByteArrayView(static_cast<const char *>(m_mapped), m_size);
        return QByteArrayView(m_read);
    }

private:
    qint64 m_size;
    void *m_mapped = nullptr;
    QByteArray m_read;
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
    SafeSave copy(target, SafeSave::ScoreHistoryWrite());
    RestrictHistoryFileToOwner(copy.Handle());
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

// Keeps a copy of the file as it is before its damaged bytes are taken out, under a name no
// earlier damage has used ("history.dat.damaged", "history.dat.damaged.1" ...), and answers
// that name. The caller holds the history locked, so no other Manager takes the same name.
// throws EWriteError
QString keepDamagedCopy(const QString &fileName)
{
    const QString copy = backupName(fileName + u".damaged"_s);
    copyPrivately(fileName, copy);
    return copy;
}

void writeSection(const TSectionHistoryItem &section, QIODevice &stream)
{
    WriteScrambledField(u"section name"_s, section.Name, stream);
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

// Whether a record read holds what every record the suite writes holds (see HistoryScan.h).
bool isHistoryRecord(const THistoryItem &item)
{
    return IsHistoryRecord(item.Candidate.size(), item.Date, item.Time, item.Elapsed, item.Score)
           && std::all_of(item.Sections.begin(), item.Sections.end(), [](const TSectionHistoryItem &section) {
                  return IsHistorySection(section.Items, section.PercentCorrect);
              });
}

bool isTornMagic(QByteArrayView start)
{
    return start.size() < 3 && HistoryMagic().startsWith(start);
}

// What the bytes of a history file hold.
struct HistoryContent
{
    enum class State {
        Clean,     // the magic and records that read whole, one after another to the end
        NoMagic,   // empty, or a magic cut short: the file is to hold the magic only
        Earlier,   // the earlier layout, to be rewritten in the current one
        Damaged    // bytes that are no part of a record (or of the magic) are to be taken out
    };
    State state = State::Clean;
    bool isEarlier = false;                // the records are those of the earlier layout
    std::vector<THistoryItem> items;       // AnswersOffset where the block lies in these bytes
    std::vector<HistoryRecordSpan> spans;  // where each item lies (the current layout)
    qint64 unreadable = -1;                // records known to be lost; -1 unknown (no index)
    bool isIndexCurrent = false;           // the index beside describes these records exactly
};

// The records of bytes the Manager has no index of (a history written before the index was,
// or whose index is lost, damaged or of other bytes): those read one after another from where
// the Manager puts the first one, up to the first that does not read. That is where the
// Manager wrote them; behind bytes that do not read, no place is known to start a record (any
// found by looking may lie in a text), so the rest is left to the copy the repair keeps.
// Without the magic the layout itself is known only when the records read to the end.
void readRecordRun(QByteArrayView data, bool hasMagic, HistoryContent &content)
{
    HistoryRecordRun run = ReadHistoryRecordRun(data, HistoryMagic().size());
    if (hasMagic || run.reachesEnd)
        content.spans = std::move(run.records);
    content.state = hasMagic && run.reachesEnd ? HistoryContent::State::Clean : HistoryContent::State::Damaged;
}

// The records of the current layout, and what state they leave the bytes in. With an index
// of these bytes, the records are those it knows, where their bytes are as written. Without
// one, the records read from the start (see readRecordRun): nothing inside a record is ever
// looked for, so what its texts hold is not taken for a record (unless damage to a length
// that still reads leads there: only the index tells that).
void findRecords(QByteArrayView data, bool hasMagic, const std::optional<HistoryIndex> &index,
                 HistoryContent &content)
{
    if (index) {
        IndexedRecords indexed = FindIndexedRecords(data, *index);
        if (indexed.isKnown) {
            content.spans = std::move(indexed.records);
            content.unreadable = indexed.unreadable;
            content.isIndexCurrent = indexed.isCurrent;
            const bool isWhole = hasMagic && indexed.unreadable == 0 && HistoryRecordsCoverAll(content.spans, 3, data.size());
            content.state = isWhole ? HistoryContent::State::Clean : HistoryContent::State::Damaged;
            return;
        }
    }
    readRecordRun(data, hasMagic, content);
}

// throws nothing but what a failing allocation throws
HistoryContent readContent(QByteArrayView data, const std::optional<HistoryIndex> &index)
{
    HistoryContent content;
    if (isTornMagic(data)) {
        content.state = data.isEmpty() ? HistoryContent::State::Clean : HistoryContent::State::NoMagic;
        return content;
    }
    QByteArray bytes = QByteArray::fromRawData(data.data(), data.size());
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    const bool hasMagic = data.startsWith(HistoryMagic());
    if (!hasMagic) {
        try {
            content.items = readEarlierLayout(stream);
            content.isEarlier = true;
            // A record with values no program writes is damage, as in the current layout.
            const auto dropped = std::erase_if(content.items, [](const THistoryItem &item) { return !isHistoryRecord(item); });
            content.state = dropped == 0 ? HistoryContent::State::Earlier : HistoryContent::State::Damaged;
            return content;
        } catch (const EReadError &) {
            // Neither layout reads: the magic is damaged, or the earlier layout is (see
            // readRecordRun).
        }
    }
    findRecords(data, hasMagic, index, content);
    for (const HistoryRecordSpan &span : content.spans) {
        stream.seek(span.start);
        content.items.push_back(ReadHistoryRecord(stream));
        Q_ASSERT(stream.pos() == span.end);
    }
    return content;
}

// Moves the items' answers offsets to where their records lie once the records are written
// one after another behind the magic.
void placeBehindTheMagic(HistoryContent &content)
{
    qint64 pos = 3;
    for (std::size_t i = 0; i < content.items.size(); ++i) {
        const HistoryRecordSpan &span = content.spans[i];
        THistoryItem &item = content.items[i];
        if (item.HasAnswers)
            item.AnswersOffset += pos - span.start;
        pos += span.end - span.start;
    }
}

QByteArray currentLayoutBytes(const std::vector<THistoryItem> &items)
{
    QByteArray bytes = HistoryMagic();
    for (const THistoryItem &item : items)
        bytes += HistoryRecordBytes(item, nullptr);
    return bytes;
}

// Writes the records in the current layout (without answers: they come from the earlier one)
// and answers the index of what it wrote. throws EWriteError
HistoryIndex writeConverted(SafeSave &save, const std::vector<THistoryItem> &items)
{
    const QByteArray converted = currentLayoutBytes(items);
    save.Write([&converted](QIODevice &device) { writeExactly(device, converted); });
    return HistoryIndexOf(converted, ReadHistoryRecordRun(converted, 3).records);
}

// The index of the records at spans of data once they are written one after another behind
// the magic.
HistoryIndex placedIndex(QByteArrayView data, const std::vector<HistoryRecordSpan> &spans)
{
    HistoryIndex index = HistoryIndexOf(data, spans);
    qint64 pos = 3;
    for (HistoryIndexEntry &entry : index.entries) {
        entry.offset = pos;
        pos += entry.length;
    }
    return index;
}

// Writes the index of the history as it now is. The history is written already: an index that
// cannot be written leaves the one before, which the next load reads past (see HistoryIndex.h);
// the next write tries again.
void keepIndex(const QString &fileName, const HistoryIndex &index)
{
    try {
        WriteHistoryIndex(fileName, index);
    } catch (const Exception &) {
        // The records are safe in the history; only its index is behind.
    }
}

// The history's bytes, mapped, with the index beside them read for the same size.
struct HistoryBytes
{
    // throws EReadError
    HistoryBytes(const QString &fileName, int fd, qint64 size)
        : bytes(fd, size), index(ReadHistoryIndex(fileName, size))
    {
    }

    HistoryContent content() const { return readContent(bytes.view(), index); }

    FileBytes bytes;
    std::optional<HistoryIndex> index;
};

// The file rewritten so that the next record can be appended: the current layout, every
// record that reads kept, nothing else. Whatever is taken out or converted is first copied
// aside under a name of its own.
struct Rewritten
{
    std::vector<THistoryItem> items; // as the file holds them now
    QString damagedCopy;             // the copy a damage was kept in; empty when none was made
    qint64 unreadable = -1;          // records known to be lost; -1 unknown
};

// The history is held, locked, by the save that replaces it from the first look at its bytes
// to the rename, so no other Manager appends in between. throws EWriteError, EFOpenError
Rewritten rewriteHistory(const QString &fileName)
{
    SafeSave save(fileName, SafeSave::ScoreHistoryWrite());
    RestrictHistoryFileToOwner(save.Handle());
    QFile file(fileName);
    openForReading(file);
    const HistoryBytes bytes(fileName, int(file.handle()), file.size());
    HistoryContent content = bytes.content();
    Rewritten result;
    HistoryIndex index;
    switch (content.state) {
    case HistoryContent::State::Clean:
        result.items = std::move(content.items);
        return result;
    case HistoryContent::State::NoMagic:
        save.Write([](QIODevice &device) { writeExactly(device, HistoryMagic()); });
        break;
    case HistoryContent::State::Earlier:
        copyAside(fileName, u".bak"_s);
        index = writeConverted(save, content.items);
        break;
    case HistoryContent::State::Damaged: {
        result.damagedCopy = keepDamagedCopy(fileName);
        result.unreadable = content.unreadable;
        if (content.isEarlier) {
            index = writeConverted(save, content.items);
            break;
        }
        const QByteArrayView data = bytes.bytes.view();
        save.Write([&content, data](QIODevice &device) {
            writeExactly(device, HistoryMagic());
            for (const HistoryRecordSpan &span : content.spans)
                writeExactly(device, QByteArray::fromRawData(data.data() + span.start, span.end - span.start));
        });
        index = placedIndex(data, content.spans);
        placeBehindTheMagic(content);
        break;
    }
    }
    save.Commit();
    keepIndex(fileName, index);
    result.items = std::move(content.items);
    return result;
}

// Where the next record goes in the locked file, and the index of the records before it.
struct AppendPlace
{
    qint64 end = 0;
    HistoryIndex index;
};

// The place for the next record when the locked file is ready for it (the current layout,
// every byte part of a record); none when it must be rewritten first. throws EReadError
std::optional<AppendPlace> appendPlace(const QString &fileName, ExclusiveHistoryFile &locked)
{
    QFile &file = locked.file();
    const qint64 size = file.size();
    if (size == 0)
        return AppendPlace{};
    const HistoryBytes bytes(fileName, int(file.handle()), size);
    const HistoryContent content = bytes.content();
    if (content.state != HistoryContent::State::Clean)
        return std::nullopt;
    return AppendPlace{size, content.isIndexCurrent ? *bytes.index : HistoryIndexOf(bytes.bytes.view(), content.spans)};
}

} // namespace

void RestrictHistoryFileToOwner(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (info.st_mode & 077) == 0)
        return;
    [[maybe_unused]] const int moded = ::fchmod(fd, info.st_mode & 07700);
}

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
    requireBytesLeft(stream, qint64(sectionCount) * HistorySectionMinimumSize);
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
    WriteScrambledField(u"exam title"_s, item.ExamTitle, stream);
    WriteScrambledField(u"exam number"_s, item.ExamNumber, stream);
    WriteScrambledField(u"candidate name"_s, item.Candidate, stream);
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
    return ScoreHistoryPath();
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
    m_items.clear();
    m_refusal.clear();
    m_damagedCopy.clear();
    m_unreadable = -1;
    if (!QFileInfo::exists(m_fileName))
        return LoadResult::NoFile;
    HistoryContent content;
    try {
        ReadLockedFile file(m_fileName);
        file.openShared();
        const HistoryBytes bytes(m_fileName, file.handle(), file.size());
        content = bytes.content();
        // A history whole as written, whose index is missing or behind (a kill after an
        // append, a file from elsewhere), gets one now: no other Manager writes while the file
        // is held.
        if (content.state == HistoryContent::State::Clean && !content.isIndexCurrent && file.size() > 0)
            keepIndex(m_fileName, HistoryIndexOf(bytes.bytes.view(), content.spans));
    } catch (const ENotRegularFile &error) {
        m_refusal = error.Message();
        return LoadResult::NotAFile;
    } catch (const Exception &) {
        return LoadResult::Damaged;
    }
    m_items = std::move(content.items);
    switch (content.state) {
    case HistoryContent::State::Clean:
    case HistoryContent::State::NoMagic:
        return LoadResult::Loaded;
    case HistoryContent::State::Earlier:
        return repair() ? LoadResult::Converted : LoadResult::Loaded;
    case HistoryContent::State::Damaged:
        // Take the damage out now, keeping a copy, so that only this start reports it.
        m_unreadable = content.unreadable;
        repair();
        return LoadResult::Damaged;
    }
    return LoadResult::Damaged;
}

bool ScoreHistory::repair()
{
    try {
        Rewritten rewritten = rewriteHistory(m_fileName);
        m_items = std::move(rewritten.items);
        m_damagedCopy = rewritten.damagedCopy;
        if (!m_damagedCopy.isEmpty())
            m_unreadable = rewritten.unreadable;
        return true;
    } catch (const Exception &) {
        // Another Manager holds the file, or the copy cannot be written: the file stays as it
        // was, the records read from it stand, and the next append tries again.
        return false;
    }
}

QString ScoreHistory::DamageMessage() const
{
    QString text = LoadErrorText();
    if (m_unreadable >= 0) {
        const qint64 kept = Count();
        text += kept == 1 ? u"\n\n1 record was kept"_s : u"\n\n%1 records were kept"_s.arg(kept);
        if (m_unreadable > 0)
            text += u" and %1 could not be read"_s.arg(m_unreadable);
        text += u'.';
    }
    if (!m_damagedCopy.isEmpty())
        text += u"\n\nThe file as it was is kept in "_s + QDir::toNativeSeparators(m_damagedCopy) + u"."_s;
    return text;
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
    // A record the reader would not take back (a candidate name longer than any the Manager
    // lets be typed, say from a replayed block made elsewhere) would read as damage at the next
    // start: it is refused here, so the result stays on screen with the reason.
    if (const THistoryItem &item = m_items.back(); !isHistoryRecord(item)) {
        if (item.Candidate.size() > LongestCandidateName)
            throw EWriteError(u"The candidate name holds more than %1 characters, the most the score history holds."_s
                                  .arg(LongestCandidateName));
        throw EWriteError(u"The record's date, time, score or sections cannot be stored in the score history."_s);
    }
    qint64 offsetInRecord = 0;
    const QByteArray record = HistoryRecordBytes(m_items.back(), answers ? &*answers : nullptr, &offsetInRecord);

    // A file that is not ready for the record (damaged, in the earlier layout) is rewritten
    // first and looked at again: another Manager may append or repair in between.
    const QFileInfo named(m_fileName);
    const bool isNewFile = !named.exists() && !named.isSymLink();
    for (int attempt = 0;; ++attempt) {
        {
            ExclusiveHistoryFile locked(m_fileName);
            if (std::optional<AppendPlace> place = appendPlace(m_fileName, locked)) {
                const qint64 end = place->end;
                // A new file gets the magic in the same write as its first record.
                const QByteArray bytes = end == 0 ? HistoryMagic() + record : record;
                const qint64 recordStart = end == 0 ? HistoryMagic().size() : end;
                try {
                    locked.writeAt(end, bytes);
                } catch (const EWriteError &) {
                    // No empty history is left behind where there was none.
                    if (isNewFile)
                        locked.removeIfEmpty();
                    throw;
                }
                place->index.entries.push_back(HistoryIndexEntryOf(record, recordStart));
                keepIndex(m_fileName, place->index);
                THistoryItem &item = m_items.back();
                item.HasAnswers = answers.has_value();
                item.AnswersOffset = answers ? recordStart + offsetInRecord : 0;
                return;
            }
        }
        if (attempt == 2)
            throw EWriteError(u"The score history changed while the record was being added"_s);
        // The records move: the ones in memory take their new places, the new one stays last.
        Rewritten rewritten = rewriteHistory(m_fileName);
        THistoryItem added = std::move(m_items.back());
        m_items = std::move(rewritten.items);
        m_items.push_back(std::move(added));
    }
}

void ScoreHistory::ClearHistory()
{
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    SafeSave save(m_fileName, SafeSave::ScoreHistoryWrite());
    RestrictHistoryFileToOwner(save.Handle());
    save.Write([](QIODevice &device) { writeExactly(device, HistoryMagic()); });
    save.Commit();
    keepIndex(m_fileName, HistoryIndex{});
    // Only now: a clear that failed (a full disk) leaves the records shown as the file keeps them.
    m_items.clear();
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
