#include "platform/linux/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Claim = SingleInstance::Claim;

namespace {

// The returned temporary lives to the end of the full expression, so it can be handed straight to
// a system call.
QByteArray native(const QString &path) { return QFile::encodeName(path); }

// Makes `path` one kind of thing: "private" (a 0700 folder), an octal mode ("0777"), "symlink"
// (a link to a private folder), "file", "foreign" (a 0700 folder of another user); "" nothing.
bool make(const QString &path, const QString &kind)
{
    if (kind.isEmpty())
        return true;
    if (kind == u"file"_s) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly);
    }
    if (kind == u"symlink"_s)
        return make(path + u".target"_s, u"private"_s)
            && ::symlink(native(path + u".target"_s), native(path)) == 0;
    // "0750" parses as octal; "private" and "foreign" do not, and fall back to 0700.
    bool octal = false;
    const uint mode = kind.toUInt(&octal, 8);
    // The umask cuts the mode given to mkdir, so 0777 could come out as 0755. The chmod sets the
    // exact mode that the row asks for.
    if (::mkdir(native(path), 0700) != 0 || ::chmod(native(path), octal ? mode : 0700) != 0)
        return false;
    return kind != u"foreign"_s || ::chown(native(path), 65534, 65534) == 0;
}

// A check made apart from SingleInstance's own. It uses lstat so that a link to a private folder
// does not pass for the folder itself.
bool isPrivateOfOurs(const QString &path)
{
    struct stat info;
    return ::lstat(native(path), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & 0777) == 0700;
}

int connectTo(const QString &path)
{
    // Zeroed, so the copied path ends in a null byte. The path must be shorter than sun_path, as
    // the copy does not check its length.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray bytes = native(path);
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Connecting succeeds as soon as the listening socket has queued the connection, before anyone
    // accepts it. That is why one thread can play both ends.
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The other end has not closed the connection (nothing to read yet, no end of file).
bool isOpen(int fd)
{
    char c;
    // A closed connection reads as 0 and waiting data as more than 0, so both count as not open.
    // MSG_PEEK leaves any data in place for a later read.
    return ::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
}

bool send(int fd, const char *text)
{
    return ::write(fd, text, std::strlen(text)) == ssize_t(std::strlen(text));
}

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Descriptors of the peers of the running test, closed in cleanup even when a check fails
    // halfway.
    QList<int> m_fds;

    QString socketPath() const { return m_dir->filePath(u"tarnello.socket"_s); }
    int peer()
    {
        const int fd = connectTo(socketPath());
        m_fds.append(fd);
        return fd;
    }

private slots:
    // QTest calls this before each test function and each data row; replacing the pointer deletes
    // the previous folder with its contents.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        for (int fd : std::as_const(m_fds))
            ::close(fd);
        m_fds.clear();
    }

    void theFolderIsPrivateOrNotUsed_data()
    {
        QTest::addColumn<QString>("runtime"); // the runtime folder's kind; "unset", "relative"
        QTest::addColumn<QString>("tarnello"); // <cache>/tarnello before the start
        QTest::addColumn<QString>("run"); // <cache>/tarnello/run before the start
        QTest::addColumn<QString>("chosen"); // "runtime", "cache" or "none"

        QTest::newRow("private runtime folder") << u"private"_s << u""_s << u""_s << u"runtime"_s;
        QTest::newRow("runtime folder open to all") << u"0777"_s << u""_s << u""_s << u"cache"_s;
        QTest::newRow("shared like /tmp") << u"1777"_s << u""_s << u""_s << u"cache"_s;
        QTest::newRow("runtime folder open to the group") << u"0750"_s << u""_s << u""_s << u"cache"_s;
        QTest::newRow("runtime folder others may pass") << u"0701"_s << u""_s << u""_s << u"cache"_s;
        QTest::newRow("runtime folder a symlink") << u"symlink"_s << u""_s << u""_s << u"cache"_s;
        QTest::newRow("runtime folder a file") << u"file"_s << u""_s << u""_s << u"cache"_s;
        QTest::newRow("runtime folder of another user") << u"foreign"_s << u""_s << u""_s << u"cache"_s;
        QTest::newRow("runtime folder relative") << u"relative"_s << u""_s << u""_s << u"cache"_s;
        QTest::newRow("no runtime folder, cache folders made") << u"unset"_s << u""_s << u""_s << u"cache"_s;
        QTest::newRow("cache folders already there")
            << u"unset"_s << u"private"_s << u"private"_s << u"cache"_s;
        QTest::newRow("run folder open to all") << u"unset"_s << u"private"_s << u"0777"_s << u"none"_s;
        QTest::newRow("run folder open to the group") << u"unset"_s << u"private"_s << u"0770"_s << u"none"_s;
        QTest::newRow("run folder a symlink") << u"unset"_s << u"private"_s << u"symlink"_s << u"none"_s;
        QTest::newRow("run folder of another user")
            << u"unset"_s << u"private"_s << u"foreign"_s << u"none"_s;
        QTest::newRow("run folder a file") << u"unset"_s << u"private"_s << u"file"_s << u"none"_s;
        QTest::newRow("outer folder open to all") << u"unset"_s << u"0777"_s << u""_s << u"none"_s;
        // Qt's QML disk cache makes <cache>/tarnello 0755 for its qmlcache folder.
        QTest::newRow("outer folder readable, as the QML cache makes it")
            << u"unset"_s << u"0755"_s << u""_s << u"cache"_s;
        QTest::newRow("outer folder writable by the group") << u"unset"_s << u"0775"_s << u""_s << u"none"_s;
        QTest::newRow("outer folder writable by others") << u"unset"_s << u"0757"_s << u""_s << u"none"_s;
        QTest::newRow("outer folder a symlink") << u"unset"_s << u"symlink"_s << u""_s << u"none"_s;
        QTest::newRow("outer folder of another user") << u"unset"_s << u"foreign"_s << u""_s << u"none"_s;
        QTest::newRow("no cache folder either") << u"unset"_s << u"-"_s << u""_s << u"none"_s;
    }
    void theFolderIsPrivateOrNotUsed()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, tarnello);
        QFETCH(QString, run);
        QFETCH(QString, chosen);
        if ((runtime == u"foreign"_s || tarnello == u"foreign"_s || run == u"foreign"_s) && ::geteuid() != 0)
            QSKIP("giving a folder to another user needs root");

        QString runtimeDir = m_dir->filePath(u"runtime"_s);
        if (runtime == u"unset"_s)
            runtimeDir.clear();
        else if (runtime == u"relative"_s)
            QVERIFY(make(runtimeDir = u"relative-runtime"_s, u"private"_s));
        else
            QVERIFY(make(runtimeDir, runtime));
        QString cacheHome = m_dir->filePath(u"cache"_s);
        if (tarnello == u"-"_s) {
            cacheHome.clear();
        } else if (!tarnello.isEmpty()) {
            QVERIFY(make(cacheHome, u"private"_s));
            QVERIFY(make(cacheHome + u"/tarnello"_s, tarnello));
            QVERIFY(make(cacheHome + u"/tarnello/run"_s, run));
        }

        const std::optional<QString> folder = SingleInstance::privateFolder(runtimeDir, cacheHome);
        if (runtime == u"relative"_s)
            QDir().rmdir(runtimeDir);
        if (chosen == u"none"_s) {
            QCOMPARE(folder, std::nullopt);
            return;
        }
        QCOMPARE(folder, chosen == u"runtime"_s ? runtimeDir : cacheHome + u"/tarnello/run"_s);
        QVERIFY(SingleInstance::isPrivateFolder(*folder));
        if (chosen == u"cache"_s) {
            QVERIFY(SingleInstance::isOwnUnwritableFolder(cacheHome + u"/tarnello"_s));
            QVERIFY(isPrivateOfOurs(*folder));
        }
    }

    void theDefaultPathNeverFallsBackToASharedFolder()
    {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        const QByteArray home = qgetenv("HOME");
        // Runs on an early return too, so a failed comparison does not leave the changed
        // environment to later tests.
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_RUNTIME_DIR", runtime);
            qputenv("XDG_CACHE_HOME", cache);
            qputenv("HOME", home);
        });
        // With user id 1000 the file is tarnello-1000.socket, in the run folder below .cache in
        // the home folder.
        const QString expected
            = m_dir->path() + u"/.cache/tarnello/run/tarnello-"_s + QString::number(getuid()) + u".socket"_s;
        qunsetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_CACHE_HOME");
        qputenv("HOME", native(m_dir->path()));
        QCOMPARE(SingleInstance::defaultPath(), expected);
        // A shared runtime folder counts as none at all: the path is the same as with the variable
        // unset.
        qputenv("XDG_RUNTIME_DIR", "/tmp");
        QCOMPARE(SingleInstance::defaultPath(), expected);
        // The runtime variable still names /tmp here, so the empty result shows that a shared
        // folder is not taken even as the last resort.
        qputenv("HOME", "");
        QCOMPARE(SingleInstance::defaultPath(), std::nullopt);
    }

    void withoutAPrivateFolderTheProcessRunsUnguarded()
    {
        // With no path there is nothing to claim. The answer is `unguarded`, so the caller can
        // tell this from being the first instance.
        SingleInstance none(std::nullopt);
        QCOMPARE(none.claim(), Claim::unguarded);
        // A folder that takes no lock file is no sign of another start.
        SingleInstance gone(m_dir->filePath(u"gone/tarnello.socket"_s));
        QCOMPARE(gone.claim(), Claim::unguarded);
    }

    // The main thread, where the taps run, never waits for a peer: a peer that says nothing
    // stays connected while the next one is heard, even one that sends its request in pieces.
    void aSilentPeerDoesNotHoldUpTheMainThread()
    {
        SingleInstance first(socketPath());
        first.setPeerTimeout(600'000); // never runs out during the test, however slow the machine
        QCOMPARE(first.claim(), Claim::first);
        QSignalSpy activations(&first, &SingleInstance::activationRequested);
        const int silent = peer();
        QVERIFY(silent >= 0);
        // Waiting here makes sure the silent peer has been accepted before the second one
        // connects.
        QTRY_COMPARE(first.pendingPeerCount(), 1);

        const int asking = peer();
        QVERIFY(send(asking, "acti"));
        QTRY_COMPARE(first.pendingPeerCount(), 2);
        // Lets the instance read "acti" by itself, so that it has to keep the piece until the
        // newline ends the request.
        QCoreApplication::processEvents(); // the first piece is read, and the rest not there yet
        QVERIFY(send(asking, "vate\n"));
        // No event loop runs between the write and this wait, so the signal cannot arrive before
        // the spy is waiting for it.
        QVERIFY(activations.wait());
        QCOMPARE(activations.count(), 1);
        QVERIFY(isOpen(silent));
        // The peer that asked is off the list by the time its request is reported; the one left is
        // the silent peer.
        QCOMPARE(first.pendingPeerCount(), 1);
        QTRY_VERIFY(!isOpen(asking)); // answered and closed
    }

    void peersAreDroppedWhenDoneOrTooSlowOrTooMany()
    {
        SingleInstance first(socketPath());
        first.setPeerTimeout(600'000);
        QCOMPARE(first.claim(), Claim::first);
        QSignalSpy activations(&first, &SingleInstance::activationRequested);

        // Another message, and a peer that goes without a word.
        const int other = peer();
        QVERIFY(send(other, "hello\n"));
        QTRY_VERIFY(!isOpen(other));
        QVERIFY(::close(peer()) == 0);
        // The descriptor is closed already. Left in the list, its number would be closed again in
        // cleanup, when it might belong to something else.
        m_fds.removeLast();
        QTRY_COMPARE(first.pendingPeerCount(), 0);

        // A newer peer pushes out the one waiting longest.
        QList<int> waiting;
        // Connects one peer more than the limit. With a limit of 4, five peers would give the
        // counts 1, 2, 3, 4, 4. Waiting in each round fixes their order of arrival, so the oldest
        // is known to be the first.
        for (int i = 0; i <= SingleInstance::kMaxPendingPeers; ++i) {
            waiting.append(peer());
            QTRY_COMPARE(first.pendingPeerCount(), std::min(i + 1, SingleInstance::kMaxPendingPeers));
        }
        QTRY_VERIFY(!isOpen(waiting.first()));
        for (int i = 1; i < waiting.size(); ++i)
            QVERIFY(isOpen(waiting.at(i)));

        // Their time runs out on the event loop.
        first.setPeerTimeout(0);
        // This peer is the newest, so its closing comes from the timeout and not from the limit.
        const int slow = peer();
        QTRY_VERIFY(!isOpen(slow));
        // None of the peers above sent the activation request, so neither another message, a
        // hang-up, being pushed out nor a timeout counts as one.
        QCOMPARE(activations.count(), 0);
    }
};

// Sockets and timers need an event loop but no display, so a core application is enough.
QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "singleinstancetest.moc"
