// The composition root: picks the platform, brings up the services and runs the event loop.

#include "app/languagemanager.h"
#include "app/thememanager.h"
#include "engine/shortcutservice.h"
#include "engine/shortcutstats.h"
#include "platform/console.h"
#include "platform/linux/linuxplatform.h"
#include "platform/mainqueue.h"
#include "platform/platform.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/userdefaults.h"

#include <QCoreApplication>
#include <QStringBuilder>
#include <QTimer>

#include <cstdio>

namespace {

// Brings the services up on the simulated platform and checks that every interface language
// has its texts; returns the process exit code.
int selfTest()
{
    SimPlatform &sim = SimPlatform::install();
    (void)ShortcutService::shared();
    (void)ShortcutStats::shared();
    (void)ThemeManager::shared();
    int failures = 0;
    for (const char *code : {"zh-Hans", "en", "ja"}) {
        LanguageManager::shared().setSelectedLanguage(QString::fromLatin1(code));
        const QString key = QStringLiteral("stats.icon.category.app");
        if (LanguageManager::localizedString(key) == key) {
            std::fprintf(stderr, "self-test: no text for %s in %s\n", qPrintable(key), code);
            ++failures;
        }
    }
    sim.simQueue().runUntilIdle();
    Platform::uninstall();
    std::printf("self-test: %s\n", failures ? "failed" : "ok");
    return failures ? 1 : 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarnello"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TARNELLO_VERSION));

    const QStringList args = QCoreApplication::arguments();
    if (args.contains(QStringLiteral("--self-test")))
        return selfTest();

    const bool simulated = qEnvironmentVariable("TARNELLO_PLATFORM") == QLatin1String("sim");
    if (simulated)
        Platform::install(std::make_unique<SimPlatform>());
    else
        Platform::install(std::make_unique<LinuxPlatform>());

    (void)LanguageManager::shared();
    (void)ThemeManager::shared();
    const ShortcutService &shortcuts = ShortcutService::shared();
    const ShortcutStats &stats = ShortcutStats::shared();

    Console &console = Platform::current().console();
    console.writeLine(QStringLiteral("Tarnello ") % QCoreApplication::applicationVersion() % QStringLiteral(": ")
                      % QString::number(shortcuts.shortcuts().size()) % QStringLiteral(" shortcuts and ")
                      % QString::number(stats.usageRecords().size()) % QStringLiteral(" usage records stored; ")
                      % QStringLiteral("interface language ") % LanguageManager::resolvedLanguageCode()
                      % QStringLiteral("."));
    console.writeLine(QStringLiteral("This version does not watch the keyboard, fire shortcuts or open a window yet; "
                                     "it only loads and checks the stored settings, then quits."));

    // One turn of the loop lets the queued language change run before the store is flushed.
    // The simulated queue runs on virtual time, so it is drained rather than waited for.
    int code = 0;
    if (simulated) {
        auto &sim = static_cast<SimPlatform &>(Platform::current());
        sim.simQueue().runUntilIdle();
        for (const QString &line : sim.simConsole().lines())
            std::printf("%s\n", qPrintable(line));
    } else {
        Platform::current().mainQueue().async([] { QCoreApplication::quit(); });
        code = app.exec();
    }
    Platform::uninstall();
    return code;
}
