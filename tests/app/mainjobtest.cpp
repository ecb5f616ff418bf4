// The program itself, started as a user would, on the Linux platform: keys typed on a keyboard
// node fire a stored shortcut, whose application starts, and the count reaches the store.

#include "pipekeyboard.h"

#include "engine/shortcutjson.h"
#include "platform/console.h"
#include "platform/linux/plistuserdefaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace PipeKeyboard;

class MainJobTest : public QObject
{
    Q_OBJECT

private slots:
    void typedShortcutLaunchesItsApplication()
    {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QDir dir(home.path());
        QVERIFY(dir.mkpath(u"config/tarnello"_s) && dir.mkpath(u"input"_s) && dir.mkpath(u"runtime"_s));
        QFile::setPermissions(
            dir.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // The application of the shortcut: a desktop entry that leaves a marker.
        const QString marker = dir.filePath(u"launched"_s);
        const QString entry = dir.filePath(u"marker.desktop"_s);
        QFile desktop(entry);
        QVERIFY(desktop.open(QIODevice::WriteOnly));
        desktop.write(
            "[Desktop Entry]\nType=Application\nName=Marker\nExec=/usr/bin/touch " + marker.toUtf8() + "\n");
        desktop.close();

        {
            QuietConsole console;
            PlistUserDefaults store(dir.filePath(u"config/tarnello/defaults.plist"_s), console);
            Shortcut s;
            s.id = u"6A0F2C11-0000-4000-8000-000000000001"_s;
            s.keys = {u"Command"_s, u"J"_s};
            s.action = ShortcutAction::openApplication(entry);
            Shortcut louder;
            louder.id = u"6A0F2C11-0000-4000-8000-000000000002"_s;
            louder.keys = {u"Command"_s, u"K"_s};
            louder.action = ShortcutAction::systemAction(SystemActionType::volumeUp);
            store.setData(u"Shortcuts"_s, ShortcutJson::encode({s, louder}));
            // Past the first launch: the window opens on the main view, which starts the engine.
            store.setBool(u"hasSelectedLanguage"_s, true);
            store.setBool(u"appHasLaunchedBefore"_s, true);
            store.flush();
        }

        // One keyboard whose node is a pipe: read end for the program, write end for us.
        QFile devices(dir.filePath(u"devices"_s));
        QVERIFY(devices.open(QIODevice::WriteOnly));
        devices.write(kKeyboard);
        devices.close();
        const QByteArray node = dir.filePath(u"input/event0"_s).toUtf8();
        QCOMPARE(mkfifo(node.constData(), 0600), 0);
        // Opened read-write, so the program never sees the pipe's end while we hold it.
        const int keyboard = open(node.constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(keyboard >= 0);
        QFile uinput(dir.filePath(u"uinput"_s));
        QVERIFY(uinput.open(QIODevice::WriteOnly));
        uinput.close();

        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_CONFIG_HOME"_s, dir.filePath(u"config"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, dir.filePath(u"runtime"_s));
        env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        env.insert(u"TARNELLO_INPUT_DEVICES"_s, dir.filePath(u"devices"_s));
        env.insert(u"TARNELLO_INPUT_DIR"_s, dir.filePath(u"input"_s));
        env.insert(u"TARNELLO_UINPUT"_s, dir.filePath(u"uinput"_s));
        env.remove(u"TARNELLO_LOG_KEYS"_s);
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(TARNELLO_BINARY), {});
        QVERIFY(program.waitForStarted());
        // The socket of the one-process-per-session rule appears once the program is up.
        QTRY_VERIFY_WITH_TIMEOUT(
            QFile::exists(dir.filePath(u"runtime/tarnello-"_s) + QString::number(getuid()) + u".socket"_s),
            10000);
        QTest::qWait(300); // monitoring starts on the loop's first turn

        QVERIFY(writeKey(keyboard, KEY_LEFTMETA, 1));
        QVERIFY(writeKey(keyboard, KEY_J, 1));
        QVERIFY(writeKey(keyboard, KEY_J, 0));
        QVERIFY(writeKey(keyboard, KEY_LEFTMETA, 0));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);

        // Volume up goes through the audio plugin to the session's sound server.
        const bool sound = !qEnvironmentVariableIsEmpty("PULSE_SERVER");
        if (sound) {
            QCOMPARE(QProcess::execute(u"pactl"_s, {u"set-sink-volume"_s, u"@DEFAULT_SINK@"_s, u"50%"_s}), 0);
            QVERIFY(writeKey(keyboard, KEY_LEFTMETA, 1));
            QVERIFY(writeKey(keyboard, KEY_K, 1));
            QVERIFY(writeKey(keyboard, KEY_K, 0));
            QVERIFY(writeKey(keyboard, KEY_LEFTMETA, 0));
            const auto volume = [] {
                QProcess pactl;
                pactl.start(u"pactl"_s, {u"get-sink-volume"_s, u"@DEFAULT_SINK@"_s});
                pactl.waitForFinished();
                return QString::fromUtf8(pactl.readAllStandardOutput());
            };
            QTRY_VERIFY2_WITH_TIMEOUT(volume().contains(u"60%"_s), qPrintable(volume()), 10000);
        }

        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        const QString output = QString::fromUtf8(program.readAll());
        QCOMPARE(program.exitCode(), 0);
        close(keyboard);
        QVERIFY2(output.contains(u"ShortcutService - 监控已启动"_s), qPrintable(output));
        // No keystroke reached the console.
        QVERIFY2(!output.contains(u"keycode="_s), qPrintable(output));

        QuietConsole console;
        PlistUserDefaults store(dir.filePath(u"config/tarnello/defaults.plist"_s), console);
        const auto stored = ShortcutJson::decode(store.data(u"Shortcuts"_s).value_or(QByteArray()));
        QVERIFY(stored.shortcuts);
        QCOMPARE(stored.shortcuts->first().usageCount, qint64(1));
    }
};

QTEST_GUILESS_MAIN(MainJobTest)
#include "mainjobtest.moc"
