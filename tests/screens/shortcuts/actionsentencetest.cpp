// The sentence every list of shortcuts tells an action with, and the colours of its key chips,
// on fixture string tables: names from the table, from the desktop entry and from the file name.

#include "actionsentence.h"
#include "keychipcolors.h"
#include "language/languagemanager.h"
#include "platform/resources.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "theme/color.h"
#include "theme/systemcolors.h"

#include <QTest>

using EntryNames = QList<QStringList>; // {path, name, language code or ""}

namespace {

const QString kLookupMark = QStringLiteral(", 正在本地化: ");

QString tables(const QString &name)
{
    return qEnvironmentVariable("TARNELLO_TEST_DATA") + QStringLiteral("/shortcuts/") + name;
}

ShortcutAction actionFrom(const QString &kind, const QString &value)
{
    if (kind == u"app")
        return ShortcutAction::openApplication(value);
    if (kind == u"web")
        return ShortcutAction::openWebsite(value);
    return ShortcutAction::systemAction(*ShortcutAction::systemActionTypeFromRawValue(value));
}

} // namespace

class ActionSentenceTest : public QObject
{
    Q_OBJECT
private slots:
    void sentence_data();
    void sentence();
    void lookupOrder_data();
    void lookupOrder();
    void chipColours_data();
    void chipColours();

private:
    SimPlatform &install(const QString &tableFolder, const QString &language);
};

SimPlatform &ActionSentenceTest::install(const QString &tableFolder, const QString &language)
{
    SimPlatform &sim = SimPlatform::install();
    sim.resources().setRoot(tables(tableFolder));
    sim.simDefaults().setString(QStringLiteral("selectedLanguage"), language);
    (void)LanguageManager::shared();
    sim.simQueue().runUntilIdle();
    return sim;
}

void ActionSentenceTest::sentence_data()
{
    QTest::addColumn<QString>("tableFolder");
    QTest::addColumn<QString>("language");
    QTest::addColumn<EntryNames>("entries");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    const QString editor = QStringLiteral("/usr/share/applications/org.example.Editor.desktop");
    const EntryNames editorNames{{editor, QStringLiteral("Text Editor"), {}},
        {editor, QStringLiteral("テキストエディター"), QStringLiteral("ja")}};
    const auto row
        = [](const char *name) -> QTestData & { return QTest::newRow(name) << QStringLiteral("sentences"); };

    // Applications: the table's name first, never its raw key.
    row("no entry anywhere: the file name without its extension") << "en" << EntryNames{} << "app"
                                                                  << "/Applications/Text Edit Pro.app"
                                                                  << "Open Text Edit Pro (Text Edit Pro)";
    row("every .app removed for the key") << "en" << EntryNames{} << "app"
                                          << "/Applications/Foo.apple.app"
                                          << "Open Foole Suite (Foole Suite)";
    row("a trailing slash is ignored") << "en" << EntryNames{} << "app"
                                       << "/Applications/Notes.app/"
                                       << "Open Notes (Notes)";
    row("a desktop entry's key is lower-cased; the table wins over the entry")
        << "en"
        << EntryNames{{QStringLiteral("/usr/share/applications/org.example.Viewer.desktop"),
               QStringLiteral("Viewer From The Entry"), {}}}
        << "app"
        << "/usr/share/applications/org.example.Viewer.desktop"
        << "Open Viewer From The Table (Viewer From The Table)";
    row("no table entry: the desktop entry's Name")
        << "en" << editorNames << "app" << editor << "Open Text Editor (Text Editor)";
    row("the entry's Name in the interface language")
        << "ja" << editorNames << "app" << editor << "テキストエディター を開く";
    row("a desktop entry without a Name: the file name")
        << "en" << EntryNames{} << "app"
        << "/usr/share/applications/org.example.NoName.desktop"
        << "Open org.example.NoName (org.example.NoName)";
    row("an executable file") << "en" << EntryNames{} << "app"
                              << "/usr/bin/firefox-esr"
                              << "Open firefox-esr (firefox-esr)";
    row("a path without a slash is taken whole") << "en" << EntryNames{} << "app"
                                                 << "Calculator"
                                                 << "Open Calculator (Calculator)";
    row("a name holding the placeholder is not filled again") << "en" << EntryNames{} << "app"
                                                              << "/opt/{app}.desktop"
                                                              << "Open {app} ({app})";

    // Web addresses exactly as stored, markup included.
    row("an address with scheme, path and query")
        << "en" << EntryNames{} << "web"
        << "https://example.com/a b?q=%41&x=<b>x</b>"
        << "Visit https://example.com/a b?q=%41&x=<b>x</b> / https://example.com/a b?q=%41&x=<b>x</b>";
    row("an empty address") << "en" << EntryNames{} << "web"
                            << ""
                            << "Visit  / ";

    // System actions.
    row("sleep") << "en" << EntryNames{} << "system"
                 << "sleep"
                 << "Do Sleep";
    row("an action the table lacks shows its key") << "en" << EntryNames{} << "system"
                                                   << "screenshot"
                                                   << "Do system.action.screenshot";
    row("japanese") << "ja" << EntryNames{} << "system"
                    << "sleep"
                    << "スリープ を実行";
    row("japanese without a web template shows the key") << "ja" << EntryNames{} << "web"
                                                         << "https://example.com"
                                                         << "shortcut.list.action.open_website";

    // Templates without their placeholder are shown unchanged.
    QTest::newRow("application template without {app}")
        << "no-placeholders"
        << "en" << editorNames << "app" << editor << "Open the application";
    QTest::newRow("web template without {url}") << "no-placeholders"
                                                << "en" << EntryNames{} << "web"
                                                << "https://example.com"
                                                << "Open the address";
    QTest::newRow("system template without {action}") << "no-placeholders"
                                                      << "en" << EntryNames{} << "system"
                                                      << "sleep"
                                                      << "Run the action";
    QTest::newRow("no template entry: the key itself") << "no-templates"
                                                       << "en" << EntryNames{} << "app"
                                                       << "/usr/bin/true"
                                                       << "shortcut.list.action.open_app";
}

void ActionSentenceTest::sentence()
{
    QFETCH(QString, tableFolder);
    QFETCH(QString, language);
    QFETCH(EntryNames, entries);
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, expected);

    SimPlatform &sim = install(tableFolder, language);
    for (const QStringList &entry : entries)
        sim.simWorkspace().setDesktopEntryName(entry.at(0), entry.at(1), entry.at(2));
    QCOMPARE(ActionSentence::actionDescription(actionFrom(kind, value)), expected);
}

void ActionSentenceTest::lookupOrder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("application: name, then template")
        << "app"
        << "/Applications/Notes.app"
        << QStringList{QStringLiteral("app.name.notes"), QStringLiteral("shortcut.list.action.open_app")};
    QTest::newRow("system action: action name, then template")
        << "system"
        << "lockScreen"
        << QStringList{
               QStringLiteral("system.action.lockScreen"), QStringLiteral("shortcut.list.action.system")};
    QTest::newRow("web address: the template only")
        << "web"
        << "https://example.com" << QStringList{QStringLiteral("shortcut.list.action.open_website")};
}

void ActionSentenceTest::lookupOrder()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QStringList, keys);

    SimPlatform &sim = install(QStringLiteral("sentences"), QStringLiteral("en"));
    sim.simConsole().takeLines();
    (void)ActionSentence::actionDescription(actionFrom(kind, value));
    QStringList looked;
    for (const QString &line : sim.simConsole().lines())
        if (line.contains(kLookupMark))
            looked.append(line.section(kLookupMark, 1));
    QCOMPARE(looked, keys);
}

void ActionSentenceTest::chipColours_data()
{
    QTest::addColumn<QString>("keyName");
    QTest::addColumn<QString>("colour");
    const char *rows[][2] = {
        {"Command", "blue"},
        {"cmd", "blue"},
        {"COMMAND", "blue"},
        {"Option", "purple"},
        {"opt", "purple"},
        {"Shift", "orange"},
        {"SHIFT", "orange"},
        {"Control", "green"},
        {"Ctrl", "green"},
        {"RightCommand", "default"},
        {"RightShift", "default"},
        {"RightOption", "default"},
        {"RightControl", "default"},
        {"Function", "default"},
        {"CapsLock", "default"},
        {"Space", "default"},
        {"A", "default"},
        {"", "default"},
        {"Command ", "default"},
        {"<b>Shift</b>", "default"},
    };
    for (const auto &r : rows) {
        for (const bool dark : {false, true})
            QTest::addRow("%s (%s)", r[0], dark ? "dark" : "light")
                << QString::fromUtf8(r[0]) << QString::fromUtf8(r[1]);
    }
}

void ActionSentenceTest::chipColours()
{
    QFETCH(QString, keyName);
    QFETCH(QString, colour);
    SimPlatform &sim = SimPlatform::install();
    sim.simAppearance().setDark(QString::fromUtf8(QTest::currentDataTag()).endsWith(u"(dark)"));

    const QHash<QString, QColor (*)()> named{{QStringLiteral("blue"), SystemColors::blue},
        {QStringLiteral("purple"), SystemColors::purple}, {QStringLiteral("orange"), SystemColors::orange},
        {QStringLiteral("green"), SystemColors::green}};
    const QColor text = named.contains(colour) ? named.value(colour)() : SystemColors::label();
    const QColor fill = named.contains(colour) ? named.value(colour)() : SystemColors::secondaryLabel();
    QCOMPARE(KeyChipColors::keyColor(keyName), text);
    QCOMPARE(KeyChipColors::keyBackgroundColor(keyName), Color::withOpacity(fill, 0.15));
}

QTEST_GUILESS_MAIN(ActionSentenceTest)
#include "actionsentencetest.moc"
