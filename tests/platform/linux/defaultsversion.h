#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// One version of the store as the kill test's helper writes it: everything in it follows from
// the counter, so a reader tells a whole version from a mix of two.
namespace DefaultsVersion {

inline QVariantMap make(qint64 counter)
{
    const QByteArray number = QByteArray::number(counter) + ';';
    return {
        {QStringLiteral("counter"), QVariant(counter)},
        // About a megabyte, so that a kill lands inside a write often.
        {QStringLiteral("payload"), QVariant(number.repeated((1 << 20) / number.size()))},
        {QStringLiteral("text"), QVariant(QStringLiteral("版本 ") + QString::number(counter))},
    };
}

} // namespace DefaultsVersion
