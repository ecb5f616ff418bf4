#pragma once

#include "engine/shortcut.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The stored form of the shortcut list: a compact JSON array with one object per shortcut,
// {"id", "keys", "action": {"type", one of "path" | "url" | "systemActionType"}, "isEnabled",
// "usageCount"}. Every key is required when reading; keys beyond these are ignored.
namespace ShortcutJson {

[[nodiscard]] QByteArray encode(const QList<Shortcut> &shortcuts);

struct Decoded
{
    std::optional<QList<Shortcut>> shortcuts; // no value when the data could not be read
    QString error; // why, when it could not
};
// All or nothing: one entry that cannot be read makes the whole list unreadable.
[[nodiscard]] Decoded decode(const QByteArray &data);

} // namespace ShortcutJson
