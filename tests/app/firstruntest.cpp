// A new user's first run of the program itself, on the Linux backends, under the window manager
// of the test X server, driven from outside with the X server's own clicks and keys: the
// language picker, the onboarding, the main view with its permission alerts, the settings, a
// shortcut recorded, saved and typed on a keyboard node made of a pipe, the window closed; then
// a second start straight into the main view.

#include "pipekeyboard.h"

#include "engine/shortcutjson.h"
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

namespace {

// How long a closed program may take to end.
constexpr int kExitWaitMs = 60000;

struct Shown
{
    QString window; // objectName of its window, "-" for the main window
    QString name;
    QRect rect; // on the screen
    QString text;
    QRect seen; // the part that is not clipped away
    qulonglong winId = 0;
    bool active = false;
};

// What the program's probe says is on the screen now.
QList<Shown> readProbe(const QString &path)
{
    QFile file(path);
    QList<Shown> shown;
    if (!file.open(QIODevice::ReadOnly))
        return shown;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u'\t');
        if (f.value(0) == u"window" && f.size() >= 9) {
            const QRect frame(f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt());
            shown.append({f[1], u"#window"_s, frame, f[2], frame, f[8].toULongLong(), f[7] == u"1"});
        } else if (f.value(0) == u"item" && f.size() >= 12) {
            shown.append({f[1], f[2], QRect(f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt()), f[7],
                QRect(f[8].toInt(), f[9].toInt(), f[10].toInt(), f[11].toInt())});
        }
    }
    return shown;
}

bool run(const QString &program, const QStringList &arguments)
{
    return QProcess::execute(program, arguments) == 0;
}

} // namespace

class FirstRunTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;
    QProcessEnvironment m_env;
    QString m_probe;
    int m_keyboard = -1;

    QString path(const QString &name) const { return QDir(m_home->path()).filePath(name); }

    std::optional<Shown> find(const QString &window, const QString &name) const
    {
        for (const Shown &s : readProbe(m_probe)) {
            if (s.window == window && s.name == name)
                return s;
        }
        return std::nullopt;
    }
    // The item once it is shown and has stopped moving (screens fade and slide in).
    std::optional<Shown> waitFor(const QString &window, const QString &name, int timeout = 10000) const
    {
        std::optional<Shown> last;
        int steady = 0;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < timeout) {
            const std::optional<Shown> now = find(window, name);
            steady = now && last && now->rect == last->rect && now->rect.isValid() ? steady + 1 : 0;
            if (steady >= 3)
                return now;
            last = now;
            QTest::qWait(100);
        }
        return std::nullopt;
    }
    [[nodiscard]] bool click(const QString &window, const QString &name) const
    {
        std::optional<Shown> item = waitFor(window, name);
        // Out of sight in a scrolling view: the wheel brings it in, as a user would.
        for (int turn = 0; item && turn < 20; ++turn) {
            const std::optional<Shown> frame = find(window, u"#window"_s);
            if (!frame || item->seen == item->rect)
                break;
            const QPoint middle = frame->rect.center();
            const bool down = item->rect.center().y() > item->seen.center().y() || item->seen.isEmpty();
            if (!run(u"xdotool"_s,
                    {u"mousemove"_s, QString::number(middle.x()), QString::number(middle.y()), u"click"_s,
                        down ? u"5"_s : u"4"_s}))
                return false;
            item = waitFor(window, name);
        }
        if (!item)
            return false;
        const QPoint centre = item->rect.center();
        return run(u"xdotool"_s,
            {u"mousemove"_s, QString::number(centre.x()), QString::number(centre.y()), u"click"_s, u"1"_s});
    }
    // Keys as the X server delivers them, to the window that has the focus.
    [[nodiscard]] bool press(const QString &keys) const { return run(u"xdotool"_s, {u"key"_s, keys}); }
    [[nodiscard]] bool waitActive(const QString &window) const
    {
        return QTest::qWaitFor(
            [&] {
                const std::optional<Shown> w = find(window, u"#window"_s);
                return w && w->active;
            },
            10000);
    }
    [[nodiscard]] qulonglong windowId(const QString &window) const
    {
        const std::optional<Shown> w = find(window, u"#window"_s);
        return w ? w->winId : 0;
    }
    void start(QProcess &program) const
    {
        program.setProcessEnvironment(m_env);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QStringLiteral(TARNELLO_BINARY), {});
    }
    void typeOnKeyboard(std::initializer_list<quint16> keys) const
    {
        for (quint16 key : keys)
            QVERIFY(writeKey(m_keyboard, key, 1));
        for (auto it = std::rbegin(keys); it != std::rend(keys); ++it)
            QVERIFY(writeKey(m_keyboard, *it, 0));
    }
    // With TARNELLO_FIRSTRUN_SHOTS naming a folder, the whole X screen, decorations included,
    // to look at (ImageMagick's import).
    void shot(const QString &name) const
    {
        const QString dir = qEnvironmentVariable("TARNELLO_FIRSTRUN_SHOTS");
        if (dir.isEmpty())
            return;
        QTest::qWait(600);
        (void)run(u"import"_s, {u"-window"_s, u"root"_s, dir + u'/' + name + u".png"_s});
    }
    // The window manager's close button.
    [[nodiscard]] bool closeWindow(const QString &window) const
    {
        const qulonglong id = windowId(window);
        return id && run(u"wmctrl"_s, {u"-i"_s, u"-c"_s, QString::number(id)});
    }

private slots:
    void initTestCase()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        const QDir dir(m_home->path());
        for (const char *folder : {"config", "cache", "data/applications", "input", "runtime"})
            QVERIFY(dir.mkpath(QString::fromLatin1(folder)));
        QFile::setPermissions(path(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The permission's help page opens in the "browser" of this home: a desktop entry that
        // leaves a marker.
        QFile entry(path(u"data/applications/helpviewer.desktop"_s));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write(
            "[Desktop Entry]\nType=Application\nName=Help viewer\nMimeType=text/html;\nExec=/usr/bin/touch "
            + path(u"help-opened"_s).toUtf8() + "\n");
        entry.close();
        QFile mimeapps(path(u"config/mimeapps.list"_s));
        QVERIFY(mimeapps.open(QIODevice::WriteOnly));
        mimeapps.write("[Default Applications]\ntext/html=helpviewer.desktop\n");
        mimeapps.close();

        QFile devices(path(u"devices"_s));
        QVERIFY(devices.open(QIODevice::WriteOnly));
        devices.write(kKeyboard);
        devices.close();
        const QByteArray node = path(u"input/event0"_s).toUtf8();
        QCOMPARE(mkfifo(node.constData(), 0600), 0);
        m_keyboard = open(node.constData(), O_RDWR | O_CLOEXEC);
        QVERIFY(m_keyboard >= 0);

        m_probe = path(u"probe"_s);
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(u"HOME"_s, m_home->path());
        m_env.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        m_env.insert(u"XDG_CACHE_HOME"_s, path(u"cache"_s));
        m_env.insert(u"XDG_DATA_HOME"_s, path(u"data"_s));
        // The system's folders after ours, for the MIME database that tells a page's type.
        m_env.insert(u"XDG_DATA_DIRS"_s, path(u"data"_s) + u":/usr/local/share:/usr/share"_s);
        m_env.insert(u"XDG_RUNTIME_DIR"_s, path(u"runtime"_s));
        m_env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        m_env.insert(u"LANGUAGE"_s, u"en"_s);
        m_env.insert(u"TARNELLO_INPUT_DEVICES"_s, path(u"devices"_s));
        m_env.insert(u"TARNELLO_INPUT_DIR"_s, path(u"input"_s));
        // No input permission yet: the virtual keyboard's node is not there.
        m_env.insert(u"TARNELLO_UINPUT"_s, path(u"uinput"_s));
        m_env.insert(u"TARNELLO_TEST_PROBE"_s, m_probe);
        m_env.remove(u"TARNELLO_LOG_KEYS"_s);
    }
    void cleanupTestCase()
    {
        if (m_keyboard >= 0)
            close(m_keyboard);
    }

    void firstRunThenSecondStart()
    {
        QProcess program;
        start(program);
        QVERIFY(program.waitForStarted());
        const auto alive = [&] { return program.state() == QProcess::Running; };
        const auto output = [&] { return QString::fromUtf8(program.readAll()); };
        QString said;

        // The picker: a language, then Continue.
        QVERIFY(waitActive(u"-"_s));
        QVERIFY(waitFor(u"-"_s, u"continueButton"_s));
        shot(u"1-picker"_s);
        QVERIFY(click(u"-"_s, u"languageOption-en"_s));
        QVERIFY(click(u"-"_s, u"continueButton"_s));

        // The onboarding: Next through its pages, then Get started.
        QVERIFY(waitFor(u"-"_s, u"onboardingNext"_s));
        for (int page = 0; page < 10 && !find(u"-"_s, u"onboardingGetStarted"_s); ++page) {
            QVERIFY(click(u"-"_s, u"onboardingNext"_s));
            QTest::qWait(700);
        }
        shot(u"2-onboarding"_s);
        QVERIFY(click(u"-"_s, u"onboardingGetStarted"_s));

        // The main view, and over it the permission alert, twice, one after the other.
        QVERIFY(waitFor(u"-"_s, u"mainTitle"_s));
        QVERIFY(waitActive(u"alertWindow"_s));
        const qulonglong first = windowId(u"alertWindow"_s);
        shot(u"3-alert"_s);
        QVERIFY(alive());

        // A second start while an alert is shown: it leaves at once, the alert stays.
        QProcess second;
        start(second);
        QVERIFY(second.waitForFinished(5000));
        QCOMPARE(second.exitCode(), 0);
        QTest::qWait(300);
        QVERIFY(alive());
        QVERIFY(waitActive(u"alertWindow"_s));
        QCOMPARE(windowId(u"alertWindow"_s), first);

        // The first with its first button: the help page opens; the permission is granted
        // meanwhile, and the re-check finds it.
        QVERIFY(click(u"alertWindow"_s, u"alertButton0"_s));
        QTRY_VERIFY2_WITH_TIMEOUT(QFile::exists(path(u"help-opened"_s)), qPrintable(said += output()), 10000);
        QFile uinput(path(u"uinput"_s));
        QVERIFY(uinput.open(QIODevice::WriteOnly));
        uinput.close();
        // The second, shown only now, with its second button.
        QTRY_VERIFY_WITH_TIMEOUT(windowId(u"alertWindow"_s) && windowId(u"alertWindow"_s) != first, 10000);
        const qulonglong secondAlert = windowId(u"alertWindow"_s);
        QVERIFY(waitActive(u"alertWindow"_s));
        QVERIFY(click(u"alertWindow"_s, u"alertButton1"_s));
        // The granted alert, 5 s after the help page, with Escape, pressed twice.
        QTRY_VERIFY_WITH_TIMEOUT(
            windowId(u"alertWindow"_s) && windowId(u"alertWindow"_s) != secondAlert, 15000);
        QVERIFY(waitActive(u"alertWindow"_s));
        QVERIFY(find(u"alertWindow"_s, u"#window"_s)->text.contains(u"已启用"_s));
        QVERIFY(press(u"Escape"_s));
        QVERIFY(press(u"Escape"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!find(u"alertWindow"_s, u"#window"_s), 5000);
        QVERIFY(alive());

        // The settings: a theme and a language.
        QVERIFY(waitActive(u"-"_s));
        QVERIFY(click(u"-"_s, u"settingsButton"_s));
        QVERIFY(waitActive(u"settingsSheet"_s));
        shot(u"4-settings"_s);
        QVERIFY(click(u"settingsSheet"_s, u"themeRow-theme.dark"_s));
        QVERIFY(click(u"settingsSheet"_s, u"languageRow-ja"_s));
        QTest::qWait(500);
        QVERIFY(click(u"settingsSheet"_s, u"settingsClose"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!find(u"settingsSheet"_s, u"#window"_s), 5000);

        // Ctrl+N: the shortcut sheet and its add form; a combination recorded from the keys the
        // X server delivers, a system action, saved.
        QVERIFY(waitActive(u"-"_s));
        QVERIFY(press(u"ctrl+n"_s));
        QVERIFY(waitActive(u"addSheet"_s));
        QVERIFY(click(u"addSheet"_s, u"startRecordingButton"_s));
        QVERIFY(waitFor(u"addSheet"_s, u"stopRecordingButton"_s));
        QVERIFY(press(u"shift+alt+k"_s));
        QVERIFY(waitFor(u"addSheet"_s, u"recordedKey-K"_s));
        QVERIFY(click(u"addSheet"_s, u"stopRecordingButton"_s));
        QVERIFY(click(u"addSheet"_s, u"actionType-systemAction"_s));
        shot(u"5-add-form"_s);
        QVERIFY(click(u"addSheet"_s, u"saveButton"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!find(u"addSheet"_s, u"#window"_s), 5000);
        QVERIFY(waitActive(u"shortcutSheet"_s));
        shot(u"6-list-sheet"_s);
        QVERIFY(click(u"shortcutSheet"_s, u"closeButton"_s));
        QTRY_VERIFY_WITH_TIMEOUT(!find(u"shortcutSheet"_s, u"#window"_s), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(find(u"-"_s, u"shortcutCount"_s).value_or(Shown{}).text, u"1"_s, 5000);

        // Typed on the keyboard: the shortcut fires.
        typeOnKeyboard({KEY_LEFTSHIFT, KEY_LEFTALT, KEY_K});
        QTRY_VERIFY_WITH_TIMEOUT(
            (said += output()).contains(u"lockScreen"_s) || said.contains(u"锁定"_s), 10000);
        QVERIFY(alive());

        // Closing the window ends the program.
        QVERIFY(closeWindow(u"-"_s));
        // Generous: under the sanitizers the leak check at exit takes seconds on a busy machine.
        QVERIFY(program.waitForFinished(kExitWaitMs));
        said += output();
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, qPrintable(said));

        // What was chosen is stored, once.
        {
            QuietConsole console;
            PlistUserDefaults store(path(u"config/tarnello/defaults.plist"_s), console);
            QCOMPARE(store.boolean(u"hasSelectedLanguage"_s), std::optional<bool>(true));
            QCOMPARE(store.boolean(u"appHasLaunchedBefore"_s), std::optional<bool>(true));
            QCOMPARE(store.string(u"selectedTheme"_s), std::optional<QString>(u"dark"_s));
            QCOMPARE(store.string(u"selectedLanguage"_s), std::optional<QString>(u"ja"_s));
            const auto stored = ShortcutJson::decode(store.data(u"Shortcuts"_s).value_or(QByteArray()));
            QVERIFY(stored.shortcuts);
            QCOMPARE(stored.shortcuts->size(), 1);
            QCOMPARE(
                QSet<QString>(stored.shortcuts->first().keys.cbegin(), stored.shortcuts->first().keys.cend()),
                (QSet<QString>{u"Shift"_s, u"Option"_s, u"K"_s}));
            QCOMPARE(stored.shortcuts->first().usageCount, qint64(1));
        }

        // The second start: straight to the main view, with the stored shortcut.
        QProcess again;
        start(again);
        QVERIFY(again.waitForStarted());
        QVERIFY(waitFor(u"-"_s, u"mainTitle"_s));
        QVERIFY(!find(u"-"_s, u"continueButton"_s));
        QVERIFY(!find(u"-"_s, u"onboardingNext"_s));
        QTRY_COMPARE_WITH_TIMEOUT(find(u"-"_s, u"shortcutCount"_s).value_or(Shown{}).text, u"1"_s, 5000);
        QVERIFY(find(u"-"_s, u"actionSentence"_s));
        shot(u"7-second-start"_s);
        QVERIFY(!find(u"alertWindow"_s, u"#window"_s));
        QVERIFY(waitActive(u"-"_s));
        QVERIFY(closeWindow(u"-"_s));
        QVERIFY(again.waitForFinished(kExitWaitMs));
        QCOMPARE(again.exitStatus(), QProcess::NormalExit);
        QCOMPARE(again.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(FirstRunTest)
#include "firstruntest.moc"
