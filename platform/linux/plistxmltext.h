#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <limits>
#include <optional>

// Passes over the text of a property list that libplist 2.2 cannot make: dates with
// milliseconds and years outside its 32-bit seconds, and the nesting depth, checked before
// libplist builds a tree it would free recursively.
namespace PlistXmlText {

// The date element's text is swapped for "<date>" + placeholder + "</date>" before libplist
// parses a file: the placeholder is a whole-second date in 32-bit range whose offset from
// kPlaceholderBase is the index of the real text. An index rather than document order, because
// libplist drops the earlier of two equal dictionary keys, and a comment may hold "<date>".
constexpr qint64 kPlaceholderBase = qint64(std::numeric_limits<qint32>::min()) + 1;
constexpr qint64 kReferenceMs = 978'307'200'000; // 1 January 2001 in Unix milliseconds

// "YYYY-MM-DDTHH:MM:SS[.mmm]Z", the fraction only when there is one.
[[nodiscard]] QByteArray dateText(const QDateTime &dt);

struct DateScan
{
    QByteArray xml; // the text with placeholders
    QList<QDateTime> dates;
};

// Takes out the text of every <date> element outside comments, CDATA sections and processing
// instructions; no value (and the reason in `error`) when one holds no date.
[[nodiscard]] std::optional<DateScan> takeDates(const QByteArray &xml, QString *error);

// Puts the real date texts, in document order, in place of libplist's whole-second ones; no
// value when the text holds fewer dates.
[[nodiscard]] std::optional<QByteArray> withDateTexts(const QByteArray &xml, const QList<QByteArray> &texts);

// Whether <array> and <dict> elements nest deeper than `limit`, counted never below libplist's
// own count, in one linear pass.
[[nodiscard]] bool nestsDeeperThan(const QByteArray &xml, int limit);

} // namespace PlistXmlText
