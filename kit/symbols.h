#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtQmlIntegration/qqmlintegration.h>

// The symbol names the screens use (the dotted names of the other platform's symbol set stay
// the identifiers) mapped to glyphs of the Material Icons font that Debian ships
// (fonts-material-design-icons-iconfont), by ligature name.
namespace Symbols {

inline constexpr QStringView fontFamily = u"Material Icons";

// The ligature that draws `name`, or an empty string for a name the table lacks.
[[nodiscard]] QString glyph(QStringView name);
// Every mapped name, in table order.
[[nodiscard]] QStringList names();

} // namespace Symbols

// The table for QML: SymbolIcon asks it for the glyph of its name.
class SymbolTable : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
public:
    using QObject::QObject;

    [[nodiscard]] QString fontFamily() const { return Symbols::fontFamily.toString(); }
    Q_INVOKABLE QString glyph(const QString &name) const { return Symbols::glyph(name); }
};
