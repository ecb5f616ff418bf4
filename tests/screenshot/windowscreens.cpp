#include "screens.h"

#include "engine/shortcutjson.h"
#include "engine/shortcutservice.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

namespace {

// A few shortcuts of each kind, and the main view's switches as `stats` says.
std::function<void(SimPlatform &, const QVariantMap &)> mainView(int count, bool stats)
{
    return [count, stats](SimPlatform &sim, const QVariantMap &) {
        QList<Shortcut> list;
        const ShortcutAction actions[] = {ShortcutAction::systemAction(SystemActionType::lockScreen),
            ShortcutAction::openWebsite(QStringLiteral("https://example.com/news")),
            ShortcutAction::openApplication(
                QStringLiteral("/usr/share/applications/org.gnome.Terminal.desktop")),
            ShortcutAction::systemAction(SystemActionType::volumeUp)};
        for (int i = 0; i < count; ++i) {
            Shortcut s;
            s.id = QStringLiteral("7B1E0000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
            s.keys = {QStringLiteral("Command"), QStringLiteral("Option"), QString(QChar(u'A' + i))};
            s.action = actions[i % 4];
            list.append(s);
        }
        sim.simDefaults().setData(kShortcutsDefaultsKey, ShortcutJson::encode(list));
        sim.simDefaults().setBool(QStringLiteral("showShortcutStats"), stats);
    };
}

} // namespace

std::vector<Screen> windowScreens()
{
    const QString scene = QStringLiteral("MainViewScene.qml");
    return {
        {QStringLiteral("main-view"), scene, {1000, 1500}, {}, mainView(4, true)},
        {QStringLiteral("main-view-empty"), scene, {1000, 1100}, {}, mainView(0, false)},
    };
}
