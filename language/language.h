#pragma once

#include <QList>
#include <QString>

#include <optional>

// An interface language the user can choose; `system` follows the user's system language.
// The raw value is what the defaults store keeps and, for the three real languages, the name
// of the string-table folder.
enum class Language { system, chinese, english, japanese };

[[nodiscard]] QString rawValue(Language language);
// Exact, case-sensitive: any other text ("ZH-HANS", "fr", "") gives no case.
[[nodiscard]] std::optional<Language> languageFromRawValue(const QString &raw);
// Every case, in declaration order (the order the pickers list them in).
[[nodiscard]] const QList<Language> &allLanguageCases();

// A Language hashes as its raw value, so it hashes like the text that names it.
[[nodiscard]] size_t qHash(Language language, size_t seed = 0) noexcept;
