#include "websitepresets.h"

#include "language/language.h"
#include "language/languagemanager.h"

#include <QHash>

#include <span>

namespace {

// One address per key, whichever group shows it.
const QHash<QString, QString> &addresses()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("website.google"), QStringLiteral("https://www.google.com")},
        {QStringLiteral("website.youtube"), QStringLiteral("https://www.youtube.com")},
        {QStringLiteral("website.twitter"), QStringLiteral("https://x.com")},
        {QStringLiteral("website.instagram"), QStringLiteral("https://www.instagram.com")},
        {QStringLiteral("website.gemini"), QStringLiteral("https://gemini.google.com")},
        {QStringLiteral("website.grok"), QStringLiteral("https://grok.com")},
        {QStringLiteral("website.chatgpt"), QStringLiteral("https://chatgpt.com")},
        {QStringLiteral("website.tiktok"), QStringLiteral("https://www.tiktok.com")},
        {QStringLiteral("website.amazon"), QStringLiteral("https://www.amazon.com")},
        {QStringLiteral("website.github"), QStringLiteral("https://github.com")},
        {QStringLiteral("website.bing"), QStringLiteral("https://www.bing.com")},
        {QStringLiteral("website.copilot"), QStringLiteral("https://copilot.microsoft.com")},
        {QStringLiteral("website.translate"), QStringLiteral("https://translate.google.com")},
        {QStringLiteral("website.baidu"), QStringLiteral("https://www.baidu.com")},
        {QStringLiteral("website.weibo"), QStringLiteral("https://weibo.com")},
        {QStringLiteral("website.zhihu"), QStringLiteral("https://www.zhihu.com")},
        {QStringLiteral("website.taobao"), QStringLiteral("https://www.taobao.com")},
        {QStringLiteral("website.deepseek"), QStringLiteral("https://www.deepseek.com")},
        {QStringLiteral("website.yuque"), QStringLiteral("https://www.yuque.com")},
        // The search engine's chat page.
        {QStringLiteral("website.bingai"), QStringLiteral("https://www.bing.com/chat")},
        {QStringLiteral("website.bilibili"), QStringLiteral("https://www.bilibili.com")},
    };
    return table;
}

struct Preset
{
    const char *key;
    const char16_t *emoji;
    const char *colorName;
};

constexpr Preset kInternational[] = {
    {"website.google", u"\U0001F310", "blue"},
    {"website.youtube", u"\u25B6\uFE0F", "red"},
    {"website.twitter", u"\U0001F426", "blue"},
    {"website.instagram", u"\U0001F4F8", "purple"},
    {"website.gemini", u"\u264A", "cyan"},
    {"website.grok", u"\U0001F916", "black"},
    {"website.chatgpt", u"\U0001F9E0", "teal"},
    {"website.tiktok", u"\U0001F3B5", "black"},
    {"website.amazon", u"\U0001F6D2", "orange"},
    {"website.github", u"\U0001F419", "gray"},
    {"website.bing", u"\U0001F50E", "blue"},
    {"website.copilot", u"\u2728", "blue"},
};

constexpr Preset kChineseMarket[] = {
    {"website.baidu", u"\U0001F50D", "blue"},
    {"website.weibo", u"\U0001F31F", "red"},
    {"website.zhihu", u"\U0001F4A1", "blue"},
    {"website.taobao", u"\U0001F4BC", "orange"},
    {"website.google", u"\U0001F310", "blue"},
    {"website.deepseek", u"\U0001F916", "purple"},
    {"website.yuque", u"\U0001F4DD", "green"},
    {"website.chatgpt", u"\U0001F9E0", "teal"},
    {"website.bingai", u"\u2728", "blue"},
    {"website.gemini", u"\u264A", "cyan"},
    {"website.github", u"\U0001F419", "gray"},
    {"website.bilibili", u"\U0001F4FA", "pink"},
};

constexpr Preset kTranslate{"website.translate", u"\U0001F30D", "blue"};

WebsitePresets::Site site(const Preset &preset)
{
    const QString key = QString::fromLatin1(preset.key);
    return {
        key, addresses().value(key), QString::fromUtf16(preset.emoji), QString::fromLatin1(preset.colorName)};
}

} // namespace

namespace WebsitePresets {

QList<Site> sites(const QString &selectedLanguage)
{
    const std::optional<Language> language = languageFromRawValue(selectedLanguage);
    const bool international
        = languageInfo(language.value_or(Language::system)).presetGroup == WebsitePresetGroup::international;
    QList<Site> list;
    for (const Preset &preset : international ? std::span(kInternational) : std::span(kChineseMarket))
        list.append(site(preset));
    list.append(site(kTranslate));
    return list;
}

} // namespace WebsitePresets

WebsitePresetModel::WebsitePresetModel(QObject *parent)
    : PickerRowsModel({"key", "name", "url", "emoji", "colorName"}, parent)
{
    QList<QVariantMap> rows;
    for (const WebsitePresets::Site &site :
        WebsitePresets::sites(LanguageManager::shared().selectedLanguage())) {
        rows.append({{QStringLiteral("key"), site.key},
            {QStringLiteral("name"), LanguageManager::localizedString(site.key)},
            {QStringLiteral("url"), site.url}, {QStringLiteral("emoji"), site.emoji},
            {QStringLiteral("colorName"), site.colorName}});
    }
    setRows(std::move(rows));
}
