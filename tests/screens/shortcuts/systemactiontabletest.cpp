// The editor's tables and texts: each system action's symbol, title key and colour, the groups
// the picker offers, the grid's column count, and the conflict line of the recording card.

#include "screens/shortcuts/systemactiontable.h"
#include "kit/symbols.h"
#include "language/languagemanager.h"
#include "platform/resources.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "screens/shortcuts/keyrecordingtexts.h"
#include "theme/systemcolors.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using ConflictType = ShortcutViewModel::ConflictType;

namespace {

// "app:<path>", "web:<address>" or "system:<raw value>".
Shortcut with(const QString &spec)
{
    const QString kind = spec.section(u':', 0, 0);
    const QString value = spec.section(u':', 1);
    const ShortcutAction action = kind == u"app" ? ShortcutAction::openApplication(value)
        : kind == u"web"                         ? ShortcutAction::openWebsite(value)
                         : ShortcutAction::systemAction(*ShortcutAction::systemActionTypeFromRawValue(value));
    Shortcut s;
    s.id = u"other"_s;
    s.keys = {u"Command"_s, u"K"_s};
    s.action = action;
    return s;
}

} // namespace

class SystemActionTableTest : public QObject
{
    Q_OBJECT
private slots:
    // The colour table of the first data function is read before any init().
    void initTestCase() { SimPlatform::install(); }
    void init()
    {
        m_sim = &SimPlatform::install();
        m_sim->simDefaults().setString(u"selectedLanguage"_s, u"en"_s);
    }

    void everyActionHasItsSymbolTitleAndColour_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("color");
        const struct
        {
            const char *raw;
            const char *icon;
            QColor color;
        } rows[] = {
            {"showDesktop", "rectangle.grid.2x2", SystemColors::orange()},
            {"showLaunchpad", "square.grid.4x3.fill", SystemColors::orange()},
            {"showMissionControl", "rectangle.grid.3x2", SystemColors::orange()},
            {"lockScreen", "lock.fill", SystemColors::blue()},
            {"ejectDisks", "eject.fill", SystemColors::red()},
            {"sleep", "moon.zzz.fill", SystemColors::blue()},
            {"volumeUp", "speaker.wave.2.fill", SystemColors::green()},
            {"volumeDown", "speaker.wave.1.fill", SystemColors::green()},
            {"mute", "speaker.slash.fill", SystemColors::green()},
            {"screenshot", "camera.viewfinder", SystemColors::purple()},
            {"screenRecording", "record.circle", SystemColors::purple()},
            {"brightnessUp", "sun.max.fill", SystemColors::yellow()},
            {"brightnessDown", "sun.min.fill", SystemColors::yellow()},
        };
        for (const auto &row : rows)
            QTest::newRow(row.raw) << QString::fromLatin1(row.raw) << QString::fromLatin1(row.icon)
                                   << row.color;
    }

    void everyActionHasItsSymbolTitleAndColour()
    {
        QFETCH(QString, raw);
        QFETCH(QString, icon);
        QFETCH(QColor, color);
        const SystemActionType type = *ShortcutAction::systemActionTypeFromRawValue(raw);
        QCOMPARE(SystemActionTable::iconName(type), icon);
        QCOMPARE(SystemActionTable::titleKey(type), u"system.action."_s + raw);
        QCOMPARE(SystemActionTable::color(type), color);
        SystemActions qml;
        QCOMPARE(qml.iconName(raw), icon);
        // Every symbol is drawn by the icon font, and every title is translated.
        QVERIFY(!Symbols::glyph(icon).isEmpty());
        QVERIFY(qml.title(raw) != SystemActionTable::titleKey(type));
    }

    void theTitleOfAKeyWithoutATextIsTheKey()
    {
        QTemporaryDir empty;
        QVERIFY(QDir(empty.path()).mkpath(u"strings/en.lproj"_s));
        m_sim->resources().setRoot(empty.path());
        QCOMPARE(SystemActions().title(u"lockScreen"_s), u"system.action.lockScreen"_s);
        QCOMPARE(SystemActions().title(u"LockScreen"_s), QString()); // names no action
    }

    void thePickerOffersFiveActionsInTwoGroups()
    {
        const QVariantList categories = SystemActions().categories();
        QCOMPARE(categories.size(), 2);
        QCOMPARE(categories[0].toMap().value(u"title"_s).toString(), u"Common"_s);
        QCOMPARE(categories[0].toMap().value(u"actions"_s).toStringList(),
            (QStringList{u"lockScreen"_s, u"sleep"_s}));
        QCOMPARE(categories[1].toMap().value(u"title"_s).toString(), u"Media"_s);
        QCOMPARE(categories[1].toMap().value(u"actions"_s).toStringList(),
            (QStringList{u"volumeUp"_s, u"volumeDown"_s, u"mute"_s}));
    }

    void columnsOfAtLeastTheMinimumFit_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("columns");
        QTest::newRow("no width") << 0.0 << 1;
        QTest::newRow("narrower than one column") << 100.0 << 1;
        QTest::newRow("one column exactly") << 120.0 << 1;
        QTest::newRow("two columns less a point") << 251.0 << 1;
        QTest::newRow("two columns exactly") << 252.0 << 2;
        QTest::newRow("600 points") << 600.0 << 4;
        QTest::newRow("not a number") << qQNaN() << 1;
    }

    void columnsOfAtLeastTheMinimumFit()
    {
        QFETCH(qreal, width);
        QFETCH(int, columns);
        QCOMPARE(SystemActionTable::adaptiveColumnCount(width, 120, 12), columns);
    }

    void theConflictLineNamesTheOtherShortcut_data()
    {
        QTest::addColumn<QString>("conflictTemplate");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("detail");
        const QString app = u"app:/Applications/Safari.app"_s;
        const QString twice = u"{app} and {app}"_s;
        QTest::newRow("application by file name")
            << twice << int(ConflictType::app) << app << u"Safari.app and Safari.app"_s;
        QTest::newRow("trailing slash")
            << twice << int(ConflictType::app) << u"app:/opt/Notes.app/"_s << u"Notes.app and Notes.app"_s;
        QTest::newRow("address as stored")
            << u"[{app}]"_s << int(ConflictType::app) << u"web:HTTPS://a.example/%41?{app}"_s
            << u"[HTTPS://a.example/%41?{app}]"_s;
        QTest::newRow("system action by title")
            << u"{app}"_s << int(ConflictType::app) << u"system:mute"_s << u"Mute"_s;
        QTest::newRow("template without the placeholder")
            << u"Taken."_s << int(ConflictType::app) << app << u"Taken."_s;
        QTest::newRow("no other shortcut") << twice << int(ConflictType::app) << QString() << QString();
        QTest::newRow("reserved") << twice << int(ConflictType::system) << app << u"Reserved."_s;
        QTest::newRow("none") << twice << int(ConflictType::none) << app << QString();
    }

    void theConflictLineNamesTheOtherShortcut()
    {
        QFETCH(QString, conflictTemplate);
        QFETCH(int, type);
        QFETCH(QString, action);
        QFETCH(QString, detail);
        QTemporaryDir tables;
        QVERIFY(QDir(tables.path()).mkpath(u"strings/en.lproj"_s));
        QFile file(tables.path() + u"/strings/en.lproj/Localizable.strings"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(u"\"shortcut.conflict.app\" = \"%1\";\n\"shortcut.conflict.system\" = \"Reserved.\";\n"
                   "\"system.action.mute\" = \"Mute\";\n"_s.arg(conflictTemplate)
                       .toUtf8());
        file.close();
        m_sim->resources().setRoot(tables.path());
        std::optional<Shortcut> other;
        if (!action.isEmpty())
            other = with(action);
        QCOMPARE(KeyRecordingTexts::conflictDetail(ConflictType(type), other), detail);
    }

    void thePlaceholderPrintsThreeLines_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("japanese") << "ja"
                                  << "ja";
        QTest::newRow("system") << "system"
                                << "system";
        QTest::newRow("unknown") << "fr"
                                 << "system";
    }

    void thePlaceholderPrintsThreeLines()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        m_sim->simDefaults().setString(u"selectedLanguage"_s, stored);
        m_sim->simConsole().takeLines();
        KeyRecordingTexts::announcePlaceholder();
        QStringList lines;
        for (const QString &line : m_sim->simConsole().takeLines()) {
            if (line.startsWith(u"调试本地化"))
                lines.append(line);
        }
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], u"调试本地化 - 原始字符串: shortcut.press_keys"_s);
        QVERIFY(lines[1].startsWith(u"调试本地化 - 本地化结果: "_s));
        QCOMPARE(lines[2], u"调试本地化 - 当前语言: "_s + shown);
    }

private:
    SimPlatform *m_sim = nullptr;
};

QTEST_MAIN(SystemActionTableTest)
#include "systemactiontabletest.moc"
