/*
 * Translates between key codes, key names and positions in one fixed table, and turns sets of keys
 * into names or readable text. The table index links the parts: lookups by code or name yield it,
 * and KeySet is filled and read by it. The lookup tables are built from kRows on the first call
 * that needs them and are only read afterwards. A code or name without a row gives -1, a null
 * pointer or an empty optional, depending on the function.
 */
#include "engine/keynames.h"

#include "platform/keyevent.h"

#include <QHash>
#include <QStringBuilder>

#include <array>
#include <utility>

namespace KeyNames {
namespace {

struct Row
{
    quint16 code;
    const char16_t *name;
};

// In ascending code order.
constexpr std::array<Row, 68> kRows = {{
    {0, u"A"},
    {1, u"S"},
    {2, u"D"},
    {3, u"F"},
    {4, u"H"},
    {5, u"G"},
    {6, u"Z"},
    {7, u"X"},
    {8, u"C"},
    {9, u"V"},
    {11, u"B"},
    {12, u"Q"},
    {13, u"W"},
    {14, u"E"},
    {15, u"R"},
    {16, u"Y"},
    {17, u"T"},
    {18, u"1"},
    {19, u"2"},
    {20, u"3"},
    {21, u"4"},
    {22, u"6"},
    {23, u"5"},
    {24, u"="},
    {25, u"9"},
    {26, u"7"},
    {27, u"-"},
    {28, u"8"},
    {29, u"0"},
    {30, u"]"},
    {31, u"O"},
    {32, u"U"},
    {33, u"["},
    {34, u"I"},
    {35, u"P"},
    {36, u"Return"},
    {37, u"L"},
    {38, u"J"},
    {39, u"'"},
    {40, u"K"},
    {41, u";"},
    {42, u"\\"},
    {43, u","},
    {44, u"/"},
    {45, u"N"},
    {46, u"M"},
    {47, u"."},
    {48, u"Tab"},
    {49, u"Space"},
    {50, u"`"},
    {51, u"Delete"},
    {53, u"Escape"},
    {55, u"Command"},
    {56, u"Shift"},
    {57, u"CapsLock"},
    {58, u"Option"},
    {59, u"Control"},
    {60, u"RightShift"},
    {61, u"RightOption"},
    {62, u"RightControl"},
    {63, u"Function"},
    {72, u"VolumeUp"},
    {73, u"VolumeDown"},
    {74, u"Mute"},
    {123, u"LeftArrow"},
    {124, u"RightArrow"},
    {125, u"DownArrow"},
    {126, u"UpArrow"},
}};
// Must equal the highest code in kRows. It sizes indexOfCode, so a row with a larger code would be
// written past the end of that array.
constexpr int kMaxCode = 126;

struct Tables
{
    std::array<QString, kRows.size()> names;
    // Holds -1 for codes without a row, such as 10, 52 and 54.
    std::array<int, kMaxCode + 1> indexOfCode;
    QHash<QString, int> indexOfName;
    QList<ModifierWord> modifierWords;
    QStringList modifierKeyNames;
};

const Tables &tables()
{
    static const Tables t = [] {
        Tables t;
        // Has to come before the loop, which writes only the codes that have a row; the gaps would
        // otherwise hold indeterminate values.
        t.indexOfCode.fill(-1);
        for (std::size_t i = 0; i < kRows.size(); ++i) {
            t.names[i] = QString::fromUtf16(kRows[i].name);
            t.indexOfCode[kRows[i].code] = int(i);
            t.indexOfName.insert(t.names[i], int(i));
        }
        // The code must have a row, since an index of -1 would become a huge subscript. Code 55,
        // for example, gives index 52, "Command".
        const auto word = [&t](quint64 mask, quint16 code) {
            const int index = t.indexOfCode[code];
            return ModifierWord{mask, &t.names[std::size_t(index)], index};
        };
        t.modifierWords = {word(KeyEvent::kFlagCommand, 55), word(KeyEvent::kFlagShift, 56),
            word(KeyEvent::kFlagControl, 59), word(KeyEvent::kFlagOption, 58)};
        // Written out rather than derived from kRows, so renaming a modifier row means changing it
        // here as well.
        t.modifierKeyNames = {QStringLiteral("Command"), QStringLiteral("Shift"), QStringLiteral("Control"),
            QStringLiteral("Option"), QStringLiteral("RightCommand"), QStringLiteral("RightShift"),
            QStringLiteral("RightControl"), QStringLiteral("RightOption")};
        return t;
    }();
    return t;
}

} // namespace

// Null both for codes above kMaxCode, rejected before the array is touched, and for gaps inside
// the range: 200 fails the first test, 10 the second.
const QString *keyName(quint16 keyCode)
{
    if (keyCode > kMaxCode)
        return nullptr;
    const int index = tables().indexOfCode[keyCode];
    return index < 0 ? nullptr : &tables().names[std::size_t(index)];
}

int indexOfCode(quint16 keyCode) { return keyCode > kMaxCode ? -1 : tables().indexOfCode[keyCode]; }

// The match is exact and case-sensitive: "Tab" is found, "tab" gives -1.
int indexOfName(const QString &name) { return tables().indexOfName.value(name, -1); }

// Expects an index from 0 to tableSize() - 1; at() throws std::out_of_range for others, -1
// included.
const QString &nameAt(int index) { return tables().names.at(std::size_t(index)); }

int tableSize() { return int(kRows.size()); }

const QList<ModifierWord> &modifierWords() { return tables().modifierWords; }

const QStringList &modifierKeyNames() { return tables().modifierKeyNames; }

} // namespace KeyNames

// All or nothing: one unknown name discards the whole set, so a shortcut is never silently reduced
// to fewer keys. An empty list gives an empty set, not an empty optional.
std::optional<KeySet> KeySet::fromNames(const QStringList &names)
{
    KeySet set;
    for (const QString &name : names) {
        const int index = KeyNames::indexOfName(name);
        if (index < 0)
            return std::nullopt;
        set.insert(index);
    }
    return set;
}

QSet<QString> KeySet::names() const
{
    QSet<QString> set;
    for (int i = 0; i < KeyNames::tableSize(); ++i) {
        if (contains(i))
            set.insert(KeyNames::nameAt(i));
    }
    return set;
}

// Lists keys in table order, whatever order they were inserted in: Shift and A give ["A",
// "Shift"].
QString KeySet::toString() const
{
    QStringList list;
    for (int i = 0; i < KeyNames::tableSize(); ++i) {
        if (contains(i))
            list.append(KeyNames::nameAt(i));
    }
    return describeNames(list);
}

// Names are quoted but not escaped, and an empty list gives [].
QString describeNames(const QStringList &names)
{
    QString text = QStringLiteral("[");
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (i > 0)
            text += QStringLiteral(", ");
        text += u'"' % names.at(i) % u'"';
    }
    return text + u']';
}

QString describeNames(const QSet<QString> &names)
{
    QStringList list(names.cbegin(), names.cend());
    // QSet iterates in no fixed order, so sorting keeps the text the same for equal sets. The
    // order is by character, unlike KeySet::toString: here "1" comes before "A", there after it.
    list.sort();
    return describeNames(list);
}
