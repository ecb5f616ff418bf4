// The composition root: picks the platform, shows the window and runs the event loop.

#include "app/testprobe.h"
#include "app/window/tarnelloapp.h"
#include "devices/keyboardservice.h"
#include "engine/shortcutservice.h"
#include "engine/shortcutstats.h"
#include "kit/renderchoice.h"
#include "language/language.h"
#include "language/languagemanager.h"
#include "platform/console.h"
#include "platform/linux/linuxplatform.h"
#include "platform/linux/quitsignals.h"
#include "platform/linux/singleinstance.h"
#include "platform/linux/tapchain.h"
#include "platform/mainqueue.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "platform/qmlnetworkguard.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "theme/thememanager.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QStringBuilder>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

// Loads the program's own QML module: a kit item that reaches the shared services through it.
bool loadsQml()
{
    QQmlEngine engine;
    QmlNetworkGuard::install(engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Tarnello\nItem { Card { LogoFooterView {} } }\n",
        QUrl(QStringLiteral("qrc:/selftest/SelfTest.qml")));
    const std::unique_ptr<QObject> object(component.create());
    if (!object)
        std::fprintf(stderr, "self-test: QML: %s\n", qPrintable(component.errorString()));
    return object != nullptr;
}

// Brings the services up on the simulated platform, loads the QML module and checks that every
// interface language has its texts; returns the process exit code.
int selfTest()
{
    SimPlatform &sim = SimPlatform::install();
    (void)ShortcutService::shared();
    (void)ShortcutStats::shared();
    (void)ThemeManager::shared();
    int failures = loadsQml() ? 0 : 1;
    for (const LanguageInfo &row : languageTable()) {
        if (row.language == Language::system)
            continue;
        const char *code = row.rawValue;
        LanguageManager::shared().setSelectedLanguage(QString::fromLatin1(code));
        for (const QString &key :
            {QStringLiteral("stats.icon.category.app"), QStringLiteral("logo.slogan")}) {
            if (LanguageManager::localizedString(key) == key) {
                std::fprintf(stderr, "self-test: no text for %s in %s\n", qPrintable(key), code);
                ++failures;
            }
        }
    }
    sim.simQueue().runUntilIdle();
    Platform::uninstall();
    std::printf("self-test: %s\n", failures ? "failed" : "ok");
    return failures ? 1 : 0;
}

// Shows the one window and runs the event loop until it is closed; returns the exit code. The
// window decides what runs: the engine and the devices come up with its main view.
int runWindow(QGuiApplication &app, SingleInstance *instance)
{
    TarnelloApp application;
    QQmlApplicationEngine engine;
    // No screen reaches the network: a text Qt draws as rich text would fetch the images it names.
    QmlNetworkGuard::install(engine);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&application)}});
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    // The window is made on the queue's next turn, after the interface language's first change
    // notice (queued when the language manager came up): no screen is made only to be rebuilt
    // for it at once.
    Platform::current().mainQueue().async([&engine, instance] {
        engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tarnello/app/window/AppWindow.qml")));
        if (engine.rootObjects().isEmpty())
            return;
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        if (!window)
            return;
        if (instance) {
            // A second start in the same session brings this window to the front.
            QObject::connect(instance, &SingleInstance::activationRequested, window, [window] {
                Platform::current().console().writeLine(QStringLiteral("Tarnello - 已在运行"));
                window->show();
                window->raise();
                // An alert or a sheet shown over the window stays on top and keeps the input.
                QWindow *modal = QGuiApplication::modalWindow();
                QWindow *active = modal && modal->isVisible() ? modal : window;
                active->raise();
                active->requestActivate();
            });
        }
        // For the benchmarks: say when the window has drawn for the first time.
        if (qEnvironmentVariableIsSet("TARNELLO_BENCH_FIRST_FRAME")) {
            QObject::connect(
                window, &QQuickWindow::frameSwapped, window,
                [] {
                    std::printf("first frame\n");
                    std::fflush(stdout);
                },
                Qt::SingleShotConnection);
        }
    });
    TestProbe::fromEnvironment(&app);
    // Closing the window ends the program.
    QGuiApplication::setQuitOnLastWindowClosed(true);
    return app.exec();
}

// Runs the window on the simulated platform: no keyboard, no desktop service is touched. The
// simulated main queue follows real time; what the services wrote is printed at the end.
int runSimulated(QGuiApplication &app)
{
    auto &sim = static_cast<SimPlatform &>(Platform::current());
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer pump;
    QObject::connect(&pump, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        sim.simQueue().advance(double(now - last) / 1000.0);
        last = now;
    });
    pump.start(10);
    const int code = runWindow(app, nullptr);
    pump.stop();
    for (const QString &line : sim.simConsole().lines())
        std::printf("%s\n", qPrintable(line));
    Platform::uninstall();
    return code;
}

// On Linux the remapping tap rewrites keys by grabbing its keyboard: each time the remapping
// service starts its tap, the chain learns which keyboard and which table.
void connectRemapping(TapChain &chain)
{
    Platform::current().notificationCenter().addObserver(
        kKeyboardServiceMonitoringStartedNotification, [&chain](const QVariantMap &) {
            const KeyboardService &service = KeyboardService::shared(); // it has just posted this
            if (!service.activeDeviceId() || !service.eventTap())
                return;
            QHash<quint16, quint16> keys;
            const auto table = service.deviceMappings().value(*service.activeDeviceId());
            for (auto it = table.cbegin(); it != table.cend(); ++it)
                keys.insert(it.key(), it.value());
            chain.setRewrite(TapChainRewrite{service.eventTap(), *service.activeDeviceId(), keys});
        });
}

// Which event dispatcher the main thread runs on. Every key wakes the main thread, and Qt's own
// UNIX dispatcher takes fewer instructions per wakeup than GLib's main loop. Nothing of ours needs
// GLib's loop: GIO launches pump GLib's context themselves, PulseAudio runs its own thread, D-Bus
// (portal, input methods, BlueZ, logind) goes through Qt. The GTK platform theme does need it: its
// dialogs and settings live on GLib's default context, so where it may load, GLib's stays.
namespace dispatcher {

// Qt picks the GTK theme on these desktops (or when asked to by name), if its plugin is installed.
bool gtkThemeMayLoad(int argc, char **argv)
{
    bool asked = qgetenv("QT_QPA_PLATFORMTHEME").toLower().startsWith("gtk");
    for (int i = 1; i + 1 < argc; ++i)
        asked
            = asked || (qstrcmp(argv[i], "-platformtheme") == 0 && QByteArray(argv[i + 1]).startsWith("gtk"));
    const QByteArray desktop
        = qgetenv("XDG_CURRENT_DESKTOP").toUpper() + ':' + qgetenv("DESKTOP_SESSION").toUpper();
    bool gtkDesktop = false;
    for (const QByteArray &name : desktop.split(':')) {
        for (const char *gtkBased : {"GNOME", "X-CINNAMON", "CINNAMON", "UNITY", "MATE", "XFCE", "LXDE"})
            gtkDesktop = gtkDesktop || name == gtkBased;
    }
    if (!asked && !gtkDesktop)
        return false;
    QStringList dirs = qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    dirs.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    for (const QString &dir : std::as_const(dirs)) {
        if (!QDir(dir + QStringLiteral("/platformthemes"))
                 .entryList({QStringLiteral("*gtk3*")}, QDir::Files)
                 .isEmpty())
            return true;
    }
    return false;
}

// Sets QT_NO_GLIB for the application about to be made; true when it did. A QT_NO_GLIB already
// set, even empty (GLib's then), is the user's choice and stands.
bool chooseForThisSession(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("QT_NO_GLIB") || gtkThemeMayLoad(argc, argv))
        return false;
    qputenv("QT_NO_GLIB", "1");
    return true;
}

} // namespace dispatcher

} // namespace

int main(int argc, char *argv[])
{
    // Without a display there is nowhere to show an alert; run headless rather than abort.
    const bool headless = qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RenderChoice::applyForThisMachine();
    const bool ownDispatcherChoice = dispatcher::chooseForThisSession(argc, argv);
    QGuiApplication app(argc, argv);
    // The dispatcher is made; what this process starts (a program a shortcut opens) chooses its own.
    if (ownDispatcherChoice)
        qunsetenv("QT_NO_GLIB");
    TarnelloApp::nameApplication();
    QCoreApplication::setApplicationVersion(QStringLiteral(TARNELLO_VERSION));
    QGuiApplication::setQuitOnLastWindowClosed(false);

    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--self-test")))
        return selfTest();

    if (qEnvironmentVariable("TARNELLO_PLATFORM") == QLatin1String("sim")) {
        Platform::install(std::make_unique<SimPlatform>());
        return runSimulated(app);
    }

    SingleInstance instance;
    switch (instance.claim()) {
    case SingleInstance::Claim::alreadyRunning:
        std::printf("Tarnello is already running in this session.\n");
        return 0;
    case SingleInstance::Claim::unguarded:
        // Before the platform: nothing may watch keys before this is decided.
        StdoutConsole().writeLine(
            QStringLiteral("Tarnello - 没有只属于本用户的运行目录，本次运行不做单实例检查"));
        break;
    case SingleInstance::Claim::first: break;
    }
    QuitSignals quitSignals;

    Platform::install(std::make_unique<LinuxPlatform>(
        headless ? LinuxPlatform::Alerts::console : LinuxPlatform::Alerts::windows));
    connectRemapping(static_cast<TapChain &>(Platform::current().eventTaps()));
    const int code = runWindow(app, &instance);
    Platform::uninstall();
    return code;
}
