#include "ResolvedTarget.h"

#include "FileErrors.h"

#include <FileNameText.h>

#include <QFile>

#include <deque>
#include <optional>
#include <utility>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Links followed at most before the target counts as a loop, as the system counts them.
constexpr int maximumLinks = 40;

const QString notRegular = u"It is not a regular file but a folder, a device or a pipe"_s;
const QString protectedLink = u"It is a link that another user made in a folder everyone may write to, and such a "
                              "link is not followed"_s;
const QString noFolderHoldsIt = u"It is an open file that no folder holds any more (it was deleted, or it only ever "
                                "lived in memory), and a file is only ever replaced by a complete new copy made beside "
                                "it in its folder"_s;
const QString deletedFolder = u"A folder on the way is an open folder that was deleted, and nothing can be made in it"_s;

// A path's names in order. A path that ends in a slash (or in "." or "..") names a folder,
// never a file: its last name is left as "." so the walk refuses it.
std::deque<QByteArray> namesOf(const QByteArray &path)
{
    std::deque<QByteArray> names;
    const QList<QByteArray> parts = path.split('/');
    for (const QByteArray &part : parts) {
        if (!part.isEmpty() && part != ".")
            names.push_back(part);
    }
    if (path.endsWith('/') || path.endsWith("/.") || path == ".")
        names.push_back(QByteArrayLiteral("."));
    return names;
}

// Whether the system's protection of shared folders keeps a link from being followed: the
// folder is sticky and writable by everyone, and the link belongs neither to the caller nor
// to the folder's owner.
bool isProtectedLink(const struct stat &folder, const struct stat &link)
{
    const bool isShared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return isShared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

// The text of the link held open by handle (opened without following it), so the text read
// is that of the link whose owner was checked.
QByteArray readHeldLink(int handle)
{
    QByteArray text(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlinkat(handle, "", text.data(), size_t(text.size()));
    if (length < 0)
        return {};
    text.truncate(length);
    return text;
}

// Whether the folder is the system's process folder, whose links (an open file's, the current
// folder's) are not paths: their text only describes what they lead to ("name (deleted)",
// "pipe:[…]", "/memfd:…"), and only the system itself can follow them.
bool isProcessFolder(int folder)
{
    struct statfs info {};
    return ::fstatfs(folder, &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

// A handle that closes what it holds.
class Handle
{
public:
    explicit Handle(int fd = -1)
        : m_fd(fd)
    {
    }
    ~Handle() { reset(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }
    void reset(int fd = -1)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }

private:
    int m_fd;
};

// Walks a path one name at a time from an opened folder, as the system does, but with the
// shared-folder rule checked on every link it meets: each name is opened without following
// it, and what that handle is (a folder, a link, anything else) decides the next step, so a
// name swapped during the walk cannot slip a link past the check.
class Walk
{
public:
    explicit Walk(const QByteArray &path)
        : m_names(namesOf(path))
        , m_folder(::open(path.startsWith('/') ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC))
    {
    }

    // The folder and the last name, or the sentence that says why the path is refused.
    std::optional<QString> run(int &folder, QByteArray &name)
    {
        if (m_folder.get() < 0)
            return SystemErrorText(errno);
        while (!m_names.empty()) {
            const QByteArray next = m_names.front();
            m_names.pop_front();
            const bool isLast = m_names.empty();
            if (next == ".." && !isLast) {
                if (const auto refusal = enter(::openat(m_folder.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC)))
                    return refusal;
                continue;
            }
            if (isLast && (next == "." || next == ".."))
                return notRegular;
            if (const auto refusal = step(next, isLast))
                return refusal;
            if (m_isDone) {
                folder = m_folder.release();
                name = next;
                return std::nullopt;
            }
        }
        return notRegular;
    }

private:
    std::optional<QString> enter(int fd)
    {
        if (fd < 0)
            return SystemErrorText(errno);
        m_folder.reset(fd);
        return std::nullopt;
    }

    // One name: a folder on the way is entered, a link is replaced by its text, and the last
    // name that is no link (or does not exist yet) ends the walk.
    std::optional<QString> step(const QByteArray &name, bool isLast)
    {
        Handle held(::openat(m_folder.get(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (held.get() < 0) {
            if (isLast && errno == ENOENT) {
                m_isDone = true;   // a new file
                return m_openFile ? std::optional(noFolderHoldsIt) : std::nullopt;
            }
            return SystemErrorText(errno);
        }
        struct stat info {};
        if (::fstat(held.get(), &info) != 0)
            return SystemErrorText(errno);
        if (S_ISLNK(info.st_mode)) {
            if (isProcessFolder(m_folder.get()))
                return followOpenObject(name, held.get(), isLast);
            return follow(held.get(), info);
        }
        if (isLast) {
            m_isDone = true;
            return m_openFile ? checkOpenFile(name) : std::nullopt;
        }
        if (!S_ISDIR(info.st_mode))
            return SystemErrorText(ENOTDIR);
        m_folder.reset(held.release());
        return std::nullopt;
    }

    std::optional<QString> follow(int link, const struct stat &info)
    {
        struct stat holder {};
        if (::fstat(m_folder.get(), &holder) != 0)
            return SystemErrorText(errno);
        if (isProtectedLink(holder, info))
            return protectedLink;
        if (++m_links > maximumLinks)
            return SystemErrorText(ELOOP);
        const QByteArray text = readHeldLink(link);
        if (text.isEmpty())
            return SystemErrorText(ENOENT);
        std::deque<QByteArray> names = namesOf(text);
        names.insert(names.end(), m_names.begin(), m_names.end());
        m_names = std::move(names);
        // An absolute text starts again at the root; a relative one in the link's folder.
        if (text.startsWith('/'))
            return enter(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        return std::nullopt;
    }

    // A link of the process folder, followed by the system: a folder is entered as it is, and
    // a file is written under the name its text gives only where that name leads to the very
    // file the link does. The text of a file that was deleted, or of one that never had a name,
    // reads like a path but names another file or none.
    std::optional<QString> followOpenObject(const QByteArray &name, int link, bool isLast)
    {
        if (++m_links > maximumLinks)
            return SystemErrorText(ELOOP);
        Handle object(::openat(m_folder.get(), name.constData(), O_PATH | O_CLOEXEC));
        struct stat info {};
        if (object.get() < 0 || ::fstat(object.get(), &info) != 0)
            return SystemErrorText(errno);
        if (S_ISDIR(info.st_mode)) {
            if (info.st_nlink == 0)
                return deletedFolder;
            if (isLast)
                return notRegular;
            m_folder.reset(object.release());
            return std::nullopt;
        }
        if (!isLast)
            return SystemErrorText(ENOTDIR);
        if (!S_ISREG(info.st_mode))
            return notRegular;
        const QByteArray text = readHeldLink(link);
        if (info.st_nlink == 0 || !text.startsWith('/'))
            return noFolderHoldsIt;
        m_openFile = {info.st_dev, info.st_ino};
        m_names = namesOf(text);
        return enter(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
    }

    // The name the text of an open file's link led to must be that file.
    std::optional<QString> checkOpenFile(const QByteArray &name) const
    {
        struct stat info {};
        if (::fstatat(m_folder.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
            || info.st_dev != m_openFile->first || info.st_ino != m_openFile->second)
            return noFolderHoldsIt;
        return std::nullopt;
    }

    std::deque<QByteArray> m_names;
    Handle m_folder;
    int m_links = 0;
    bool m_isDone = false;
    // The device and inode of the open file whose link's text is walked, if it is one.
    std::optional<std::pair<dev_t, ino_t>> m_openFile;
};

} // namespace

ResolvedTarget::~ResolvedTarget()
{
    reset();
}

ResolvedTarget::ResolvedTarget(ResolvedTarget &&other) noexcept
    : m_folder(std::exchange(other.m_folder, -1))
    , m_name(std::move(other.m_name))
{
}

ResolvedTarget &ResolvedTarget::operator=(ResolvedTarget &&other) noexcept
{
    if (this != &other) {
        reset();
        m_folder = std::exchange(other.m_folder, -1);
        m_name = std::move(other.m_name);
    }
    return *this;
}

void ResolvedTarget::reset()
{
    if (m_folder >= 0)
        ::close(m_folder);
    m_folder = -1;
}

ResolvedTarget ResolvedTarget::Resolve(const QString &path, QString &reason)
{
    reason.clear();
    ResolvedTarget target;
    if (path.isEmpty()) {
        reason = SystemErrorText(ENOENT);
        return target;
    }
    Walk walk(SystemFileName(path));
    int folder = -1;
    QByteArray name;
    if (const std::optional<QString> refusal = walk.run(folder, name)) {
        reason = *refusal;
        return target;
    }
    target.m_folder = folder;
    target.m_name = name;
    return target;
}

QString ResolvedTarget::Path() const
{
    if (m_folder < 0)
        return {};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(m_folder);
    QByteArray folder(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(link.constData(), folder.data(), size_t(folder.size()));
    if (length <= 0)
        return FileNameFromSystem(m_name);
    folder.truncate(length);
    if (!folder.endsWith('/'))
        folder += '/';
    return FileNameFromSystem(folder + m_name);
}
