/*
 * Converts between Language values and their stored text by position: an enumerator's number
 * indexes the raw-value table, and the index of a match is cast back to Language.
 */
#include "language/language.h"

#include <QHashFunctions>

#include <array>

namespace {
// Must keep the declaration order of Language: rawValue(Language::japanese) reads index 3, "ja".
constexpr std::array<const char *, 4> kRawValues = {"system", "zh-Hans", "en", "ja"};
} // namespace

QString rawValue(Language language) { return QString::fromLatin1(kRawValues.at(std::size_t(language))); }

std::optional<Language> languageFromRawValue(const QString &raw)
{
    for (std::size_t i = 0; i < kRawValues.size(); ++i) {
        if (raw == QLatin1String(kRawValues[i]))
            return Language(i);
    }
    return std::nullopt;
}

const QList<Language> &allLanguageCases()
{
    static const QList<Language> cases
        = {Language::system, Language::chinese, Language::english, Language::japanese};
    return cases;
}

size_t qHash(Language language, size_t seed) noexcept { return qHash(rawValue(language), seed); }
