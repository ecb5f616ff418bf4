#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// The desktop's standard named colours that the dashboard's tables name (tip categories,
// holiday tints). Tables keep the name; the colour is resolved at each drawing, so it follows
// the desktop's light or dark appearance.
enum class NamedColor { red, orange, yellow, green, mint, teal, cyan, blue, indigo, purple, pink };

[[nodiscard]] QColor resolvedColor(NamedColor color);
// The lower-case name ("mint").
[[nodiscard]] QString colorName(NamedColor color);
[[nodiscard]] std::optional<NamedColor> namedColorFromName(const QString &name);

// The named colours for QML, by name ("red"); pass SystemColors.revision so a binding re-reads
// at an appearance change. An unknown name gives orange, the tables' own fallback tint.
class DashboardColorsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(DashboardColors)
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE QColor color(const QString &name, int revision = 0) const;
};
