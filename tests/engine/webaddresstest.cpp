// What a website shortcut stores for a typed address, and which stored addresses a firing opens.

#include "engine/webaddress.h"
#include "screens/pickers/websitepresets.h"

#include <QTest>

using namespace Qt::StringLiterals;

class WebAddressTest : public QObject
{
    Q_OBJECT
private slots:
    void typedTextIsStoredAsItOpens_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("host name") << u"example.org"_s << u"https://example.org"_s;
        QTest::newRow("host and path") << u"example.org/a/b"_s << u"https://example.org/a/b"_s;
        QTest::newRow("space in the path") << u"example.org/a b?q=1"_s << u"https://example.org/a%20b?q=1"_s;
        QTest::newRow("one word") << u"intranet"_s << u"https://intranet"_s;
        QTest::newRow("host and port") << u"localhost:8080/x"_s << u"https://localhost:8080/x"_s;
        QTest::newRow("host and port alone") << u"example.org:8443"_s << u"https://example.org:8443"_s;
        QTest::newRow("address") << u"10.0.0.1/admin"_s << u"https://10.0.0.1/admin"_s;
        QTest::newRow("Chinese host and path") << u"例子.中国/路径"_s << u"https://例子.中国/路径"_s;
        QTest::newRow("blanks around") << u"  example.org\t"_s << u"https://example.org"_s;
        QTest::newRow("https kept as typed")
            << u"https://example.org/x?y#z"_s << u"https://example.org/x?y#z"_s;
        QTest::newRow("http kept") << u"http://example.org"_s << u"http://example.org"_s;
        QTest::newRow("scheme in capitals kept") << u"HTTPS://Example.org"_s << u"HTTPS://Example.org"_s;
        QTest::newRow("https with a space") << u"https://example.org/a b"_s << u"https://example.org/a%20b"_s;
        QTest::newRow("ftp") << u"ftp://x"_s << QString();
        QTest::newRow("mail") << u"mailto:a@example.org"_s << QString();
        QTest::newRow("script") << u"javascript:alert(1)"_s << QString();
        QTest::newRow("local file") << u"file:///etc/passwd"_s << QString();
        QTest::newRow("https without a host") << u"https://"_s << QString();
        QTest::newRow("https, one slash") << u"https:/example.org"_s << QString();
        QTest::newRow("path without a host") << u"/etc/passwd"_s << QString();
        QTest::newRow("two slashes, no host") << u"//example.org"_s << QString();
        QTest::newRow("space in the host") << u"exa mple.org"_s << QString();
        QTest::newRow("option-like") << u"--help"_s << QString();
        QTest::newRow("blanks") << u" \t "_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }

    void typedTextIsStoredAsItOpens()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        const std::optional<QString> saved = WebAddress::forSaving(typed);
        QCOMPARE(saved.value_or(QString()), stored);
        // Nothing is stored that a firing would refuse.
        if (saved)
            QVERIFY(WebAddress::isOpenable(*saved));
    }

    void presetsAreStoredUnchanged()
    {
        for (const QString &language : {u"en"_s, u"zh-Hans"_s}) {
            for (const WebsitePresets::Site &site : WebsitePresets::sites(language))
                QCOMPARE(WebAddress::forSaving(site.url).value_or(QString()), site.url);
        }
    }
};

QTEST_GUILESS_MAIN(WebAddressTest)
#include "webaddresstest.moc"
