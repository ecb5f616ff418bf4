#include "app/languagepicker/languageoptions.h"

namespace LanguageOptions {

OptionTexts optionTexts(Language language)
{
    switch (language) {
    case Language::system:
        return {QStringLiteral("🌐"), QStringLiteral("系统默认 / System"),
            QStringLiteral("跟随系统语言设置 / Follow system settings"), Language::chinese,
            Language::chinese};
    case Language::chinese:
        return {QStringLiteral("🇨🇳"), QStringLiteral("简体中文"), QStringLiteral("Simplified Chinese"),
            Language::chinese, Language::english};
    case Language::english:
        return {QStringLiteral("🇺🇸"), QStringLiteral("English"), QStringLiteral("英语 / English"),
            Language::english, Language::chinese};
    case Language::japanese:
        return {QStringLiteral("🇯🇵"), QStringLiteral("日本語"), QStringLiteral("日本語 / Japanese"),
            Language::japanese, Language::japanese};
    }
    return {};
}

FooterTexts footerTexts(Language picked)
{
    switch (picked) {
    case Language::chinese:
        return {QStringLiteral("你可以随时在设置中更改语言"), QStringLiteral("继续"), Language::chinese};
    case Language::japanese:
        return {
            QStringLiteral("設定でいつでも言語を変更できます"), QStringLiteral("続ける"), Language::japanese};
    case Language::system:
    case Language::english: break;
    }
    return {QStringLiteral("You can change the language anytime in settings"), QStringLiteral("Continue"),
        Language::english};
}

QString title() { return QStringLiteral("欢迎使用 Tarnello"); }

QString subtitle() { return QStringLiteral("请选择您的语言 / Choose your language"); }

} // namespace LanguageOptions
