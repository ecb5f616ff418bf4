#include "statsfigures.h"

#include "engine/systemaction.h"
#include "language/languagemanager.h"
#include "platform/desktopkeys.h"
#include "platform/platform.h"

#include <QStringBuilder>

namespace StatsFigures {

qint64 dailyAverage(qint64 total, qint64 rangeDays)
{
    const qint64 divisor = rangeDays >= 2 ? rangeDays : 1;
    return total / divisor;
}

QString mostUsedCategory(const QList<ShortcutStats::CategoryData> &rows)
{
    const ShortcutStats::CategoryData *kept = nullptr;
    for (const ShortcutStats::CategoryData &row : rows) {
        if (!kept || row.count > kept->count)
            kept = &row;
    }
    return kept ? kept->category : kUnknownCategory;
}

QString categoryIcon(const QString &category)
{
    // The fixed word first; the key is looked up only when the word differs.
    auto is = [&category](QStringView word, const char *key) {
        return category == word || category == LanguageManager::localizedString(QString::fromLatin1(key));
    };
    if (is(u"应用程序", "stats.icon.category.app"))
        return QStringLiteral("app.fill");
    if (is(u"网站", "stats.icon.category.website"))
        return QStringLiteral("globe");
    if (is(u"系统操作", "stats.icon.category.system"))
        return QStringLiteral("gearshape.fill");
    return QStringLiteral("questionmark.circle.fill");
}

QString actionIcon(const ShortcutAction &action)
{
    switch (action.type()) {
    case ShortcutAction::ActionType::openApplication: return QStringLiteral("app.fill");
    case ShortcutAction::ActionType::openWebsite: return QStringLiteral("globe");
    case ShortcutAction::ActionType::systemAction: break;
    }
    return QString::fromUtf16(SystemAction::row(action.systemActionType()).statsIcon);
}

QString keySymbol(const QString &keyName)
{
    // Where the desktop has a word of its own for a key, its users know the key by that word
    // and not by another desktop's symbol.
    if (std::optional<QString> label = Platform::current().desktopKeys().label(keyName))
        return *std::move(label);
    static const std::pair<QStringView, QStringView> symbols[] = {
        {u"Command", u"\u2318"},
        {u"Option", u"\u2325"},
        {u"Control", u"\u2303"},
        {u"Shift", u"\u21E7"},
        {u"Return", u"\u21A9"},
        {u"Delete", u"\u232B"},
        {u"Escape", u"\u238B"},
    };
    for (const auto &[name, symbol] : symbols) {
        if (keyName == name)
            return symbol.toString();
    }
    if (keyName == u"Space")
        return LanguageManager::localizedString(QStringLiteral("keyboard.key.space"));
    return keyName;
}

double sharePercent(qint64 count, qint64 total)
{
    return total > 0 ? double(count) / double(total) * 100.0 : 0.0;
}

QString shareText(double percent) { return QString::number(percent, 'f', 1) % u'%'; }

} // namespace StatsFigures
