#pragma once

#include "dashboard/dailytipviewstate.h"
#include "dashboard/namedcolor.h"

#include <QAbstractListModel>
#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <optional>
#include <vector>

// The month calendar's arithmetic, in local time with the Gregorian calendar.
namespace MonthCalendar {

// The grid's cells for the month of `selected`: blanks before the first day so that weeks start
// on Sunday, the month's days, and blanks after the last day up to a whole week.
[[nodiscard]] std::vector<std::optional<QDate>> monthDays(QDate selected);

struct MonthHoliday
{
    int day;
    QString name;
    NamedColor color;
};
// The fixed holidays of a month (1 to 12), ascending by day, with their names looked up now.
[[nodiscard]] std::vector<MonthHoliday> monthHolidays(int month);

// `date` moved by `months` months: the day clamped to the target month's length, the time of
// day kept.
[[nodiscard]] QDateTime changeMonth(const QDateTime &date, int months);

} // namespace MonthCalendar

// The cells of the month grid. Roles: "isBlank", "date" (start of the day), "dayNumber" (text),
// "isSelected", "isToday", "hasMarker" and "markerColor" (a standard colour's name: "red" on a
// lunar festival, else the fixed holiday's tint).
class MonthGridModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The calendar view model makes its grid.")
public:
    enum Role {
        isBlankRole = Qt::UserRole + 1,
        dateRole,
        dayNumberRole,
        isSelectedRole,
        isTodayRole,
        hasMarkerRole,
        markerColorRole
    };

    struct Cell
    {
        QDate date; // invalid for a blank
        QString dayNumber;
        bool hasMarker = false;
        NamedColor markerColor = NamedColor::orange;
    };

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const std::vector<Cell> &cells() const { return m_cells; }
    [[nodiscard]] QDate selected() const { return m_selected; }
    [[nodiscard]] QDate today() const { return m_today; }

    void setMonth(std::vector<Cell> cells, QDate selected, QDate today);
    void setSelected(QDate day);
    void setToday(QDate day);

private:
    void changedAt(QDate day, int role);

    std::vector<Cell> m_cells;
    QDate m_selected;
    QDate m_today;
};

// What the month calendar shows for the row's selected date: the title, the weekday headers,
// the grid, the banner of the selected day's fixed holiday and the month's holiday chips. The
// grid, the title and the chips are made again when the month changes, the banner when the
// selected day does, the today mark when the row's clock reaches another day; the language
// changes them all. A tick of the clock within the same day changes nothing.
class CalendarViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DailyTipViewState *rowState READ rowState WRITE setRowState NOTIFY rowStateChanged)
    Q_PROPERTY(MonthGridModel *days READ days CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY monthChanged)
    // Maps with "day", "dayText", "name" and "colorName".
    Q_PROPERTY(QVariantList holidays READ holidays NOTIFY monthChanged)
    Q_PROPERTY(QStringList weekdaySymbols READ weekdaySymbols NOTIFY weekdaySymbolsChanged)
    Q_PROPERTY(bool hasBanner READ hasBanner NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerName READ bannerName NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerIcon READ bannerIcon NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerColorName READ bannerColorName NOTIFY bannerChanged)
    Q_PROPERTY(QString bannerLunarText READ bannerLunarText NOTIFY bannerChanged)
public:
    explicit CalendarViewModel(QObject *parent = nullptr);

    [[nodiscard]] DailyTipViewState *rowState() const { return m_row; }
    void setRowState(DailyTipViewState *row);
    [[nodiscard]] MonthGridModel *days() { return &m_days; }
    [[nodiscard]] QString title() const { return m_title; }
    [[nodiscard]] QVariantList holidays() const { return m_holidays; }
    [[nodiscard]] QStringList weekdaySymbols() const { return m_weekdaySymbols; }
    [[nodiscard]] bool hasBanner() const { return !m_bannerName.isEmpty(); }
    [[nodiscard]] QString bannerName() const { return m_bannerName; }
    [[nodiscard]] QString bannerIcon() const { return m_bannerIcon; }
    [[nodiscard]] QString bannerColorName() const { return m_bannerColorName; }
    [[nodiscard]] QString bannerLunarText() const { return m_bannerLunarText; }

    // The chevrons: the selected date that many months away.
    Q_INVOKABLE void changeMonth(int months);
    // A tap on a day: the selected date becomes the start of that day.
    Q_INVOKABLE void selectDate(const QDateTime &date);

    // The day number and the holiday chip's day through the view texts' own localisation
    // ("%lld", "%lld日"), which no shipped table translates: the decimal number, and the number
    // followed by "日".
    [[nodiscard]] static QString dayNumberText(int day);
    [[nodiscard]] static QString chipDayText(int day);

signals:
    void rowStateChanged();
    void monthChanged();
    void weekdaySymbolsChanged();
    void bannerChanged();

private:
    void selectedDateChanged();
    void currentTimeChanged();
    void rebuildMonth();
    void updateBanner();
    void relookUp();
    [[nodiscard]] QDate selectedDay() const;
    [[nodiscard]] QDate today() const;

    QPointer<DailyTipViewState> m_row;
    MonthGridModel m_days;
    QDate m_month; // the first day of the month shown
    QString m_title;
    QVariantList m_holidays;
    QStringList m_weekdaySymbols;
    QString m_bannerName, m_bannerIcon, m_bannerColorName, m_bannerLunarText;
};
