#pragma once

#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>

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
    // The code of the program's own table, which the system's preferences pick among the
    // shipped languages whatever the interface language is (the quotes come from it).
    [[nodiscard]] static QString bundleLanguageCode();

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
    // The text of `key` filled with `arguments` by the safe template formatter.
    Q_INVOKABLE QString format(const QString &key, const QVariantList &arguments, int revision = 0) const;
    // The font family of a text written in `code` (a language code or a locale name, "zh_CN"),
    // whatever the interface language; the Latin face for a code of no shipped language.
    Q_INVOKABLE QString faceOf(const QString &code) const;

signals:
    void currentLocaleChanged();
    void revisionChanged();

private:
    // The code for a stored raw value; a value that names no language follows the system.
    [[nodiscard]] static QString codeFor(const QString &selectedRawValue);
    // The parsed table at `path`, read on first use: the shipped tables never change while the
    // program runs, and parsing one at every lookup would cost more than the lookup itself.
    [[nodiscard]] QHash<QString, QString> table(const QString &path);

    QLocale m_currentLocale;
    int m_revision = 0;
    // Queued blocks check this so that a block whose manager is gone does nothing.
    std::shared_ptr<bool> m_alive;
    QMutex m_tablesLock;
    QHash<QString, QHash<QString, QString>> m_tables;
};
