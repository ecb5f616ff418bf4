// The cost of the lunar date of a day, side by side with ICU's own Chinese calendar:
//  - one day's lunar date and festival next to ICU's field lookup of the same day (setting the
//    time and reading year, month, day and leap flag), and
//  - the 42 days of a month grid at once next to 42 single conversions.
// The same for a day beyond the observatory's table, where ICU itself answers, and for the two
// texts the clock card shows (lunar date and festival name, through the text lookup).

#include "dashboard/chineselunarcalendar.h"
#include "dashboard/icutime.h"
#include "language/languagemanager.h"
#include "platform/console.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <benchmark/benchmark.h>

#include <unicode/calendar.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <memory>

namespace {

// The conversion's own cost, not that of writing the text lookup's console lines.
class QuietPlatform : public SimPlatform
{
public:
    class Quiet : public Console
    {
    public:
        Quiet()
            : Console(false)
        { }
        void putLine(const QString &) override { }
    };
    QuietPlatform() { m_console = std::make_unique<Quiet>(); }
};

const QDate kDay(2026, 3, 15);
// Beyond the observatory's table, where ICU answers.
const QDate kFarDay(2150, 3, 15);
// The grid of March 2026: it starts on Sunday 1 March.
const QDate kGridStart(2026, 3, 1);

ChineseLunarCalendar &calendar()
{
    static const bool installed = [] {
        Platform::install(std::make_unique<QuietPlatform>());
        static_cast<SimPlatform &>(Platform::current())
            .simDefaults()
            .setObject(QStringLiteral("selectedLanguage"), QStringLiteral("zh-Hans"));
        (void)LanguageManager::shared();
        static_cast<SimPlatform &>(Platform::current()).simQueue().runUntilIdle();
        return true;
    }();
    (void)installed;
    return ChineseLunarCalendar::shared();
}

void icuFields(benchmark::State &state, QDate day)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> icu(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
    const double time = icuMidnightGmt(day.toJulianDay());
    for (auto _ : state) {
        icu->setTime(time, status);
        benchmark::DoNotOptimize(icu->get(UCAL_EXTENDED_YEAR, status));
        benchmark::DoNotOptimize(icu->get(UCAL_MONTH, status));
        benchmark::DoNotOptimize(icu->get(UCAL_DATE, status));
        benchmark::DoNotOptimize(icu->get(UCAL_IS_LEAP_MONTH, status));
    }
    if (U_FAILURE(status))
        state.SkipWithError("ICU failed");
}

void lunarDateAndFestival(benchmark::State &state, QDate day)
{
    const ChineseLunarCalendar &lunar = calendar();
    for (auto _ : state) {
        const std::optional<LunarDate> date = lunar.lunarDate(day);
        benchmark::DoNotOptimize(date);
        benchmark::DoNotOptimize(ChineseLunarCalendar::festivalKey(*date));
    }
}

void BM_IcuChineseFields(benchmark::State &state) { icuFields(state, kDay); }
BENCHMARK(BM_IcuChineseFields);

void BM_LunarDateAndFestival(benchmark::State &state) { lunarDateAndFestival(state, kDay); }
BENCHMARK(BM_LunarDateAndFestival);

void BM_IcuChineseFieldsBeyondTheTable(benchmark::State &state) { icuFields(state, kFarDay); }
BENCHMARK(BM_IcuChineseFieldsBeyondTheTable);

void BM_LunarDateAndFestivalBeyondTheTable(benchmark::State &state) { lunarDateAndFestival(state, kFarDay); }
BENCHMARK(BM_LunarDateAndFestivalBeyondTheTable);

void BM_FortyTwoConversions(benchmark::State &state)
{
    const ChineseLunarCalendar &lunar = calendar();
    for (auto _ : state) {
        for (int i = 0; i < 42; ++i) {
            const std::optional<LunarDate> date = lunar.lunarDate(kGridStart.addDays(i));
            benchmark::DoNotOptimize(date);
            benchmark::DoNotOptimize(ChineseLunarCalendar::festivalKey(*date));
        }
    }
}
BENCHMARK(BM_FortyTwoConversions);

void BM_MonthGrid42(benchmark::State &state)
{
    const ChineseLunarCalendar &lunar = calendar();
    for (auto _ : state) {
        const std::vector<std::optional<LunarDate>> dates = lunar.lunarDates(kGridStart, 42);
        for (const std::optional<LunarDate> &date : dates)
            benchmark::DoNotOptimize(ChineseLunarCalendar::festivalKey(*date));
        benchmark::DoNotOptimize(dates.data());
    }
}
BENCHMARK(BM_MonthGrid42);

void BM_LunarTextsOfTheClockCard(benchmark::State &state)
{
    const ChineseLunarCalendar &lunar = calendar();
    for (auto _ : state) {
        benchmark::DoNotOptimize(lunar.lunarDateString(kDay));
        benchmark::DoNotOptimize(lunar.lunarFestival(kDay));
    }
}
BENCHMARK(BM_LunarTextsOfTheClockCard);

} // namespace

BENCHMARK_MAIN();
