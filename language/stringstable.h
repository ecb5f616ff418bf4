#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// Reads the key-value string tables (Localizable.strings) the interface texts ship in.
//
// A table is UTF-8 (with or without a byte-order mark) or UTF-16 with a byte-order mark, and
// holds entries `"key" = "value";` or `"key";` (the value is then the key), with `/* */` and
// `//` comments and whitespace between tokens. A token is a quoted string or a bare run of
// ASCII letters, digits and _$+/:.- characters. Later duplicates replace earlier ones.
namespace StringsTable {

struct Result
{
    QHash<QString, QString> entries;
    // Empty when the table was read; otherwise "line N: what is wrong", and entries is empty.
    QString error;

    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// A malformed table gives no entries at all: a table read up to its first fault would mix
// translated and untranslated texts on one screen.
[[nodiscard]] Result parse(const QByteArray &bytes);

} // namespace StringsTable
