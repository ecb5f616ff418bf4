#pragma once

#include "engine/shortcut.h"

#include <QColor>
#include <QString>

// Every fact of one system action in one row: its stored raw value, the symbols the editor and
// the statistics draw, its title key, its highlight colour and the key gesture it posts (which the
// key-posting backend gives its desktop meaning). A new action is a new row here.
namespace SystemAction {

struct Row
{
    SystemActionType type;
    const char *rawValue;
    const char16_t *icon;
    const char16_t *statsIcon;
    QColor (*color)();
    // The console line of a posted gesture, and the gesture: no line when the action posts no key.
    const char16_t *postLine;
    quint16 keyCode;
    quint64 flags;
};

[[nodiscard]] const Row &row(SystemActionType type);
[[nodiscard]] int count();

} // namespace SystemAction
