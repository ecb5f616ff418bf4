#pragma once

#include "dashboard/namedcolor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>
#include <QVariantMap>

#include <optional>

// The ten kinds of tip. The raw value is the case name; JSON and QML carry it.
enum class TipCategory {
    life,
    health,
    productivity,
    technology,
    environment,
    keyboard,
    mindfulness,
    learning,
    creativity,
    digital
};

[[nodiscard]] QString rawValue(TipCategory category);
[[nodiscard]] std::optional<TipCategory> tipCategoryFromRawValue(const QString &raw);
[[nodiscard]] const QList<TipCategory> &allTipCategories();
// The category's symbol name, colour and emoji.
[[nodiscard]] QString icon(TipCategory category);
[[nodiscard]] NamedColor color(TipCategory category);
[[nodiscard]] QString emoji(TipCategory category);
// The raw value with its first letter capitalised ("Life"), the same in every language.
[[nodiscard]] QString capitalizedName(TipCategory category);

// One tip: built in, made from a quote, or the placeholder shown before the first load.
struct TipModel
{
    QUuid id;
    QString content;
    TipCategory category = TipCategory::mindfulness;
    double date = 0; // seconds since 1 January 2001 UTC
    QString emoji;
    QString title;
    std::optional<QString> detail;
    // The language the title is written in (a `Language` raw value) when it is not the interface
    // language: quote tips have fixed Chinese titles. Not stored.
    QString titleLanguage = {};
};

// The stored form: a JSON object with "id" (upper-case UUID), "content", "category" (raw
// value), "date" (seconds since 2001), "emoji", "title" and, only when there is one, "detail".
[[nodiscard]] QByteArray encodeTip(const TipModel &tip);
// What QML reads: the fields above plus "icon", "colorName", "categoryName" and, when set,
// "titleLanguage"; "detail" is absent without a detail.
[[nodiscard]] QVariantMap tipToVariantMap(const TipModel &tip);
