#include "screens.h"

#include "engine/shortcutservice.h"
#include "engine/shortcutviewmodel.h"

using namespace Qt::StringLiterals;

namespace {

using Form = std::function<void(ShortcutViewModel &)>;

Shortcut stored(const QString &id, const QStringList &keys, const ShortcutAction &action)
{
    Shortcut s;
    s.id = id;
    s.keys = keys;
    s.action = action;
    return s;
}

// Two stored shortcuts: one whose address is long and carries markup, one that locks the screen.
void storeTwo()
{
    ShortcutService::shared().setShortcuts({
        stored(u"web"_s, {u"Command"_s, u"Option"_s, u"G"_s},
            ShortcutAction::openWebsite(u"https://example.org/<b>x</b>/"_s + QString(300, u'a'))),
        stored(u"lock"_s, {u"Control"_s, u"Command"_s, u"L"_s},
            ShortcutAction::systemAction(SystemActionType::lockScreen)),
    });
}

// The editor over a view model whose form `form` fills in.
Screen editor(const QString &name, Form form, const QString &scene = u"ShortcutEditScene.qml"_s,
    QSize size = {580, 620})
{
    return {name, scene, size, {}, {}, [form](QObject *owner) {
                storeTwo();
                auto *viewModel = new ShortcutViewModel(owner);
                form(*viewModel);
                return QVariantMap{{u"viewModel"_s, QVariant::fromValue(viewModel)}};
            }};
}

void keys(ShortcutViewModel &form, const QStringList &names) { form.setNewShortcutKeys(names); }

} // namespace

std::vector<Screen> shortcutEditorScreens()
{
    using ActionType = ShortcutViewModel::ActionType;
    return {
        editor(u"shortcut-editor-add"_s, [](ShortcutViewModel &) {}),
        editor(u"shortcut-editor-recording"_s, [](ShortcutViewModel &form) { form.startRecording(); }),
        editor(u"shortcut-editor-recording-keys"_s,
            [](ShortcutViewModel &form) {
                form.startRecording();
                keys(form, {u"Shift"_s, u"Command"_s, u"K"_s});
            }),
        editor(u"shortcut-editor-system-actions"_s,
            [](ShortcutViewModel &form) {
                keys(form, {u"Control"_s, u"Option"_s, u"M"_s});
                form.setActionType(ActionType::systemAction);
                form.setSelectedSystemAction(SystemActionType::mute);
            }),
        // The address field empty: its prompt shows.
        editor(u"shortcut-editor-website"_s,
            [](ShortcutViewModel &form) { form.setActionType(ActionType::website); }),
        editor(u"shortcut-editor-conflict-system"_s,
            [](ShortcutViewModel &form) {
                keys(form, {u"Command"_s, u"C"_s});
                form.setActionType(ActionType::systemAction);
                form.saveNewShortcut();
            }),
        editor(u"shortcut-editor-conflict-address"_s,
            [](ShortcutViewModel &form) {
                keys(form, {u"Command"_s, u"Option"_s, u"G"_s});
                form.setActionType(ActionType::systemAction);
                form.saveNewShortcut();
            }),
        editor(u"shortcut-editor-conflict-action"_s,
            [](ShortcutViewModel &form) {
                keys(form, {u"Control"_s, u"Command"_s, u"L"_s});
                form.setActionType(ActionType::website);
                form.setNewShortcutUrl(u"https://example.com/<i>docs</i>"_s);
                form.saveNewShortcut();
            }),
        // An address that would never open, refused at save.
        editor(u"shortcut-editor-address-refused"_s,
            [](ShortcutViewModel &form) {
                keys(form, {u"Control"_s, u"Option"_s, u"W"_s});
                form.setActionType(ActionType::website);
                form.setNewShortcutUrl(u"ftp://example.org/files"_s);
                form.saveNewShortcut();
            }),
        editor(
            u"shortcut-editor-edit-website"_s, [](ShortcutViewModel &form) { form.startEditing(u"web"_s); }),
        editor(u"system-action-grid-narrow"_s,
            [](ShortcutViewModel &form) { form.setSelectedSystemAction(SystemActionType::sleep); },
            u"SystemActionSelectorScene.qml"_s, {274, 400}),
    };
}
