#include "screens/shortcuts/keyrecordingtexts.h"

#include "language/language.h"
#include "language/languagemanager.h"
#include "platform/consolelines.h"
#include "screens/shortcuts/systemactiontable.h"

#include <QJSValue>
#include <QStringBuilder>

using ConsoleLines::say;

namespace {

// The part after the last slash, trailing slashes ignored; a path without one is taken whole.
QString lastPathComponent(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 || path.size() == 1 ? path : path.mid(slash + 1);
}

// The action of a shortcut as the view model hands it to QML (see shortcutToVariantMap).
std::optional<ShortcutAction> actionOfMap(const QVariantMap &map)
{
    const auto kind
        = ShortcutAction::actionTypeFromRawValue(map.value(QStringLiteral("actionType")).toString());
    if (!kind)
        return std::nullopt;
    switch (*kind) {
    case ShortcutAction::ActionType::openApplication:
        return ShortcutAction::openApplication(map.value(QStringLiteral("path")).toString());
    case ShortcutAction::ActionType::openWebsite:
        return ShortcutAction::openWebsite(map.value(QStringLiteral("url")).toString());
    case ShortcutAction::ActionType::systemAction: {
        const auto type = ShortcutAction::systemActionTypeFromRawValue(
            map.value(QStringLiteral("systemActionType")).toString());
        if (!type)
            return std::nullopt;
        return ShortcutAction::systemAction(*type);
    }
    }
    return std::nullopt;
}

} // namespace

namespace KeyRecordingTexts {

QString conflictActionName(const ShortcutAction &action)
{
    switch (action.type()) {
    case ShortcutAction::ActionType::openApplication: return lastPathComponent(action.path());
    case ShortcutAction::ActionType::openWebsite: return action.url();
    case ShortcutAction::ActionType::systemAction:
        return LanguageManager::localizedString(SystemActionTable::titleKey(action.systemActionType()));
    }
    return QString();
}

QString conflictDetail(ShortcutViewModel::ConflictType type, const std::optional<Shortcut> &conflicting)
{
    switch (type) {
    case ShortcutViewModel::ConflictType::system:
        return LanguageManager::localizedString(QStringLiteral("shortcut.conflict.system"));
    case ShortcutViewModel::ConflictType::app:
        if (!conflicting)
            return QString();
        // Literal replacement of every "{app}": the name is shown as it is, never read as a template.
        return LanguageManager::localizedString(QStringLiteral("shortcut.conflict.app"))
            .replace(QStringLiteral("{app}"), conflictActionName(conflicting->action));
    case ShortcutViewModel::ConflictType::none: return QString();
    }
    return QString();
}

void announcePlaceholder()
{
    const QString key = QStringLiteral("shortcut.press_keys");
    say(u"调试本地化 - 原始字符串: " % key);
    say(u"调试本地化 - 本地化结果: " % LanguageManager::localizedString(key));
    const std::optional<Language> language
        = languageFromRawValue(LanguageManager::shared().selectedLanguage());
    say(u"调试本地化 - 当前语言: " % rawValue(language.value_or(Language::system)));
}

} // namespace KeyRecordingTexts

QString KeyRecordingTextsQml::conflictDetail(
    ShortcutViewModel::ConflictType type, const QVariant &conflicting, int) const
{
    // A map that went through QML arrives as a script value.
    const QVariant value = conflicting.metaType() == QMetaType::fromType<QJSValue>()
        ? conflicting.value<QJSValue>().toVariant()
        : conflicting;
    std::optional<Shortcut> shortcut;
    if (value.typeId() != QMetaType::QVariantMap)
        return KeyRecordingTexts::conflictDetail(type, shortcut);
    if (const std::optional<ShortcutAction> action = actionOfMap(value.toMap())) {
        Shortcut s;
        s.action = *action;
        shortcut = s;
    }
    return KeyRecordingTexts::conflictDetail(type, shortcut);
}
