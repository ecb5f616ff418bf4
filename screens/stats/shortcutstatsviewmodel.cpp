#include "shortcutstatsviewmodel.h"

#include "statsfigures.h"

#include "screens/shortcuts/actionsentence.h"

#include "engine/shortcutservice.h"
#include "engine/shortcutstats.h"
#include "language/languagemanager.h"
#include "language/templateformatter.h"

namespace {

// What the card shows of a shortcut: a use count alone changes nothing on it.
bool sameForTheCard(const QList<Shortcut> &a, const QList<Shortcut> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const Shortcut &x, const Shortcut &y) {
        return x.id == y.id && x.keys == y.keys && x.action == y.action;
    });
}

QVariantList keyChips(const QStringList &keys)
{
    QVariantList chips;
    for (const QString &key : keys)
        chips.append(QVariantMap{
            {QStringLiteral("name"), key}, {QStringLiteral("symbol"), StatsFigures::keySymbol(key)}});
    return chips;
}

} // namespace

ShortcutStatsViewModel::ShortcutStatsViewModel(QObject *parent)
    : QObject(parent)
    , m_topShortcuts(new TopShortcutsModel(this))
{
    ShortcutStats &stats = ShortcutStats::shared();
    ShortcutService &service = ShortcutService::shared();
    // The card opens on the stored range.
    m_selectedRange = stats.statsTimeRange();
    m_shownShortcuts = service.shortcuts();
    connect(&stats, &ShortcutStats::usageRecordsChanged, this, &ShortcutStatsViewModel::recompute);
    connect(&stats, &ShortcutStats::statsTimeRangeChanged, this, &ShortcutStatsViewModel::recompute);
    connect(&LanguageManager::shared(), &LanguageManager::revisionChanged, this,
        &ShortcutStatsViewModel::recompute);
    connect(
        &service, &ShortcutService::shortcutsChanged, this, &ShortcutStatsViewModel::shortcutsMayHaveChanged);
    recompute();
}

void ShortcutStatsViewModel::setSelectedRange(qint64 days)
{
    if (days == m_selectedRange)
        return;
    m_selectedRange = days;
    emit selectedRangeChanged();
    const int before = m_computations;
    // Storing a new range announces it, which recomputes; the same range stored again does not,
    // yet the average divides by the new selection.
    ShortcutStats::shared().setStatsTimeRange(days);
    if (m_computations == before)
        recompute();
}

int ShortcutStatsViewModel::selectedSegment() const
{
    return m_selectedRange == 7 || m_selectedRange == 14 || m_selectedRange == 30 ? int(m_selectedRange) : 0;
}

void ShortcutStatsViewModel::shortcutsMayHaveChanged()
{
    const QList<Shortcut> &now = ShortcutService::shared().shortcuts();
    if (sameForTheCard(now, m_shownShortcuts))
        return;
    m_shownShortcuts = now;
    recompute();
}

void ShortcutStatsViewModel::recompute()
{
    ++m_computations;
    const QList<ShortcutStats::UsageRecord> inRange = ShortcutStats::shared().recordsInRange();
    const QList<QPair<QString, qint64>> top = ShortcutStats::topShortcuts(inRange, 5);
    m_totalUsage = inRange.size();
    m_uniqueShortcuts = ShortcutStats::uniqueShortcutCount(inRange);
    m_dailyAverage = StatsFigures::dailyAverage(m_totalUsage, m_selectedRange);
    m_mostUsedCategory = StatsFigures::mostUsedCategory(ShortcutStats::categoryData(inRange));
    m_mostUsedCategoryIcon = StatsFigures::categoryIcon(m_mostUsedCategory);
    m_hasTopShortcuts = !top.isEmpty();

    const QList<Shortcut> &shortcuts = ShortcutService::shared().shortcuts();
    const QString usageTemplate = LanguageManager::localizedString(QStringLiteral("stats.usage_times"));
    QList<TopShortcutsModel::Row> rows;
    for (const QPair<QString, qint64> &pair : top) {
        // Named, not a structured binding: clang 14 refuses to capture one in a lambda.
        const QString &id = pair.first;
        const qint64 count = pair.second;
        // A pair whose shortcut is gone leaves no row, and the next one does not move up.
        const auto shortcut = std::find_if(
            shortcuts.cbegin(), shortcuts.cend(), [&id](const Shortcut &s) { return s.id == id; });
        if (shortcut == shortcuts.cend())
            continue;
        const double share = StatsFigures::sharePercent(count, m_totalUsage);
        rows.append({id, count, TemplateFormatter::format(usageTemplate, {QVariant::fromValue(count)}),
            StatsFigures::shareText(share), share / 100.0, ShortcutAction::rawValue(shortcut->action.type()),
            StatsFigures::actionIcon(shortcut->action), ActionSentence::actionDescription(shortcut->action),
            keyChips(shortcut->keys)});
    }
    m_topShortcuts->setRows(rows);
    emit figuresChanged();
}
