#include "platform/linux/durablefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString failure(const char *step, int error)
{
    return QLatin1String(step) + QStringLiteral(": ") + qt_error_string(error);
}

QString temporaryPrefix(const QString &path) { return QFileInfo(path).fileName() + QStringLiteral(".tmp-"); }

QString syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return failure("open folder", errno);
    // Some filesystems (FUSE, some network mounts) cannot sync a folder and say EINVAL; their
    // renames are as durable as they get.
    const int result = ::fsync(fd) == 0 || errno == EINVAL ? 0 : errno;
    ::close(fd);
    return result == 0 ? QString() : failure("fsync folder", result);
}

// Creates the missing folders of `folder`, each 0700, and flushes each parent so the new entry
// survives a crash along with the file that will be renamed into it.
QString ensureFolder(const QString &folder)
{
    struct stat st
    { };
    if (::stat(QFile::encodeName(folder).constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? QString() : QStringLiteral("not a folder: ") + folder;
    if (errno != ENOENT)
        return failure("stat folder", errno);
    const QString parent = QFileInfo(folder).path();
    if (parent != folder) {
        if (QString error = ensureFolder(parent); !error.isEmpty())
            return error;
    }
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return failure("create folder", errno);
    return syncFolder(parent);
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// Writes and flushes the temporary file; returns the reason of a failure.
QString fill(int fd, const QByteArray &bytes)
{
    if (!writeAll(fd, bytes))
        return failure("write", errno);
    if (::fsync(fd) != 0)
        return failure("fsync", errno);
    return {};
}

} // namespace

namespace DurableFile {

QString write(const QString &path, const QByteArray &bytes)
{
    const QString folder = QFileInfo(QDir::cleanPath(path)).path();
    if (QString error = ensureFolder(folder); !error.isEmpty())
        return error;

    QByteArray temporary = QFile::encodeName(folder + QLatin1Char('/') + temporaryPrefix(path)
        + QString::number(::getpid()) + QStringLiteral("-XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return failure("create temporary file", errno);
    QString error = fill(fd, bytes);
    // close() can report a late write error (NFS); the descriptor is gone either way.
    if (::close(fd) != 0 && error.isEmpty() && errno != EINTR)
        error = failure("close", errno);
    if (error.isEmpty() && ::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        error = failure("rename", errno);
    if (!error.isEmpty()) {
        ::unlink(temporary.constData());
        return error;
    }
    return syncFolder(folder);
}

void removeLeftovers(const QString &path)
{
    const QString prefix = temporaryPrefix(path);
    const QDir folder = QFileInfo(QDir::cleanPath(path)).dir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!name.startsWith(prefix))
            continue;
        bool ok = false;
        const qint64 pid = QStringView(name).sliced(prefix.size()).split(u'-').value(0).toLongLong(&ok);
        // kill(pid, 0) fails with ESRCH only when no such process runs; EPERM means one does.
        const bool running = ok && pid > 0 && pid <= std::numeric_limits<pid_t>::max()
            && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
        struct stat st
        { };
        const QByteArray native = QFile::encodeName(folder.filePath(name));
        if (!running && ::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::unlink(native.constData());
    }
}

RenameResult renameNoReplace(const QString &from, const QString &to, QString *error)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    int result = ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
        // No RENAME_NOREPLACE on this filesystem: a hard link refuses to replace as well.
        result = ::link(source.constData(), target.constData());
        if (result == 0 && ::unlink(source.constData()) != 0) {
            const int unlinkError = errno;
            ::unlink(target.constData());
            errno = unlinkError;
            result = -1;
        }
    }
    if (result != 0) {
        if (errno == EEXIST)
            return RenameResult::TargetExists;
        if (error)
            *error = failure("rename", errno);
        return RenameResult::Failed;
    }
    const QString synced = syncFolder(QFileInfo(to).path());
    if (!synced.isEmpty() && error)
        *error = synced;
    return RenameResult::Renamed;
}

} // namespace DurableFile
