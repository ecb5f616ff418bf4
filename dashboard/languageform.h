#pragma once

#include "language/language.h"

// The form a date text takes by the stored interface language, as its row of the language
// table gives it: "system" and any stored value that names no language take the Chinese one,
// whatever the system's language is.
[[nodiscard]] LanguageForm storedLanguageForm();
