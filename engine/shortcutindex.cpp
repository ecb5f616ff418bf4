/*
 * Finds the shortcut to fire for a set of held keys. Both lookups return positions in the caller's
 * list, so rebuild must run again after that list changes.
 */
#include "engine/shortcutindex.h"

// An empty list also gives true; both callers test for emptiness themselves.
bool ShortcutIndex::isModifierOnly(const QStringList &keys)
{
    const QStringList &modifiers = KeyNames::modifierKeyNames();
    for (const QString &key : keys) {
        if (!modifiers.contains(key))
            return false;
    }
    return true;
}

void ShortcutIndex::rebuild(const QList<Shortcut> &shortcuts)
{
    m_first.clear();
    for (qsizetype i = 0; i < shortcuts.size(); ++i) {
        const Shortcut &shortcut = shortcuts.at(i);
        if (!shortcut.isEnabled || shortcut.keys.isEmpty() || isModifierOnly(shortcut.keys))
            continue;
        // A name the tap never produces can never be held, so such a shortcut never fires.
        const std::optional<KeySet> set = KeySet::fromNames(shortcut.keys);
        // Order and repeats of names vanish in the set, so Command, C and C, Command compete for
        // one entry.
        if (set && !m_first.contains(*set))
            m_first.insert(*set, i); // the first in list order wins
    }
}

std::optional<qsizetype> ShortcutIndex::firstFiring(const KeySet &held) const
{
    const auto it = m_first.constFind(held);
    if (it == m_first.cend())
        return std::nullopt;
    return *it;
}

std::optional<qsizetype> ShortcutIndex::firstFiringByWalk(
    const QList<Shortcut> &shortcuts, const QSet<QString> &held)
{
    for (qsizetype i = 0; i < shortcuts.size(); ++i) {
        const Shortcut &shortcut = shortcuts.at(i);
        if (!shortcut.isEnabled)
            continue;
        const QSet<QString> keys(shortcut.keys.cbegin(), shortcut.keys.cend());
        // Needs equality, not a subset: holding an extra key prevents firing.
        if (keys.isEmpty() || keys != held || isModifierOnly(shortcut.keys))
            continue;
        return i;
    }
    return std::nullopt;
}
