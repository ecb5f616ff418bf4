#include "screens/shortcuts/systemactiontable.h"

#include "engine/systemaction.h"
#include "language/languagemanager.h"

#include <QStringBuilder>

#include <cmath>

namespace SystemActionTable {

QString iconName(SystemActionType type) { return QString::fromUtf16(SystemAction::row(type).icon); }

QString titleKey(SystemActionType type) { return u"system.action." % ShortcutAction::rawValue(type); }

QColor color(SystemActionType type) { return SystemAction::row(type).color(); }

const QList<Category> &categories()
{
    static const QList<Category> list{
        {QStringLiteral("system.category.common"), {SystemActionType::lockScreen, SystemActionType::sleep}},
        {QStringLiteral("system.category.media"),
            {SystemActionType::volumeUp, SystemActionType::volumeDown, SystemActionType::mute}},
    };
    return list;
}

int adaptiveColumnCount(qreal width, qreal minimum, qreal spacing)
{
    if (!(width > 0) || !(minimum > 0) || spacing < 0)
        return 1;
    // n columns need n * minimum + (n - 1) * spacing points.
    const qreal fit = std::floor((width + spacing) / (minimum + spacing));
    return fit < 1 ? 1 : int(std::min<qreal>(fit, 1000));
}

} // namespace SystemActionTable

QString SystemActions::iconName(const QString &rawValue) const
{
    const auto type = ShortcutAction::systemActionTypeFromRawValue(rawValue);
    return type ? SystemActionTable::iconName(*type) : QString();
}

QString SystemActions::title(const QString &rawValue, int) const
{
    const auto type = ShortcutAction::systemActionTypeFromRawValue(rawValue);
    return type ? LanguageManager::localizedString(SystemActionTable::titleKey(*type)) : QString();
}

QColor SystemActions::color(const QString &rawValue, int) const
{
    const auto type = ShortcutAction::systemActionTypeFromRawValue(rawValue);
    return type ? SystemActionTable::color(*type) : QColor(Qt::transparent);
}

QVariantList SystemActions::categories() const
{
    QVariantList list;
    for (const SystemActionTable::Category &category : SystemActionTable::categories()) {
        QStringList actions;
        for (SystemActionType type : category.actions)
            actions.append(ShortcutAction::rawValue(type));
        list.append(
            QVariantMap{{QStringLiteral("title"), LanguageManager::localizedString(category.titleKey)},
                {QStringLiteral("actions"), actions}});
    }
    return list;
}
