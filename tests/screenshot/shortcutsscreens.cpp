#include "screens.h"

#include "engine/shortcutjson.h"
#include "engine/shortcutservice.h"
#include "engine/shortcutviewmodel.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

namespace {

Shortcut shortcut(const QString &id, const QStringList &keys, const ShortcutAction &action)
{
    Shortcut s;
    s.id = id;
    s.keys = keys;
    s.action = action;
    return s;
}

const QString kEditor = QStringLiteral("/usr/share/applications/org.gnome.TextEditor.desktop");

// A desktop entry named in each language, an executable, a web address and system actions.
QList<Shortcut> everyday()
{
    return {
        shortcut(QStringLiteral("1"),
            {QStringLiteral("Shift"), QStringLiteral("Command"), QStringLiteral("K")},
            ShortcutAction::openApplication(kEditor)),
        shortcut(QStringLiteral("2"),
            {QStringLiteral("Command"), QStringLiteral("Option"), QStringLiteral("W")},
            ShortcutAction::openWebsite(QStringLiteral("https://example.com/news"))),
        shortcut(QStringLiteral("3"), {QStringLiteral("Control"), QStringLiteral("L")},
            ShortcutAction::systemAction(SystemActionType::lockScreen)),
        shortcut(QStringLiteral("4"), {QStringLiteral("F5")},
            ShortcutAction::systemAction(SystemActionType::mute)),
        shortcut(QStringLiteral("5"), {QStringLiteral("RightCommand"), QStringLiteral("Space")},
            ShortcutAction::openApplication(QStringLiteral("/usr/bin/firefox-esr"))),
    };
}

// Texts no layout should give way to: a 10,000-character address, markup, a long name.
QList<Shortcut> longTexts()
{
    return {
        shortcut(QStringLiteral("1"), {QStringLiteral("Command"), QStringLiteral("1")},
            ShortcutAction::openWebsite(QStringLiteral("https://example.com/") + QString(10000, u'a'))),
        shortcut(QStringLiteral("2"), {QStringLiteral("<b>x</b>"), QStringLiteral("Option")},
            ShortcutAction::openWebsite(QStringLiteral("<img src=\"https://example.com/x.png\"><b>x</b>"))),
        shortcut(QStringLiteral("3"),
            {QStringLiteral("Shift"), QStringLiteral("Control"), QStringLiteral("Option"),
                QStringLiteral("Command"), QStringLiteral("F12")},
            ShortcutAction::openApplication(QStringLiteral(
                "/opt/A Very Long Application Name That Goes On And On Beyond Any Row.desktop"))),
    };
}

std::function<void(SimPlatform &, const QVariantMap &)> stored(const QList<Shortcut> &shortcuts)
{
    return [shortcuts](SimPlatform &sim, const QVariantMap &) {
        sim.simDefaults().setData(kShortcutsDefaultsKey, ShortcutJson::encode(shortcuts));
        sim.simWorkspace().setDesktopEntryName(kEditor, QStringLiteral("Text Editor"));
        sim.simWorkspace().setDesktopEntryName(
            kEditor, QStringLiteral("文本编辑器"), QStringLiteral("zh-Hans"));
        sim.simWorkspace().setDesktopEntryName(
            kEditor, QStringLiteral("テキストエディター"), QStringLiteral("ja"));
    };
}

QVariantMap viewModel(QObject *owner)
{
    return {{QStringLiteral("viewModel"), QVariant::fromValue(new ShortcutViewModel(owner))}};
}

Screen screen(const QString &name, const QString &scene, QSize size, const QList<Shortcut> &shortcuts)
{
    return {name, scene, size, {}, stored(shortcuts), viewModel};
}

} // namespace

std::vector<Screen> shortcutListScreens()
{
    const QString rows = QStringLiteral("ShortcutRowsScene.qml");
    const QString list = QStringLiteral("ShortcutListScene.qml");
    return {
        screen(QStringLiteral("shortcut-rows"), rows, {620, 300}, everyday()),
        screen(QStringLiteral("shortcut-rows-long-texts"), rows, {620, 200}, longTexts()),
        screen(QStringLiteral("shortcut-empty"), rows, {620, 460}, {}),
        screen(QStringLiteral("shortcut-list"), list, {600, 650}, everyday()),
        screen(QStringLiteral("shortcut-list-empty"), list, {600, 650}, {}),
        screen(QStringLiteral("shortcut-list-long-texts"), list, {600, 650}, longTexts()),
    };
}
