// The desktop entries the application picker asks the workspace about: which file an id names
// under fixture XDG folders, and which chosen files count as applications.

#include "platform/linux/desktopentries.h"
#include "platform/linux/gioworkspace.h"
#include "platform/resources.h"
#include "platform/sim/simplatform.h"
#include "tests/nonregularfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

const QByteArray kApp = "[Desktop Entry]\nType=Application\nName=App\nExec=app\n";

bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (executable)
        permissions |= QFileDevice::ExeOwner;
    return file.setPermissions(permissions);
}

// Sets or, for a null value, removes an environment variable for one test.
class ScopedEnvironment
{
public:
    ~ScopedEnvironment()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }
    void set(const char *name, const QByteArray &value)
    {
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private:
    QMap<QByteArray, QByteArray> m_saved;
};

using Files = QMap<QString, QByteArray>; // path under the root -> content

} // namespace

class DesktopEntriesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void findsTheEntryTheDesktopUses_data();
    void findsTheEntryTheDesktopUses();
    void refusesWhatIsNotAnApplication_data();
    void refusesWhatIsNotAnApplication();
    void takesApplications_data();
    void takesApplications();
    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();

private:
    [[nodiscard]] QString root() const { return m_dir->path(); }
    [[nodiscard]] QByteArray rooted(const QString &relative) const
    {
        return QFile::encodeName(root() + u'/' + relative);
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    SimConsole m_console;
    Resources m_resources{QString()};
};

void DesktopEntriesTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void DesktopEntriesTest::findsTheEntryTheDesktopUses_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<QByteArray>("dataDirs"); // "@" stands for the root; null: unset
    QTest::addColumn<QByteArray>("desktops"); // XDG_CURRENT_DESKTOP; null: unset
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected"); // under the root; empty: none

    const QByteArray dirs = "@/sys1:@/sys2";
    const QByteArray gnome = "GNOME";
    const QString id = QStringLiteral("org.example.App.desktop");
    const QString home = QStringLiteral("home/applications/org.example.App.desktop");
    const QString sys1 = QStringLiteral("sys1/applications/org.example.App.desktop");
    const QString sys2 = QStringLiteral("sys2/applications/org.example.App.desktop");

    QTest::newRow("system entry") << Files{{sys2, kApp}} << dirs << gnome << id << sys2;
    QTest::newRow("earlier data dir first")
        << Files{{sys1, kApp}, {sys2, kApp}} << dirs << gnome << id << sys1;
    QTest::newRow("user entry overrides the system one")
        << Files{{home, kApp}, {sys1, kApp}} << dirs << gnome << id << home;
    QTest::newRow("hidden user entry takes the system one away")
        << Files{{home, kApp + "Hidden=true\n"}, {sys1, kApp}} << dirs << gnome << id << QString();
    QTest::newRow("hidden system entry")
        << Files{{sys1, kApp + "Hidden=true\n"}, {sys2, kApp}} << dirs << gnome << id << QString();
    QTest::newRow("not to be displayed")
        << Files{{sys1, kApp + "NoDisplay=true\n"}} << dirs << gnome << id << QString();
    QTest::newRow("only for another desktop")
        << Files{{sys1, kApp + "OnlyShowIn=KDE;XFCE;\n"}} << dirs << gnome << id << QString();
    QTest::newRow("only for this desktop, among others") << Files{{sys1, kApp + "OnlyShowIn=KDE;GNOME;\n"}}
                                                         << dirs << QByteArray("ubuntu:GNOME") << id << sys1;
    QTest::newRow("only for a desktop, none named")
        << Files{{sys1, kApp + "OnlyShowIn=GNOME;\n"}} << dirs << QByteArray() << id << QString();
    QTest::newRow("not for this desktop")
        << Files{{sys1, kApp + "NotShowIn=GNOME;\n"}} << dirs << gnome << id << QString();
    QTest::newRow("not for another desktop")
        << Files{{sys1, kApp + "NotShowIn=KDE;\n"}} << dirs << gnome << id << sys1;
    QTest::newRow("not a desktop entry")
        << Files{{sys1, "just text\n"}, {sys2, kApp}} << dirs << gnome << id << QString();
    QTest::newRow("prefix as a subfolder")
        << Files{{QStringLiteral("sys1/applications/kde4/konsole.desktop"), kApp}} << dirs << gnome
        << QStringLiteral("kde4-konsole.desktop") << QStringLiteral("sys1/applications/kde4/konsole.desktop");
    QTest::newRow("a folder named like the id") << Files{{sys1 + QStringLiteral("/inner.desktop"), kApp},
        {sys2, kApp}} << dirs << gnome << id << sys2;
    QTest::newRow("none installed") << Files{{sys1, kApp}} << dirs << gnome
                                    << QStringLiteral("org.example.Other.desktop") << QString();
    QTest::newRow("relative data dirs are ignored")
        << Files{{sys2, kApp}} << QByteArray("sys1:@/sys2") << gnome << id << sys2;
    QTest::newRow("an id with a slash names nothing")
        << Files{{QStringLiteral("sys1/applications/kde4/konsole.desktop"), kApp}} << dirs << gnome
        << QStringLiteral("kde4/konsole.desktop") << QString();
    // "." and ".." between hyphens are no folder names: the id stays inside applications/.
    const QString outside = QStringLiteral("sys1/outside.desktop");
    const QString sub = QStringLiteral("sys1/applications/sub/other.desktop");
    QTest::newRow("an id does not climb with ..")
        << Files{{outside, kApp}} << dirs << gnome << QStringLiteral("..-outside.desktop") << QString();
    QTest::newRow("an id does not climb deeper") << Files{{outside, kApp}, {sub, kApp}} << dirs << gnome
                                                 << QStringLiteral("sub-..-..-outside.desktop") << QString();
    QTest::newRow("an id does not stay put with .")
        << Files{{QStringLiteral("sys1/applications/konsole.desktop"), kApp}} << dirs << gnome
        << QStringLiteral(".-konsole.desktop") << QString();
    QTest::newRow("an empty part names no folder")
        << Files{{QStringLiteral("sys1/applications/kde4/konsole.desktop"), kApp}} << dirs << gnome
        << QStringLiteral("kde4--konsole.desktop") << QString();
}

void DesktopEntriesTest::findsTheEntryTheDesktopUses()
{
    QFETCH(Files, files);
    QFETCH(QByteArray, dataDirs);
    QFETCH(QByteArray, desktops);
    QFETCH(QString, id);
    QFETCH(QString, expected);
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        QVERIFY(writeFile(root() + u'/' + it.key(), it.value()));
    ScopedEnvironment environment;
    environment.set("XDG_DATA_HOME", rooted(QStringLiteral("home")));
    environment.set("XDG_DATA_DIRS", dataDirs.replace('@', QFile::encodeName(root())));
    environment.set("XDG_CURRENT_DESKTOP", desktops);
    const GioWorkspace workspace(m_console, m_resources);
    QCOMPARE(workspace.desktopEntryPath(id), expected.isEmpty() ? QString() : root() + u'/' + expected);
}

void DesktopEntriesTest::refusesWhatIsNotAnApplication_data()
{
    using Reason = ApplicationFileProblem::Reason;
    QTest::addColumn<QString>("path"); // "@" stands for the root
    QTest::addColumn<QString>("create"); // "file", "folder", "fifo" or nothing
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<int>("kind"); // ApplicationFileProblem::Reason
    QTest::addColumn<QString>("entryType");
    const QString file = QStringLiteral("file");
    QTest::newRow("empty path") << QString() << QString() << QByteArray() << false
                                << "is not an absolute path" << int(Reason::notLocal) << QString();
    QTest::newRow("relative path") << "apps/app.desktop" << QString() << QByteArray() << false
                                   << "is not an absolute path" << int(Reason::notLocal) << QString();
    QTest::newRow("missing") << "@/gone.desktop" << QString() << QByteArray() << false << "does not exist"
                             << int(Reason::missing) << QString();
    QTest::newRow("folder") << "@/apps" << QStringLiteral("folder") << QByteArray() << false
                            << "is a folder, not an application" << int(Reason::folder) << QString();
    QTest::newRow("folder named like an entry")
        << "@/apps.desktop" << QStringLiteral("folder") << QByteArray() << false
        << "is a folder, not an application" << int(Reason::folder) << QString();
    QTest::newRow("device node") << "/dev/null" << QString() << QByteArray() << false
                                 << "is not a regular file" << int(Reason::notRegularFile) << QString();
    // Reading it would wait for a writer that never comes.
    QTest::newRow("pipe named like an entry")
        << "@/pipe.desktop" << QStringLiteral("fifo") << QByteArray() << false << "is not a regular file"
        << int(Reason::notRegularFile) << QString();
    QTest::newRow("text file named like an entry")
        << "@/notes.desktop" << file << QByteArray("shopping list\n") << false << "is not a desktop entry"
        << int(Reason::notDesktopEntry) << QString();
    QTest::newRow("executable text file named like an entry")
        << "@/notes.desktop" << file << QByteArray("shopping list\n") << true << "is not a desktop entry"
        << int(Reason::notDesktopEntry) << QString();
    QTest::newRow("link entry") << "@/site.desktop" << file
                                << QByteArray(
                                       "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org/\n")
                                << false << "is a desktop entry of type “Link”, not an application"
                                << int(Reason::notApplication) << QStringLiteral("Link");
    QTest::newRow("entry without a type")
        << "@/app.desktop" << file << QByteArray("[Desktop Entry]\nName=App\nExec=app\n") << false
        << "is a desktop entry without a Type" << int(Reason::noType) << QString();
    QTest::newRow("another group first")
        << "@/app.desktop" << file << "[Other]\nA=b\n" + kApp << false
        << "it does not begin with [Desktop Entry]" << int(Reason::notDesktopEntry) << QString();
    QTest::newRow("plain file") << "@/tool" << file << QByteArray("#!/bin/sh\n") << false
                                << "is not an executable file" << int(Reason::notExecutable) << QString();
    QTest::newRow("entry not named like one")
        << "@/app" << file << kApp << false << "is not an executable file" << int(Reason::notExecutable)
        << QString();
}

void DesktopEntriesTest::refusesWhatIsNotAnApplication()
{
    QFETCH(QString, path);
    QFETCH(QString, create);
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QFETCH(QString, detail);
    QFETCH(int, kind);
    QFETCH(QString, entryType);
    path.replace(u'@', root());
    if (create == u"file")
        QVERIFY(writeFile(path, content, executable));
    else if (create == u"folder")
        QVERIFY(QDir().mkpath(path));
    else if (create == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    const GioWorkspace workspace(m_console, m_resources);
    const ApplicationFileProblem problem = workspace.applicationFileProblem(path);
    QVERIFY2(problem.detail.contains(detail), qPrintable(problem.detail));
    QCOMPARE(int(problem.reason), kind);
    QCOMPARE(problem.entryType, entryType);
}

void DesktopEntriesTest::takesApplications_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QString>("linkName"); // chosen through a symbolic link of this name
    QTest::newRow("application entry") << "app.desktop" << kApp << false << QString();
    // The user chose it: the picker's own rules about what to offer do not apply.
    QTest::newRow("hidden application entry") << "app.desktop" << kApp + "Hidden=true\nNoDisplay=true\n"
                                              << false << QString();
    QTest::newRow("executable file") << "tool" << QByteArray("#!/bin/sh\nexit 0\n") << true << QString();
    QTest::newRow("link to an entry") << "app.desktop" << kApp << false << "link.desktop";
}

void DesktopEntriesTest::takesApplications()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QFETCH(QString, linkName);
    const QString path = root() + u'/' + name;
    QVERIFY(writeFile(path, content, executable));
    QString chosen = path;
    if (!linkName.isEmpty()) {
        chosen = root() + u'/' + linkName;
        QVERIFY(QFile::link(path, chosen));
    }
    const GioWorkspace workspace(m_console, m_resources);
    QVERIFY(workspace.applicationFileProblem(chosen).isEmpty());
}

void DesktopEntriesTest::readsOnlyRegularFiles_data() { NonRegularFile::addRows(); }

// An entry named by a stored shortcut is read at every start to name it: anything but a
// regular file in its place must be refused at once, never waited on or read without end.
void DesktopEntriesTest::readsOnlyRegularFiles()
{
    QFETCH(QString, kind);
    const QString path = root() + QStringLiteral("/applications/app.desktop");
    QVERIFY(NonRegularFile::make(kind, path));
    const GioWorkspace workspace(m_console, m_resources);
    QCOMPARE(workspace.desktopEntryName(path, QStringLiteral("en")), QString());
    QVERIFY(!DesktopEntries::isShown(path, {}));
    const QString problem = DesktopEntries::applicationProblem(path).detail;
    QCOMPARE(
        problem, u'“' + path + QStringLiteral("” is not a desktop entry: ") + NonRegularFile::reason(kind));
    QVERIFY(!workspace.applicationFileProblem(path).isEmpty());
}

QTEST_GUILESS_MAIN(DesktopEntriesTest)
#include "desktopentriestest.moc"
