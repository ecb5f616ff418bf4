/*
 * Exercises NotificationCenter through its observers: calls are counted or logged by lambdas, a
 * post is made, and the counts are compared. The tests cover the order of calls and the payload,
 * changes to the observer list made from inside a running observer, and removal by owner.
 * Observers capture locals of the test by reference, so each center is used only within its own
 * test.
 */
#include "platform/notificationcenter.h"

#include <QSignalSpy>
#include <QTest>

class NotificationCenterTest : public QObject
{
    Q_OBJECT

private slots:
    void observersRunInRegistrationOrderWithThePayload()
    {
        NotificationCenter center;
        QStringList calls;
        QVariantMap seen;
        center.addObserver(QStringLiteral("A"), [&](const QVariantMap &info) {
            calls.append(QStringLiteral("first"));
            seen = info;
        });
        // Registered between the two "A" observers to show that a post reaches only its own name:
        // "other" must not turn up in calls.
        center.addObserver(
            QStringLiteral("B"), [&](const QVariantMap &) { calls.append(QStringLiteral("other")); });
        center.addObserver(
            QStringLiteral("A"), [&](const QVariantMap &) { calls.append(QStringLiteral("second")); });
        QSignalSpy spy(&center, &NotificationCenter::posted);

        const QVariantMap payload{{QStringLiteral("deviceId"), QVariant::fromValue(nullptr)}};
        center.post(QStringLiteral("A"), payload);
        QCOMPARE(calls, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
        // A key mapped to null is not the same as no key.
        QVERIFY(seen.contains(QStringLiteral("deviceId")));
        // A missing key would give a null value here too, so this check means something only
        // together with contains() above.
        QVERIFY(seen.value(QStringLiteral("deviceId")).isNull());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("A"));
    }

    void observersMayRemoveThemselvesAndOthersWhileRunning()
    {
        NotificationCenter center;
        int a = 0, b = 0, c = 0;
        // Declared ahead of the first observer, which captures it by reference. It gets its real
        // token below, before the first post runs that observer.
        NotificationCenter::Token tb = 0;
        NotificationCenter::Token ta = center.addObserver(QStringLiteral("N"), [&](const QVariantMap &) {
            ++a;
            center.removeObserver(ta);
            center.removeObserver(tb);
            // Added during the post: runs from the next post on.
            center.addObserver(QStringLiteral("N"), [&](const QVariantMap &) { ++c; });
        });
        tb = center.addObserver(QStringLiteral("N"), [&](const QVariantMap &) { ++b; });
        // The first observer takes out itself and the second before the second has had its turn,
        // so b stays 0.
        center.post(QStringLiteral("N"));
        QCOMPARE(a, 1);
        QCOMPARE(b, 0);
        QCOMPARE(c, 0);
        // Only the observer added during the first post is left: a stays at 1 and c goes to 1.
        center.post(QStringLiteral("N"));
        QCOMPARE(a, 1);
        QCOMPARE(c, 1);
    }

    void ownerDropsItsRegistrations()
    {
        NotificationCenter center;
        int owned = 0, kept = 0;
        // Serves only as an identity: its address ties registrations together, and its value is
        // not looked at.
        const int owner = 0;
        center.addObserver(
            QStringLiteral("N"), [&](const QVariantMap &) { ++owned; }, &owner);
        center.addObserver(
            QStringLiteral("M"), [&](const QVariantMap &) { ++owned; }, &owner);
        center.addObserver(QStringLiteral("N"), [&](const QVariantMap &) { ++kept; });
        // Given a name, the removal covers the owner's registration under "M". The later call
        // without a name takes the one under "N" and leaves the observer that has no owner.
        center.removeObservers(&owner, QStringLiteral("M"));
        center.post(QStringLiteral("M"));
        QCOMPARE(owned, 0);
        center.removeObservers(&owner);
        center.post(QStringLiteral("N"));
        QCOMPARE(owned, 0);
        QCOMPARE(kept, 1);
    }
};

QTEST_GUILESS_MAIN(NotificationCenterTest)
#include "notificationcentertest.moc"
