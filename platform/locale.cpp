/*
 * Works out the user's languages and locale name from POSIX variables read through the getter
 * passed in. Both queries start from the first non-empty variable that messagesLocale() finds. The
 * language list passes each value through languageTag(), while the locale name keeps its
 * underscore. Nothing is cached, so each query reads the variables again.
 */
#include "platform/locale.h"

EnvironmentLocale::EnvironmentLocale(Getter getenv)
    : m_getenv(std::move(getenv))
{ }

QString EnvironmentLocale::languageTag(const QString &posixLocale)
{
    QString name = posixLocale.trimmed();
    // language[_territory][.codeset][@modifier]: only language and territory name a language.
    for (QChar stop : {QLatin1Char('.'), QLatin1Char('@')}) {
        const qsizetype at = name.indexOf(stop);
        if (at >= 0)
            name.truncate(at);
    }
    // Tested after the cut, so "C.UTF-8" counts as the C locale too.
    if (name.isEmpty() || name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return {};
    name.replace(QLatin1Char('_'), QLatin1Char('-'));
    return name;
}

QString EnvironmentLocale::messagesLocale() const
{
    for (const char *variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = m_getenv(variable);
        // An empty variable counts as unset and the search moves on to the next.
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QStringList EnvironmentLocale::preferredLanguages() const
{
    QStringList languages;
    const QString messages = languageTag(messagesLocale());
    // gettext ignores LANGUAGE when the messages locale is C; so do we.
    if (!messages.isEmpty()) {
        const QStringList list = m_getenv("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
        for (const QString &entry : list) {
            const QString tag = languageTag(entry);
            // The first mention fixes the rank: LANGUAGE "en_GB:de:en_GB" with LANG "de_DE.UTF-8"
            // gives en-GB, de, de-DE.
            if (!tag.isEmpty() && !languages.contains(tag))
                languages.append(tag);
        }
        if (!languages.contains(messages))
            languages.append(messages);
    }
    return languages;
}

QString EnvironmentLocale::currentLocaleName() const
{
    QString name = messagesLocale();
    for (QChar stop : {QLatin1Char('.'), QLatin1Char('@')}) {
        const qsizetype at = name.indexOf(stop);
        if (at >= 0)
            name.truncate(at);
    }
    if (name == QLatin1String("C") || name == QLatin1String("POSIX"))
        return {};
    return name;
}
