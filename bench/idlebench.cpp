// The program at rest, started as a user would on the Linux platform with 100 stored shortcuts
// and one keyboard (a pipe standing in for its event node):
//  - wakeups: context switches of all its threads over 10 s with no input and no pending work
//    (no polling timer anywhere means none at all);
//  - resident memory next to an empty Qt GUI application started in the same run.

#include "engine/shortcutjson.h"
#include "platform/console.h"
#include "platform/linux/plistuserdefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class QuietConsole : public Console
{
public:
    QuietConsole() : Console(false) { }
    void putLine(const QString &) override { }
};

const char kKeyboard[] = "I: Bus=0005 Vendor=05ac Product=0256 Version=0001\n"
                         "N: Name=\"Bench Bluetooth Keyboard\"\n"
                         "P: Phys=\n"
                         "S: Sysfs=/devices/virtual/misc/uhid/0005:05AC:0256.0001/input/input9\n"
                         "U: Uniq=aa:bb:cc:dd:ee:ff\n"
                         "H: Handlers=sysrq kbd leds event0\n"
                         "B: PROP=0\n"
                         "B: EV=120013\n"
                         "B: KEY=1000000000007 ff9f207ac14057ff febeffdfffefffff fffffffffffffffe\n"
                         "B: MSC=10\n\n";

// Sum of the context switches of every thread of a process.
qint64 contextSwitches(qint64 pid)
{
    qint64 total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}

qint64 residentKilobytes(qint64 pid)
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

struct Home
{
    QTemporaryDir dir;
    int keyboard = -1;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    bool make()
    {
        const QDir d(dir.path());
        if (!d.mkpath(QStringLiteral("config/tarnello")) || !d.mkpath(QStringLiteral("input"))
            || !d.mkpath(QStringLiteral("runtime")))
            return false;
        QFile::setPermissions(d.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        {
            QuietConsole console;
            PlistUserDefaults store(d.filePath(QStringLiteral("config/tarnello/defaults.plist")), console);
            QList<Shortcut> list;
            for (int i = 0; i < 100; ++i) {
                Shortcut s;
                s.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
                s.keys = {QStringLiteral("Command"), QStringLiteral("Option"), QString::number(i % 10),
                          QString(QChar(u'A' + i / 10))};
                s.action = ShortcutAction::openWebsite(QStringLiteral("https://example.org/") + QString::number(i));
                list.append(s);
            }
            store.setData(QStringLiteral("Shortcuts"), ShortcutJson::encode(list));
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
        return keyboard >= 0;
    }
    ~Home()
    {
        if (keyboard >= 0)
            close(keyboard);
    }
};

bool startAndSettle(QProcess &process, const QString &program, const QProcessEnvironment &env)
{
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, {});
    if (!process.waitForStarted())
        return false;
    QThread::sleep(3); // start-up work done, steady state
    return process.state() == QProcess::Running;
}

void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
}

void BM_IdleProgram(benchmark::State &state)
{
    Home home;
    if (!home.make()) {
        state.SkipWithError("could not lay out the fixture home");
        return;
    }
    for (auto _ : state) {
        QProcess program;
        if (!startAndSettle(program, QStringLiteral(TARNELLO_BINARY), home.env)) {
            state.SkipWithError("the program did not start");
            return;
        }
        const qint64 pid = program.processId();
        const qint64 before = contextSwitches(pid);
        QThread::sleep(10);
        const qint64 after = contextSwitches(pid);
        const qint64 rss = residentKilobytes(pid);
        stop(program);

        QProcess empty;
        if (!startAndSettle(empty, QStringLiteral(EMPTY_QT_APP), home.env)) {
            state.SkipWithError("the empty Qt application did not start");
            return;
        }
        const qint64 emptyRss = residentKilobytes(empty.processId());
        stop(empty);

        state.counters["idle_wakeups_10s"] = double(after - before);
        state.counters["rss_kb"] = double(rss);
        state.counters["empty_qt_rss_kb"] = double(emptyRss);
        state.counters["rss_ratio"] = emptyRss > 0 ? double(rss) / double(emptyRss) : 0;
    }
}
BENCHMARK(BM_IdleProgram)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
