#pragma once

// What the benchmarks that start the program share: a home folder laid out as a user's (a
// store with shortcuts, past the first launch; one keyboard whose event node is a pipe; a FIFO
// for the program's stdout), and readings of a running process.

#include "engine/shortcutjson.h"
#include "platform/console.h"
#include "platform/linux/plistuserdefaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace ProgramHome {

class QuietConsole : public Console
{
public:
    QuietConsole()
        : Console(false)
    { }
    void putLine(const QString &) override { }
};

inline const char kKeyboard[] = "I: Bus=0005 Vendor=05ac Product=0256 Version=0001\n"
                                "N: Name=\"Bench Bluetooth Keyboard\"\n"
                                "P: Phys=\n"
                                "S: Sysfs=/devices/virtual/misc/uhid/0005:05AC:0256.0001/input/input9\n"
                                "U: Uniq=aa:bb:cc:dd:ee:ff\n"
                                "H: Handlers=sysrq kbd leds event0\n"
                                "B: PROP=0\n"
                                "B: EV=120013\n"
                                "B: KEY=1000000000007 ff9f207ac14057ff febeffdfffefffff fffffffffffffffe\n"
                                "B: MSC=10\n\n";

inline qint64 residentKilobytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// CPU time (user and system) a process has used, in milliseconds.
inline qint64 cpuMilliseconds(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // The fields after the command name, which may hold spaces, closed by the last ')'.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const qint64 ticks = fields[11].toLongLong() + fields[12].toLongLong();
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

inline qint64 monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

struct Home
{
    // How many shortcuts the store holds.
    int shortcutCount = 100;
    // False for a first start: no language chosen yet, so the window opens on the language picker.
    bool languageChosen = true;
    QTemporaryDir dir;
    int keyboard = -1;
    int console = -1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    bool make()
    {
        const QDir d(dir.path());
        if (!d.mkpath(QStringLiteral("config/tarnello")) || !d.mkpath(QStringLiteral("input"))
            || !d.mkpath(QStringLiteral("runtime")))
            return false;
        QFile::setPermissions(
            d.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            QuietConsole console;
            PlistUserDefaults store(d.filePath(QStringLiteral("config/tarnello/defaults.plist")), console);
            QList<Shortcut> list;
            for (int i = 0; i < shortcutCount; ++i) {
                Shortcut s;
                s.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
                s.keys = {QStringLiteral("Command"), QStringLiteral("Option"), QString::number(i % 10),
                    QString(QChar(u'A' + (i / 10) % 26)), QString::number(i / 260)};
                s.action = ShortcutAction::openWebsite(
                    QStringLiteral("https://example.org/") + QString::number(i));
                list.append(s);
            }
            store.setData(QStringLiteral("Shortcuts"), ShortcutJson::encode(list));
            // Past the first launch: the window opens on the main view, which starts the engine.
            if (languageChosen) {
                store.setBool(QStringLiteral("hasSelectedLanguage"), true);
                store.setBool(QStringLiteral("appHasLaunchedBefore"), true);
            }
            store.flush();
        }
        QFile devices(d.filePath(QStringLiteral("devices")));
        if (!devices.open(QIODevice::WriteOnly) || devices.write(kKeyboard) < 0)
            return false;
        devices.close();
        const QByteArray node = d.filePath(QStringLiteral("input/event0")).toUtf8();
        if (mkfifo(node.constData(), 0600) != 0)
            return false;
        keyboard = open(node.constData(), O_RDWR | O_CLOEXEC);
        // Opened for reading first, so that the program's open for writing does not wait.
        if (mkfifo(consolePath().toUtf8().constData(), 0600) != 0)
            return false;
        console = open(consolePath().toUtf8().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QFile uinput(d.filePath(QStringLiteral("uinput")));
        if (!uinput.open(QIODevice::WriteOnly))
            return false;
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), d.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), d.filePath(QStringLiteral("runtime")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("TARNELLO_INPUT_DEVICES"), d.filePath(QStringLiteral("devices")));
        env.insert(QStringLiteral("TARNELLO_INPUT_DIR"), d.filePath(QStringLiteral("input")));
        env.insert(QStringLiteral("TARNELLO_UINPUT"), d.filePath(QStringLiteral("uinput")));
        env.remove(QStringLiteral("TARNELLO_LOG_KEYS"));
        return keyboard >= 0 && console >= 0;
    }
    [[nodiscard]] QString consolePath() const { return QDir(dir.path()).filePath(QStringLiteral("console")); }
    ~Home()
    {
        if (keyboard >= 0)
            close(keyboard);
        if (console >= 0)
            close(console);
    }
};

inline bool start(
    QProcess &process, const QString &program, const QProcessEnvironment &env, const QString &output)
{
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(output);
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, {});
    return process.waitForStarted();
}

inline void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
}

} // namespace ProgramHome
