#include "dashboard/dailytipviewstate.h"

#include "platform/clock.h"
#include "platform/mainqueue.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

QDateTime clockNow() { return ReferenceTime::toDateTime(Platform::current().clock().now()).toLocalTime(); }

} // namespace

DailyTipViewState::DailyTipViewState(QObject *parent)
    : QObject(parent)
    , m_currentTime(clockNow())
    , m_selectedDate(m_currentTime)
    , m_alive(std::make_shared<bool>(true))
{
    m_timer = Platform::current().mainQueue().every(kTickInterval,
        whileAlive<DailyTipViewState>(*this, m_alive, [](DailyTipViewState &row) { row.handleTimerTick(); }));
}

DailyTipViewState::~DailyTipViewState() { Platform::current().mainQueue().cancel(m_timer); }

void DailyTipViewState::setSelectedDate(const QDateTime &date)
{
    if (date == m_selectedDate || !date.isValid())
        return;
    m_selectedDate = date.toLocalTime();
    emit selectedDateChanged();
}

void DailyTipViewState::handleTimerTick()
{
    m_currentTime = clockNow();
    emit currentTimeChanged();
}

int DailyTipViewState::visibleCardCount(bool showCalendar, bool showDailyTip, bool showClock)
{
    return int(showCalendar) + int(showDailyTip) + int(showClock);
}

qreal DailyTipViewState::scaleFactor(int count)
{
    if (count == 1)
        return 1.3;
    if (count == 2)
        return 1.15;
    return 1.0;
}

qreal DailyTipViewState::cardHeight(int count) { return 300.0 * scaleFactor(count); }

QList<qreal> DailyTipViewState::cardWidths(qreal available, const QList<qreal> &minimums)
{
    QList<qreal> widths(minimums.size(), 0.0);
    QList<bool> fixed(minimums.size(), false);
    qreal rest = available;
    qsizetype open = minimums.size();
    // Each round fixes the cards whose minimum exceeds the equal share of what is left; at most
    // one round per card.
    for (bool changed = true; changed && open > 0;) {
        changed = false;
        const qreal share = rest / qreal(open);
        for (qsizetype i = 0; i < minimums.size(); ++i) {
            if (!fixed[i] && minimums[i] > share) {
                fixed[i] = true;
                widths[i] = minimums[i];
                rest -= minimums[i];
                --open;
                changed = true;
            }
        }
    }
    const qreal share = open > 0 ? std::max<qreal>(0.0, rest / qreal(open)) : 0.0;
    for (qsizetype i = 0; i < minimums.size(); ++i) {
        if (!fixed[i])
            widths[i] = share;
    }
    return widths;
}

QList<qreal> DailyTipViewState::cardWidths(
    qreal available, const QList<qreal> &minimums, const QList<qreal> &wanted)
{
    QList<qreal> wants(minimums.size(), 0.0);
    qreal least = 0;
    qreal want = 0;
    for (qsizetype i = 0; i < minimums.size(); ++i) {
        wants[i] = std::max(minimums[i], i < wanted.size() ? wanted[i] : 0.0);
        least += minimums[i];
        want += wants[i];
    }
    if (want <= available)
        return cardWidths(available, wants);
    QList<qreal> widths = minimums;
    const qreal lacking = want - least;
    const qreal left = std::max<qreal>(0.0, available - least);
    for (qsizetype i = 0; i < widths.size() && lacking > 0; ++i)
        widths[i] += left * (wants[i] - minimums[i]) / lacking;
    return widths;
}

QVariantList DailyTipViewState::cardWidths(
    qreal available, const QVariantList &minimums, const QVariantList &wanted)
{
    const auto reals = [](const QVariantList &list) {
        QList<qreal> values;
        values.reserve(list.size());
        for (const QVariant &value : list)
            values.append(value.toReal());
        return values;
    };
    QVariantList widths;
    for (const qreal width : cardWidths(available, reals(minimums), reals(wanted)))
        widths.append(width);
    return widths;
}
