#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <memory>

// The card row's own time state: the time the clock shows, renewed by a repeating 1.0 s timer on
// the main queue for as long as this object lives (the row makes it and it goes with the row),
// and the date selected in the month calendar. Both start at the moment of creation.
class DailyTipViewState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDateTime currentTime READ currentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(QDateTime selectedDate READ selectedDate WRITE setSelectedDate NOTIFY selectedDateChanged)
public:
    static constexpr double kTickInterval = 1.0;

    explicit DailyTipViewState(QObject *parent = nullptr);
    ~DailyTipViewState() override;

    [[nodiscard]] QDateTime currentTime() const { return m_currentTime; }
    [[nodiscard]] QDateTime selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDateTime &date);

    // One firing of the timer: the current time becomes the clock's now (a late firing shows the
    // late time). The selection and the tip are untouched.
    void handleTimerTick();

    // The shown cards among calendar, tip and clock (the statistics do not count).
    Q_INVOKABLE static int visibleCardCount(bool showCalendar, bool showDailyTip, bool showClock);
    // 1.3 for one card, 1.15 for two, 1.0 for any other count.
    Q_INVOKABLE static qreal scaleFactor(int count);
    // 300 times the scale factor: 390, 345 or 300.
    Q_INVOKABLE static qreal cardHeight(int count);
    // The widths of cards side by side in `available` points (their spacing already taken off):
    // equal shares where every card's minimum allows, otherwise each card that needs more gets
    // its minimum and the others share the rest equally. The sum of the minimums is the least
    // width the row asks of the window, so no card is ever narrower than its minimum.
    [[nodiscard]] static QList<qreal> cardWidths(qreal available, const QList<qreal> &minimums);
    // The same by what each card needs to show its texts whole (`wanted`, at least its minimum):
    // when all of them fit, the shares above with the wanted widths as the minimums; otherwise
    // each card its minimum, and what is left over goes to the cards short of their wanted width,
    // in proportion to what each lacks.
    [[nodiscard]] static QList<qreal> cardWidths(
        qreal available, const QList<qreal> &minimums, const QList<qreal> &wanted);
    Q_INVOKABLE static QVariantList cardWidths(
        qreal available, const QVariantList &minimums, const QVariantList &wanted);

signals:
    void currentTimeChanged();
    void selectedDateChanged();

private:
    QDateTime m_currentTime;
    QDateTime m_selectedDate;
    quint64 m_timer = 0;
    std::shared_ptr<bool> m_alive;
};
