/*
 * Asks the language manager at each call; an empty optional equals neither compared case, so an
 * unrecognised value falls through to the Chinese form.
 */
#include "dashboard/languageform.h"

#include "language/language.h"
#include "language/languagemanager.h"

LanguageForm storedLanguageForm()
{
    const std::optional<Language> language
        = languageFromRawValue(LanguageManager::shared().selectedLanguage());
    if (language == Language::english)
        return LanguageForm::english;
    if (language == Language::japanese)
        return LanguageForm::japanese;
    return LanguageForm::chinese;
}
