#pragma once

#include "engine/keynames.h"
#include "engine/shortcut.h"

#include <QHash>

#include <optional>

// Which shortcut fires for a held key set: the first enabled shortcut, in list order, whose key
// set equals the held set and holds a key other than a modifier. An index from key set to that
// shortcut gives the answer in constant time however long the list is.
class ShortcutIndex
{
public:
    void rebuild(const QList<Shortcut> &shortcuts);
    [[nodiscard]] std::optional<qsizetype> firstFiring(const KeySet &held) const;

    // The same answer by walking the list, for lists the index was not built from.
    [[nodiscard]] static std::optional<qsizetype> firstFiringByWalk(
        const QList<Shortcut> &shortcuts, const QSet<QString> &held);
    // A key set of modifiers only never fires.
    [[nodiscard]] static bool isModifierOnly(const QStringList &keys);

private:
    QHash<KeySet, qsizetype> m_first;
};
