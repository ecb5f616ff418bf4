#include "dashboard/tipmodel.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

struct CategoryRow
{
    TipCategory category;
    QStringView raw;
    QStringView icon;
    NamedColor color;
    // Text rather than a single character: each emoji in the table takes two UTF-16 units, a
    // surrogate pair or a symbol with its variation selector.
    QStringView emoji;
};

// In the order of the cases.
constexpr std::array<CategoryRow, 10> kCategories{{
    {TipCategory::life, u"life", u"heart.fill", NamedColor::pink, u"\U0001F31F"},
    {TipCategory::health, u"health", u"heart.text.square.fill", NamedColor::green, u"\U0001F4AA"},
    {TipCategory::productivity, u"productivity", u"bolt.shield.fill", NamedColor::blue, u"\u26A1\uFE0F"},
    {TipCategory::technology, u"technology", u"cpu.fill", NamedColor::purple, u"\U0001F916"},
    {TipCategory::environment, u"environment", u"leaf.fill", NamedColor::mint, u"\U0001F331"},
    {TipCategory::keyboard, u"keyboard", u"keyboard.fill", NamedColor::indigo, u"\u2328\uFE0F"},
    {TipCategory::mindfulness, u"mindfulness", u"brain.head.profile", NamedColor::teal, u"\U0001F9E0"},
    {TipCategory::learning, u"learning", u"book.fill", NamedColor::orange, u"\U0001F4DA"},
    {TipCategory::creativity, u"creativity", u"lightbulb.fill", NamedColor::yellow, u"\U0001F4A1"},
    {TipCategory::digital, u"digital", u"desktopcomputer", NamedColor::cyan, u"\U0001F4BB"},
}};

// Uses the enum value as the index, so the rows must stay in the order of TipCategory: keyboard is
// 5 and reads the sixth row. A misplaced row would give wrong attributes without any error.
const CategoryRow &rowOf(TipCategory category) { return kCategories[std::size_t(category)]; }

} // namespace

QString rawValue(TipCategory category) { return rowOf(category).raw.toString(); }

std::optional<TipCategory> tipCategoryFromRawValue(const QString &raw)
{
    for (const CategoryRow &row : kCategories) {
        // The comparison is case-sensitive: "life" is found, while "Life" from capitalizedName()
        // is not.
        if (row.raw == raw)
            return row.category;
    }
    return std::nullopt;
}

const QList<TipCategory> &allTipCategories()
{
    // Built once, at the first call, so the returned reference stays valid for later callers.
    static const QList<TipCategory> categories = [] {
        QList<TipCategory> list;
        for (const CategoryRow &row : kCategories)
            list.append(row.category);
        return list;
    }();
    return categories;
}

QString icon(TipCategory category) { return rowOf(category).icon.toString(); }

NamedColor color(TipCategory category) { return rowOf(category).color; }

QString emoji(TipCategory category) { return rowOf(category).emoji.toString(); }

QString capitalizedName(TipCategory category)
{
    QString name = rawValue(category);
    // Needs a non-empty raw value, which every row has.
    name[0] = name[0].toUpper();
    return name;
}

namespace {

QJsonObject tipJson(const TipModel &tip)
{
    QJsonObject object{
        {QStringLiteral("id"), tip.id.toString(QUuid::WithoutBraces).toUpper()},
        {QStringLiteral("content"), tip.content},
        {QStringLiteral("category"), rawValue(tip.category)},
        {QStringLiteral("date"), tip.date},
        {QStringLiteral("emoji"), tip.emoji},
        {QStringLiteral("title"), tip.title},
    };
    // Tests for presence, not content: a detail that is an empty string is still written.
    if (tip.detail)
        object.insert(QStringLiteral("detail"), *tip.detail);
    return object;
}

} // namespace

QByteArray encodeTip(const TipModel &tip)
{
    return QJsonDocument(tipJson(tip)).toJson(QJsonDocument::Compact);
}

QVariantMap tipToVariantMap(const TipModel &tip)
{
    QVariantMap map = tipJson(tip).toVariantMap();
    map.insert(QStringLiteral("icon"), icon(tip.category));
    map.insert(QStringLiteral("colorName"), colorName(color(tip.category)));
    map.insert(QStringLiteral("categoryName"), capitalizedName(tip.category));
    if (!tip.titleLanguage.isEmpty())
        map.insert(QStringLiteral("titleLanguage"), tip.titleLanguage);
    return map;
}
