#include "dashboard/calendarviewmodel.h"

#include "dashboard/chineselunarcalendar.h"
#include "dashboard/dailytipviewstate.h"
#include "dashboard/datetimelocalizer.h"
#include "dashboard/holidays.h"
#include "language/languagemanager.h"

#include <algorithm>

namespace MonthCalendar {

std::vector<std::optional<QDate>> monthDays(QDate selected)
{
    std::vector<std::optional<QDate>> cells;
    if (!selected.isValid())
        return cells;
    const QDate first(selected.year(), selected.month(), 1);
    // Qt counts Monday as 1 and Sunday as 7; the grid's weeks start on Sunday.
    const int leading = first.dayOfWeek() % 7;
    cells.assign(std::size_t(leading), std::nullopt);
    for (int i = 0; i < selected.daysInMonth(); ++i)
        cells.emplace_back(first.addDays(i));
    while (cells.size() % 7 != 0)
        cells.emplace_back(std::nullopt);
    return cells;
}

std::vector<MonthHoliday> monthHolidays(int month)
{
    std::vector<MonthHoliday> holidays;
    for (const FixedHoliday &row : fixedHolidays()) {
        if (row.month != month)
            continue;
        const QString name = LanguageManager::localizedString(row.key.toString());
        holidays.push_back({row.day, name, Holidays::holidayColor(name)});
    }
    std::stable_sort(holidays.begin(), holidays.end(),
        [](const MonthHoliday &a, const MonthHoliday &b) { return a.day < b.day; });
    return holidays;
}

QDateTime changeMonth(const QDateTime &date, int months)
{
    const QDateTime local = date.toLocalTime();
    const QDate day = local.date().addMonths(months);
    if (!day.isValid())
        return date;
    return QDateTime(day, local.time());
}

} // namespace MonthCalendar

int MonthGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_cells.size());
}

QVariant MonthGridModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Cell &cell = m_cells[std::size_t(index.row())];
    switch (role) {
    case isBlankRole: return !cell.date.isValid();
    case dateRole: return cell.date.isValid() ? QVariant(cell.date.startOfDay()) : QVariant();
    case dayNumberRole: return cell.dayNumber;
    case isSelectedRole: return cell.date.isValid() && cell.date == m_selected;
    case isTodayRole: return cell.date.isValid() && cell.date == m_today;
    case hasMarkerRole: return cell.hasMarker;
    case markerColorRole: return colorName(cell.markerColor);
    default: break;
    }
    return {};
}

QHash<int, QByteArray> MonthGridModel::roleNames() const
{
    return {{isBlankRole, "isBlank"}, {dateRole, "date"}, {dayNumberRole, "dayNumber"},
        {isSelectedRole, "isSelected"}, {isTodayRole, "isToday"}, {hasMarkerRole, "hasMarker"},
        {markerColorRole, "markerColor"}};
}

void MonthGridModel::setMonth(std::vector<Cell> cells, QDate selected, QDate today)
{
    beginResetModel();
    m_cells = std::move(cells);
    m_selected = selected;
    m_today = today;
    endResetModel();
}

void MonthGridModel::setSelected(QDate day)
{
    if (day == m_selected)
        return;
    const QDate previous = std::exchange(m_selected, day);
    changedAt(previous, isSelectedRole);
    changedAt(day, isSelectedRole);
}

void MonthGridModel::setToday(QDate day)
{
    if (day == m_today)
        return;
    const QDate previous = std::exchange(m_today, day);
    changedAt(previous, isTodayRole);
    changedAt(day, isTodayRole);
}

void MonthGridModel::changedAt(QDate day, int role)
{
    const auto it = std::find_if(m_cells.begin(), m_cells.end(),
        [day](const Cell &cell) { return cell.date.isValid() && cell.date == day; });
    if (it == m_cells.end())
        return;
    const QModelIndex at = index(int(it - m_cells.begin()));
    emit dataChanged(at, at, {role});
}

CalendarViewModel::CalendarViewModel(QObject *parent)
    : QObject(parent)
{
    connect(
        &LanguageManager::shared(), &LanguageManager::revisionChanged, this, &CalendarViewModel::relookUp);
}

void CalendarViewModel::setRowState(DailyTipViewState *row)
{
    if (row == m_row)
        return;
    if (m_row)
        disconnect(m_row, nullptr, this, nullptr);
    m_row = row;
    if (m_row) {
        connect(
            m_row, &DailyTipViewState::selectedDateChanged, this, &CalendarViewModel::selectedDateChanged);
        connect(m_row, &DailyTipViewState::currentTimeChanged, this, &CalendarViewModel::currentTimeChanged);
    }
    m_month = QDate();
    relookUp();
    emit rowStateChanged();
}

QDate CalendarViewModel::selectedDay() const
{
    return m_row ? m_row->selectedDate().toLocalTime().date() : QDate();
}

QDate CalendarViewModel::today() const { return m_row ? m_row->currentTime().toLocalTime().date() : QDate(); }

void CalendarViewModel::changeMonth(int months)
{
    if (m_row)
        m_row->setSelectedDate(MonthCalendar::changeMonth(m_row->selectedDate(), months));
}

void CalendarViewModel::selectDate(const QDateTime &date)
{
    if (m_row && date.isValid())
        m_row->setSelectedDate(date.toLocalTime().date().startOfDay());
}

QString CalendarViewModel::dayNumberText(int day) { return QString::number(day); }

QString CalendarViewModel::chipDayText(int day) { return QString::number(day) + u'日'; }

void CalendarViewModel::selectedDateChanged()
{
    const QDate day = selectedDay();
    if (day.isValid() && m_month.isValid() && day.year() == m_month.year()
        && day.month() == m_month.month()) {
        if (day != m_days.selected()) {
            m_days.setSelected(day);
            updateBanner();
        }
        return;
    }
    rebuildMonth();
    updateBanner();
}

void CalendarViewModel::currentTimeChanged() { m_days.setToday(today()); }

void CalendarViewModel::rebuildMonth()
{
    const QDate day = selectedDay();
    if (!day.isValid())
        return;
    m_month = QDate(day.year(), day.month(), 1);
    const ChineseLunarCalendar &lunar = ChineseLunarCalendar::shared();
    std::vector<MonthGridModel::Cell> cells;
    for (const std::optional<QDate> &date : MonthCalendar::monthDays(day)) {
        MonthGridModel::Cell cell;
        if (date) {
            cell.date = *date;
            cell.dayNumber = dayNumberText(date->day());
            const bool festival = lunar.lunarFestival(*date).has_value();
            const bool holiday = Holidays::holidayName(*date).has_value();
            cell.hasMarker = festival || holiday;
            if (cell.hasMarker)
                cell.markerColor = festival ? NamedColor::red : Holidays::holidayDotColor(*date);
        }
        cells.push_back(std::move(cell));
    }
    m_days.setMonth(std::move(cells), day, today());

    m_title = DateTimeLocalizer::shared().format(QDateTime(day, QTime(12, 0)),
        LanguageManager::localizedString(QStringLiteral("date.month_year_format")));
    m_holidays.clear();
    for (const MonthCalendar::MonthHoliday &holiday : MonthCalendar::monthHolidays(day.month())) {
        m_holidays.append(QVariantMap{{QStringLiteral("day"), holiday.day},
            {QStringLiteral("dayText"), chipDayText(holiday.day)}, {QStringLiteral("name"), holiday.name},
            {QStringLiteral("colorName"), colorName(holiday.color)}});
    }
    emit monthChanged();
}

void CalendarViewModel::updateBanner()
{
    const QDate day = selectedDay();
    const std::optional<QString> name = day.isValid() ? Holidays::holidayName(day) : std::nullopt;
    m_bannerName = name.value_or(QString());
    m_bannerIcon = name ? Holidays::holidayIcon(*name) : QString();
    m_bannerColorName = name ? colorName(Holidays::holidayColor(*name)) : QString();
    m_bannerLunarText = name ? ChineseLunarCalendar::shared().lunarDateString(day) : QString();
    emit bannerChanged();
}

void CalendarViewModel::relookUp()
{
    m_weekdaySymbols = DateTimeLocalizer::shared().weekdaySymbols();
    emit weekdaySymbolsChanged();
    m_month = QDate();
    rebuildMonth();
    updateBanner();
}
