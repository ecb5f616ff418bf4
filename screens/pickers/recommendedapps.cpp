#include "recommendedapps.h"

#include "platform/workspace.h"

#include <QStringBuilder>

namespace {

QStringList ids(std::initializer_list<const char16_t *> names)
{
    QStringList list;
    for (const char16_t *name : names)
        list.append(QString::fromUtf16(name) + QStringLiteral(".desktop"));
    return list;
}

// The roles, each with the entries that fill it on the common desktops.
const QStringList kFileManager
    = ids({u"org.gnome.Nautilus", u"org.kde.dolphin", u"thunar", u"pcmanfm-qt", u"nemo", u"caja"});
const QStringList kBrowser = ids({u"firefox-esr", u"firefox", u"chromium"});
const QStringList kMail
    = ids({u"thunderbird", u"org.gnome.Evolution", u"org.kde.kmail2", u"org.gnome.Geary"});
const QStringList kNotes = ids({u"org.gnome.Gnote", u"org.kde.knotes", u"xpad"});
const QStringList kCalendar = ids({u"org.gnome.Calendar", u"org.kde.korganizer"});
const QStringList kSettings
    = ids({u"org.gnome.Settings", u"systemsettings", u"xfce-settings-manager", u"lxqt-config"});
const QStringList kMessages = ids({u"org.gnome.Polari", u"org.kde.konversation", u"pidgin"});
const QStringList kMusic
    = ids({u"org.gnome.Rhythmbox3", u"org.kde.elisa", u"org.gnome.Lollypop", u"audacious"});
const QStringList kDocumentViewer = ids({u"org.gnome.Evince", u"org.kde.okular", u"atril"});
const QStringList kTasks = ids({u"org.gnome.Todo", u"org.kde.korganizer"});
const QStringList kCalculator
    = ids({u"org.gnome.Calculator", u"org.kde.kcalc", u"galculator", u"qalculate-gtk"});
const QStringList kPhotos
    = ids({u"org.gnome.Shotwell", u"org.gnome.eog", u"org.kde.gwenview", u"org.xfce.ristretto"});
const QStringList kBooks = ids({u"calibre-gui", u"com.github.johnfactotum.Foliate"});
const QStringList kSystemMonitor = ids({u"gnome-system-monitor", u"org.gnome.SystemMonitor",
    u"org.kde.plasma-systemmonitor", u"xfce4-taskmanager", u"qps"});
const QStringList kTerminal
    = ids({u"org.gnome.Terminal", u"org.kde.konsole", u"xfce4-terminal", u"qterminal", u"debian-xterm"});
const QStringList kDiskUtility = ids({u"org.gnome.DiskUtility", u"org.kde.partitionmanager", u"gparted"});

const QString kCommon = QStringLiteral("app.category.common");
const QString kProductivity = QStringLiteral("app.category.productivity");
const QString kCreative = QStringLiteral("app.category.creative");
const QString kSystem = QStringLiteral("app.category.system");

RecommendedApps::Entry entry(const QString &category, const char *name, const QStringList &desktopIds,
    const char *icon, const char *color)
{
    return {category, QString::fromLatin1(name), desktopIds, QString::fromLatin1(icon),
        QString::fromLatin1(color)};
}

} // namespace

namespace RecommendedApps {

const QStringList &categoryKeys()
{
    static const QStringList keys{kCommon, kProductivity, kCreative, kSystem};
    return keys;
}

const QList<Entry> &entries()
{
    // The document viewer and the settings stand in two categories each, with another symbol in
    // each; within a category every role is different.
    static const QList<Entry> table{
        entry(kCommon, "app.finder", kFileManager, "folder.fill", "blue"),
        entry(kCommon, "app.safari", kBrowser, "safari.fill", "blue"),
        entry(kCommon, "app.mail", kMail, "envelope.fill", "blue"),
        entry(kCommon, "app.notes", kNotes, "note.text", "yellow"),
        entry(kCommon, "app.calendar", kCalendar, "calendar", "red"),
        entry(kCommon, "app.system_settings", kSettings, "gearshape.fill", "gray"),
        entry(kCommon, "app.messages", kMessages, "message.fill", "green"),
        entry(kCommon, "app.music", kMusic, "music.note", "pink"),
        entry(kProductivity, "app.preview", kDocumentViewer, "doc.text.viewfinder", "blue"),
        entry(kProductivity, "app.reminders", kTasks, "list.bullet.rectangle", "red"),
        entry(kProductivity, "app.calculator", kCalculator, "plus.slash.minus", "orange"),
        entry(kCreative, "app.photos", kPhotos, "photo.fill", "blue"),
        entry(kCreative, "app.preview", kDocumentViewer, "doc.viewfinder", "blue"),
        entry(kCreative, "app.books", kBooks, "book.fill", "orange"),
        entry(kSystem, "app.activity_monitor", kSystemMonitor, "chart.bar", "green"),
        entry(kSystem, "app.terminal", kTerminal, "terminal", "gray"),
        entry(kSystem, "app.disk_utility", kDiskUtility, "externaldrive.fill", "gray"),
        entry(kSystem, "app.system_settings", kSettings, "info.circle", "gray"),
    };
    return table;
}

QString resolvedPath(const Entry &entry, const Workspace &workspace)
{
    for (const QString &id : entry.desktopIds) {
        if (QString path = workspace.desktopEntryPath(id); !path.isEmpty())
            return path;
    }
    return kFallbackFolder % entry.desktopIds.first();
}

} // namespace RecommendedApps
