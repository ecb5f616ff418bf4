#include "platform/linux/desktopentries.h"

#include "platform/regularfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>

// GIO's D-Bus headers name a struct member `signals`, which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#pragma pop_macro("signals")

namespace {

// kde4/konsole.desktop has the id kde4-konsole.desktop; nobody nests deeper than a level or two.
constexpr int kMaxFolderDepth = 4;

QString quoted(const QString &text) { return u'“' % text % u'”'; }

QStringList absolutePaths(const QString &list)
{
    QStringList paths;
    for (const QString &path : list.split(u':', Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(path))
            paths.append(QDir::cleanPath(path));
    }
    return paths;
}

// A hyphen-separated part of an id names a subfolder only when it is a plain name: "." or ".."
// would climb out of the applications folder ("..-outside.desktop").
bool namesSubfolder(const QString &segment)
{
    return !segment.isEmpty() && segment != u"." && segment != u".." && !segment.contains(u'/');
}

// The file for `id` below `folder`: the id itself, or a subfolder named by the text before one
// of the id's hyphens holding the rest.
QString findBelow(const QString &folder, const QString &id, int depth)
{
    const QFileInfo direct(folder % u'/' % id);
    if (direct.isFile())
        return direct.absoluteFilePath();
    if (depth >= kMaxFolderDepth)
        return {};
    for (qsizetype hyphen = id.indexOf(u'-'); hyphen > 0; hyphen = id.indexOf(u'-', hyphen + 1)) {
        const QString segment = id.left(hyphen);
        if (!namesSubfolder(segment))
            continue;
        const QString sub = folder % u'/' % segment;
        if (QFileInfo(sub).isDir()) {
            if (QString found = findBelow(sub, id.mid(hyphen + 1), depth + 1); !found.isEmpty())
                return found;
        }
    }
    return {};
}

bool namesAny(GKeyFile *keys, const char *key, const QStringList &desktops)
{
    gsize count = 0;
    g_auto(GStrv) names = g_key_file_get_string_list(keys, G_KEY_FILE_DESKTOP_GROUP, key, &count, nullptr);
    for (gsize i = 0; i < count; ++i) {
        if (desktops.contains(QString::fromUtf8(names[i]), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool flag(GKeyFile *keys, const char *key)
{
    return g_key_file_get_boolean(keys, G_KEY_FILE_DESKTOP_GROUP, key, nullptr);
}

// The entry's text as a key file, or why it is none.
bool loadKeys(GKeyFile *keys, const QByteArray &text, GKeyFileFlags flags, QString *error = nullptr)
{
    g_autoptr(GError) failure = nullptr;
    if (g_key_file_load_from_data(keys, text.constData(), gsize(text.size()), flags, &failure))
        return true;
    if (error)
        *error = failure ? QString::fromUtf8(failure->message) : QStringLiteral("unknown error");
    return false;
}

// The text of the entry at `path`, read only when it is a regular file (GLib's own loader
// opens the path blocking, and a FIFO there would hold the caller forever).
std::optional<QByteArray> readEntry(const QString &path, QString *error = nullptr)
{
    RegularFile::Contents contents = RegularFile::read(path);
    if (!contents.bytes && error)
        *error = contents.missing ? QStringLiteral("no such file") : contents.error;
    return std::move(contents.bytes);
}

} // namespace

namespace DesktopEntries {

QStringList dataDirs()
{
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (!QDir::isAbsolutePath(home))
        home = QDir::homePath() + QStringLiteral("/.local/share");
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (absolutePaths(system).isEmpty())
        system = QStringLiteral("/usr/local/share/:/usr/share/");
    return QStringList{QDir::cleanPath(home)} + absolutePaths(system);
}

QStringList currentDesktops()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
}

QString find(const QString &desktopId, const QStringList &dirs)
{
    if (!desktopId.endsWith(QLatin1String(".desktop")) || desktopId.contains(u'/'))
        return {};
    for (const QString &dir : dirs) {
        if (QString found = findBelow(dir + QStringLiteral("/applications"), desktopId, 0); !found.isEmpty())
            return found;
    }
    return {};
}

bool isShown(const QString &path, const QStringList &desktops)
{
    const std::optional<QByteArray> text = readEntry(path);
    return text && isShownEntry(*text, desktops);
}

bool isShownEntry(const QByteArray &text, const QStringList &desktops)
{
    g_autoptr(GKeyFile) keys = g_key_file_new();
    if (!loadKeys(keys, text, G_KEY_FILE_NONE))
        return false;
    g_autofree char *group = g_key_file_get_start_group(keys);
    if (qstrcmp(group, G_KEY_FILE_DESKTOP_GROUP) != 0)
        return false;
    if (flag(keys, G_KEY_FILE_DESKTOP_KEY_HIDDEN) || flag(keys, G_KEY_FILE_DESKTOP_KEY_NO_DISPLAY))
        return false;
    if (g_key_file_has_key(keys, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_ONLY_SHOW_IN, nullptr)
        && !namesAny(keys, G_KEY_FILE_DESKTOP_KEY_ONLY_SHOW_IN, desktops))
        return false;
    return !namesAny(keys, G_KEY_FILE_DESKTOP_KEY_NOT_SHOW_IN, desktops);
}

// GDesktopAppInfo refuses an entry without saying why, so the reasons a user can act on are
// found here first. Hidden and NoDisplay entries are applications all the same: a user who
// points at one chose it.
ApplicationFileProblem applicationProblem(const QString &path)
{
    QString error;
    const std::optional<QByteArray> text = readEntry(path, &error);
    if (!text)
        return {ApplicationFileProblem::Reason::notDesktopEntry, {},
            quoted(path) % QStringLiteral(" is not a desktop entry: ") % error};
    ApplicationFileProblem problem = entryProblem(*text);
    if (!problem.isEmpty())
        problem.detail = quoted(path) % u' ' % problem.detail;
    return problem;
}

ApplicationFileProblem entryProblem(const QByteArray &text)
{
    using Reason = ApplicationFileProblem::Reason;
    g_autoptr(GKeyFile) keys = g_key_file_new();
    QString error;
    if (!loadKeys(keys, text, G_KEY_FILE_NONE, &error))
        return {Reason::notDesktopEntry, {}, QStringLiteral("is not a desktop entry: ") % error};
    g_autofree char *group = g_key_file_get_start_group(keys);
    if (qstrcmp(group, G_KEY_FILE_DESKTOP_GROUP) != 0)
        return {Reason::notDesktopEntry, {},
            QStringLiteral("is not a desktop entry: it does not begin with [Desktop Entry]")};
    g_autofree char *type
        = g_key_file_get_string(keys, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_TYPE, nullptr);
    if (!type)
        return {Reason::noType, {}, QStringLiteral("is a desktop entry without a Type, not an application")};
    if (qstrcmp(type, G_KEY_FILE_DESKTOP_TYPE_APPLICATION) != 0) {
        const QString typeName = QString::fromUtf8(type);
        return {Reason::notApplication, typeName,
            QStringLiteral("is a desktop entry of type ") % quoted(typeName)
                % QStringLiteral(", not an application")};
    }
    return {};
}

QString name(const QString &path, const QByteArray &locale)
{
    const std::optional<QByteArray> text = readEntry(path);
    return text ? nameOfEntry(*text, locale) : QString();
}

QString nameOfEntry(const QByteArray &text, const QByteArray &locale)
{
    g_autoptr(GKeyFile) keys = g_key_file_new();
    if (!loadKeys(keys, text, G_KEY_FILE_KEEP_TRANSLATIONS))
        return {};
    g_autofree char *name = g_key_file_get_locale_string(keys, G_KEY_FILE_DESKTOP_GROUP,
        G_KEY_FILE_DESKTOP_KEY_NAME, locale.isEmpty() ? nullptr : locale.constData(), nullptr);
    return name ? QString::fromUtf8(name).trimmed() : QString();
}

} // namespace DesktopEntries
