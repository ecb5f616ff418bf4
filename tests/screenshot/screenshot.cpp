// Draws one registered screen on the simulated platform under a real window system (Xvfb) and
// writes it as a PNG, in a given theme, desktop appearance, interface language, window size and
// state. With --matrix it draws every theme, appearance and language into a folder. With
// --contrast it also fails when a shown text does not stand out from what is behind it, and
// names the screen, the item and the ratio.

#include "contrast.h"
#include "screens.h"

#include "kit/renderchoice.h"
#include "language/languagemanager.h"
#include "platform/linux/linuxdesktopkeys.h"
#include "platform/qmlnetworkguard.h"
#include "platform/resources.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "theme/systemcolors.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <cstdio>

namespace {

struct Shot
{
    QString theme = QStringLiteral("system");
    QString appearance = QStringLiteral("light");
    QString language = QStringLiteral("en");
    QSize size;
    QVariantMap state;
    int settleMs = 900;
    bool checkContrast = false;
};

// Runs the Qt event loop and the simulated queue together for `ms` of real time, so that
// animations run and work the screens queue on the main queue happens.
void settle(SimPlatform &sim, int ms)
{
    QElapsedTimer timer;
    timer.start();
    // The queue runs only what is already due, since its virtual time is not moved here. The 16 ms
    // limit on event handling brings the queue its turn again soon, even when events keep coming.
    while (timer.elapsed() < ms) {
        sim.simQueue().runUntilIdle();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 16);
    }
}

bool draw(const Screen &screen, const Shot &shot, const QString &outPath)
{
    SimPlatform &sim = SimPlatform::install();
    // The keys as the program's users meet them: named as a Linux desktop names them.
    sim.setDesktopKeys(std::make_unique<LinuxDesktopKeys>());
    sim.simAppearance().setDark(shot.appearance == u"dark");
    sim.simDefaults().setObject(QStringLiteral("selectedLanguage"), shot.language);
    sim.simDefaults().setObject(QStringLiteral("selectedTheme"), shot.theme);
    if (!screen.resources.isEmpty())
        sim.resources().setRoot(QStringLiteral(TARNELLO_SOURCE_DIR "/tests/data/") + screen.resources);
    if (screen.setUp)
        screen.setUp(sim, shot.state);
    (void)LanguageManager::shared();
    sim.simQueue().runUntilIdle();

    bool ok = true;
    {
        // Declared before the view, so the scene's objects outlive it.
        QObject owner;
        QVariantMap properties = screen.objects ? screen.objects(&owner) : QVariantMap();
        properties.insert(QStringLiteral("sceneState"), shot.state);
        QQuickView view;
        QmlNetworkGuard::install(*view.engine());
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view.setColor(SystemColors::windowBackground());
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setInitialProperties(properties);
        view.setSource(QUrl::fromLocalFile(
            QStringLiteral(TARNELLO_SOURCE_DIR "/tests/screenshot/scenes/") + screen.scene));
        if (view.status() != QQuickView::Ready) {
            for (const QQmlError &error : view.errors())
                std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
            ok = false;
        } else {
            view.resize(shot.size.isValid() ? shot.size : screen.size);
            view.show();
            settle(sim, shot.settleMs);
            const QImage image = view.grabWindow();
            ok = !image.isNull() && image.save(outPath);
            if (!ok)
                std::fprintf(stderr, "screenshot: could not write %s\n", qPrintable(outPath));
            if (shot.checkContrast) {
                const QString name = QFileInfo(outPath).completeBaseName();
                for (const Contrast::Finding &finding : Contrast::check(view)) {
                    std::fprintf(stderr, "contrast: %s: %s %.2f:1, needs %.1f:1 (%s on %s, %d px)\n",
                        qPrintable(name), qPrintable(finding.item), finding.ratio, finding.required,
                        qPrintable(finding.text.name()), qPrintable(finding.background.name()),
                        finding.pixelSize);
                    ok = false;
                }
            }
        }
    }
    Platform::uninstall();
    return ok;
}

// Returns a pointer into the static table, not to be freed, or null when no screen has that name.
// If a name occurred twice, the first in group order would win.
const Screen *find(const QString &name)
{
    for (const ScreenGroup &group : screenGroups())
        for (const Screen &screen : group.screens)
            if (screen.name == name)
                return &screen;
    return nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    // Drawn as the program draws on this machine.
    RenderChoice::applyForThisMachine();
    QGuiApplication app(argc, argv);
    QGuiApplication::setFont(QFont(QStringLiteral("Noto Sans")));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws a screen of the program to a PNG."));
    parser.addHelpOption();
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("List the registered screens."));
    const QCommandLineOption screenOption(
        QStringLiteral("screen"), QStringLiteral("Screen to draw."), QStringLiteral("name"));
    const QCommandLineOption all(QStringLiteral("all"), QStringLiteral("Draw every registered screen."));
    const QCommandLineOption groupOption(
        QStringLiteral("group"), QStringLiteral("Draw every screen of a group."), QStringLiteral("group"));
    const QCommandLineOption theme(QStringLiteral("theme"), QStringLiteral("system, light or dark."),
        QStringLiteral("theme"), QStringLiteral("system"));
    const QCommandLineOption appearance(QStringLiteral("appearance"),
        QStringLiteral("Desktop appearance: light or dark."), QStringLiteral("appearance"),
        QStringLiteral("light"));
    const QCommandLineOption language(QStringLiteral("language"),
        QStringLiteral("system, zh-Hans, en or ja."), QStringLiteral("code"), QStringLiteral("en"));
    const QCommandLineOption size(
        QStringLiteral("size"), QStringLiteral("Window size, WxH."), QStringLiteral("size"));
    const QCommandLineOption state(QStringLiteral("state"),
        QStringLiteral("State for the screen, key=value (repeatable)."), QStringLiteral("key=value"));
    const QCommandLineOption matrix(
        QStringLiteral("matrix"), QStringLiteral("Every theme, appearance and language; --out is a folder."));
    const QCommandLineOption contrast(QStringLiteral("contrast"),
        QStringLiteral("Fail when a shown text has too little contrast with what is behind it."));
    const QCommandLineOption out(QStringLiteral("out"),
        QStringLiteral("PNG file, or folder with --matrix or --all."), QStringLiteral("path"));
    parser.addOptions({list, screenOption, all, groupOption, theme, appearance, language, size, state, matrix,
        contrast, out});
    parser.process(app);

    if (parser.isSet(list)) {
        for (const ScreenGroup &group : screenGroups())
            for (const Screen &screen : group.screens)
                std::printf("%s %s\n", qPrintable(group.name), qPrintable(screen.name));
        return 0;
    }

    Shot shot;
    shot.theme = parser.value(theme);
    shot.appearance = parser.value(appearance);
    shot.language = parser.value(language);
    shot.checkContrast = parser.isSet(contrast);
    if (parser.isSet(size)) {
        const QStringList parts = parser.value(size).split(u'x');
        if (parts.size() == 2)
            shot.size = QSize(parts[0].toInt(), parts[1].toInt());
    }
    for (const QString &pair : parser.values(state))
        shot.state.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));

    std::vector<const Screen *> screens;
    if (parser.isSet(all) || parser.isSet(groupOption)) {
        for (const ScreenGroup &group : screenGroups())
            if (parser.isSet(all) || group.name == parser.value(groupOption))
                for (const Screen &screen : group.screens)
                    screens.push_back(&screen);
    } else if (const Screen *screen = find(parser.value(screenOption))) {
        screens.push_back(screen);
    } else {
        std::fprintf(stderr, "screenshot: no screen named \"%s\" (see --list)\n",
            qPrintable(parser.value(screenOption)));
        return 2;
    }

    const bool folder = parser.isSet(matrix) || parser.isSet(all) || parser.isSet(groupOption);
    const QString target = parser.value(out).isEmpty() ? QStringLiteral("screenshots") : parser.value(out);
    if (folder)
        QDir().mkpath(target);
    int failures = 0;
    for (const Screen *screen : screens) {
        if (!parser.isSet(matrix)) {
            const QString path = folder ? target + u'/' + screen->name + QStringLiteral(".png") : target;
            failures += draw(*screen, shot, path) ? 0 : 1;
            continue;
        }
        for (const char *themeName : {"system", "light", "dark"}) {
            for (const char *appearanceName : {"light", "dark"}) {
                for (const char *code : {"en", "zh-Hans", "ja"}) {
                    Shot each = shot;
                    each.theme = QLatin1String(themeName);
                    each.appearance = QLatin1String(appearanceName);
                    each.language = QLatin1String(code);
                    const QString path = target + u'/' + screen->name + u'-' + each.theme + u'-'
                        + each.appearance + u'-' + each.language + QStringLiteral(".png");
                    failures += draw(*screen, each, path) ? 0 : 1;
                }
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
