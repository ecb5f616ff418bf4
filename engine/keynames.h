#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <bit>
#include <optional>

// The names the shortcut tap gives keys: a fixed table over the platform virtual key codes.
// Keys outside it (function keys, keypad, Home/End, the right Command key ...) have no name.
namespace KeyNames {

// The name of a virtual key code, or no value.
[[nodiscard]] const QString *keyName(quint16 keyCode);
// Position of a key code's name in the table (0..67), or -1 for a key without a name.
[[nodiscard]] int indexOfCode(quint16 keyCode);
// Position of a name in the table (0..67), or -1 for a name the tap never produces.
[[nodiscard]] int indexOfName(const QString &name);
[[nodiscard]] const QString &nameAt(int index);
[[nodiscard]] int tableSize();

// The modifier words taken from an event's flags, in this order: Command, Shift, Control, Option.
struct ModifierWord
{
    quint64 mask;
    const QString *name;
    int index; // position of the name in the table
};
[[nodiscard]] const QList<ModifierWord> &modifierWords();
// Every name that counts as a modifier when deciding that a shortcut holds only modifiers.
[[nodiscard]] const QStringList &modifierKeyNames();

} // namespace KeyNames

// A set of names from the tap's table, as bits: the held keys and the key sets of shortcuts
// compare in a couple of instructions instead of through string sets.
class KeySet
{
public:
    void insert(int index) { m_bits[index >> 6] |= quint64(1) << (index & 63); }
    void remove(int index) { m_bits[index >> 6] &= ~(quint64(1) << (index & 63)); }
    [[nodiscard]] bool contains(int index) const { return m_bits[index >> 6] & (quint64(1) << (index & 63)); }
    void clear() { m_bits[0] = m_bits[1] = 0; }
    [[nodiscard]] bool isEmpty() const { return (m_bits[0] | m_bits[1]) == 0; }
    friend bool operator==(const KeySet &, const KeySet &) = default;
    friend size_t qHash(const KeySet &set, size_t seed = 0)
    {
        return qHashMulti(seed, set.m_bits[0], set.m_bits[1]);
    }

    // The key set of stored key names; no value when a name is one the tap never produces.
    [[nodiscard]] static std::optional<KeySet> fromNames(const QStringList &names);
    [[nodiscard]] QSet<QString> names() const;
    // ["A", "Command"]: how the console shows a set of names.
    [[nodiscard]] QString toString() const;

private:
    quint64 m_bits[2] = {0, 0};
};

// The textual form of a list or set of names on the console: ["Command", "C"].
[[nodiscard]] QString describeNames(const QStringList &names);
[[nodiscard]] QString describeNames(const QSet<QString> &names);
