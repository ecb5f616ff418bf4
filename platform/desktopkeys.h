#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// What the desktop calls keys and which key combinations it keeps for itself. Stored key names
// ("Command", "Option" ...) never change: they are what shortcuts store, compare and log; this
// only says what the screens show for them and what the conflict check must also refuse.
class DesktopKeys
{
public:
    virtual ~DesktopKeys() = default;
    // The desktop's word for the key of a stored name (exact match), or no value where the
    // desktop calls it by that name.
    [[nodiscard]] virtual std::optional<QString> label(QStringView keyName) const = 0;
    // Combinations, as lists of key names, that the desktop or every program uses, beyond the
    // Command forms the system always reserves.
    [[nodiscard]] virtual QList<QStringList> reservedCombinations() const = 0;
};
