// Real launches through GIO under fixture XDG folders: the launched programs are small scripts
// that record the arguments they were given.

#include "platform/linux/gioworkspace.h"
#include "platform/resources.h"
#include "platform/sim/simplatform.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <optional>

namespace {

// TARNELLO_TEST_DATA replaces the data folder compiled in from the source tree, so the test can
// run where that tree is not at its build-time path.
QString fixturePath(const QString &name)
{
    const QString data
        = qEnvironmentVariable("TARNELLO_TEST_DATA", QStringLiteral(TARNELLO_SOURCE_DIR "/tests/data"));
    return data + QStringLiteral("/workspace/") + name;
}

// A file that cannot be opened reads as empty, so callers have to judge by the content;
// recordedArguments() turns down empty bytes for this reason.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file at the path and sets its permissions outright, so the execute bit depends on
// the argument alone and not on the umask or on a file that was there before.
bool writeAll(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QFile file(path);
    // A short write counts as a failure, so no test goes on with half a script or half an entry.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    // Linux refuses to execute a file that is still open for writing, and closing also flushes the
    // bytes before anyone reads them.
    file.close();
    QFileDevice::Permissions permissions
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    if (executable)
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup;
    return file.setPermissions(permissions);
}

// What record-args wrote: the arguments it got after the record's own path, or nothing when
// the record is missing or malformed.
std::optional<QStringList> recordedArguments(const QString &path)
{
    const QByteArray bytes = readAll(path);
    // Every field ends in a NUL, the last one too, so a record without it is absent, empty or cut
    // short.
    if (!bytes.endsWith('\0'))
        return std::nullopt;
    // The final NUL is dropped first because split() would otherwise add an empty field at the
    // end: the bytes 1, NUL, x, NUL give the two fields "1" and "x". Empty arguments in between
    // are kept as empty fields.
    QList<QByteArray> fields = bytes.chopped(1).split('\0');
    if (fields.takeFirst().toInt() != fields.size())
        return std::nullopt;
    QStringList arguments;
    for (const QByteArray &field : fields)
        arguments.append(QString::fromUtf8(field));
    return arguments;
}

// Records each completion and whether it ran on the main thread.
struct Outcome
{
    // A count and not a bool, so a completion that has not run yet, one that ran once and one that
    // ran twice can be told apart.
    int calls = 0;
    bool ok = false;
    QString detail;
    bool onMainThread = false;

    Workspace::Completion completion()
    {
        // The callback holds a plain pointer to this object, so the Outcome must stay where it is
        // and stay alive for as long as a completion can still arrive.
        return [this](bool success, const QString &text) {
            ++calls;
            ok = success;
            detail = text;
            onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        };
    }
};

} // namespace

class GioWorkspaceTest : public QObject
{
    Q_OBJECT
public:
    explicit GioWorkspaceTest(QString root)
        : m_root(std::move(root))
    { }

private slots:
    void initTestCase();
    void init();

    void launchesDesktopEntryThroughGio_data();
    void launchesDesktopEntryThroughGio();
    void startsExecutableWithoutArguments_data();
    void startsExecutableWithoutArguments();
    void refusesWhatIsNotAnApplication_data();
    void refusesWhatIsNotAnApplication();
    void dropsCompletionsOfAWorkspaceThatIsGone();

    void opensUrlWithDefaultHandler_data();
    void opensUrlWithDefaultHandler();
    void reportsUrlsThatCannotBeOpened_data();
    void reportsUrlsThatCannotBeOpened();

    void opensHelpPage_data();
    void opensHelpPage();

    void namesDesktopEntriesInTheInterfaceLanguage_data();
    void namesDesktopEntriesInTheInterfaceLanguage();

private:
    // The scratch folder in which entries, programs and records are placed; init() empties it
    // before each data row, except for record-args.
    [[nodiscard]] QString dir() const { return m_root + QStringLiteral("/run"); }
    [[nodiscard]] QString inDir(const QString &name) const { return dir() + u'/' + name; }
    // Works on its own copy of the text, so the caller's template is unchanged. The path goes in
    // as file name bytes, the form in which a script or an Exec line uses it.
    [[nodiscard]] QByteArray withDir(QByteArray text) const
    {
        return text.replace("@DIR@", QFile::encodeName(dir()));
    }
    // Fixtures name the scratch folder as @DIR@ because its path is new in every run; the
    // placeholder is filled in while copying.
    bool installFixture(const QString &name, const QString &target, bool executable = false)
    {
        return writeAll(target, withDir(readAll(fixturePath(name))), executable);
    }

    QString m_root;
    SimConsole m_console;
    // Has an empty root, which is enough for the launch and URL tests; opensHelpPage() builds its
    // own Resources because there the root decides which page is found.
    Resources m_resources{QString()};
};

// QTest calls this once, ahead of the first init() and the first test, so the folders and handlers
// exist before any workspace is made.
void GioWorkspaceTest::initTestCase()
{
    // Under QT_NO_GLIB the workspace must drive GLib's context itself; make sure it has to.
    const bool glibLoop = QAbstractEventDispatcher::instance()->inherits("QEventDispatcherGlib");
    // Both directions are checked: with the variable set Qt must not use its GLib dispatcher, and
    // without it Qt must, so each run is known to test the loop it was started for.
    QCOMPARE(glibLoop, !qEnvironmentVariableIsSet("QT_NO_GLIB"));

    // Everything GIO reads is here before its first call, since it caches the desktop folders.
    for (const char *folder : {"run", "data-home/applications", "data-dirs/mime", "config", "config-dirs"})
        QVERIFY(QDir().mkpath(m_root + u'/' + QLatin1String(folder)));
    // Installed once for all tests, which is why init() spares it; the Exec lines written below
    // start it by this path.
    QVERIFY(installFixture(QStringLiteral("record-args.sh"), inDir(QStringLiteral("record-args")), true));
    for (const char *entry : {"tarnello-test-browser.desktop", "tarnello-test-viewer.desktop"})
        QVERIFY(installFixture(QLatin1String(entry),
            m_root + QStringLiteral("/data-home/applications/") + QLatin1String(entry)));
    // GIO looks for the user's default handlers in mimeapps.list directly under XDG_CONFIG_HOME,
    // which main() sets to this config folder.
    QVERIFY(
        installFixture(QStringLiteral("mimeapps.list"), m_root + QStringLiteral("/config/mimeapps.list")));
    // globs2 is the shared MIME database's table of file name patterns. The help page's type comes
    // from here and not from the machine's own database, since XDG_DATA_DIRS points into the
    // fixture.
    QVERIFY(installFixture(QStringLiteral("globs2"), m_root + QStringLiteral("/data-dirs/mime/globs2")));
}

// QTest calls this before every data row, not just every test function. A record left by one row
// would otherwise satisfy the wait for the same file in the next.
void GioWorkspaceTest::init()
{
    QDir run(dir());
    // Hidden files are listed too, so a dot file left by a launched program does not stay behind.
    for (const QString &name : run.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (name != QLatin1String("record-args"))
            QVERIFY(QFileInfo(run.filePath(name)).isDir() ? QDir(run.filePath(name)).removeRecursively()
                                                          : run.remove(name));
    }
    // opensHelpPage() counts console lines, so those of an earlier row must not be left over.
    m_console.takeLines();
}

void GioWorkspaceTest::launchesDesktopEntryThroughGio_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<QStringList>("arguments");

    // The first argument is the path of the record and is not part of what the record lists. The
    // trailing space lets each row append its words, and a row may go on after the newline with
    // further keys.
    const QByteArray exec = "Exec=@DIR@/record-args @DIR@/entry.args ";
    QTest::newRow("plain") << "writer.desktop" << exec + "one \"two words\"\n"
                           << false << QStringList{QStringLiteral("one"), QStringLiteral("two words")};
    // A shell would run the substitutions and split at ; | & ; GIO must hand each word over.
    QTest::newRow("shell syntax") << "writer.desktop"
                                  << exec + "a$(touch @DIR@/marker-b) ;b |c `touch @DIR@/marker-c` &d\n"
                                  << false
                                  << QStringList{QStringLiteral("a$(touch"),
                                         dir() + QStringLiteral("/marker-b)"), QStringLiteral(";b"),
                                         QStringLiteral("|c"), QStringLiteral("`touch"),
                                         dir() + QStringLiteral("/marker-c`"), QStringLiteral("&d")};
    // No files or URIs are passed, so file and URI field codes vanish.
    QTest::newRow("field codes") << "writer.desktop" << exec + "before %f %F %u %U after\n"
                                 << false << QStringList{QStringLiteral("before"), QStringLiteral("after")};
    // Both keys only concern menus and lookups; an entry opened by its path must start all the
    // same.
    QTest::newRow("hidden from menus") << "writer.desktop" << exec + "x\nHidden=true\nNoDisplay=true\n"
                                       << false << QStringList{QStringLiteral("x")};
    // An entry with the execute bit is still an entry: run as a program it would record nothing.
    QTest::newRow("executable entry") << "writer.desktop" << exec + "x\n"
                                      << true << QStringList{QStringLiteral("x")};
    // Here the special characters are in the entry's own file name, which must reach GIO as one
    // path, with no shell in between.
    QTest::newRow("odd file name") << "odd name $(x);|&.desktop" << exec + "x\n"
                                   << false << QStringList{QStringLiteral("x")};
}

void GioWorkspaceTest::launchesDesktopEntryThroughGio()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, keys);
    QFETCH(bool, executable);
    QFETCH(QStringList, arguments);

    const QString entry = inDir(fileName);
    // The group header, Type and Name are the same for each row; the row's keys follow them and
    // complete the entry.
    QVERIFY(writeAll(
        entry, "[Desktop Entry]\nType=Application\nName=Marker Writer\n" + withDir(keys), executable));
    GioWorkspace workspace(m_console, m_resources);
    Outcome outcome;
    workspace.openApplication(entry, outcome.completion());
    // The completion must not run inside openApplication(). A caller may rely on getting it later,
    // from the event loop.
    QCOMPARE(outcome.calls, 0);

    // QTRY_COMPARE runs the event loop while it waits, which is what lets the completion arrive.
    QTRY_COMPARE(outcome.calls, 1);
    QVERIFY2(outcome.ok, qPrintable(outcome.detail));
    // For an entry the detail is its Name key, not its file name;
    // startsExecutableWithoutArguments() expects the file name for a plain program.
    QCOMPARE(outcome.detail, QStringLiteral("Marker Writer"));
    QVERIFY(outcome.onMainThread);
    // The completion reports the launch, not that the program has finished, so its record has to
    // be waited for separately.
    QTRY_VERIFY(QFile::exists(inDir(QStringLiteral("entry.args"))));
    QCOMPARE(recordedArguments(inDir(QStringLiteral("entry.args"))), arguments);
    // The "shell syntax" row names both markers in touch commands; either file would show that a
    // shell had interpreted the line.
    QVERIFY(!QFile::exists(inDir(QStringLiteral("marker-b"))));
    QVERIFY(!QFile::exists(inDir(QStringLiteral("marker-c"))));
}

void GioWorkspaceTest::startsExecutableWithoutArguments_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::newRow("plain") << QStringLiteral("tool");
    QTest::newRow("shell characters in the name") << QStringLiteral("my tool; $(x) | `y` & z");
}

void GioWorkspaceTest::startsExecutableWithoutArguments()
{
    QFETCH(QString, fileName);

    const QString program = inDir(fileName);
    // The script is installed under the row's name, so the odd characters are in the program path
    // itself.
    QVERIFY(installFixture(QStringLiteral("no-args.sh"), program, true));
    GioWorkspace workspace(m_console, m_resources);
    Outcome outcome;
    workspace.openApplication(program, outcome.completion());
    QCOMPARE(outcome.calls, 0);

    QTRY_COMPARE(outcome.calls, 1);
    QVERIFY2(outcome.ok, qPrintable(outcome.detail));
    QCOMPARE(outcome.detail, fileName);
    QVERIFY(outcome.onMainThread);
    // The script leaves its argument count in a file beside itself, named after the program. For
    // "tool" that is "tool.count", and it must hold 0.
    QTRY_VERIFY(QFile::exists(program + QStringLiteral(".count")));
    QCOMPARE(readAll(program + QStringLiteral(".count")), QByteArray("0"));
    QVERIFY(!QFile::exists(inDir(QStringLiteral("marker-b"))));
}

void GioWorkspaceTest::refusesWhatIsNotAnApplication_data()
{
    // Paths and contents may hold @DIR@, which the test fills in, since the rows are written
    // without the run's real folder.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("create"); // "file", "folder" or nothing
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("executable");
    // A fragment that the detail must contain, not the full text, so the wording around it can
    // change without breaking the rows.
    QTest::addColumn<QString>("message");

    // Each content would leave failed.args behind if it ran.
    const QByteArray script = "#!/bin/sh\ntouch @DIR@/failed.args\n";
    const QByteArray exec = "Exec=@DIR@/record-args @DIR@/failed.args\n";
    const QString none;
    const QString file = QStringLiteral("file");
    const QString folder = QStringLiteral("folder");

    QTest::newRow("empty path") << QString() << none << QByteArray() << false << "is not an absolute path";
    QTest::newRow("relative path") << "run/tool" << none << QByteArray() << false
                                   << "is not an absolute path";
    // A C string ends at the NUL, so passed on as it is this would name @DIR@/tool. Expecting the
    // path message and not "does not exist" shows that the string is turned down before any file
    // is looked up.
    QTest::newRow("NUL inside the path") << QString(QStringLiteral("@DIR@/tool") + QChar(u'\0') + u'x')
                                         << none << QByteArray() << false << "is not an absolute path";
    QTest::newRow("missing file") << "@DIR@/tool" << none << QByteArray() << false << "does not exist";
    QTest::newRow("missing folder") << "@DIR@/gone/tool" << none << QByteArray() << false << "does not exist";
    QTest::newRow("missing entry") << "@DIR@/gone.desktop" << none << QByteArray() << false
                                   << "does not exist";
    QTest::newRow("folder") << "@DIR@/apps" << folder << QByteArray() << false
                            << "is a folder, not an application";
    // The suffix alone must not make something an entry: a folder is reported as a folder even
    // when its name ends in .desktop.
    QTest::newRow("folder named like an entry")
        << "@DIR@/apps.desktop" << folder << QByteArray() << false << "is a folder, not an application";
    // The content is a working script and only the execute bit is missing, so the permission is
    // the one possible reason for the refusal.
    QTest::newRow("not executable") << "@DIR@/tool" << file << script << false << "is not an executable file";
    QTest::newRow("link entry") << "@DIR@/site.desktop" << file
                                << QByteArray(
                                       "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org/\n")
                                << false << "is a desktop entry of type “Link”, not an application";
    // The Exec line would work, so the lack of a Type has to be what stops the launch.
    QTest::newRow("entry without a type")
        << "@DIR@/app.desktop" << file << "[Desktop Entry]\nName=App\n" + exec << false
        << "is a desktop entry without a Type";
    // The expected text stops at the colon; the explanation after it is not compared.
    QTest::newRow("not a key file") << "@DIR@/app.desktop" << file << QByteArray("just some text\n") << false
                                    << "is not a desktop entry: ";
    QTest::newRow("empty entry") << "@DIR@/app.desktop" << file << QByteArray() << false
                                 << "it does not begin with [Desktop Entry]";
    // A complete application entry follows the other group, so finding the right group somewhere
    // in the file is not enough; it has to be the first.
    QTest::newRow("another group first")
        << "@DIR@/app.desktop" << file << "[Other]\nA=b\n[Desktop Entry]\nType=Application\nName=App\n" + exec
        << false << "it does not begin with [Desktop Entry]";
    QTest::newRow("program not found")
        << "@DIR@/app.desktop" << file
        << QByteArray("[Desktop Entry]\nType=Application\nName=App\nExec=@DIR@/no-such-program\n") << false
        << "names a program that cannot be found";
    // The quote opened before the program's path is never closed, so the line cannot be split into
    // words.
    QTest::newRow("unbalanced quote in Exec")
        << "@DIR@/app.desktop" << file
        << QByteArray(
               "[Desktop Entry]\nType=Application\nName=App\nExec=\"@DIR@/record-args @DIR@/failed.args\n")
        << false << "an Exec line that cannot be read";
    QTest::newRow("entry without Exec")
        << "@DIR@/app.desktop" << file << QByteArray("[Desktop Entry]\nType=Application\nName=App\n") << false
        << "Exec";
}

void GioWorkspaceTest::refusesWhatIsNotAnApplication()
{
    QFETCH(QString, path);
    QFETCH(QString, create);
    QFETCH(QByteArray, content);
    QFETCH(bool, executable);
    QFETCH(QString, message);

    path.replace(QStringLiteral("@DIR@"), dir());
    // For an empty create value nothing is made, and the path stays missing as the "missing" rows
    // need.
    if (create == QLatin1String("file"))
        QVERIFY(writeAll(path, withDir(content), executable));
    else if (create == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(path));
    GioWorkspace workspace(m_console, m_resources);
    Outcome outcome;
    workspace.openApplication(path, outcome.completion());
    // Refusals are delivered like successes, through the event loop, even where the path alone is
    // enough to decide.
    QCOMPARE(outcome.calls, 0);

    QTRY_COMPARE(outcome.calls, 1);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.detail.contains(message), qPrintable(outcome.detail));
    QVERIFY(outcome.onMainThread);
    // Gives a program started by mistake time to leave its file; without the wait the check below
    // could pass too early.
    QTest::qWait(100);
    QVERIFY(!QFile::exists(inDir(QStringLiteral("failed.args"))));
}

// Destroys a workspace while requests of each kind are pending and checks that none of their
// completions runs afterwards.
void GioWorkspaceTest::dropsCompletionsOfAWorkspaceThatIsGone()
{
    // Whatever still starts writes nothing a later test could mistake for its own.
    QVERIFY(writeAll(inDir(QStringLiteral("quiet")), "#!/bin/sh\nexit 0\n", true));
    const QString entry = inDir(QStringLiteral("quiet.desktop"));
    QVERIFY(writeAll(entry, withDir("[Desktop Entry]\nType=Application\nName=Quiet\nExec=@DIR@/quiet\n")));
    // Declared outside the block so that it outlives the workspace: a late completion would then
    // be counted in a live object.
    Outcome outcome;
    {
        // No event loop runs inside this block, so all five requests, two that can start and three
        // that cannot, are still unanswered when the workspace is destroyed.
        GioWorkspace workspace(m_console, m_resources);
        workspace.openApplication(entry, outcome.completion());
        workspace.openApplication(inDir(QStringLiteral("quiet")), outcome.completion());
        workspace.openApplication(inDir(QStringLiteral("missing")), outcome.completion());
        workspace.openUrl(QStringLiteral("tarnello-unhandled://thing"), outcome.completion());
        workspace.openUrl(QStringLiteral("not a url"), outcome.completion());
    }
    // Runs the event loop for 300 ms, during which a completion that was still queued would be
    // delivered and raise the count.
    QTest::qWait(300);
    QCOMPARE(outcome.calls, 0);
}

void GioWorkspaceTest::opensUrlWithDefaultHandler_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("https") << QStringLiteral("https://example.org/");
    QTest::newRow("http with a port") << QStringLiteral("http://example.org:8080/a/b");
    // ${IFS} would give a shell the space that touch needs without putting one in the URL. The %20
    // sequences check the opposite risk, that something decodes the URL on its way.
    QTest::newRow("encoded spaces and shell characters") << QStringLiteral(
        "https://example.org/a%20b/?q=x%20y&r=1;s=$(touch${IFS}@DIR@/marker-b)&t=`id`|u#top");
    // Quotes and backslashes have a meaning in Exec lines, so they must not be read as such once
    // the URL takes the place of a field code.
    QTest::newRow("quotes") << QStringLiteral("https://example.org/?a='b'&c=\"d\"&e=\\'");
}

void GioWorkspaceTest::opensUrlWithDefaultHandler()
{
    QFETCH(QString, url);

    url.replace(QStringLiteral("@DIR@"), dir());
    GioWorkspace workspace(m_console, m_resources);
    Outcome outcome;
    workspace.openUrl(url, outcome.completion());
    QCOMPARE(outcome.calls, 0);

    QTRY_COMPARE(outcome.calls, 1);
    QVERIFY2(outcome.ok, qPrintable(outcome.detail));
    QVERIFY(outcome.onMainThread);
    QTRY_VERIFY(QFile::exists(inDir(QStringLiteral("url.args"))));
    // The handler must get exactly one argument, equal to the URL. A split at ; or &, a decoded
    // %20 or a lost quote would each change the list.
    QCOMPARE(recordedArguments(inDir(QStringLiteral("url.args"))), QStringList{url});
    QVERIFY(!QFile::exists(inDir(QStringLiteral("marker-b"))));
}

void GioWorkspaceTest::reportsUrlsThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("message");
    // The empty message is contained in any text, so for this row the test only asks that the
    // detail is not empty.
    QTest::newRow("scheme without a handler") << QStringLiteral("tarnello-unhandled://thing") << QString();
    QTest::newRow("no scheme") << QStringLiteral("example.org/path") << QStringLiteral("is not a URL");
    QTest::newRow("empty") << QString() << QStringLiteral("is not a URL");
    // A handler would take this for one of its own options, so it must be refused before a program
    // sees it.
    QTest::newRow("option") << QStringLiteral("--new-window") << QStringLiteral("is not a URL");
    QTest::newRow("NUL inside") << QString(QStringLiteral("https://example.org/") + QChar(u'\0') + u'x')
                                << QStringLiteral("is not a URL");
}

void GioWorkspaceTest::reportsUrlsThatCannotBeOpened()
{
    QFETCH(QString, url);
    QFETCH(QString, message);

    GioWorkspace workspace(m_console, m_resources);
    Outcome outcome;
    workspace.openUrl(url, outcome.completion());
    QCOMPARE(outcome.calls, 0);

    QTRY_COMPARE(outcome.calls, 1);
    QVERIFY(!outcome.ok);
    QVERIFY(!outcome.detail.isEmpty());
    QVERIFY2(outcome.detail.contains(message), qPrintable(outcome.detail));
    QVERIFY(outcome.onMainThread);
    // Leaves time for a handler that was started in spite of the failure to write its record.
    QTest::qWait(100);
    QVERIFY(!QFile::exists(inDir(QStringLiteral("url.args"))));
}

void GioWorkspaceTest::opensHelpPage_data()
{
    QTest::addColumn<QStringList>("pages"); // the copies of the page that exist
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("opened"); // the page the viewer gets, or nothing
    QTest::addColumn<QString>("line"); // the start of the one console line, or nothing

    // A space in the resources root must survive the trip through a file: URI.
    const QString installed = QStringLiteral("@DIR@/share tarnello/input-permission.html");
    const QString source = QStringLiteral("@DIR@/packaging/input-permission.html");
    // The same HTML fixture is installed under this name; only the suffix differs, so the file
    // name decides that no viewer is found.
    const QString unviewable = QStringLiteral("@DIR@/packaging/input-permission.txt");
    // Both copies exist here, so the row fixes the order: the page under the resources root wins
    // over the fallback.
    QTest::newRow("installed page first")
        << QStringList{installed, source} << source << installed << QString();
    QTest::newRow("source tree") << QStringList{source} << source << source << QString();
    // The fallback path is passed to the workspace, but no file is created there, so both places
    // come up empty.
    QTest::newRow("missing") << QStringList() << source << QString()
                             << QStringLiteral("Workspace - 找不到输入权限帮助页面: ");
    QTest::newRow("no viewer for it") << QStringList{unviewable} << unviewable << QString()
                                      << QStringLiteral("Workspace - 无法打开输入权限帮助页面: ");
}

void GioWorkspaceTest::opensHelpPage()
{
    QFETCH(QStringList, pages);
    QFETCH(QString, fallback);
    QFETCH(QString, opened);
    QFETCH(QString, line);

    pages.replaceInStrings(QStringLiteral("@DIR@"), dir());
    fallback.replace(QStringLiteral("@DIR@"), dir());
    opened.replace(QStringLiteral("@DIR@"), dir());
    // Must be the same folder as in the "installed" path of the data rows, or the first row would
    // find only the fallback.
    Resources resources(inDir(QStringLiteral("share tarnello")));
    // Both folders are made for every row, so in the "missing" row just the page is absent.
    QVERIFY(QDir().mkpath(resources.root()));
    QVERIFY(QDir().mkpath(inDir(QStringLiteral("packaging"))));
    for (const QString &page : std::as_const(pages))
        QVERIFY(installFixture(QStringLiteral("input-permission.html"), page));

    GioWorkspace workspace(m_console, resources, fallback);
    // This call takes no completion, so its result shows only in the viewer's record or in a
    // console line.
    workspace.openPermissionSettings();
    if (!opened.isEmpty()) {
        QTRY_VERIFY(QFile::exists(inDir(QStringLiteral("page.args"))));
        // GIO hands a viewer the local path of a file: URI, even for %u.
        QCOMPARE(recordedArguments(inDir(QStringLiteral("page.args"))), QStringList{opened});
        // A complaint could still follow the launch, so the console is checked only after a
        // further pause.
        QTest::qWait(100);
        QCOMPARE(m_console.lines(), QStringList());
    } else {
        QTRY_COMPARE(m_console.lines().size(), 1);
        QVERIFY2(m_console.lines().constFirst().startsWith(line), qPrintable(m_console.lines().constFirst()));
        // The first wait ends as soon as one line is there; this one catches a second line, or a
        // viewer that starts after the failure was reported.
        QTest::qWait(100);
        QCOMPARE(m_console.lines().size(), 1);
        QVERIFY(!QFile::exists(inDir(QStringLiteral("page.args"))));
    }
}

// GLib reads the XDG folders once, at first use, so they are set before anything starts.
void GioWorkspaceTest::namesDesktopEntriesInTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("name");
    const QString entries
        = qEnvironmentVariable("TARNELLO_TEST_DATA", QStringLiteral(TARNELLO_SOURCE_DIR "/tests/data"))
        + QStringLiteral("/shortcuts/entries/");
    const QString editor = entries + QStringLiteral("org.example.Editor.desktop");
    QTest::newRow("english") << editor << "en"
                             << "Text Editor";
    QTest::newRow("japanese") << editor << "ja"
                              << "テキストエディター";
    QTest::newRow("simplified chinese") << editor << "zh-Hans"
                                        << "文本编辑器";
    QTest::newRow("a language the entry lacks") << editor << "fr"
                                                << "Text Editor";
    QTest::newRow("no Name") << entries + QStringLiteral("no-name.desktop") << "en"
                             << "";
    QTest::newRow("missing entry") << entries + QStringLiteral("missing.desktop") << "en"
                                   << "";
    QTest::newRow("not a desktop entry") << QStringLiteral("/bin/sh") << "en"
                                         << "";
}

void GioWorkspaceTest::namesDesktopEntriesInTheInterfaceLanguage()
{
    QFETCH(QString, entry);
    QFETCH(QString, language);
    QFETCH(QString, name);
    const GioWorkspace workspace(m_console, m_resources);
    QCOMPARE(workspace.desktopEntryName(entry, language), name);
}

// GLib reads the XDG folders once, at first use, so they are set before anything starts.
int main(int argc, char **argv)
{
    // Declared first and so destroyed last: the folder is removed only after the test object and
    // the application are gone.
    QTemporaryDir root;
    if (!root.isValid())
        qFatal("no temporary folder");
    const QByteArray base = QFile::encodeName(root.path());
    qputenv("XDG_DATA_HOME", base + "/data-home");
    qputenv("XDG_DATA_DIRS", base + "/data-dirs");
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_CONFIG_DIRS", base + "/config-dirs");
    // No desktop-specific defaults, no portal, no gvfs, and no session bus, so nothing outside
    // the fixture decides and GLib never starts a bus of its own.
    qunsetenv("XDG_CURRENT_DESKTOP");
    qunsetenv("GTK_USE_PORTAL");
    qunsetenv("GIO_USE_PORTALS");
    qputenv("GIO_USE_VFS", "local");
    // The address names a socket that nothing creates in the fixture, so connecting fails at once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + base + "/no-session-bus");

    QCoreApplication app(argc, argv);
    GioWorkspaceTest test(root.path());
    // qExec() returns the number of failed tests, so the process exits with 0 only when all of
    // them pass.
    return QTest::qExec(&test, argc, argv);
}

#include "gioworkspacetest.moc"
