#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>

// What the clock and date card shows, worked out from a time.
namespace TimeCard {

// A chip's text key and symbol.
struct Chip
{
    QStringView key;
    QStringView icon;
};

// Spring (March to May), summer, autumn, winter (December to February), by month 1 to 12.
[[nodiscard]] Chip season(int month);
// The five bands of the day by hour 0 to 23: early morning below 6, morning to 11, noon at 12,
// afternoon to 17, evening from 18.
[[nodiscard]] int dayPeriodBand(int hour);
[[nodiscard]] Chip dayPeriod(int hour);

struct NextHoliday
{
    QString name;
    QDate date;
    qint64 daysRemaining = 0;
};

// The nearest fixed holiday on or after `today`, this year's or next year's: the first row of
// the table with the fewest days wins. Days are whole calendar days, so a change to or from
// daylight saving time in between does not shorten or lengthen the count.
[[nodiscard]] std::optional<NextHoliday> nextHoliday(QDate today);
// "Today is ..." for a count of 0, otherwise the days-to-holiday line.
[[nodiscard]] QString countdownText(const NextHoliday &holiday);

// Two characters of a clock field, "00" to "59".
[[nodiscard]] QString twoDigits(int value);

} // namespace TimeCard

// The texts of the clock and date card for QML. A new time that changes only the clock's digits
// changes only them: the date line, the lunar line, the season, the time of day and the holiday
// chip are looked up again when their own input changes (the day, the month, the band of the
// day's hours) or the language does, never just because a second passed.
class TimeCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime currentTime READ currentTime WRITE setCurrentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(QString hours READ hours NOTIFY hoursChanged)
    Q_PROPERTY(QString minutes READ minutes NOTIFY minutesChanged)
    Q_PROPERTY(QString seconds READ seconds NOTIFY secondsChanged)
    Q_PROPERTY(QString dayText READ dayText NOTIFY dateTextsChanged)
    Q_PROPERTY(QString monthText READ monthText NOTIFY dateTextsChanged)
    Q_PROPERTY(QString weekdayText READ weekdayText NOTIFY dateTextsChanged)
    Q_PROPERTY(QString lunarText READ lunarText NOTIFY dateTextsChanged)
    // Empty on a day without a lunar festival.
    Q_PROPERTY(QString festivalText READ festivalText NOTIFY dateTextsChanged)
    Q_PROPERTY(QString seasonName READ seasonName NOTIFY seasonChanged)
    Q_PROPERTY(QString seasonIcon READ seasonIcon NOTIFY seasonChanged)
    Q_PROPERTY(QString dayPeriodName READ dayPeriodName NOTIFY dayPeriodChanged)
    Q_PROPERTY(QString dayPeriodIcon READ dayPeriodIcon NOTIFY dayPeriodChanged)
    Q_PROPERTY(bool hasHoliday READ hasHoliday NOTIFY holidayChanged)
    Q_PROPERTY(QString holidayIcon READ holidayIcon NOTIFY holidayChanged)
    Q_PROPERTY(QString holidayText READ holidayText NOTIFY holidayChanged)
public:
    explicit TimeCardModel(QObject *parent = nullptr);

    [[nodiscard]] QDateTime currentTime() const { return m_currentTime; }
    void setCurrentTime(const QDateTime &time);

    [[nodiscard]] QString hours() const { return m_hours; }
    [[nodiscard]] QString minutes() const { return m_minutes; }
    [[nodiscard]] QString seconds() const { return m_seconds; }
    [[nodiscard]] QString dayText() const { return m_dayText; }
    [[nodiscard]] QString monthText() const { return m_monthText; }
    [[nodiscard]] QString weekdayText() const { return m_weekdayText; }
    [[nodiscard]] QString lunarText() const { return m_lunarText; }
    [[nodiscard]] QString festivalText() const { return m_festivalText; }
    [[nodiscard]] QString seasonName() const { return m_seasonName; }
    [[nodiscard]] QString seasonIcon() const { return m_seasonIcon; }
    [[nodiscard]] QString dayPeriodName() const { return m_dayPeriodName; }
    [[nodiscard]] QString dayPeriodIcon() const { return m_dayPeriodIcon; }
    [[nodiscard]] bool hasHoliday() const { return m_hasHoliday; }
    [[nodiscard]] QString holidayIcon() const { return m_holidayIcon; }
    [[nodiscard]] QString holidayText() const { return m_holidayText; }

signals:
    void currentTimeChanged();
    void hoursChanged();
    void minutesChanged();
    void secondsChanged();
    void dateTextsChanged();
    void seasonChanged();
    void dayPeriodChanged();
    void holidayChanged();

private:
    void updateDigits(QTime time);
    void updateDay(QDate day);
    void updateSeason(int month);
    void updateDayPeriod(int band);
    void updateHoliday(QDate day);
    // A language or locale change: every looked-up text again.
    void relookUp();

    QDateTime m_currentTime;
    QDate m_day;
    int m_month = 0;
    int m_band = -1;
    QString m_hours, m_minutes, m_seconds;
    QString m_dayText, m_monthText, m_weekdayText, m_lunarText, m_festivalText;
    QString m_seasonName, m_seasonIcon, m_dayPeriodName, m_dayPeriodIcon;
    bool m_hasHoliday = false;
    QString m_holidayIcon, m_holidayText;
};
