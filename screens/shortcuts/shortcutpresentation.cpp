#include "shortcutpresentation.h"

#include "actionsentence.h"
#include "engine/shortcutservice.h"
#include "keychipcolors.h"
#include "platform/desktopkeys.h"
#include "platform/platform.h"

#include <QKeySequence>

#include <optional>

namespace {

std::optional<ShortcutAction> actionOf(
    const QString &actionType, const QString &path, const QString &url, const QString &systemActionType)
{
    const std::optional<ShortcutAction::ActionType> type = ShortcutAction::actionTypeFromRawValue(actionType);
    if (!type)
        return std::nullopt;
    switch (*type) {
    case ShortcutAction::ActionType::openApplication: return ShortcutAction::openApplication(path);
    case ShortcutAction::ActionType::openWebsite: return ShortcutAction::openWebsite(url);
    case ShortcutAction::ActionType::systemAction:
        if (const auto system = ShortcutAction::systemActionTypeFromRawValue(systemActionType))
            return ShortcutAction::systemAction(*system);
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QString ShortcutPresentation::actionDescription(const QVariantMap &shortcut, int) const
{
    return actionDescriptionOf(shortcut.value(QStringLiteral("actionType")).toString(),
        shortcut.value(QStringLiteral("path")).toString(), shortcut.value(QStringLiteral("url")).toString(),
        shortcut.value(QStringLiteral("systemActionType")).toString());
}

QString ShortcutPresentation::actionDescriptionOf(const QString &actionType, const QString &path,
    const QString &url, const QString &systemActionType, int) const
{
    const std::optional<ShortcutAction> action = actionOf(actionType, path, url, systemActionType);
    return action ? ActionSentence::actionDescription(*action) : QString();
}

QString ShortcutPresentation::actionDescriptionOfShortcut(const QString &shortcutId, int) const
{
    const ShortcutService &service = ShortcutService::shared();
    const std::optional<qsizetype> index = service.indexOfShortcut(shortcutId);
    return index ? ActionSentence::actionDescription(service.shortcuts().at(*index).action) : QString();
}

QString ShortcutPresentation::keyLabel(const QString &keyName) const
{
    return Platform::current().desktopKeys().label(keyName).value_or(keyName);
}

QColor ShortcutPresentation::keyColor(const QString &keyName, int) const
{
    return KeyChipColors::keyColor(keyName);
}

QColor ShortcutPresentation::keyBackgroundColor(const QString &keyName, int) const
{
    return KeyChipColors::keyBackgroundColor(keyName);
}

int ShortcutPresentation::fittingKeyCount(
    const QVariantList &widthValues, qreal spacing, qreal ellipsisWidth, qreal available)
{
    QList<qreal> widths;
    widths.reserve(widthValues.size());
    for (const QVariant &width : widthValues)
        widths.append(width.toReal());
    // Layout widths are fractional; half a pixel of rounding is no cut.
    constexpr qreal slack = 0.5;
    qreal all = 0;
    for (qsizetype i = 0; i < widths.size(); ++i)
        all += widths[i] + (i > 0 ? spacing : 0);
    if (all <= available + slack)
        return int(widths.size());
    int count = 0;
    qreal used = ellipsisWidth;
    while (count < widths.size() && used + widths[count] + spacing <= available + slack)
        used += widths[count++] + spacing;
    return count;
}

QStringList ShortcutPresentation::newShortcutKeyCaps()
{
    const QString text = QKeySequence(QKeySequence::New).toString(QKeySequence::NativeText);
    return text.isEmpty() ? QStringList{QStringLiteral("Ctrl"), QStringLiteral("N")} : text.split(u'+');
}
