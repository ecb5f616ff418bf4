// The D-Bus power backend against python3-dbusmock services (logind, UDisks2) on a private bus
// that this test starts and stops itself, so nothing here reaches the machine's real services.

#include "platform/linux/dbuspower.h"
#include "platform/sim/simplatform.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

// A method of a mock object as dbusmock's AddObject takes it: name, in and out signatures, and
// the Python code that runs for a call.
struct MockMethod
{
    // The order is the order on the wire, a D-Bus structure of four strings. An empty code makes a
    // method that does nothing and succeeds.
    QString name, in, out, code;
};

// Writes the fields between beginStructure and endStructure, so that they travel as one structure
// and not as four separate strings.
QDBusArgument &operator<<(QDBusArgument &arg, const MockMethod &m)
{
    arg.beginStructure();
    arg << m.name << m.in << m.out << m.code;
    arg.endStructure();
    return arg;
}

// The tests only send this type, but qDBusRegisterMetaType needs both operators. The fields have
// to be read in the order they are written.
const QDBusArgument &operator>>(const QDBusArgument &arg, MockMethod &m)
{
    arg.beginStructure();
    arg >> m.name >> m.in >> m.out >> m.code;
    arg.endStructure();
    return arg;
}

namespace {
const QString kMock = u"org.freedesktop.DBus.Mock"_s;
const QString kLogin1 = u"org.freedesktop.login1"_s;
const QString kLogin1Path = u"/org/freedesktop/login1"_s;
const QString kManager = u"org.freedesktop.login1.Manager"_s;
// This prefix and the two for drives and block devices end in a slash, so that a plain name can be
// appended to make an object path.
const QString kSessionPath = u"/org/freedesktop/login1/session/"_s;
const QString kUDisks = u"org.freedesktop.UDisks2"_s;
const QString kDrives = u"/org/freedesktop/UDisks2/drives/"_s;
const QString kBlocks = u"/org/freedesktop/UDisks2/block_devices/"_s;
const QString kFilesystem = u"org.freedesktop.UDisks2.Filesystem"_s;

// Python code that makes a mock method answer with a D-Bus error. The message fills %1 and the
// name %2, so the arguments go in the opposite order to the parameters. Both end up inside single
// quotes, so neither may contain one.
QString raising(const QString &errorName, const QString &message)
{
    return u"raise dbus.exceptions.DBusException('%1', name='%2')"_s.arg(message, errorName);
}

// What a completion reported; done tells "not called yet" apart from a reported failure.
struct Outcome
{
    bool done = false;
    bool ok = false;
    QString detail;
};

// Makes a completion that fills in the outcome and fails the test on a second call. The lambda
// holds a shared pointer of its own, so an answer that arrives after the test function has
// returned still has somewhere to go.
Power::Completion into(std::shared_ptr<Outcome> outcome)
{
    return [outcome](bool ok, const QString &detail) {
        QVERIFY2(!outcome->done, "completion called twice");
        *outcome = {true, ok, detail};
    };
}

// addDrive() turns each kind into a set of UDisks2 properties.
enum class Drive { usbStick, usbHardDisk, emptyCardReader, cardWithMedia, fixedDisk };
enum class Bus { withService, withoutService, disconnected };
} // namespace

class DBusPowerTest : public QObject
{
    Q_OBJECT

public slots:
    // Every dbusmock object announces each call made on it, so the order across objects is kept.
    void onMethodCalled(const QDBusMessage &message)
    {
        // MethodCalled carries the method's name and then its arguments as an array, which Qt
        // leaves as a QDBusArgument until qdbus_cast unpacks it.
        const QVariantList args = qdbus_cast<QVariantList>(message.arguments().value(1));
        m_calls.append({message.path(), message.arguments().value(0).toString(), args});
    }

private:
    // One call that a mock object received.
    struct Call
    {
        QString path;
        QString method;
        QVariantList args;
    };

    QProcess m_daemon;
    QString m_address;
    // Unconnected until initTestCase() replaces it with the private bus.
    QDBusConnection m_bus{QString()};
    // Held by pointer because a QProcess cannot be moved when the vector grows.
    std::vector<std::unique_ptr<QProcess>> m_mocks;
    QList<Call> m_calls;
    // Not owned; init() points it at the platform it has just installed.
    SimPlatform *m_sim = nullptr;

    // Starts a dbusmock process and waits until it owns busName, since calls made earlier would
    // find no service. Gives false if it does not start, exits early or takes more than 15
    // seconds.
    bool startMock(const QStringList &arguments, const QString &busName)
    {
        auto mock = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both variables name the private bus, so the mock ends up there whichever of the two
        // buses it asks for.
        env.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_s, m_address);
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_address);
        mock->setProcessEnvironment(env);
        mock->setStandardOutputFile(QProcess::nullDevice());
        mock->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Debian's own interpreter: the python3 first on PATH may lack the dbus module.
        mock->start(u"/usr/bin/python3"_s, QStringList{u"-m"_s, u"dbusmock"_s} + arguments);
        if (!mock->waitForStarted(5000))
            return false;
        // Stored before the wait for the name, so that cleanup() also stops a mock that never gets
        // that far.
        m_mocks.push_back(std::move(mock));
        QElapsedTimer waited;
        waited.start();
        while (!m_bus.interface()->isServiceRegistered(busName)) {
            if (waited.elapsed() > 15000 || m_mocks.back()->state() == QProcess::NotRunning)
                return false;
            // Runs the event loop between the checks instead of spinning.
            QTest::qWait(20);
        }
        return true;
    }

    bool startLogind() { return startMock({u"--template"_s, u"logind"_s}, kLogin1); }

    // Starts an empty object manager instead of a template: it has no drives until a test adds
    // them, and it lists the added objects through GetManagedObjects.
    bool startUDisks()
    {
        return startMock({u"--system"_s, u"--is-object-manager"_s, kUDisks, u"/org/freedesktop/UDisks2"_s,
                             u"org.freedesktop.DBus.ObjectManager"_s},
            kUDisks);
    }

    // Calls the control interface that dbusmock puts on a mock object, and blocks until the reply.
    // An error is logged and gives false.
    bool mock(const QString &service, const QString &path, const QString &method, const QVariantList &args)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(service, path, kMock, method);
        call.setArguments(args);
        const QDBusMessage reply = m_bus.call(call);
        if (reply.type() != QDBusMessage::ReplyMessage)
            qWarning() << method << path << reply.errorName() << reply.errorMessage();
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    // Adds a method to a mock object or gives an existing one, such as the template's Suspend, a
    // new body.
    bool setMethod(const QString &service, const QString &path, const QString &interface, const MockMethod &m)
    {
        return mock(service, path, u"AddMethod"_s, {interface, m.name, m.in, m.out, m.code});
    }

    // The user id has to be a quint32, because the template's method takes an unsigned integer
    // there and a plain int would have the wrong D-Bus type.
    bool addSession(const QString &id)
    {
        return mock(kLogin1, kLogin1Path, u"AddSession"_s, {id, u"seat0"_s, quint32(1000), u"user"_s, true});
    }

    // Adds a drive with the properties its kind stands for. A USB stick has all four set, a USB
    // hard disk is Removable but neither MediaRemovable nor Ejectable, an empty card reader lacks
    // only MediaAvailable, and a fixed disk has nothing but MediaAvailable.
    bool addDrive(const QString &name, Drive kind)
    {
        const bool usb = kind == Drive::usbStick || kind == Drive::usbHardDisk;
        const bool slot = kind == Drive::emptyCardReader || kind == Drive::cardWithMedia;
        const QVariantMap properties{
            {u"Removable"_s, usb || slot},
            {u"MediaRemovable"_s, kind == Drive::usbStick || slot},
            {u"Ejectable"_s, kind == Drive::usbStick || slot},
            {u"MediaAvailable"_s, kind != Drive::emptyCardReader},
        };
        // Eject takes a dictionary of options and succeeds without doing anything, unless a test
        // replaces it.
        const QList<MockMethod> methods{{u"Eject"_s, u"a{sv}"_s, QString(), QString()}};
        // The list is wrapped with fromValue so that it is sent as the registered type, an array
        // of structures.
        return mock(kUDisks, u"/org/freedesktop/UDisks2"_s, u"AddObject"_s,
            {QString(kDrives + name), u"org.freedesktop.UDisks2.Drive"_s, properties,
                QVariant::fromValue(methods)});
    }

    // A block device of the drive; with a filesystem when `mountPoints` is given (empty when
    // it is not mounted).
    bool addBlock(const QString &name, const QString &drive, std::optional<QByteArrayList> mountPoints)
    {
        const QString path = kBlocks + name;
        // Drive is an object path that ties the block device to its drive. Device is a byte array
        // with a closing NUL, as UDisks2 sends paths.
        const QVariantMap properties{
            {u"Drive"_s, QVariant::fromValue(QDBusObjectPath(kDrives + drive))},
            {u"Device"_s, QByteArray("/dev/" + name.toLatin1() + '\0')},
        };
        if (!mock(kUDisks, u"/org/freedesktop/UDisks2"_s, u"AddObject"_s,
                {path, u"org.freedesktop.UDisks2.Block"_s, properties,
                    QVariant::fromValue(QList<MockMethod>())}))
            return false;
        // No value and an empty list differ: without a value the object gets no Filesystem
        // interface at all, with an empty list it gets one that has no mount points.
        if (!mountPoints)
            return true;
        QByteArrayList points;
        // Each mount point needs its own closing NUL too: "/mnt/two" is sent as nine bytes.
        for (const QByteArray &point : *mountPoints)
            points.append(point + '\0');
        // The Unmount method is added only if the property could be set; either failure makes the
        // result false.
        return mock(kUDisks, path, u"AddProperties"_s,
                   {kFilesystem, QVariantMap{{u"MountPoints"_s, QVariant::fromValue(points)}}})
            && setMethod(kUDisks, path, kFilesystem, {u"Unmount"_s, u"a{sv}"_s, QString(), QString()});
    }

    // "Method path" of the recorded calls of the given methods, in the order they were made.
    QStringList calls(const QStringList &methods)
    {
        // A round trip to the bus makes sure the announcements of earlier calls have arrived.
        m_bus.call(QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
            u"org.freedesktop.DBus.Peer"_s, u"Ping"_s));
        // The announcements have reached this process by now, but the slot runs only when the
        // event loop delivers them.
        QCoreApplication::processEvents();
        QStringList out;
        // Calls of other methods are skipped. An entry reads, for example, "Suspend
        // /org/freedesktop/login1".
        for (const Call &call : std::as_const(m_calls))
            if (methods.contains(call.method))
                out.append(call.method + u' ' + call.path);
        return out;
    }

    // Gives the first recorded call of the method, or an empty Call if there was none, whose
    // missing arguments then fail the comparison. It does not wait, so calls() has to come first.
    [[nodiscard]] Call callOf(const QString &method) const
    {
        for (const Call &call : m_calls)
            if (call.method == method)
                return call;
        return {};
    }

    std::shared_ptr<Outcome> eject(DBusPower &power)
    {
        auto outcome = std::make_shared<Outcome>();
        power.runScript(Power::ScriptTask::ejectDisks, into(outcome));
        return outcome;
    }

    // A launcher for tests in which no program may be started: being called at all fails the test.
    static DBusPower::Launcher noLaunch()
    {
        return [](const QString &, const QStringList &, QString *) {
            // QFAIL contains a plain return, which a lambda returning bool cannot have, so it sits
            // in an inner lambda that returns nothing.
            [] { QFAIL("nothing may be launched here"); }();
            return false;
        };
    }

private slots:
    void initTestCase()
    {
        // The types have to be registered before the first call that sends one, or Qt cannot put
        // them into a message.
        qDBusRegisterMetaType<MockMethod>();
        qDBusRegisterMetaType<QList<MockMethod>>();
        qDBusRegisterMetaType<QByteArrayList>();
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The daemon stays in the foreground, so this process can stop it, and prints the address
        // of its new bus on standard output.
        m_daemon.start(
            u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s});
        QVERIFY2(m_daemon.waitForStarted(5000), qPrintable(m_daemon.errorString()));
        while (!m_daemon.canReadLine())
            QVERIFY2(m_daemon.waitForReadyRead(10000), "dbus-daemon printed no address");
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        m_bus = QDBusConnection::connectToBus(m_address, u"dbuspowertest"_s);
        QVERIFY2(m_bus.isConnected(), qPrintable(m_bus.lastError().message()));
        // Empty service and path match every sender and object, so this one connection hears the
        // mocks that later tests start.
        QVERIFY(m_bus.connect(
            QString(), QString(), kMock, u"MethodCalled"_s, this, SLOT(onMethodCalled(QDBusMessage))));
    }

    void init()
    {
        // A new simulated platform for each test gives it an empty console, which the checks on
        // console lines depend on.
        m_sim = &SimPlatform::install();
        m_calls.clear();
    }

    void cleanup()
    {
        for (const auto &mock : m_mocks) {
            mock->terminate();
            if (!mock->waitForFinished(5000)) {
                mock->kill();
                mock->waitForFinished(5000);
            }
        }
        m_mocks.clear();
        // The bus drops a gone mock's names a moment after it exits; the next case must not
        // meet a name whose owner no longer answers.
        if (m_bus.isConnected()) {
            for (const QString &name : {kLogin1, kUDisks})
                QTRY_VERIFY_WITH_TIMEOUT(!m_bus.interface()->isServiceRegistered(name), 5000);
        }
    }

    void cleanupTestCase()
    {
        // Stops mocks that may be left over; with none it does nothing. The connection is closed
        // after them, and the daemon is stopped after that.
        cleanup();
        QDBusConnection::disconnectFromBus(u"dbuspowertest"_s);
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
        Platform::uninstall();
    }

    void requestNotMade_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("notMade");
        // From here to "no such object" the errors mean that nothing took up the request, so
        // another way may be tried.
        QTest::newRow("no such service") << u"org.freedesktop.DBus.Error.ServiceUnknown"_s << true;
        QTest::newRow("no owner") << u"org.freedesktop.DBus.Error.NameHasNoOwner"_s << true;
        QTest::newRow("activation failed") << u"org.freedesktop.DBus.Error.Spawn.ChildExited"_s << true;
        QTest::newRow("no answer") << u"org.freedesktop.DBus.Error.NoReply"_s << true;
        QTest::newRow("bus gone") << u"org.freedesktop.DBus.Error.Disconnected"_s << true;
        QTest::newRow("no such method") << u"org.freedesktop.DBus.Error.UnknownMethod"_s << true;
        QTest::newRow("no such object") << u"org.freedesktop.DBus.Error.UnknownObject"_s << true;
        // From here on the errors count as an answer to the request, even though it was not
        // carried out.
        QTest::newRow("not allowed") << u"org.freedesktop.DBus.Error.AccessDenied"_s << false;
        QTest::newRow("needs a password")
            << u"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"_s << false;
        QTest::newRow("logind busy") << u"org.freedesktop.login1.OperationInProgress"_s << false;
        QTest::newRow("generic failure") << u"org.freedesktop.DBus.Error.Failed"_s << false;
    }

    void requestNotMade()
    {
        QFETCH(QString, name);
        QFETCH(bool, notMade);
        // The error is built locally from its name, so this test needs no service.
        QCOMPARE(DBusPower::requestNotMade(QDBusError(QDBusMessage::createError(name, u"text"_s))), notMade);
    }

    // Success, a refusal by logind and a request that never reached it, as the engine sees them:
    // only the last makes it fall back to the sleep script.
    void sleepAsksLogind_data()
    {
        // An empty suspendCode keeps the template's own Suspend, and an empty consoleHas means
        // that nothing may be printed.
        QTest::addColumn<Bus>("bus");
        QTest::addColumn<QString>("suspendCode");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("consoleHas");
        QTest::newRow("suspends") << Bus::withService << QString() << true << QString();
        // A refusal still gives ok, because the request did reach logind. The error shows up only
        // in the console line.
        QTest::newRow("refused") << Bus::withService
                                 << raising(u"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired"_s,
                                        u"Interactive authentication required."_s)
                                 << true << u"InteractiveAuthorizationRequired"_s;
        QTest::newRow("no logind") << Bus::withoutService << QString() << false << QString();
        QTest::newRow("no system bus") << Bus::disconnected << QString() << false << QString();
    }

    void sleepAsksLogind()
    {
        QFETCH(Bus, bus);
        QFETCH(QString, suspendCode);
        QFETCH(bool, ok);
        QFETCH(QString, consoleHas);
        if (bus == Bus::withService)
            QVERIFY(startLogind());
        if (!suspendCode.isEmpty())
            QVERIFY(
                setMethod(kLogin1, kLogin1Path, kManager, {u"Suspend"_s, u"b"_s, QString(), suspendCode}));
        // Nothing listens at that path, so the first choice gives a connection that is not
        // connected, while the others use the private bus. It is opened under the name nobus,
        // which is released at the end of the test.
        DBusPower power(bus == Bus::disconnected
                ? QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"nobus"_s)
                : m_bus,
            noLaunch());

        auto outcome = std::make_shared<Outcome>();
        power.sleep(into(outcome));
        // This holds without a bus as well: that failure too is reported from the event loop,
        // never from inside sleep().
        QVERIFY(!outcome->done); // answered later, on the event loop
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 5000); // well before the 25 s D-Bus timeout
        QCOMPARE(outcome->ok, ok);
        if (!ok)
            QVERIFY(!outcome->detail.isEmpty());
        // Only a running mock announces calls, so there is nothing to compare in the other rows.
        if (bus == Bus::withService) {
            QCOMPARE(calls({u"Suspend"_s}), QStringList{u"Suspend "_s + kLogin1Path});
            QCOMPARE(callOf(u"Suspend"_s).args, QVariantList{false}); // never an interactive prompt
        }
        const QStringList lines = m_sim->simConsole().lines();
        // The console has to be empty or hold exactly one line, so a repeated message fails too.
        if (consoleHas.isEmpty())
            QVERIFY2(lines.isEmpty(), qPrintable(lines.join(u'\n')));
        else
            QVERIFY2(lines.size() == 1 && lines.at(0).contains(consoleHas), qPrintable(lines.join(u'\n')));
        QDBusConnection::disconnectFromBus(u"nobus"_s);
    }

    void callsDoNotBlockTheEventLoop()
    {
        QVERIFY(startLogind());
        // This Suspend takes a second to answer, long enough for a blocking call to show.
        QVERIFY(setMethod(kLogin1, kLogin1Path, kManager,
            {u"Suspend"_s, u"b"_s, QString(), u"import time\ntime.sleep(1)"_s}));
        DBusPower power(m_bus, noLaunch());
        bool timerRan = false;
        // Set before the call, so that it falls due while the answer is still outstanding.
        QTimer::singleShot(100, [&] { timerRan = true; });
        auto outcome = std::make_shared<Outcome>();
        QElapsedTimer took;
        took.start();
        power.sleep(into(outcome));
        // Returning within half a second, when the answer takes a whole one, shows that sleep()
        // did not wait for it.
        QVERIFY(took.elapsed() < 500);
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->ok);
        QVERIFY(timerRan); // the timer fired while logind was still busy
    }

    void sleepScriptStartsSystemctl_data()
    {
        QTest::addColumn<bool>("starts");
        QTest::newRow("started") << true;
        QTest::newRow("not started") << false;
    }

    void sleepScriptStartsSystemctl()
    {
        QFETCH(bool, starts);
        QStringList launched;
        DBusPower power(m_bus, [&](const QString &program, const QStringList &arguments, QString *error) {
            launched = QStringList{program} + arguments;
            *error = u"No such file or directory"_s;
            return starts;
        });
        auto outcome = std::make_shared<Outcome>();
        power.runScript(Power::ScriptTask::sleep, into(outcome));
        QVERIFY(outcome->done);
        QCOMPARE(launched, (QStringList{u"systemctl"_s, u"suspend"_s}));
        QCOMPARE(outcome->ok, starts);
        QCOMPARE(outcome->detail, starts ? QString() : u"No such file or directory"_s);
    }

    // The default launcher hands each argument over as it is: no shell splits or interprets it.
    void defaultLauncherPassesArgumentsAsIs()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A shell would split this at the space and the semicolon and would not make one file of
        // that name.
        const QString odd = dir.filePath(u"a b; touch c"_s);
        QString error;
        QVERIFY(DBusPower::startDetached(u"touch"_s, {odd}, &error));
        // The program runs detached, so the file may appear some time after the start was
        // reported.
        QTRY_VERIFY(QFile::exists(odd));
        QVERIFY(!QFile::exists(dir.filePath(u"c"_s)));
        // The odd name has to be the only file in the directory.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);

        // A program that does not exist gives false and a text that says why.
        QVERIFY(!DBusPower::startDetached(dir.filePath(u"missing"_s), {}, &error));
        QVERIFY(!error.isEmpty());
    }

    // Only the two known scripts name a task; no other text, however close, reaches a backend.
    void otherScriptsAreRefused()
    {
        QVERIFY(Power::scriptTask(Power::kEjectDisksScript) == Power::ScriptTask::ejectDisks);
        QVERIFY(Power::scriptTask(Power::kSleepScript) == Power::ScriptTask::sleep);
        QVERIFY(!Power::scriptTask(u"do shell script \"rm -rf ~\""_s));
        QVERIFY(!Power::scriptTask(Power::kSleepScript + u"\ndo shell script \"rm -rf ~\""_s));
        QVERIFY(!Power::scriptTask(QString()));
    }

    void lockScreen_data()
    {
        QTest::addColumn<bool>("logind");
        QTest::addColumn<QString>("byPidCode"); // GetSessionByPID; none: logind lacks it
        QTest::addColumn<QString>("lockCode");
        QTest::addColumn<QString>("lockedSession");
        QTest::addColumn<QString>("consoleHas");
        // dbusmock returns whatever the code assigns to ret, here the object path of session c1.
        QTest::newRow("our session") << true << u"ret = '/org/freedesktop/login1/session/c1'"_s << QString()
                                     << u"c1"_s << QString();
        // When logind knows no session for the process, the session named auto is locked instead.
        QTest::newRow("outside any session") << true
                                             << raising(u"org.freedesktop.login1.NoSessionForPID"_s,
                                                    u"PID 42 does not belong to any known session"_s)
                                             << QString() << u"auto"_s << QString();
        // A logind without the method leads to the same fallback as one that finds no session.
        QTest::newRow("logind without GetSessionByPID")
            << true << QString() << QString() << u"auto"_s << QString();
        // The call to c1 is made and fails; auto is not tried after it, and the error goes to the
        // console.
        QTest::newRow("lock refused")
            << true << u"ret = '/org/freedesktop/login1/session/c1'"_s
            << raising(u"org.freedesktop.DBus.Error.AccessDenied"_s, u"Permission denied"_s) << u"c1"_s
            << u"AccessDenied"_s;
        QTest::newRow("no logind") << false << QString() << QString() << QString() << u"ServiceUnknown"_s;
    }

    void lockScreen()
    {
        QFETCH(bool, logind);
        QFETCH(QString, byPidCode);
        QFETCH(QString, lockCode);
        QFETCH(QString, lockedSession);
        QFETCH(QString, consoleHas);
        if (logind) {
            // Both sessions exist in every row with logind, so locking the wrong one would succeed
            // and show up in the recorded calls.
            QVERIFY(startLogind());
            QVERIFY(addSession(u"c1"_s));
            QVERIFY(addSession(u"auto"_s));
            if (!byPidCode.isEmpty())
                QVERIFY(setMethod(
                    kLogin1, kLogin1Path, kManager, {u"GetSessionByPID"_s, u"u"_s, u"o"_s, byPidCode}));
            if (!lockCode.isEmpty())
                QVERIFY(setMethod(kLogin1, kSessionPath + lockedSession, u"org.freedesktop.login1.Session"_s,
                    {u"Lock"_s, QString(), QString(), lockCode}));
        }
        DBusPower power(m_bus, noLaunch());
        // Drops whatever the setup recorded, so that only calls made by lockScreen() are compared.
        m_calls.clear();
        power.lockScreen();

        if (logind) {
            QStringList expected{u"Lock "_s + kSessionPath + lockedSession};
            // A mock without the method announces no call of it, so the lookup is expected only in
            // rows that define it, and then ahead of Lock.
            if (!byPidCode.isEmpty())
                expected.prepend(u"GetSessionByPID "_s + kLogin1Path);
            // lockScreen() takes no completion, so the calls are polled for; every attempt fetches
            // the latest announcements.
            QTRY_COMPARE(calls({u"GetSessionByPID"_s, u"Lock"_s}), expected);
            if (!byPidCode.isEmpty())
                QCOMPARE(callOf(u"GetSessionByPID"_s).args, QVariantList{quint32(::getpid())});
        }
        if (consoleHas.isEmpty()) {
            QCOMPARE(m_sim->simConsole().lines(), QStringList());
        } else {
            // The line appears only once the error reply is in, so this has to wait as well.
            QTRY_COMPARE(m_sim->simConsole().lines().size(), 1);
            QVERIFY2(m_sim->simConsole().lines().at(0).contains(consoleHas),
                qPrintable(m_sim->simConsole().lines().at(0)));
        }
    }

    // Which drives count as removable disks: each row is one drive with a mounted filesystem,
    // beside the fixed system disk that is never touched.
    void ejectChoosesRemovableDrives_data()
    {
        QTest::addColumn<Drive>("kind");
        QTest::addColumn<bool>("unmounted");
        QTest::addColumn<bool>("ejected");
        QTest::newRow("USB stick") << Drive::usbStick << true << true;
        // Its filesystem is unmounted, but the drive does not claim to be Ejectable, so no Eject
        // follows.
        QTest::newRow("USB hard disk: removable, not ejectable") << Drive::usbHardDisk << true << false;
        QTest::newRow("memory card") << Drive::cardWithMedia << true << true;
        // The reader is Removable and Ejectable like the memory card, but without a medium it is
        // left alone.
        QTest::newRow("empty card reader") << Drive::emptyCardReader << false << false;
        QTest::newRow("internal disk") << Drive::fixedDisk << false << false;
    }

    void ejectChoosesRemovableDrives()
    {
        QFETCH(Drive, kind);
        QFETCH(bool, unmounted);
        QFETCH(bool, ejected);
        QVERIFY(startUDisks());
        // Mounted at / on a fixed disk: the expected calls never include sda1, so touching it
        // fails every row.
        QVERIFY(addDrive(u"system"_s, Drive::fixedDisk));
        QVERIFY(addBlock(u"sda1"_s, u"system"_s, QByteArrayList{"/"}));
        QVERIFY(addDrive(u"other"_s, kind));
        QVERIFY(addBlock(u"sdb1"_s, u"other"_s, QByteArrayList{"/media/user/DISK"}));
        DBusPower power(m_bus, noLaunch());

        auto outcome = eject(power);
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->ok);
        QCOMPARE(outcome->detail, QString());
        // Built in the order the calls have to come: first the unmount, then the eject.
        QStringList expected;
        if (unmounted)
            expected << u"Unmount "_s + kBlocks + u"sdb1"_s;
        if (ejected)
            expected << u"Eject "_s + kDrives + u"other"_s;
        QCOMPARE(calls({u"Unmount"_s, u"Eject"_s}), expected);
    }

    void ejectUnmountsEveryFilesystemBeforeEjecting()
    {
        QVERIFY(startUDisks());
        QVERIFY(addDrive(u"stick"_s, Drive::usbStick));
        // This block device has no Filesystem interface, so no Unmount is expected for it.
        QVERIFY(addBlock(u"sdb"_s, u"stick"_s, std::nullopt)); // the whole disk: a partition table
        QVERIFY(addBlock(u"sdb1"_s, u"stick"_s, QByteArrayList{"/media/user/ONE"}));
        // Mounted in two places, yet one Unmount call is expected for it.
        QVERIFY(addBlock(u"sdb2"_s, u"stick"_s, QByteArrayList{"/media/user/TWO", "/mnt/two"}));
        QVERIFY(addBlock(u"sdb3"_s, u"stick"_s, QByteArrayList{})); // not mounted
        QVERIFY(addDrive(u"card"_s, Drive::cardWithMedia));
        // There is a filesystem but it is not mounted, so the card is ejected without an Unmount.
        QVERIFY(addBlock(u"mmcblk0p1"_s, u"card"_s, QByteArrayList{}));
        QVERIFY(addDrive(u"system"_s, Drive::fixedDisk));
        QVERIFY(addBlock(u"sda1"_s, u"system"_s, QByteArrayList{"/"}));
        DBusPower power(m_bus, noLaunch());

        auto outcome = eject(power);
        QTRY_VERIFY(outcome->done);
        QVERIFY2(outcome->ok, qPrintable(outcome->detail));
        // The card comes first although it was added after the stick. Each drive is finished
        // before the next: sdb1 and sdb2 are both unmounted before their stick is ejected, and
        // sdb3, which is not mounted, is passed over.
        QCOMPARE(calls({u"Unmount"_s, u"Eject"_s}),
            (QStringList{u"Eject "_s + kDrives + u"card"_s, u"Unmount "_s + kBlocks + u"sdb1"_s,
                u"Unmount "_s + kBlocks + u"sdb2"_s, u"Eject "_s + kDrives + u"stick"_s}));
        // The first argument of both methods is the dictionary of options, which has to be
        // unpacked before it can be compared.
        for (const Call &call : std::as_const(m_calls))
            if (call.method == u"Unmount"_s || call.method == u"Eject"_s)
                QCOMPARE(qdbus_cast<QVariantMap>(call.args.value(0)), QVariantMap()); // no options
    }

    void ejectWithNoRemovableDrives()
    {
        QVERIFY(startUDisks());
        QVERIFY(addDrive(u"system"_s, Drive::fixedDisk));
        QVERIFY(addBlock(u"sda1"_s, u"system"_s, QByteArrayList{"/"}));
        DBusPower power(m_bus, noLaunch());
        auto outcome = eject(power);
        QTRY_VERIFY(outcome->done);
        // Finding nothing to eject counts as success, with no detail.
        QVERIFY(outcome->ok);
        QCOMPARE(outcome->detail, QString());
        QCOMPARE(calls({u"Unmount"_s, u"Eject"_s}), QStringList());
    }

    // A failure on one drive leaves that drive in place, is reported, and does not stop the
    // others from being ejected.
    void ejectReportsFailures_data()
    {
        // The first three columns name the one method that is made to fail; the other two say
        // which calls remain and what the report has to contain.
        QTest::addColumn<QString>("failingPath");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QStringList>("expectedCalls");
        QTest::addColumn<QStringList>("detailHas");
        // The first stick's Unmount fails, so it gets no Eject, while the second stick is
        // unmounted and ejected as usual.
        QTest::newRow("busy filesystem")
            << kBlocks + u"sdb1"_s << kFilesystem << u"Unmount"_s
            << QStringList{u"Unmount "_s + kBlocks + u"sdb1"_s, u"Unmount "_s + kBlocks + u"sdb2"_s,
                   u"Eject "_s + kDrives + u"second"_s}
            << QStringList{u"/dev/sdb1"_s, u"target is busy"_s, u"DeviceBusy"_s};
        // Here the first stick is unmounted and only its Eject fails; the call is still recorded,
        // and the second stick follows.
        QTest::newRow("eject refused")
            << kDrives + u"first"_s << u"org.freedesktop.UDisks2.Drive"_s << u"Eject"_s
            << QStringList{u"Unmount "_s + kBlocks + u"sdb1"_s, u"Eject "_s + kDrives + u"first"_s,
                   u"Unmount "_s + kBlocks + u"sdb2"_s, u"Eject "_s + kDrives + u"second"_s}
            << QStringList{u"first"_s, u"target is busy"_s};
    }

    void ejectReportsFailures()
    {
        QFETCH(QString, failingPath);
        QFETCH(QString, interface);
        QFETCH(QString, method);
        QFETCH(QStringList, expectedCalls);
        QFETCH(QStringList, detailHas);
        QVERIFY(startUDisks());
        QVERIFY(addDrive(u"first"_s, Drive::usbStick));
        QVERIFY(addBlock(u"sdb1"_s, u"first"_s, QByteArrayList{"/media/user/FIRST"}));
        QVERIFY(addDrive(u"second"_s, Drive::usbStick));
        QVERIFY(addBlock(u"sdb2"_s, u"second"_s, QByteArrayList{"/media/user/SECOND"}));
        // Replaces one of the methods that addDrive() and addBlock() set up to succeed, so it has
        // to come after them.
        QVERIFY(setMethod(kUDisks, failingPath, interface,
            {method, u"a{sv}"_s, QString(),
                raising(u"org.freedesktop.UDisks2.Error.DeviceBusy"_s, u"Error: target is busy"_s)}));
        DBusPower power(m_bus, noLaunch());

        auto outcome = eject(power);
        QTRY_VERIFY(outcome->done);
        // One failed drive makes the whole outcome a failure, even though the second stick was
        // ejected.
        QVERIFY(!outcome->ok);
        for (const QString &part : detailHas)
            QVERIFY2(outcome->detail.contains(part), qPrintable(outcome->detail));
        QCOMPARE(calls({u"Unmount"_s, u"Eject"_s}), expectedCalls);
    }

    void ejectWithoutUDisks()
    {
        // No mock is started and cleanup() has stopped earlier ones, so the name has no owner and
        // the bus itself answers with an error.
        DBusPower power(m_bus, noLaunch());
        auto outcome = eject(power);
        // Even this failure arrives through the event loop and not during the call.
        QVERIFY(!outcome->done);
        QTRY_VERIFY(outcome->done);
        QVERIFY(!outcome->ok);
        QVERIFY2(outcome->detail.contains(u"ServiceUnknown"_s), qPrintable(outcome->detail));
    }

    // A backend destroyed while its calls are under way drops their answers instead of
    // calling back into freed objects.
    void destroyedWhileCallsAreUnderWay()
    {
        QVERIFY(startLogind());
        // The answer takes 0.3 seconds, so the backend is gone before it can arrive.
        QVERIFY(setMethod(kLogin1, kLogin1Path, kManager,
            {u"Suspend"_s, u"b"_s, QString(), u"import time\ntime.sleep(0.3)"_s}));
        auto outcome = std::make_shared<Outcome>();
        auto power = std::make_unique<DBusPower>(m_bus, noLaunch());
        power->sleep(into(outcome));
        // Destroyed straight after the request, with no event loop run in between.
        power.reset();
        // Shows that the request did go out, so the missing answer below is not for want of a
        // call.
        QTRY_COMPARE(calls({u"Suspend"_s}).size(), 1);
        // Half a second outlasts the 0.3 seconds Suspend takes, and the event loop runs meanwhile,
        // so the reply has time to arrive and be dropped.
        QTest::qWait(500);
        QVERIFY(!outcome->done);
    }
};

QTEST_GUILESS_MAIN(DBusPowerTest)
#include "dbuspowertest.moc"
