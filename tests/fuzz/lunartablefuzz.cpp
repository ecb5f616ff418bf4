// The lunar month table ships beside the program, where a user or a packager may replace it:
// any bytes are read without a crash or an overflow, a table is refused as a whole with a
// reason, and a table that loads has months that follow each other day after day.

#include "dashboard/lunarmonthtable.h"
#include "tests/fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const std::optional<LunarMonthTable> table = LunarMonthTable::parse(fuzzInput(data, size), &error);
    fuzzCheck(table.has_value() == error.isEmpty(), "a table and an error at once, or neither");
    if (!table)
        return 0;
    const std::vector<LunarMonthTable::Month> &months = table->months();
    fuzzCheck(!months.empty(), "a table without months");
    for (std::size_t i = 0; i < months.size(); ++i) {
        const LunarMonthTable::Month &month = months[i];
        fuzzCheck(month.days == 29 || month.days == 30, "a month of neither 29 nor 30 days");
        fuzzCheck(month.month >= 1 && month.month <= 12, "a month number out of 1 to 12");
        if (i > 0)
            fuzzCheck(month.firstDay == months[i - 1].firstDay + months[i - 1].days, "a gap between months");
        const std::optional<LunarDate> first = table->lunarDate(month.firstDay);
        fuzzCheck(first && first->day == 1 && first->month == month.month, "a month's first day");
    }
    const LunarMonthTable::Month &last = months.back();
    fuzzCheck(!table->covers(last.firstDay + last.days), "the day after the table is covered");
    fuzzCheck(!table->covers(months.front().firstDay - 1), "the day before the table is covered");
    return 0;
}
