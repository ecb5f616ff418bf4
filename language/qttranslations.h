#pragma once

#include <QString>

// Qt's own texts (the file dialog's buttons and labels, the standard buttons) and Qt's own
// formats (the file dialog's dates) in the interface language: Qt's translation catalogue for
// the language (Debian's qt6-translations-l10n), the program's own texts for the few that the
// catalogue lacks, and the language's locale as the default one.
namespace QtTranslations {

// Switches to the interface language `code` ("zh-Hans", "en", "ja"): the catalogue installed
// before is removed, the language's one installed (English needs none) and the default locale
// set. QML bindings over Qt's texts follow through the application's language-change event.
// False when the language's catalogue is not there (Qt's texts then stay English); without a
// Qt application only the locale is set.
bool apply(const QString &code);

// The catalogue's locale name for an interface language ("zh_CN" for "zh-Hans"); empty when Qt's
// own English texts serve.
[[nodiscard]] QString catalogueLocale(const QString &code);

} // namespace QtTranslations
