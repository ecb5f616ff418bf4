#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

// Notification posted on the main queue each time an interface language is applied.
inline const QString kLanguageChangedNotification = QStringLiteral("LanguageChanged");

// The interface language the user chose, and the text lookup every screen uses.
class LanguageManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString selectedLanguage READ selectedLanguage WRITE setSelectedLanguage)
    Q_PROPERTY(QLocale currentLocale READ currentLocale NOTIFY currentLocaleChanged)
    // Changes at every language change, so QML bindings that pass it to text() look again.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    LanguageManager();
    ~LanguageManager() override;

    [[nodiscard]] static LanguageManager &shared();

    // The text of `key` in the chosen language; the key itself when the table lacks it.
    [[nodiscard]] static QString localizedString(const QString &key);
    // The code of the user's first preferred language: "zh-Hans", "en" or "ja".
    [[nodiscard]] static QString systemLanguageCode();
    // The code the lookup uses now: the chosen language, or the system's for "system".
    [[nodiscard]] static QString resolvedLanguageCode();

    // The stored raw value ("selectedLanguage", "system" by default). Writing it announces
    // nothing; a writer calls applyLanguage() afterwards.
    [[nodiscard]] QString selectedLanguage() const;
    void setSelectedLanguage(const QString &rawValue);

    [[nodiscard]] QLocale currentLocale() const { return m_currentLocale; }
    [[nodiscard]] int revision() const { return m_revision; }

    // Resolves the language now and, on a later turn of the main queue, switches the locale,
    // posts LanguageChanged and bumps the revision.
    Q_INVOKABLE void applyLanguage();

    // localizedString for QML: pass `revision` so the binding re-reads at language changes.
    Q_INVOKABLE QString text(const QString &key, int revision = 0) const;

signals:
    void currentLocaleChanged();
    void revisionChanged();

private:
    QLocale m_currentLocale;
    int m_revision = 0;
    // Queued blocks check this so that a block whose manager is gone does nothing.
    std::shared_ptr<bool> m_alive;
};
