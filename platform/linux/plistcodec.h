#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

// Conversion between the defaults store's values (the kinds UserDefaults::normalized produces)
// and the XML property list text of its file, through libplist.
//
// Dates keep their milliseconds and any year from 1 to 9999. libplist 2.2 writes dates to the
// whole second and holds them as 32-bit seconds since 2001 (December 1933 to January 2069), so
// the date text is written and read here, in the usual ISO 8601 form with a fraction when there
// is one ("2001-01-01T00:00:00.250Z"); libplist itself still reads such a file, to the second.
// libplist 2.2 holds integers as uint64: negative ones are written and read back as such.

namespace PlistCodec {

// Whether the file can hold `value` and give it back unchanged (if not, why, in `reason`):
// strings (and dictionary keys) must be valid UTF-16 without U+0000 (XML cannot carry it),
// dates must lie in years 1 to 9999, arrays and dictionaries may nest UserDefaults::kMaxDepth
// deep. The one check of what the store can write: setObject applies it to a new value, toXml
// to what it writes and fromXml to what it reads, so whatever loads can be saved again.
[[nodiscard]] bool canHold(const QVariant &value, QString *reason = nullptr);

// The XML property list of `values` as a top-level dictionary, or no value (and the reason in
// `error`) when some value cannot be held.
[[nodiscard]] std::optional<QByteArray> toXml(const QVariantMap &values, QString *error = nullptr);

// The top-level dictionary of an XML property list, or no value (and the reason in `error`)
// when the text is no property list, its top level is no dictionary, a value in it has no kind
// of the store (an integer beyond the signed 64-bit range, a date that is no date, text that is
// no UTF-8) or could not be written back (see canHold); a NUL byte or nesting deeper than the
// limit is refused before libplist parses anything. Pure: safe on any bytes, on any thread.
[[nodiscard]] std::optional<QVariantMap> fromXml(const QByteArray &xml, QString *error = nullptr);

} // namespace PlistCodec
