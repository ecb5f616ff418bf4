/*
 * Exercises the shortcut list on its way from stored bytes to memory and back, on a simulated
 * platform with its own defaults, console and notification center. A test puts a value under
 * `kShortcutsDefaultsKey` and only then makes its first call to `ShortcutService::shared()`,
 * because that call loads the list and a value written later would miss it. Results are read from
 * the service's list, the last console line, the recorded posts and the JSON that a save leaves in
 * the defaults. A new platform is installed before each test and each data row, so the tests count
 * on starting without earlier state.
 */
#include "engine/shortcutservice.h"
#include "engine/shortcutjson.h"
#include "platform/notificationcenter.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "shortcutfixtures.h"

using namespace Qt::StringLiterals;

namespace {
// Gives an empty array when the key is absent or its bytes are not a JSON array, so a caller sees
// a wrong size rather than a failed dereference.
QJsonArray storedArray(SimPlatform &sim)
{
    return QJsonDocument::fromJson(sim.simDefaults().data(kShortcutsDefaultsKey).value_or(QByteArray()))
        .array();
}

// The spy records posts of every name, so argument 0 has to be compared; each comparison adds 1 or
// 0 to the count.
int changedCount(const QSignalSpy &spy)
{
    int n = 0;
    for (const auto &args : spy)
        n += args.at(0).toString() == kShortcutsChangedNotification;
    return n;
}
} // namespace

// Qt Test runs each private slot as a test, except `init()` and the `_data` slots. A `_data` slot
// fills a table, and the test of the same name then runs once per row.
class ShortcutServiceTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_sim = &SimPlatform::install(); }

    // One pass through the whole cycle: load three entries, add a fourth, check the JSON written,
    // then decode that JSON again as a later run would.
    void loadChangeAndStoreKeepsTheStoredForm()
    {
        m_sim->simDefaults().setData(kShortcutsDefaultsKey, kStoredList);
        // The spy must exist before the first `shared()` call, or the post made while loading
        // would go uncounted.
        QSignalSpy posts(&m_sim->notificationCenter(), &NotificationCenter::posted);

        ShortcutService &service = ShortcutService::shared();
        QCOMPARE(service.shortcuts().size(), 3);
        QCOMPARE(changedCount(posts), 1);
        QCOMPARE(m_sim->simConsole().lines().last(), u"ShortcutService - 加载快捷键配置成功: 3 个快捷键"_s);
        const Shortcut &web = service.shortcuts().at(1);
        QCOMPARE(web.action, ShortcutAction::openWebsite(u"https://example.org/a?b=c"_s));
        QVERIFY(!web.isEnabled);
        // Beyond 2^53: the count must survive exactly, not through a double.
        QCOMPARE(service.shortcuts().at(2).usageCount, 9007199254740993LL);

        // Drops the post from loading, so the count below belongs to the add alone. A single add
        // is expected to post the change twice but to synchronize the defaults only once.
        posts.clear();
        service.addShortcut(
            {u"Command"_s, u"Option"_s, u"M"_s}, ShortcutAction::systemAction(SystemActionType::mute));
        QCOMPARE(changedCount(posts), 2);
        QCOMPARE(m_sim->simDefaults().synchronizeCount(), 1);

        const QJsonArray stored = storedArray(*m_sim);
        QCOMPARE(stored.size(), 4);
        // Listed in sorted order to match the sorted keys of each entry. Comparing the whole list
        // catches an extra key as well as a missing one.
        const QStringList keySet = {u"action"_s, u"id"_s, u"isEnabled"_s, u"keys"_s, u"usageCount"_s};
        for (const QJsonValue &entry : stored) {
            QStringList keys = entry.toObject().keys();
            keys.sort();
            QCOMPARE(keys, keySet);
            // An action is stored as its type plus the one payload key that belongs to that type,
            // so two keys in all.
            QCOMPARE(entry[u"action"_s].toObject().size(), 2);
        }
        QCOMPARE(stored.at(0)[u"action"_s].toObject(),
            QJsonObject({{u"type"_s, u"openApplication"_s},
                {u"path"_s, u"/usr/share/applications/org.gnome.Terminal.desktop"_s}}));
        QCOMPARE(stored.at(1)[u"isEnabled"_s], QJsonValue(false));
        QCOMPARE(stored.at(1)[u"id"_s], QJsonValue(u"custom-id"_s));

        const QJsonObject added = stored.at(3).toObject();
        // A new id has the form of a version 4 UUID in upper case without braces: the third group
        // starts with 4 and the fourth with 8, 9, A or B. Loaded ids need not look like this;
        // "custom-id" above is kept as it is.
        QVERIFY(QRegularExpression(u"^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"_s)
                    .match(added[u"id"_s].toString())
                    .hasMatch());
        QCOMPARE(added[u"keys"_s].toArray(), QJsonArray({u"Command"_s, u"Option"_s, u"M"_s}));
        QCOMPARE(added[u"action"_s].toObject(),
            QJsonObject({{u"type"_s, u"systemAction"_s}, {u"systemActionType"_s, u"mute"_s}}));
        QCOMPARE(added[u"isEnabled"_s], QJsonValue(true));
        QCOMPARE(added[u"usageCount"_s], QJsonValue(0));
        QCOMPARE(m_sim->simConsole().lines().last(), u"ShortcutService - 保存快捷键配置成功: 4 个快捷键"_s);

        // Read back by a later run: the same list.
        const auto again = ShortcutJson::decode(m_sim->simDefaults().data(kShortcutsDefaultsKey).value());
        // `QVERIFY` returns from the test on failure, so the dereferences below are reached only
        // when decoding gave a list.
        QVERIFY(again.shortcuts);
        QCOMPARE(again.shortcuts->size(), 4);
        // The value is 2^53 + 1. Had the save or the decoding gone through a double, it would read
        // 9007199254740992 here.
        QCOMPARE(again.shortcuts->at(2).usageCount, 9007199254740993LL);
    }

    // Each row gives a stored value, the number of shortcuts expected from it and the start of the
    // last console line. One bad entry fails the whole load, so every failing row expects 0.
    void loadOutcomes_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("line");
        // Pastes the action and the remaining members in as raw text, so a row can leave a member
        // out or give it the wrong type. The default rest makes an enabled shortcut with a count
        // of 1.
        const auto one = [](const char *action, const char *rest = R"("isEnabled":true,"usageCount":1)") {
            return QVariant(
                QByteArray(R"([{"id":"X","keys":["Command","A"],"action":)") + action + "," + rest + "}]");
        };
        // Only the prefix is fixed; the reason that follows the colon is not compared.
        const QString failed = u"ShortcutService - 加载快捷键配置失败: "_s;
        QTest::newRow("nothing stored") << QVariant() << 0 << u"ShortcutService - 没有找到保存的快捷键配置"_s;
        // The text would be valid JSON, but the value is a string and not a byte array. That
        // counts as nothing stored, not as a failed load.
        QTest::newRow("a string, not data")
            << QVariant(u"[]"_s) << 0 << u"ShortcutService - 没有找到保存的快捷键配置"_s;
        QTest::newRow("empty array") << QVariant("[]"_ba) << 0
                                     << u"ShortcutService - 加载快捷键配置成功: 0 个快捷键"_s;
        QTest::newRow("url and path: type decides")
            << one(R"({"type":"openWebsite","url":"https:\/\/a.example","path":"/x"})") << 1
            << u"ShortcutService - 加载快捷键配置成功: 1 个快捷键"_s;
        // 3.0 has no fraction and is accepted as a count, while the 1.5 further down makes the
        // load fail.
        QTest::newRow("whole-number double count") << one(
            R"({"type":"systemAction","systemActionType":"sleep"})", R"("isEnabled":true,"usageCount":3.0)")
                                                   << 1
                                                   << u"ShortcutService - 加载快捷键配置成功: 1 个快捷键"_s;
        QTest::newRow("not JSON") << QVariant("[{"_ba) << 0 << failed;
        QTest::newRow("not an array") << QVariant("{}"_ba) << 0 << failed;
        // Raw values are matched with case, so "LockScreen" is as unknown as a made-up name.
        QTest::newRow("raw value in other case")
            << one(R"({"type":"systemAction","systemActionType":"LockScreen"})") << 0 << failed;
        QTest::newRow("unknown type") << one(R"({"type":"openFile","path":"/x"})") << 0 << failed;
        QTest::newRow("payload key missing") << one(R"({"type":"openWebsite","path":"/x"})") << 0 << failed;
        QTest::newRow("isEnabled missing")
            << one(R"({"type":"openApplication","path":"/x"})", R"("usageCount":1)") << 0 << failed;
        QTest::newRow("fractional count")
            << one(R"({"type":"openApplication","path":"/x"})", R"("isEnabled":true,"usageCount":1.5)") << 0
            << failed;
        QTest::newRow("count as text")
            << one(R"({"type":"openApplication","path":"/x"})", R"("isEnabled":true,"usageCount":"1")") << 0
            << failed;
        QTest::newRow("enabled as number")
            << one(R"({"type":"openApplication","path":"/x"})", R"("isEnabled":1,"usageCount":1)") << 0
            << failed;
    }

    void loadOutcomes()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, count);
        QFETCH(QString, line);
        // An invalid variant stands for an absent key, so nothing is written for that row.
        if (stored.isValid())
            m_sim->simDefaults().setObject(kShortcutsDefaultsKey, stored);
        QSignalSpy posts(&m_sim->notificationCenter(), &NotificationCenter::posted);

        ShortcutService &service = ShortcutService::shared();
        QCOMPARE(service.shortcuts().size(), count);
        const QString last = m_sim->simConsole().lines().last();
        QVERIFY2(last.startsWith(line), qPrintable(last));
        // The success word appears only in the expected lines of loads that worked, so it also
        // tells whether a change post is due. An empty array is such a load and posts once with 0
        // shortcuts.
        const bool loaded = line.contains(u"成功"_s);
        QCOMPARE(changedCount(posts), loaded ? 1 : 0);
        // Loading never touches the stored value.
        QCOMPARE(m_sim->simDefaults().object(kShortcutsDefaultsKey), UserDefaults::normalized(stored));
    }

    // An unreadable value leaves the list empty, and the next save would overwrite it. The service
    // therefore has to copy the raw bytes to a numbered key first, and this test follows that copy
    // through later saves and a second run.
    void oneBadEntryEmptiesTheListAndTheValueSurvivesTheNextSave()
    {
        // Ten entries, one of them with a system action no version of the program knows.
        QJsonArray entries;
        for (int i = 0; i < 10; ++i) {
            entries.append(QJsonObject{{u"id"_s, QString::number(i)},
                {u"keys"_s, QJsonArray{u"Command"_s, QString(QChar(u'A' + i))}},
                {u"action"_s,
                    QJsonObject{{u"type"_s, u"systemAction"_s},
                        {u"systemActionType"_s, i == 6 ? u"teleport"_s : u"mute"_s}}},
                {u"isEnabled"_s, true}, {u"usageCount"_s, i}});
        }
        // `toJson()` indents by default, so comparing bytes later shows that the copy is the
        // original text and not a re-encoded list.
        const QByteArray raw = QJsonDocument(entries).toJson();
        m_sim->simDefaults().setData(kShortcutsDefaultsKey, raw);

        ShortcutService &service = ShortcutService::shared();
        QVERIFY(service.shortcuts().isEmpty());
        // The message names the zero-based index of the entry that failed, the one holding
        // "teleport".
        QVERIFY(m_sim->simConsole().lines().last().contains(u"entry 6"_s));

        service.addShortcut({u"Command"_s, u"J"_s}, ShortcutAction::openWebsite(u"https://example.org"_s));
        // Only the added shortcut is stored. The nine good entries are not rescued into the list;
        // they live on in the copy checked next.
        QCOMPARE(storedArray(*m_sim).size(), 1);
        QCOMPARE(m_sim->simDefaults().data(u"Shortcuts.unreadable-1"_s), std::optional<QByteArray>(raw));
        // Later saves write the list and leave the copy alone.
        service.saveShortcuts();
        QCOMPARE(m_sim->simDefaults().data(u"Shortcuts.unreadable-1"_s), std::optional<QByteArray>(raw));
        QVERIFY(!m_sim->simDefaults().contains(u"Shortcuts.unreadable-2"_s));

        // A second unreadable value in a later run gets a copy of its own.
        m_sim = &SimPlatform::install();
        // With slot 1 already taken, the new copy has to move on to number 2 and leave "first" as
        // it is.
        m_sim->simDefaults().setData(u"Shortcuts.unreadable-1"_s, "first"_ba);
        m_sim->simDefaults().setData(kShortcutsDefaultsKey, "second, also unreadable"_ba);
        // No shortcut is added here: a plain save is enough to set the unreadable value aside.
        ShortcutService::shared().saveShortcuts();
        QCOMPARE(
            m_sim->simDefaults().data(u"Shortcuts.unreadable-1"_s), std::optional<QByteArray>("first"_ba));
        QCOMPARE(m_sim->simDefaults().data(u"Shortcuts.unreadable-2"_s),
            std::optional<QByteArray>("second, also unreadable"_ba));
    }

    // Loads and saves without a change in between. The arrays are compared as JSON values, so
    // spacing and key order in the text play no part.
    void disabledShortcutIsStoredUnchanged()
    {
        m_sim->simDefaults().setData(kShortcutsDefaultsKey, kStoredList);
        ShortcutService::shared().saveShortcuts();
        const QJsonArray stored = storedArray(*m_sim);
        QCOMPARE(stored, QJsonDocument::fromJson(kStoredList).array());
    }

    // Two surplus keys are tested at different depths: "path" inside the action and "note" beside
    // it. Loading accepts both, and the save writes only the known fields, so both are gone
    // afterwards.
    void extraActionKeyIsDroppedAtTheNextSave()
    {
        m_sim->simDefaults().setData(kShortcutsDefaultsKey,
            R"([{"id":"A","keys":["Command","U"],"action":{"type":"openWebsite","url":"https:\/\/a.example","path":"/bin/x"},"isEnabled":true,"usageCount":2,"note":"extra"}])"_ba);
        ShortcutService::shared().saveShortcuts();
        const QJsonObject entry = storedArray(*m_sim).at(0).toObject();
        QCOMPARE(entry[u"action"_s].toObject(),
            QJsonObject({{u"type"_s, u"openWebsite"_s}, {u"url"_s, u"https://a.example"_s}}));
        QVERIFY(!entry.contains(u"note"_s));
    }

    // Entries 0 and 2 share an id but differ in keys, action, state and count. Duplicate ids
    // survive the load, and a lookup returns the first match.
    void identityIsTheIdAlone()
    {
        m_sim->simDefaults().setData(kShortcutsDefaultsKey,
            R"([{"id":"same","keys":["Command","1"],"action":{"type":"systemAction","systemActionType":"mute"},"isEnabled":true,"usageCount":0},
                {"id":"other","keys":["Command","2"],"action":{"type":"systemAction","systemActionType":"mute"},"isEnabled":true,"usageCount":0},
                {"id":"same","keys":["Command","3"],"action":{"type":"systemAction","systemActionType":"sleep"},"isEnabled":false,"usageCount":5}])"_ba);
        const ShortcutService &service = ShortcutService::shared();
        // Equality looks at the id only, so comparing two `Shortcut` objects says nothing about
        // their other fields; those need checks of their own.
        QCOMPARE(service.shortcuts().at(0), service.shortcuts().at(2));
        QCOMPARE(service.indexOfShortcut(u"same"_s), std::optional<qsizetype>(0));
        QCOMPARE(service.indexOfShortcut(u"other"_s), std::optional<qsizetype>(1));
        QCOMPARE(service.indexOfShortcut(u"SAME"_s), std::nullopt);
    }

    // Raw values are what the stored JSON contains, so renaming one would make existing lists
    // unreadable. The size and both ends of the list are pinned, and each value must convert to
    // text and back.
    void systemActionRawValues()
    {
        const QList<SystemActionType> &all = ShortcutAction::allSystemActionTypes();
        QCOMPARE(all.size(), 13);
        QCOMPARE(ShortcutAction::rawValue(all.first()), u"showDesktop"_s);
        QCOMPARE(ShortcutAction::rawValue(all.last()), u"brightnessDown"_s);
        for (SystemActionType type : all)
            QCOMPARE(ShortcutAction::systemActionTypeFromRawValue(ShortcutAction::rawValue(type)), type);
        QCOMPARE(ShortcutAction::systemActionTypeFromRawValue(u"volumeup"_s), std::nullopt);
        QCOMPARE(ShortcutAction::systemActionTypeFromRawValue(u"VolumeUp"_s), std::nullopt);
        // Both actions carry the payload "x", so only the kind of action can make them unequal.
        QVERIFY(!(ShortcutAction::openWebsite(u"x"_s) == ShortcutAction::openApplication(u"x"_s)));
    }

private:
    // Points at the platform installed last and does not own it. A test that installs another one
    // midway must assign it here too.
    SimPlatform *m_sim = nullptr;
};

QTEST_GUILESS_MAIN(ShortcutServiceTest)
#include "shortcutservicetest.moc"
