#pragma once

#include "language/language.h"

#include <QString>

// The first-launch picker's own texts. They are fixed, the same in every interface language and
// never looked up in the string tables: the user has not chosen a language yet.
namespace LanguageOptions {

// Each text comes with the language it is written in (a `Language` raw value), so that it is
// drawn in that language's face whatever the interface language.
struct OptionTexts
{
    QString badge;
    QString name;
    QString subtitle;
    Language nameLanguage;
    Language subtitleLanguage;
};

// The badge (an emoji), name and subtitle of the option for `language`.
[[nodiscard]] OptionTexts optionTexts(Language language);

struct FooterTexts
{
    QString hint;
    QString continueLabel;
    Language language;
};

// The hint below the continue button and the button's label, in the language of the option
// picked on the screen; `system` takes the English ones whatever the system language is.
[[nodiscard]] FooterTexts footerTexts(Language picked);

// The title and the subtitle, written in Chinese (the subtitle with its English half).
[[nodiscard]] QString title();
[[nodiscard]] QString subtitle();
[[nodiscard]] constexpr Language titleLanguage() { return Language::chinese; }

} // namespace LanguageOptions
