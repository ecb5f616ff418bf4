#include "platform/linux/dbuspower.h"

#include "platform/console.h"
#include "platform/consolelines.h"
#include "platform/platform.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QProcess>
#include <QStringBuilder>

#include <memory>
#include <unistd.h>

using ConsoleLines::say;

namespace {
const QString kLogin1 = QStringLiteral("org.freedesktop.login1");
const QString kLogin1Path = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
// logind reads "auto" as the caller's own session or, for a caller outside any session (an
// application started by the user's service manager), the user's graphical session.
const QString kAutoSession = QStringLiteral("/org/freedesktop/login1/session/auto");

const QString kUDisks = QStringLiteral("org.freedesktop.UDisks2");
const QString kUDisksPath = QStringLiteral("/org/freedesktop/UDisks2");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");

const QString kLogPrefix = QStringLiteral("Power - ");

// An unmount returns only once the drive's write cache is flushed, which on a slow stick takes
// minutes. The calls are asynchronous, so waiting that long holds nothing up.
constexpr int kDiskCallTimeoutMs = 10 * 60 * 1000;

using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;
using ReplyHandler = std::function<void(const QDBusMessage &reply, const QDBusError &error)>;

QString describe(const QDBusError &error)
{
    if (error.message().isEmpty())
        return error.name();
    return error.message() % QStringLiteral(" (") % error.name() % u')';
}

// Sends the call without waiting for it; `handler` runs on the event loop with the reply, or
// with the error when there is one. A call that could not even be sent (no connection) fails
// the same way, a turn of the event loop later.
void send(const QDBusConnection &bus, QObject *context, const QDBusMessage &message, ReplyHandler handler,
    int timeoutMs = -1)
{
    // Without a connection QtDBus hands back a pending call that never finishes, so its
    // watcher would never report: the failure is reported here instead.
    if (!bus.isConnected()) {
        // Whatever stopped the connection (no bus at the address, say), nothing was sent.
        const QString why = bus.lastError().isValid() ? bus.lastError().message() : QString();
        const QDBusError error(
            QDBusError::Disconnected, why.isEmpty() ? QStringLiteral("Not connected to D-Bus server") : why);
        QMetaObject::invokeMethod(
            context, [handler = std::move(handler), error] { handler(QDBusMessage(), error); },
            Qt::QueuedConnection);
        return;
    }
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
        [handler = std::move(handler)](QDBusPendingCallWatcher *call) {
            call->deleteLater();
            handler(call->reply(), call->isError() ? call->error() : QDBusError());
        });
}

// UDisks2 gives file names as NUL-terminated byte strings ("ay"), lists of them as "aay".
QString byteString(QByteArray bytes)
{
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return QFile::decodeName(bytes);
}

QStringList byteStrings(const QVariant &value)
{
    QStringList strings;
    if (value.userType() != qMetaTypeId<QDBusArgument>())
        return strings;
    const QDBusArgument arg = value.value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("aay"))
        return strings;
    arg.beginArray();
    while (!arg.atEnd()) {
        QByteArray bytes;
        arg >> bytes;
        if (const QString s = byteString(bytes); !s.isEmpty())
            strings.append(s);
    }
    arg.endArray();
    return strings;
}

struct MountedFilesystem
{
    QString path;
    QString device;
};

struct RemovableDrive
{
    QString path;
    bool ejectable = false;
    QList<MountedFilesystem> filesystems;
};

// The drives a user would call removable disks, each with its mounted filesystems.
QList<RemovableDrive> removableDrives(const ManagedObjects &objects)
{
    QList<RemovableDrive> drives;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto drive = it->constFind(kDrive);
        if (drive == it->cend())
            continue;
        const bool ejectable = drive->value(QStringLiteral("Ejectable")).toBool();
        const bool mediaRemovable = drive->value(QStringLiteral("MediaRemovable")).toBool();
        if (!ejectable && !mediaRemovable && !drive->value(QStringLiteral("Removable")).toBool())
            continue;
        // An empty card slot or disc drive holds no disk: ejecting it would only open the tray.
        if (mediaRemovable && !drive->value(QStringLiteral("MediaAvailable"), true).toBool())
            continue;
        drives.append({it.key().path(), ejectable, {}});
    }
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const auto block = it->constFind(kBlock);
        const auto filesystem = it->constFind(kFilesystem);
        if (block == it->cend() || filesystem == it->cend()
            || byteStrings(filesystem->value(QStringLiteral("MountPoints"))).isEmpty())
            continue;
        const QString drivePath = block->value(QStringLiteral("Drive")).value<QDBusObjectPath>().path();
        for (RemovableDrive &drive : drives) {
            if (drive.path == drivePath) {
                const QString device = byteString(block->value(QStringLiteral("Device")).toByteArray());
                drive.filesystems.append({it.key().path(), device.isEmpty() ? it.key().path() : device});
            }
        }
    }
    return drives;
}

// One eject of every removable disk: the drives one after another. Every mounted filesystem of
// a drive is unmounted first, and the drive is ejected only when all of them came off, so a
// busy filesystem is never pulled away from under its users.
class EjectRun : public std::enable_shared_from_this<EjectRun>
{
public:
    EjectRun(
        QDBusConnection bus, QObject *context, QList<RemovableDrive> drives, Power::Completion completion)
        : m_bus(std::move(bus))
        , m_context(context)
        , m_drives(std::move(drives))
        , m_completion(std::move(completion))
    { }

    void nextDrive()
    {
        if (++m_drive >= m_drives.size()) {
            m_completion(m_errors.isEmpty(), m_errors.join(QStringLiteral("; ")));
            return;
        }
        m_filesystem = -1;
        m_driveFailed = false;
        unmountNext();
    }

private:
    void unmountNext()
    {
        const RemovableDrive &drive = m_drives.at(m_drive);
        if (++m_filesystem >= drive.filesystems.size()) {
            eject();
            return;
        }
        const MountedFilesystem &filesystem = drive.filesystems.at(m_filesystem);
        call(filesystem.path, kFilesystem, QStringLiteral("Unmount"),
            [this, device = filesystem.device](const QDBusError &error) {
                if (error.isValid()) {
                    m_errors.append(device % QStringLiteral(": ") % describe(error));
                    m_driveFailed = true;
                }
                unmountNext();
            });
    }

    void eject()
    {
        const RemovableDrive &drive = m_drives.at(m_drive);
        // A drive that is removable but not ejectable (a USB hard disk, say) is safe to unplug
        // once its filesystems are off; UDisks2 would refuse Eject on it.
        if (m_driveFailed || !drive.ejectable) {
            nextDrive();
            return;
        }
        const QString name = drive.path.section(u'/', -1);
        call(drive.path, kDrive, QStringLiteral("Eject"), [this, name](const QDBusError &error) {
            if (error.isValid())
                m_errors.append(name % QStringLiteral(": ") % describe(error));
            nextDrive();
        });
    }

    // Calls a UDisks2 method that takes only an options dictionary, and passes none.
    void call(const QString &path, const QString &interface, const QString &method,
        std::function<void(const QDBusError &)> then)
    {
        QDBusMessage message = QDBusMessage::createMethodCall(kUDisks, path, interface, method);
        message << QVariantMap();
        send(
            m_bus, m_context, message,
            [self = shared_from_this(), then = std::move(then)](
                const QDBusMessage &, const QDBusError &error) { then(error); },
            kDiskCallTimeoutMs);
    }

    QDBusConnection m_bus;
    QObject *m_context;
    QList<RemovableDrive> m_drives;
    Power::Completion m_completion;
    qsizetype m_drive = -1;
    qsizetype m_filesystem = -1;
    bool m_driveFailed = false;
    QStringList m_errors;
};
} // namespace

DBusPower::DBusPower(QDBusConnection systemBus, Launcher launch)
    : m_bus(std::move(systemBus))
    , m_launch(std::move(launch))
{ }

DBusPower::~DBusPower() = default;

void DBusPower::sleep(Completion completion)
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(kLogin1, kLogin1Path, kManager, QStringLiteral("Suspend"));
    // Not interactive: a key press has nobody in front of a password prompt.
    message << false;
    send(m_bus, &m_calls, message,
        [completion = std::move(completion)](const QDBusMessage &, const QDBusError &error) {
            if (!error.isValid()) {
                if (completion)
                    completion(true, QString());
                return;
            }
            if (requestNotMade(error)) {
                if (completion)
                    completion(false, describe(error));
                return;
            }
            // logind heard the request and said no (no permission, an inhibitor). That is a
            // sleep command that ran and failed: the fallback would run `systemctl suspend`, which
            // asks the same logind the same question, so it is not tried. The refusal is written here
            // because the caller reports only whether the request was made.
            say(kLogPrefix % QStringLiteral("系统拒绝了睡眠请求: ") % describe(error));
            if (completion)
                completion(true, QString());
        });
}

void DBusPower::runScript(ScriptTask task, Completion completion)
{
    if (!completion)
        completion = [](bool, const QString &) {};
    switch (task) {
    case ScriptTask::ejectDisks: ejectRemovableDrives(std::move(completion)); return;
    case ScriptTask::sleep: {
        QString error;
        const bool started = m_launch(QStringLiteral("systemctl"), {QStringLiteral("suspend")}, &error);
        completion(started, started ? QString() : error);
        return;
    }
    }
}

void DBusPower::ejectRemovableDrives(Completion completion)
{
    const QDBusMessage message = QDBusMessage::createMethodCall(kUDisks, kUDisksPath,
        QStringLiteral("org.freedesktop.DBus.ObjectManager"), QStringLiteral("GetManagedObjects"));
    send(m_bus, &m_calls, message,
        [this, completion = std::move(completion)](const QDBusMessage &reply, const QDBusError &error) {
            if (error.isValid()) {
                completion(false, describe(error));
                return;
            }
            if (reply.signature() != QLatin1String("a{oa{sa{sv}}}")) {
                completion(false, QStringLiteral("unexpected answer from UDisks2: ") % reply.signature());
                return;
            }
            const auto objects = qdbus_cast<ManagedObjects>(reply.arguments().value(0));
            auto run = std::make_shared<EjectRun>(m_bus, &m_calls, removableDrives(objects), completion);
            run->nextDrive();
        });
}

void DBusPower::lockScreen()
{
    QDBusMessage message
        = QDBusMessage::createMethodCall(kLogin1, kLogin1Path, kManager, QStringLiteral("GetSessionByPID"));
    message << quint32(::getpid());
    send(m_bus, &m_calls, message, [this](const QDBusMessage &reply, const QDBusError &error) {
        const QString session
            = error.isValid() ? QString() : reply.arguments().value(0).value<QDBusObjectPath>().path();
        // Outside a session of our own logind names none for us; "auto" then finds the user's.
        // Should logind be missing altogether, the Lock call reports that.
        lockSession(session.isEmpty() ? kAutoSession : session);
    });
}

void DBusPower::lockSession(const QString &sessionPath)
{
    const QDBusMessage message
        = QDBusMessage::createMethodCall(kLogin1, sessionPath, kSession, QStringLiteral("Lock"));
    send(m_bus, &m_calls, message, [](const QDBusMessage &, const QDBusError &error) {
        if (error.isValid())
            say(kLogPrefix % QStringLiteral("锁定屏幕失败: ") % describe(error));
    });
}

bool DBusPower::startDetached(const QString &program, const QStringList &arguments, QString *error)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached())
        return true;
    if (error)
        *error = process.errorString();
    return false;
}

bool DBusPower::requestNotMade(const QDBusError &error)
{
    switch (error.type()) {
    case QDBusError::ServiceUnknown: // nobody owns the name and nothing could start it
    case QDBusError::NoReply: // sent, but no answer before the timeout
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
    case QDBusError::Disconnected: // no bus, or it went away
    case QDBusError::NoServer:
    case QDBusError::NoNetwork:
    case QDBusError::BadAddress:
    case QDBusError::LimitsExceeded:
    case QDBusError::NoMemory:
    case QDBusError::InternalError: // QtDBus could not build or send the message
    case QDBusError::UnknownObject: // something else owns the name, or an older service
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod: return true;
    default:
        // Bus activation of the service failed, which QtDBus has no error type for.
        return error.name().startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."))
            || error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
    }
}
