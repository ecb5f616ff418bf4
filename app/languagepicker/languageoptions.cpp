#include "app/languagepicker/languageoptions.h"

namespace LanguageOptions {

OptionTexts optionTexts(Language language)
{
    const LanguageInfo &row = languageInfo(language);
    return {QString::fromUtf16(row.flag), QString::fromUtf16(row.picker.name),
        QString::fromUtf16(row.picker.subtitle), row.nameLanguage, row.picker.subtitleLanguage};
}

FooterTexts footerTexts(Language picked)
{
    // Following the system has no footer of its own: it speaks English to whoever picks it.
    const LanguageInfo &row = languageInfo(picked == Language::system ? Language::english : picked);
    return {QString::fromUtf16(row.picker.hint), QString::fromUtf16(row.picker.continueLabel), row.language};
}

QString title() { return QStringLiteral("欢迎使用 Tarnello"); }

QString subtitle() { return QStringLiteral("请选择您的语言 / Choose your language"); }

} // namespace LanguageOptions
