#pragma once

#include "platform/desktopkeys.h"

// The keys as a Linux desktop names them: Super, Alt and Ctrl for the engine's Command, Option
// and Control, each also on the right. Ctrl with the editing letters is every program's own
// (copy, paste, undo ...), and Alt+Tab switches windows.
class LinuxDesktopKeys : public DesktopKeys
{
public:
    [[nodiscard]] std::optional<QString> label(QStringView keyName) const override;
    [[nodiscard]] QList<QStringList> reservedCombinations() const override;
};
