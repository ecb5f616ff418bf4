#include "pickercolors.h"

#include "platform/appearance.h"
#include "platform/platform.h"
#include "theme/systemcolors.h"

#include <QHash>

#include <functional>

QColor PickerColors::named(const QString &name, int)
{
    static const QHash<QString, std::function<QColor()>> colors{
        {QStringLiteral("blue"), SystemColors::blue},
        {QStringLiteral("purple"), SystemColors::purple},
        {QStringLiteral("green"), SystemColors::green},
        {QStringLiteral("yellow"), SystemColors::yellow},
        {QStringLiteral("orange"), SystemColors::orange},
        {QStringLiteral("red"), SystemColors::red},
        {QStringLiteral("pink"), SystemColors::pink},
        {QStringLiteral("teal"), SystemColors::teal},
        {QStringLiteral("indigo"), SystemColors::indigo},
        {QStringLiteral("gray"), SystemColors::gray},
        // The conventional light and dark values of the desktop's cyan.
        {QStringLiteral("cyan"),
            [] {
                return QColor::fromRgb(Platform::current().appearance().isDark() ? 0xFF64D2FF : 0xFF32ADE6);
            }},
        {QStringLiteral("black"), [] { return QColor(Qt::black); }},
    };
    const auto it = colors.constFind(name);
    return it == colors.constEnd() ? SystemColors::gray() : (*it)();
}
