#include "language/language.h"

#include <QHashFunctions>

#include <array>

namespace {

// In the declaration order of the cases.
constexpr std::array<LanguageInfo, kLanguageCount> kLanguages = {{
    {Language::system, "system", "", u"\U0001F310", u"跟随系统 / System", Language::chinese, "", "",
        LanguageForm::chinese, WebsitePresetGroup::chineseMarket,
        {u"系统默认 / System", u"跟随系统语言设置 / Follow system settings", Language::chinese, nullptr,
            nullptr}},
    {Language::chinese, "zh-Hans", "zh", u"\U0001F1E8\U0001F1F3", u"简体中文", Language::chinese,
        "Noto Sans CJK SC", "zh_CN", LanguageForm::chinese, WebsitePresetGroup::chineseMarket,
        {u"简体中文", u"Simplified Chinese", Language::english, u"你可以随时在设置中更改语言", u"继续"}},
    {Language::english, "en", "en", u"\U0001F1FA\U0001F1F8", u"English", Language::english, "Noto Sans", "",
        LanguageForm::english, WebsitePresetGroup::international,
        {u"English", u"英语 / English", Language::chinese, u"You can change the language anytime in settings",
            u"Continue"}},
    {Language::japanese, "ja", "ja", u"\U0001F1EF\U0001F1F5", u"日本語", Language::japanese,
        "Noto Sans CJK JP", "ja", LanguageForm::japanese, WebsitePresetGroup::international,
        {u"日本語", u"日本語 / Japanese", Language::japanese, u"設定でいつでも言語を変更できます",
            u"続ける"}},
}};

constexpr bool rowsFollowTheCases()
{
    for (std::size_t i = 0; i < kLanguages.size(); ++i) {
        if (kLanguages[i].language != Language(i))
            return false;
    }
    return true;
}
static_assert(rowsFollowTheCases(), "a language's row is out of place");

// No default: a new case fails the build here (-Wswitch) and leads to the count and the table.
constexpr std::size_t indexOf(Language language)
{
    switch (language) {
    case Language::system:
    case Language::chinese:
    case Language::english:
    case Language::japanese: return std::size_t(language);
    }
    return kLanguageCount;
}
static_assert(indexOf(Language::japanese) + 1 == kLanguageCount, "the table has no row for the last case");

} // namespace

const LanguageInfo &languageInfo(Language language) { return kLanguages.at(indexOf(language)); }

std::span<const LanguageInfo> languageTable() { return kLanguages; }

const LanguageInfo *languageInfoForCode(const QString &code)
{
    for (const LanguageInfo &row : kLanguages) {
        if (*row.tagLanguage && code.startsWith(QLatin1String(row.tagLanguage)))
            return &row;
    }
    return nullptr;
}

QString rawValue(Language language) { return QString::fromLatin1(languageInfo(language).rawValue); }

std::optional<Language> languageFromRawValue(const QString &raw)
{
    for (const LanguageInfo &row : kLanguages) {
        if (raw == QLatin1String(row.rawValue))
            return row.language;
    }
    return std::nullopt;
}

const QList<Language> &allLanguageCases()
{
    static const QList<Language> cases = [] {
        QList<Language> list;
        for (const LanguageInfo &row : kLanguages)
            list.append(row.language);
        return list;
    }();
    return cases;
}

size_t qHash(Language language, size_t seed) noexcept { return qHash(rawValue(language), seed); }
