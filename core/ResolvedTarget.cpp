#include "ResolvedTarget.h"

#include "FileErrors.h"

#include <QFile>

#include <deque>
#include <optional>
#include <utility>

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Links followed at most before the target counts as a loop, as the system counts them.
constexpr int maximumLinks = 40;

const QString notRegular = u"It is not a regular file but a folder, a device or a pipe"_s;
const QString protectedLink = u"It is a link that another user made in a folder everyone may write to, and such a "
                              "link is not followed"_s;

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
                return std::nullopt;
            }
            return SystemErrorText(errno);
        }
        struct stat info {};
        if (::fstat(held.get(), &info) != 0)
            return SystemErrorText(errno);
        if (S_ISLNK(info.st_mode))
            return follow(held.get(), info);
        if (isLast) {
            m_isDone = true;
            return std::nullopt;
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

    std::deque<QByteArray> m_names;
    Handle m_folder;
    int m_links = 0;
    bool m_isDone = false;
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
    Walk walk(QFile::encodeName(path));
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
        return QFile::decodeName(m_name);
    folder.truncate(length);
    if (!folder.endsWith('/'))
        folder += '/';
    return QFile::decodeName(folder + m_name);
}
