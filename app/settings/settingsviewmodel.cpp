#include "settingsviewmodel.h"

#include "language/language.h"
#include "language/languagemanager.h"
#include "platform/notificationcenter.h"
#include "platform/platform.h"
#include "theme/thememanager.h"

#include <QVariantMap>

namespace {

struct ThemeRow
{
    Theme theme;
    const char *symbol;
    const char *titleKey;
};

constexpr ThemeRow kThemeRows[] = {
    {Theme::system, "circle.lefthalf.filled", "theme.system"},
    {Theme::light, "sun.max.fill", "theme.light"},
    {Theme::dark, "moon.fill", "theme.dark"},
};

QList<QVariantMap> themeRows()
{
    QList<QVariantMap> rows;
    for (const ThemeRow &row : kThemeRows) {
        rows.append(QVariantMap{
            {QStringLiteral("theme"), int(row.theme)},
            {QStringLiteral("symbol"), QString::fromLatin1(row.symbol)},
            {QStringLiteral("titleKey"), QString::fromLatin1(row.titleKey)},
        });
    }
    return rows;
}

QList<QVariantMap> languageRows()
{
    QList<QVariantMap> rows;
    for (const LanguageInfo &row : languageTable()) {
        rows.append(QVariantMap{
            {QStringLiteral("language"), rawValue(row.language)},
            {QStringLiteral("flag"), QString::fromUtf16(row.flag)},
            {QStringLiteral("name"), QString::fromUtf16(row.nativeName)},
            {QStringLiteral("nameLanguage"), rawValue(row.nameLanguage)},
        });
    }
    return rows;
}

} // namespace

SettingsViewModel::SettingsViewModel(QObject *parent)
    : QObject(parent)
    , m_contentLanguage(LanguageManager::resolvedLanguageCode())
{
    readSelectedLanguage();
    m_themeOptions = new SettingsOptionModel(
        themeRows(),
        [](const QVariantMap &row) {
            return row.value(QStringLiteral("theme")).toInt() == int(ThemeManager::shared().currentTheme());
        },
        this);
    m_languageOptions = new SettingsOptionModel(
        languageRows(),
        [this](const QVariantMap &row) {
            return row.value(QStringLiteral("language")).toString() == m_selectedLanguage;
        },
        this);
    connect(&ThemeManager::shared(), &ThemeManager::currentThemeChanged, m_themeOptions,
        &SettingsOptionModel::refresh);
    Platform::current().notificationCenter().addObserver(
        kLanguageChangedNotification, [this](const QVariantMap &) { toggleNeedsRefresh(); }, this);
}

SettingsViewModel::~SettingsViewModel()
{
    // QML may let go of the sheet after the platform is gone at exit.
    if (Platform::isInstalled())
        Platform::current().notificationCenter().removeObservers(this);
}

void SettingsViewModel::selectTheme(int theme)
{
    for (const ThemeRow &row : kThemeRows) {
        if (int(row.theme) == theme) {
            // Stores "selectedTheme" and notifies, also when the theme is the one already chosen.
            ThemeManager::shared().setCurrentTheme(row.theme);
            return;
        }
    }
}

void SettingsViewModel::selectLanguage(const QString &language)
{
    if (!languageFromRawValue(language))
        return;
    LanguageManager &manager = LanguageManager::shared();
    // The store writes it durably like any other value; lookups answer in it from here on.
    manager.setSelectedLanguage(language);
    readSelectedLanguage();
    // Each apply posts LanguageChanged from the main queue once this tap has returned; the
    // sheet's own post comes first, while the locale is still the previous one.
    manager.applyLanguage();
    manager.applyLanguage();
    Platform::current().notificationCenter().post(kLanguageChangedNotification);
    toggleNeedsRefresh();
}

void SettingsViewModel::toggleNeedsRefresh()
{
    // Another screen may have chosen the language.
    readSelectedLanguage();
    m_needsRefresh = !m_needsRefresh;
    emit needsRefreshChanged();
    const QString code = LanguageManager::resolvedLanguageCode();
    if (code != m_contentLanguage) {
        m_contentLanguage = code;
        emit contentLanguageChanged();
    }
}

void SettingsViewModel::readSelectedLanguage()
{
    const std::optional<Language> language
        = languageFromRawValue(LanguageManager::shared().selectedLanguage());
    const QString raw = rawValue(language.value_or(Language::system));
    if (raw == m_selectedLanguage)
        return;
    m_selectedLanguage = raw;
    if (m_languageOptions)
        m_languageOptions->refresh();
    emit selectedLanguageChanged();
}
