#include "screens.h"

#include "engine/shortcutviewmodel.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simplatform.h"

namespace {

using Form = std::function<void(ShortcutViewModel &)>;

// The installed file manager and terminal of a GNOME desktop; the other roles fall back.
void gnomeDesktop(SimPlatform &sim, const QVariantMap &)
{
    for (const char *id : {"org.gnome.Nautilus", "org.gnome.Terminal", "org.gnome.Evince"}) {
        const QString desktopId = QString::fromLatin1(id) + QStringLiteral(".desktop");
        sim.simWorkspace().setDesktopEntry(desktopId, QStringLiteral("/usr/share/applications/") + desktopId);
    }
}

// The desktop, and a link entry on the user's desktop that the picker refuses.
void desktopWithALink(SimPlatform &sim, const QVariantMap &state)
{
    gnomeDesktop(sim, state);
    sim.simWorkspace().setApplicationFileProblem(QStringLiteral("/home/me/Desktop/Project website.desktop"),
        {ApplicationFileProblem::Reason::notApplication, QStringLiteral("Link"),
            QStringLiteral("“/home/me/Desktop/Project website.desktop” is a desktop entry of type “Link”, "
                           "not an application")});
}

Screen picker(const QString &name, const QString &scene, QSize size, const Form &form,
    const std::function<void(SimPlatform &, const QVariantMap &)> &setUp = gnomeDesktop)
{
    return {name, scene, size, {}, setUp, [form](QObject *owner) {
                auto *viewModel = new ShortcutViewModel(owner);
                form(*viewModel);
                return QVariantMap{{QStringLiteral("viewModel"), QVariant::fromValue(viewModel)}};
            }};
}

} // namespace

std::vector<Screen> pickersScreens()
{
    const QString application = QStringLiteral("ApplicationSelectorScene.qml");
    const QString website = QStringLiteral("WebsiteSelectorScene.qml");
    const QString editor = QStringLiteral("EditorPickerScene.qml");
    const QSize card(540, 420);
    const Form empty = [](ShortcutViewModel &) {};
    const Form chosen = [](ShortcutViewModel &form) {
        form.setNewShortcutAppPath(QStringLiteral("/usr/share/applications/org.gnome.Terminal.desktop"));
    };
    const Form address = [](ShortcutViewModel &form) {
        form.setActionType(ShortcutViewModel::ActionType::website);
        form.setNewShortcutUrl(
            QStringLiteral("https://example.org/a/rather/long/path/that/runs/past/the/box?q=1"));
    };
    return {
        picker(QStringLiteral("application-picker"), application, card, empty),
        picker(QStringLiteral("application-picker-chosen"), application, card, chosen),
        picker(QStringLiteral("application-picker-refused"), QStringLiteral("ApplicationRefusedScene.qml"),
            {540, 500}, chosen, desktopWithALink),
        picker(QStringLiteral("website-picker"), website, card, empty),
        picker(QStringLiteral("website-picker-address"), website, card, address),
        picker(QStringLiteral("editor-application-picker"), editor, {580, 620},
            [](ShortcutViewModel &form) {
                form.setNewShortcutKeys({QStringLiteral("Command"), QStringLiteral("T")});
                form.setNewShortcutAppPath(
                    QStringLiteral("/usr/share/applications/org.gnome.Terminal.desktop"));
            }),
        picker(QStringLiteral("editor-website-picker"), editor, {580, 620},
            [](ShortcutViewModel &form) {
                form.setNewShortcutKeys({QStringLiteral("Command"), QStringLiteral("G")});
                form.setActionType(ShortcutViewModel::ActionType::website);
                form.setNewShortcutUrl(QStringLiteral("https://github.com"));
            }),
    };
}
