#pragma once

#include <QString>

// Read-only files that ship with the program (string tables, icons), under one root folder:
// <prefix>/share/tarnello when installed, the source tree's resources/ when run from a build.
class Resources
{
public:
    explicit Resources(QString root)
        : m_root(std::move(root))
    { }

    [[nodiscard]] const QString &root() const { return m_root; }
    void setRoot(const QString &root) { m_root = root; }
    // The absolute path of `relative` under the root (whether or not it exists).
    [[nodiscard]] QString filePath(const QString &relative) const;
    [[nodiscard]] bool isDirectory(const QString &relative) const;

    // The root for a program at `applicationDir`: TARNELLO_RESOURCES when set, else
    // ../share/tarnello beside the binary when it exists, else the source tree's resources.
    [[nodiscard]] static QString defaultRoot(const QString &applicationDir);

private:
    QString m_root;
};
