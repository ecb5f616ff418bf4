/*
 * Resolves resource paths against a root folder and picks that root from the environment, the
 * install layout or the source tree.
 */
#include "platform/resources.h"

#include <QDir>
#include <QFileInfo>

// An absolute argument comes back unchanged, without the root.
QString Resources::filePath(const QString &relative) const { return QDir(m_root).filePath(relative); }

bool Resources::isDirectory(const QString &relative) const { return QFileInfo(filePath(relative)).isDir(); }

QString Resources::defaultRoot(const QString &applicationDir)
{
    const QString fromEnv = qEnvironmentVariable("TARNELLO_RESOURCES");
    // Accepted without checking that the folder exists, unlike the installed path below.
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (!applicationDir.isEmpty()) {
        const QString installed = QDir(applicationDir).filePath(QStringLiteral("../share/tarnello"));
        if (QFileInfo(installed).isDir())
            return QDir::cleanPath(installed);
    }
    return QStringLiteral(TARNELLO_SOURCE_DIR "/resources");
}
