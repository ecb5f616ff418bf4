#pragma once

// What a test puts where a program's file belongs to prove that it is refused unread: a FIFO
// (opening it would wait for a writer), a folder, and a device node (a link to /dev/null:
// making a node needs privileges, and /dev/zero, whose read never ends, would take the
// machine's memory with it if the refusal ever broke).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace NonRegularFile {

// Rows named "fifo", "folder" and "device node", with the kind in a column "kind".
inline void addRows()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"fifo", "folder", "device node"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// Puts a thing of that kind at `path`, making the folders above it; false when it cannot.
[[nodiscard]] inline bool make(const QString &kind, const QString &path)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    if (kind == u"fifo")
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    if (kind == u"folder")
        return QDir().mkpath(path);
    return QFile::link(QStringLiteral("/dev/null"), path);
}

// What the reader says of a thing of that kind.
[[nodiscard]] inline QString reason(const QString &kind)
{
    return kind == u"folder" ? QStringLiteral("a folder, not a file") : QStringLiteral("not a regular file");
}

} // namespace NonRegularFile
