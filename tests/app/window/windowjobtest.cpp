// The window on the Linux platform, in this process: with the main view shown, a stored
// shortcut typed on a keyboard node (a pipe) fires, its application starts, and the statistics
// card shows the use.

#include "uitest.h"

#include "../pipekeyboard.h"

#include "app/window/tarnelloapp.h"
#include "engine/shortcutjson.h"
#include "platform/linux/linuxplatform.h"
#include "platform/linux/plistuserdefaults.h"
#include "platform/platform.h"
#include "platform/qmlnetworkguard.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace PipeKeyboard;

namespace {

// The drawn item named `name` inside the item named `within`, or null.
QQuickItem *find(QQuickItem *root, const QString &within, const QString &name)
{
    for (QQuickItem *outer : UiTest::drawnItems(root)) {
        if (outer->objectName() != within)
            continue;
        if (QQuickItem *item = UiTest::findDrawn(outer, name))
            return item;
    }
    return nullptr;
}

} // namespace

class WindowJobTest : public QObject
{
    Q_OBJECT

private slots:
    void typedShortcutShowsInTheStatisticsCard();
};

void WindowJobTest::typedShortcutShowsInTheStatisticsCard()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QDir dir(home.path());
    QVERIFY(dir.mkpath(u"config/tarnello"_s) && dir.mkpath(u"input"_s));
    const QString marker = dir.filePath(u"launched"_s);
    const QString entry = dir.filePath(u"marker.desktop"_s);
    {
        QFile desktop(entry);
        QVERIFY(desktop.open(QIODevice::WriteOnly));
        desktop.write(
            "[Desktop Entry]\nType=Application\nName=Marker\nExec=/usr/bin/touch " + marker.toUtf8() + "\n");
    }
    {
        QuietConsole console;
        PlistUserDefaults store(dir.filePath(u"config/tarnello/defaults.plist"_s), console);
        Shortcut s;
        s.id = u"6A0F2C11-0000-4000-8000-000000000001"_s;
        s.keys = {u"Command"_s, u"J"_s};
        s.action = ShortcutAction::openApplication(entry);
        store.setData(u"Shortcuts"_s, ShortcutJson::encode({s}));
        store.setBool(u"hasSelectedLanguage"_s, true);
        store.setBool(u"appHasLaunchedBefore"_s, true);
        store.setString(u"selectedLanguage"_s, u"en"_s);
        store.flush();
    }
    {
        QFile devices(dir.filePath(u"devices"_s));
        QVERIFY(devices.open(QIODevice::WriteOnly));
        devices.write(kKeyboard);
        QFile uinput(dir.filePath(u"uinput"_s));
        QVERIFY(uinput.open(QIODevice::WriteOnly));
    }
    const QByteArray node = dir.filePath(u"input/event0"_s).toUtf8();
    QCOMPARE(mkfifo(node.constData(), 0600), 0);
    const int keyboard = open(node.constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(keyboard >= 0);
    qputenv("XDG_CONFIG_HOME", dir.filePath(u"config"_s).toUtf8());
    qputenv("TARNELLO_INPUT_DEVICES", dir.filePath(u"devices"_s).toUtf8());
    qputenv("TARNELLO_INPUT_DIR", dir.filePath(u"input"_s).toUtf8());
    qputenv("TARNELLO_UINPUT", dir.filePath(u"uinput"_s).toUtf8());

    Platform::install(std::make_unique<LinuxPlatform>(LinuxPlatform::Alerts::console));
    {
        TarnelloApp application;
        QCoreApplication::processEvents(); // the language's first change notice
        QQmlApplicationEngine engine;
        QmlNetworkGuard::install(engine);
        engine.addImportPath(u"qrc:/qt/qml"_s);
        engine.setInitialProperties({{u"app"_s, QVariant::fromValue(&application)}});
        engine.load(QUrl(u"qrc:/qt/qml/Tarnello/app/window/AppWindow.qml"_s));
        QVERIFY(!engine.rootObjects().isEmpty());
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        QTRY_VERIFY(find(window->contentItem(), u"tileTotal"_s, u"tileValue"_s));
        QQuickItem *total = find(window->contentItem(), u"tileTotal"_s, u"tileValue"_s);
        QCOMPARE(total->property("text").toString(), u"0"_s);
        QTest::qWait(300); // monitoring starts on the loop's first turns

        QVERIFY(writeKey(keyboard, KEY_LEFTMETA, 1));
        QVERIFY(writeKey(keyboard, KEY_J, 1));
        QVERIFY(writeKey(keyboard, KEY_J, 0));
        QVERIFY(writeKey(keyboard, KEY_LEFTMETA, 0));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
        QTRY_COMPARE(total->property("text").toString(), u"1"_s);
        QVERIFY(
            find(window->contentItem(), u"statsCard"_s, u"topRow-6A0F2C11-0000-4000-8000-000000000001"_s));
    }
    Platform::uninstall();
    close(keyboard);
}

QTEST_MAIN(WindowJobTest)
#include "windowjobtest.moc"
