/*
 * Checks that ShortcutListModel keeps its rows equal to the shared ShortcutService's list and gets
 * there by small row changes instead of resets. The tests change the service by setting lists,
 * adding, editing or firing, then compare the ids read through the model with the ids in the
 * service. RowChanges records the model's signals in between, so a test can also tell how the rows
 * got there. The last test covers the statistics' time range as a property.
 */
#include "engine/shortcutlistmodel.h"
#include "engine/shortcutservice.h"
#include "engine/shortcutstats.h"
#include "engine/shortcutviewmodel.h"
#include "platform/notificationcenter.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"

#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The address is built from the id, so shortcuts with different ids also differ in content even
// when they share the default keys.
Shortcut shortcut(const QString &id, const QStringList &keys = {u"Command"_s, u"K"_s})
{
    Shortcut s;
    s.id = id;
    s.keys = keys;
    s.action = ShortcutAction::openWebsite(u"https://example.org/"_s + id);
    return s;
}

// Reads the ids through index() and data(), the way a view would, so a wrong row count or role
// shows up here as well.
QStringList rowIds(const QAbstractItemModel &model)
{
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.index(row, 0).data(ShortcutListModel::ShortcutIdRole).toString());
    return ids;
}

QStringList serviceIds()
{
    QStringList ids;
    for (const Shortcut &s : ShortcutService::shared().shortcuts())
        ids.append(s.id);
    return ids;
}

// Counts the row changes a view would animate.
struct RowChanges
{
    // The spies record from construction on, so create this after the model has its starting rows
    // if those should not count as changes.
    explicit RowChanges(QAbstractItemModel &model)
        : inserted(&model, &QAbstractItemModel::rowsInserted)
        , removed(&model, &QAbstractItemModel::rowsRemoved)
        , moved(&model, &QAbstractItemModel::rowsMoved)
        , reset(&model, &QAbstractItemModel::modelReset)
        , changed(&model, &QAbstractItemModel::dataChanged)
    { }
    // Inserted, removed, moved and changed rows, each (first, last); then clears.
    QString take()
    {
        // The text is grouped by kind, not by time: an insert is listed before a remove even if
        // the remove happened first. Row numbers are those valid when each signal was sent.
        QStringList parts;
        // dataChanged carries model indexes while the row signals carry plain ints, so both are
        // brought down to a row number here.
        const auto rowOf = [](const QVariant &v) {
            return v.canConvert<QModelIndex>() && v.typeId() != QMetaType::Int ? v.toModelIndex().row()
                                                                               : v.toInt();
        };
        const auto add = [&](const char *what, QSignalSpy &spy, int first, int last) {
            for (const auto &args : std::as_const(spy)) {
                parts.append(QString::fromLatin1(what) + u' ' + QString::number(rowOf(args.at(first))) + u'-'
                    + QString::number(rowOf(args.at(last))));
            }
            spy.clear();
        };
        // The row signals have the parent index as argument 0 and the range as 1 and 2;
        // dataChanged starts with its two corner indexes. For a move this gives the source range,
        // not the destination.
        add("insert", inserted, 1, 2);
        add("remove", removed, 1, 2);
        add("move", moved, 1, 2);
        add("change", changed, 0, 1);
        if (!reset.isEmpty())
            parts.append(u"reset"_s);
        reset.clear();
        return parts.join(u", "_s);
    }
    QSignalSpy inserted, removed, moved, reset, changed;
};
} // namespace

class ShortcutListModelTest : public QObject
{
    Q_OBJECT

private:
    SimPlatform *m_sim = nullptr;

private slots:
    void init() { m_sim = &SimPlatform::install(); }

    void rowsFollowAddDeleteAndEdit()
    {
        ShortcutService &service = ShortcutService::shared();
        service.setShortcuts(
            {shortcut(u"a"_s, {u"Command"_s, u"A"_s}), shortcut(u"b"_s, {u"Command"_s, u"B"_s})});
        ShortcutListModel model;
        // Rechecks the model's consistency whenever it signals a change and reports a problem as a
        // test failure.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        RowChanges changes(model);
        QCOMPARE(rowIds(model), (QStringList{u"a"_s, u"b"_s}));

        service.addShortcut({u"Command"_s, u"C"_s}, ShortcutAction::systemAction(SystemActionType::mute));
        QCOMPARE(changes.take(), u"insert 2-2"_s); // the two notifications change nothing more
        QCOMPARE(rowIds(model), serviceIds());

        // The list sheet's delete: the list without the row, stored, and posted once more.
        QList<Shortcut> list = service.shortcuts();
        list.removeIf([](const Shortcut &s) { return s.id == u"a"_s; });
        service.setShortcuts(list);
        service.saveShortcuts();
        // The list is unchanged since setShortcuts(), so this post must add nothing: the result
        // below is a single remove.
        m_sim->notificationCenter().post(kShortcutsChangedNotification);
        QCOMPARE(changes.take(), u"remove 0-0"_s);
        QCOMPARE(rowIds(model), serviceIds());

        ShortcutViewModel editor;
        editor.startEditing(u"b"_s);
        m_sim->simQueue().runUntilIdle();
        editor.saveEditedShortcut();
        // Before the save the rows are b and the added mute shortcut. Removing row 0 leaves one
        // row, so the replacement goes in at row 1. Had the insert come first, it would read 2-2.
        QCOMPARE(changes.take(), u"insert 1-1, remove 0-0"_s); // b leaves, its replacement comes last
        QCOMPARE(rowIds(model), serviceIds());
        QCOMPARE(model.index(1, 0).data(ShortcutListModel::KeysRole).toStringList(),
            (QStringList{u"Command"_s, u"B"_s}));
    }

    void rolesGiveTheShortcutsFields()
    {
        Shortcut app = shortcut(u"app"_s, {u"Option"_s, u"T"_s});
        app.action = ShortcutAction::openApplication(u"/usr/share/applications/x.desktop"_s);
        app.isEnabled = false;
        app.usageCount = 3;
        Shortcut system = shortcut(u"sys"_s);
        system.action = ShortcutAction::systemAction(SystemActionType::volumeDown);
        ShortcutService::shared().setShortcuts({app, system});
        ShortcutListModel model;
        const QHash<int, QByteArray> roles = model.roleNames();
        // Collects a row under each name in roleNames(). Comparing the whole map with
        // shortcutToVariantMap() makes a missing, extra or renamed role fail, not just a wrong
        // value.
        const auto row = [&](int r) {
            QVariantMap values;
            for (auto it = roles.cbegin(); it != roles.cend(); ++it)
                values.insert(QString::fromLatin1(it.value()), model.index(r, 0).data(it.key()));
            return values;
        };
        // The rows carry what the view model shows QML, under the same names.
        QCOMPARE(row(0), shortcutToVariantMap(app));
        QCOMPARE(row(1), shortcutToVariantMap(system));
        QCOMPARE(row(0).value(u"path"_s), QVariant(u"/usr/share/applications/x.desktop"_s));
        // A role that does not apply to the action still gives a string, an empty one, rather than
        // an invalid QVariant.
        QCOMPARE(row(0).value(u"systemActionType"_s), QVariant(QString()));
        QCOMPARE(row(1).value(u"systemActionType"_s), QVariant(u"volumeDown"_s));
        QCOMPARE(row(1).value(u"actionType"_s), QVariant(u"systemAction"_s));
    }

    void aFiringChangesItsRowInPlace()
    {
        ShortcutService &service = ShortcutService::shared();
        service.setShortcuts({shortcut(u"a"_s), shortcut(u"b"_s)});
        ShortcutListModel model;
        RowChanges changes(model);
        // Both shortcuts have the same keys, so the changed row cannot be told by keys. Just row 1
        // may report a change, without being removed and inserted again.
        service.executeShortcut(service.shortcuts().at(1));
        QCOMPARE(changes.take(), u"change 1-1"_s);
        QCOMPARE(model.index(1, 0).data(ShortcutListModel::UsageCountRole), QVariant(qint64(1)));
    }

    // Whatever the new list, the rows end up as its ids, in order, without a reset.
    void anyNewListIsReachedRowByRow()
    {
        // The fixed seed repeats the same lists on each run, so a failing round can be reproduced.
        QRandomGenerator random(20260310);
        ShortcutService &service = ShortcutService::shared();
        ShortcutListModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        // The model lives through all rounds, so each list is reached from the one before it, not
        // from an empty model.
        for (int round = 0; round < 400; ++round) {
            QList<Shortcut> list;
            // Gives 0 to 8 entries, so empty lists occur too. With only seven possible ids, a list
            // of eight must repeat at least one.
            const int size = random.bounded(9);
            for (int i = 0; i < size; ++i) {
                // Few ids, so lists share, reorder and repeat them; the keys vary the content.
                const QString id = QString::number(random.bounded(7));
                list.append(shortcut(id, {u"Command"_s, QString::number(random.bounded(2))}));
            }
            service.setShortcuts(list);
            QCOMPARE(rowIds(model), serviceIds());
            // Matching ids do not prove matching content: a row can keep its id while its keys go
            // from "0" to "1", and that must reach the model too.
            for (int row = 0; row < model.rowCount(); ++row)
                QCOMPARE(
                    model.index(row, 0).data(ShortcutListModel::KeysRole).toStringList(), list.at(row).keys);
        }
        QCOMPARE(reset.count(), 0);
    }

    void statsRangeIsAWritableNotifyingProperty()
    {
        ShortcutStats &stats = ShortcutStats::shared();
        QSignalSpy changed(&stats, &ShortcutStats::statsTimeRangeChanged);
        QCOMPARE(stats.property("statsTimeRange"), QVariant(qint64(7)));
        // setProperty() returns false for a declared property that cannot be written, so this
        // checks the write access as well. The int 30 is converted to the property's own type.
        QVERIFY(stats.setProperty("statsTimeRange", 30));
        QCOMPARE(m_sim->simDefaults().integer(kStatsTimeRangeDefaultsKey), std::optional<qint64>(30));
        // Writing the value it already has succeeds but must not signal again, which is why the
        // count stays at 1.
        QVERIFY(stats.setProperty("statsTimeRange", 30));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(stats.property("statsTimeRange"), QVariant(qint64(30)));
    }
};

QTEST_GUILESS_MAIN(ShortcutListModelTest)
#include "shortcutlistmodeltest.moc"
