#include "platform/regularfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RegularFile {

Contents read(const QString &path)
{
    Contents contents;
    // A NUL would end the path early at the system call: another file than the one named.
    if (path.isEmpty() || path.contains(QChar(u'\0'))) {
        contents.error = QStringLiteral("not a file path");
        return contents;
    }
    // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a writer. O_NOCTTY: a
    // terminal named here never becomes the process's controlling one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        contents.missing = error == ENOENT || error == ENOTDIR;
        if (!contents.missing)
            contents.error = qt_error_string(error);
        return contents;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        contents.error = qt_error_string(errno);
    } else if (S_ISDIR(info.st_mode)) {
        contents.error = QStringLiteral("a folder, not a file");
    } else if (!S_ISREG(info.st_mode)) {
        contents.error = QStringLiteral("not a regular file");
    } else {
        QByteArray bytes;
        bytes.reserve(qsizetype(info.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) {
                contents.bytes = std::move(bytes);
                break;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                contents.error = qt_error_string(errno);
                break;
            }
            bytes.append(buffer, n);
        }
    }
    ::close(fd);
    return contents;
}

} // namespace RegularFile
