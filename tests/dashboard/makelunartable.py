#!/usr/bin/env python3
"""Writes the shipped lunar month table (resources/calendar/lunar-months.txt) from the
observatory's month list (tests/dashboard/data/lunar-months-1900-2100.csv).

The test chineselunarcalendartest reads both and fails when they disagree, so run this after
changing the list. Usage: tests/dashboard/makelunartable.py [csv] [output]
"""
import csv
import pathlib
import sys

HEADER = """\
# Chinese lunisolar months from lunar 1900 to lunar 2100, after the Hong Kong Observatory.
# One line per lunar year: the year (the Gregorian year its first month begins in), the
# Gregorian date of its first day, its leap month (0 when it has none; a leap month follows the
# ordinary month of its number) and the lengths of its months in order, a leap month in its
# place: 0 for 29 days, 1 for 30. Each year begins the day after the previous one ends.
"""


def main():
    top = pathlib.Path(__file__).resolve().parent.parent.parent
    source = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else top / "tests/dashboard/data/lunar-months-1900-2100.csv"
    target = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else top / "resources/calendar/lunar-months.txt"
    years = {}
    with open(source, newline="") as f:
        for row in csv.DictReader(f):
            year = years.setdefault(int(row["lunar_year"]), {"start": None, "leap": 0, "lengths": ""})
            if year["start"] is None:
                year["start"] = row["start_gregorian"]
            if row["leap"] == "1":
                year["leap"] = int(row["month"])
            year["lengths"] += "1" if row["days"] == "30" else "0"
    lines = [HEADER]
    for number in sorted(years):
        year = years[number]
        lines.append(f"{number} {year['start']} {year['leap']} {year['lengths']}\n")
    target.write_text("".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main()
