#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <span>

// An interface language the user can choose; `system` follows the user's system language.
// The raw value is what the defaults store keeps and, for the three real languages, the name
// of the string-table folder. A new language is a new case here and a new row of the table in
// language.cpp (the build checks that every case has its row), plus its string table.
enum class Language { system, chinese, english, japanese };
inline constexpr std::size_t kLanguageCount = 4;

// The form date texts, weekday headers and lunar dates take in a language.
enum class LanguageForm { chinese, english, japanese };

// Which set of web-site presets the site picker offers in a language.
enum class WebsitePresetGroup { chineseMarket, international };

// The first-launch picker's fixed texts for one option. The footer texts (hint and continue
// label) are written in the option's own language; `system` has none of its own.
struct LanguagePickerTexts
{
    const char16_t *name;
    const char16_t *subtitle;
    Language subtitleLanguage;
    const char16_t *hint;
    const char16_t *continueLabel;
};

// Everything the program knows of one language, in one row.
struct LanguageInfo
{
    Language language;
    const char *rawValue;
    // The language subtag of a preferred-language tag that selects this language ("zh" for
    // "zh-TW"); empty for `system`.
    const char *tagLanguage;
    const char16_t *flag;
    // The settings row's name, written the same whatever the interface language, and the
    // language it is written in (whose face draws it).
    const char16_t *nativeName;
    Language nameLanguage;
    // The font family that draws the language; empty for `system`, which draws in the face of
    // the language it resolves to.
    const char *face;
    // The locale of Qt's own translation catalogue; empty when Qt's texts need none.
    const char *qtCatalogue;
    LanguageForm dateForm;
    WebsitePresetGroup presetGroup;
    LanguagePickerTexts picker;
};

// The row of `language`.
[[nodiscard]] const LanguageInfo &languageInfo(Language language);
// Every row, in declaration order of the cases.
[[nodiscard]] std::span<const LanguageInfo> languageTable();
// The row of the real language whose code is `code` or whose language subtag starts it
// ("zh_CN", "ja-JP", "en"); none for "system" and for codes of other languages.
[[nodiscard]] const LanguageInfo *languageInfoForCode(const QString &code);

[[nodiscard]] QString rawValue(Language language);
// Exact, case-sensitive: any other text ("ZH-HANS", "fr", "") gives no case.
[[nodiscard]] std::optional<Language> languageFromRawValue(const QString &raw);
// Every case, in declaration order (the order the pickers list them in).
[[nodiscard]] const QList<Language> &allLanguageCases();

// A Language hashes as its raw value, so it hashes like the text that names it.
[[nodiscard]] size_t qHash(Language language, size_t seed = 0) noexcept;
