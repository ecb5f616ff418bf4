#pragma once

// A day of the Chinese lunisolar calendar.
struct LunarDate
{
    int year = 0; // the Gregorian year in which the lunar year's first month begins
    int month = 0; // 1 to 12; a leap month carries the number of the month it follows
    int day = 0; // 1 to 30
    bool isLeapMonth = false;
    int monthDays = 0; // 29 or 30

    friend bool operator==(const LunarDate &, const LunarDate &) = default;
};
