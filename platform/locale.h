#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The user's language preferences.
class Locale
{
public:
    virtual ~Locale() = default;
    // Preferred languages, most preferred first, as BCP 47 tags ("zh-TW", "en-GB", "ja").
    [[nodiscard]] virtual QStringList preferredLanguages() const = 0;
    // The identifier of the user's current locale ("en_GB"), empty for the C locale.
    [[nodiscard]] virtual QString currentLocaleName() const = 0;
};

// Preferences read from the POSIX environment, the way gettext reads them: LANGUAGE (a colon
// list) first, unless the messages locale is C, then the first of LC_ALL, LC_MESSAGES and LANG.
class EnvironmentLocale : public Locale
{
public:
    using Getter = std::function<QString(const char *name)>;
    explicit EnvironmentLocale(Getter getenv);

    [[nodiscard]] QStringList preferredLanguages() const override;
    [[nodiscard]] QString currentLocaleName() const override;

    // "zh_TW.UTF-8@euro" -> "zh-TW"; "C", "POSIX" and empty give an empty string.
    [[nodiscard]] static QString languageTag(const QString &posixLocale);

private:
    [[nodiscard]] QString messagesLocale() const;
    Getter m_getenv;
};
