#pragma once

// The form a date text takes by the stored interface language: only "en" and "ja" select the
// English and Japanese forms; "zh-Hans", "system" and any other stored value the Chinese one,
// whatever the system's language is.
enum class LanguageForm { chinese, english, japanese };

[[nodiscard]] LanguageForm storedLanguageForm();
