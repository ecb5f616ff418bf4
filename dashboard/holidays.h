#pragma once

#include "dashboard/namedcolor.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration/qqmlintegration.h>

#include <array>
#include <optional>

// A holiday or observance on the same day every year: month, day, the text key of its name,
// and the symbol and tint that its row gives.
struct FixedHoliday
{
    int month;
    int day;
    QStringView key;
    QStringView icon;
    NamedColor color;
};

// The seventeen fixed-date holidays in the order of their days within a year.
[[nodiscard]] const std::array<FixedHoliday, 17> &fixedHolidays();

// Names are never stored: a holiday's name is the text of its key in the interface language at
// the moment of the call, and a name's symbol and tint are found by comparing it with the keys'
// texts, so a missing translation (the key itself) still finds its row.
namespace Holidays {
// The name of the fixed holiday on a day, or none.
[[nodiscard]] std::optional<QString> holidayName(QDate day);
// The symbol of a holiday name; "calendar" for any other text.
[[nodiscard]] QString holidayIcon(const QString &name);
// The tint of a holiday name; orange for any other text.
[[nodiscard]] NamedColor holidayColor(const QString &name);
// The colour of a calendar day's marker: its holiday's tint, orange without one.
[[nodiscard]] NamedColor holidayDotColor(QDate day);
} // namespace Holidays

// The lookups for QML. Dates are taken in local time; pass revisions so that a binding re-reads
// at a language or appearance change.
class HolidaysQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Holidays)
    QML_SINGLETON
public:
    using QObject::QObject;

    // Empty when the day has no holiday.
    Q_INVOKABLE QString holidayName(const QDateTime &date, int revision = 0) const;
    Q_INVOKABLE QString holidayIcon(const QString &name, int revision = 0) const;
    Q_INVOKABLE QColor holidayColor(const QString &name, int revision = 0) const;
    Q_INVOKABLE QColor holidayDotColor(const QDateTime &date, int revision = 0) const;
};
