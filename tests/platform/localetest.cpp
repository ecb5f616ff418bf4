/*
 * Checks how EnvironmentLocale turns four locale variables into an ordered list of language tags.
 * Each data row gives values for LANGUAGE, LC_ALL, LC_MESSAGES and LANG and the list expected from
 * them. The test body hands these to the locale through a lookup function, so the variables set on
 * the machine running the test do not matter.
 */
#include "platform/locale.h"

#include <QTest>

class LocaleTest : public QObject
{
    Q_OBJECT

private slots:
    void preferredLanguagesFromTheEnvironment_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcMessages");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("expected");
        // A null string plays the part of an unset variable in the rows below.
        const QString none;
        QTest::newRow("nothing set") << none << none << none << none << QStringList();
        QTest::newRow("LANG only") << none << none << none << QStringLiteral("zh_TW.UTF-8")
                                   << QStringList{QStringLiteral("zh-TW")};
        QTest::newRow("LC_ALL beats the rest")
            << none << QStringLiteral("ja_JP.UTF-8") << QStringLiteral("fr_FR") << QStringLiteral("en_GB")
            << QStringList{QStringLiteral("ja-JP")};
        QTest::newRow("LC_MESSAGES beats LANG")
            << none << none << QStringLiteral("en_GB.UTF-8") << QStringLiteral("de_DE")
            << QStringList{QStringLiteral("en-GB")};
        // The second "fr" is dropped as a duplicate, and the locale from LANG follows the list as
        // a last choice: fr, ja-JP, en-US.
        QTest::newRow("LANGUAGE list first, in order")
            << QStringLiteral("fr:ja_JP:fr") << none << none << QStringLiteral("en_US.UTF-8")
            << QStringList{QStringLiteral("fr"), QStringLiteral("ja-JP"), QStringLiteral("en-US")};
        // LANG counts as the C locale even with its codeset suffix, and that empties the result
        // although LANGUAGE names ja.
        QTest::newRow("LANGUAGE ignored under C")
            << QStringLiteral("ja") << none << none << QStringLiteral("C.UTF-8") << QStringList();
        QTest::newRow("modifier dropped") << none << none << none << QStringLiteral("sr_RS.UTF-8@latin")
                                          << QStringList{QStringLiteral("sr-RS")};
    }

    void preferredLanguagesFromTheEnvironment()
    {
        QFETCH(QString, language);
        QFETCH(QString, lcAll);
        QFETCH(QString, lcMessages);
        QFETCH(QString, lang);
        QFETCH(QStringList, expected);
        const QHash<QString, QString> env{{QStringLiteral("LANGUAGE"), language},
            {QStringLiteral("LC_ALL"), lcAll}, {QStringLiteral("LC_MESSAGES"), lcMessages},
            {QStringLiteral("LANG"), lang}};
        // The lookup holds a reference to env, which is declared first and so outlives the locale.
        const EnvironmentLocale locale(
            [&env](const char *name) { return env.value(QString::fromLatin1(name)); });
        QCOMPARE(locale.preferredLanguages(), expected);
    }
};

QTEST_GUILESS_MAIN(LocaleTest)
#include "localetest.moc"
