#include "dashboard/languageform.h"

#include "language/language.h"
#include "language/languagemanager.h"

LanguageForm storedLanguageForm()
{
    const std::optional<Language> language
        = languageFromRawValue(LanguageManager::shared().selectedLanguage());
    return languageInfo(language.value_or(Language::system)).dateForm;
}
