#pragma once

#include "settingsoptionmodel.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// What the settings sheet does behind its rows: the theme and language choices it offers, the
// taps on them, and its watch on language changes. Unlike the main window's view models the
// sheet makes one itself each time it is shown; it keeps nothing but that watch.
class SettingsViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The theme rows in order: "theme" (Theme as int), "symbol", "titleKey" and "isSelected"
    // (the current theme).
    Q_PROPERTY(SettingsOptionModel *themeOptions READ themeOptions CONSTANT)
    // The language rows in order: "language" (raw value), "flag" and "name", the last two fixed
    // texts that read the same in every interface language, and "isSelected" (selectedLanguage).
    Q_PROPERTY(SettingsOptionModel *languageOptions READ languageOptions CONSTANT)
    // The raw value of the chosen language's case; "system" for a stored text that names none.
    Q_PROPERTY(QString selectedLanguage READ selectedLanguage NOTIFY selectedLanguageChanged)
    // Flips at every LanguageChanged, whoever posts it, and once more after a language tap.
    Q_PROPERTY(bool needsRefresh READ needsRefresh NOTIFY needsRefreshChanged)
    // The language the sheet's texts are looked up in now. It changes only when a flip of
    // needsRefresh finds the lookup answering in another language: the sheet rebuilds its
    // content then, so a tap that changes the language looks each text up once, not once per
    // notification.
    Q_PROPERTY(QString contentLanguage READ contentLanguage NOTIFY contentLanguageChanged)
public:
    explicit SettingsViewModel(QObject *parent = nullptr);
    ~SettingsViewModel() override;

    [[nodiscard]] SettingsOptionModel *themeOptions() const { return m_themeOptions; }
    [[nodiscard]] SettingsOptionModel *languageOptions() const { return m_languageOptions; }
    [[nodiscard]] QString selectedLanguage() const { return m_selectedLanguage; }
    [[nodiscard]] bool needsRefresh() const { return m_needsRefresh; }
    [[nodiscard]] QString contentLanguage() const { return m_contentLanguage; }

    // A tap on a theme row (a Theme as int); an unknown value does nothing.
    Q_INVOKABLE void selectTheme(int theme);
    // A tap on a language row (a raw value); a text that names no language does nothing.
    Q_INVOKABLE void selectLanguage(const QString &language);

signals:
    void selectedLanguageChanged();
    void needsRefreshChanged();
    void contentLanguageChanged();

private:
    void toggleNeedsRefresh();
    void readSelectedLanguage();

    QString m_selectedLanguage;
    SettingsOptionModel *m_themeOptions = nullptr;
    SettingsOptionModel *m_languageOptions = nullptr;
    QString m_contentLanguage;
    bool m_needsRefresh = false;
};
