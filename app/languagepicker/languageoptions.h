#pragma once

#include "language/language.h"

#include <QString>

// The first-launch picker's own texts. They are fixed, the same in every interface language and
// never looked up in the string tables: the user has not chosen a language yet.
namespace LanguageOptions {

struct OptionTexts
{
    QString badge;
    QString name;
    QString subtitle;
};

// The badge (an emoji), name and subtitle of the option for `language`.
[[nodiscard]] OptionTexts optionTexts(Language language);

struct FooterTexts
{
    QString hint;
    QString continueLabel;
};

// The hint below the continue button and the button's label, in the language of the option
// picked on the screen; `system` takes the English ones whatever the system language is.
[[nodiscard]] FooterTexts footerTexts(Language picked);

[[nodiscard]] QString title();
[[nodiscard]] QString subtitle();

} // namespace LanguageOptions
