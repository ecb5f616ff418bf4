#include "platform/linux/linuxdesktopkeys.h"

#include <utility>

std::optional<QString> LinuxDesktopKeys::label(QStringView keyName) const
{
    static const std::pair<QStringView, QStringView> labels[] = {
        {u"Command", u"Super"},
        {u"Option", u"Alt"},
        {u"Control", u"Ctrl"},
        {u"Shift", u"Shift"},
        {u"RightCommand", u"Right Super"},
        {u"RightOption", u"Right Alt"},
        {u"RightControl", u"Right Ctrl"},
        {u"RightShift", u"Right Shift"},
    };
    for (const auto &[name, text] : labels) {
        if (keyName == name)
            return text.toString();
    }
    return std::nullopt;
}

QList<QStringList> LinuxDesktopKeys::reservedCombinations() const
{
    QList<QStringList> reserved;
    for (const char *key : {"C", "V", "X", "Z", "Q", "W", "S", "P", "O", "N", "F", "A"})
        reserved.append({QStringLiteral("Control"), QString::fromLatin1(key)});
    reserved.append({QStringLiteral("Option"), QStringLiteral("Tab")});
    return reserved;
}
