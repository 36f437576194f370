#include "ResolvedTarget.h"

#include "FileErrors.h"

#include <QFile>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Links followed at most before the target counts as a loop, as the system counts them.
constexpr int maximumLinks = 40;

const QString notRegular = u"It is not a regular file but a folder, a device or a pipe"_s;

// A path split at its last slash: the folder part ("." when there is none, "/" for the root)
// and the final name.
std::pair<QByteArray, QByteArray> splitLast(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    if (slash == 0)
        return {QByteArrayLiteral("/"), path.mid(1)};
    return {path.left(slash), path.mid(slash + 1)};
}

// Whether the system's protection of shared folders keeps a link from being followed: the
// folder is sticky and writable by everyone, and the link belongs neither to the caller nor
// to the folder's owner.
bool isProtectedLink(const struct stat &folder, const struct stat &link)
{
    const bool isShared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return isShared && link.st_uid != ::geteuid() && link.st_uid != folder.st_uid;
}

QByteArray readLinkAt(int folder, const QByteArray &name)
{
    QByteArray text(4096, Qt::Uninitialized);
    const ssize_t length = ::readlinkat(folder, name.constData(), text.data(), size_t(text.size()));
    if (length < 0)
        return {};
    text.truncate(length);
    return text;
}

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
    auto [folderPart, name] = splitLast(QFile::encodeName(path));
    // The system walks the folder part itself, with its own rules for links on the way.
    int folder = ::open(folderPart.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int hops = 0;; ++hops) {
        if (folder < 0) {
            reason = SystemErrorText(errno);
            return target;
        }
        if (name.isEmpty() || name == "." || name == "..") {
            ::close(folder);
            reason = notRegular;
            return target;
        }
        struct stat entry {};
        if (::fstatat(folder, name.constData(), &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(entry.st_mode))
            break;   // the file itself, or a name that does not exist yet
        struct stat holder {};
        if (::fstat(folder, &holder) == 0 && isProtectedLink(holder, entry)) {
            ::close(folder);
            reason = u"It is a link that another user made in a folder everyone may write to, and such a link "
                     "is not followed"_s;
            return target;
        }
        const QByteArray text = readLinkAt(folder, name);
        if (hops >= maximumLinks || text.isEmpty()) {
            ::close(folder);
            reason = SystemErrorText(text.isEmpty() ? errno : ELOOP);
            return target;
        }
        auto [textFolder, textName] = splitLast(text);
        // Relative to the folder holding the link; an absolute text ignores it.
        const int next = ::openat(folder, textFolder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const int error = errno;
        ::close(folder);
        folder = next;
        errno = error;
        name = textName;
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
