// The pickers' tables: the recommended applications resolved against fixture XDG folders, the
// picker's chips and grid, the check of a chosen file, and the preset sites of each language.

#include "applicationselectormodel.h"
#include "engine/shortcutviewmodel.h"
#include "language/languagemanager.h"
#include "platform/linux/gioworkspace.h"
#include "platform/resources.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simplatform.h"
#include "platform/sim/simuserdefaults.h"
#include "recommendedapps.h"
#include "websitepresets.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

const QByteArray kApp = "[Desktop Entry]\nType=Application\nName=App\nExec=app\n";

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const RecommendedApps::Entry &entryNamed(const QString &nameKey)
{
    for (const RecommendedApps::Entry &entry : RecommendedApps::entries()) {
        if (entry.nameKey == nameKey)
            return entry;
    }
    qFatal("no entry %s", qPrintable(nameKey));
}

QStringList column(const PickerRowsModel &model, const QString &field)
{
    QStringList values;
    for (const QVariantMap &row : model.rows())
        values.append(row.value(field).toString());
    return values;
}

QStringList keys(const QList<WebsitePresets::Site> &sites)
{
    QStringList list;
    for (const WebsitePresets::Site &site : sites)
        list.append(site.key.mid(QStringLiteral("website.").size()));
    return list;
}

} // namespace

class PickerTablesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();

    void recommendedPathsFollowTheDesktopEntryRules();
    void gridShowsTheChosenCategory();
    void categoriesWithOneTitleStayApart();
    void chosenFileIsCheckedBeforeItIsTaken_data();
    void chosenFileIsCheckedBeforeItIsTaken();
    void fileNameIsTheLastComponent_data();
    void fileNameIsTheLastComponent();

    void presetGroupFollowsTheStoredLanguage_data();
    void presetGroupFollowsTheStoredLanguage();
    void presetAddressesAreHttpsHomePages();
    void presetModelLooksNamesUp();

private:
    SimPlatform *m_sim = nullptr;
};

void PickerTablesTest::init() { m_sim = &SimPlatform::install(); }

void PickerTablesTest::recommendedPathsFollowTheDesktopEntryRules()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    const QString home = root.path() + QStringLiteral("/home/applications/");
    const QString system = root.path() + QStringLiteral("/usr/applications/");
    // The user's own file manager entry wins over the system's of the same id.
    QVERIFY(writeFile(system + QStringLiteral("org.gnome.Nautilus.desktop"), kApp));
    QVERIFY(writeFile(home + QStringLiteral("org.gnome.Nautilus.desktop"), kApp));
    // The user hid the first browser: the next one of the list is taken.
    QVERIFY(writeFile(system + QStringLiteral("firefox-esr.desktop"), kApp));
    QVERIFY(writeFile(home + QStringLiteral("firefox-esr.desktop"), kApp + "Hidden=true\n"));
    QVERIFY(writeFile(system + QStringLiteral("chromium.desktop"), kApp));
    // Only a later terminal of the list is installed.
    QVERIFY(writeFile(system + QStringLiteral("org.kde.konsole.desktop"), kApp));
    qputenv("XDG_DATA_HOME", QFile::encodeName(root.path() + QStringLiteral("/home")));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(root.path() + QStringLiteral("/usr")));
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");

    SimConsole console;
    const Resources resources{QString()};
    const GioWorkspace workspace(console, resources);
    const auto path = [&](const char *name) {
        return RecommendedApps::resolvedPath(entryNamed(QString::fromLatin1(name)), workspace);
    };
    QCOMPARE(path("app.finder"), home + QStringLiteral("org.gnome.Nautilus.desktop"));
    QCOMPARE(path("app.safari"), system + QStringLiteral("chromium.desktop"));
    QCOMPARE(path("app.terminal"), system + QStringLiteral("org.kde.konsole.desktop"));
    // None installed: the first id where the system keeps entries, to fail like any missing one.
    QCOMPARE(path("app.mail"), QStringLiteral("/usr/share/applications/thunderbird.desktop"));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DATA_DIRS");
    qunsetenv("XDG_CURRENT_DESKTOP");
}

void PickerTablesTest::gridShowsTheChosenCategory()
{
    m_sim->simWorkspace().setDesktopEntry(
        QStringLiteral("org.gnome.Evince.desktop"), QStringLiteral("/opt/apps/evince.desktop"));
    ApplicationSelectorModel model;
    QAbstractItemModelTester categoriesTester(model.categories());
    QAbstractItemModelTester appsTester(model.apps());

    QCOMPARE(column(*model.categories(), QStringLiteral("categoryKey")),
        QStringList({QStringLiteral("app.category.common"), QStringLiteral("app.category.productivity"),
            QStringLiteral("app.category.creative"), QStringLiteral("app.category.system")}));
    QCOMPARE(model.categories()->rows().first().value(QStringLiteral("title")).toString(),
        QStringLiteral("Common"));
    QCOMPARE(model.selectedCategory(), QStringLiteral("app.category.common"));
    // All eight of the common category, in order, each path different.
    QCOMPARE(column(*model.apps(), QStringLiteral("nameKey")),
        QStringList({QStringLiteral("app.finder"), QStringLiteral("app.safari"), QStringLiteral("app.mail"),
            QStringLiteral("app.notes"), QStringLiteral("app.calendar"),
            QStringLiteral("app.system_settings"), QStringLiteral("app.messages"),
            QStringLiteral("app.music")}));
    const QStringList paths = column(*model.apps(), QStringLiteral("path"));
    QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), 8);
    QCOMPARE(model.apps()->rows().first().value(QStringLiteral("name")).toString(), QStringLiteral("Files"));

    // The document viewer stands in two categories with another symbol, at one path.
    model.setSelectedCategory(QStringLiteral("app.category.productivity"));
    QCOMPARE(model.apps()->count(), 3);
    QCOMPARE(model.apps()->rows().first().value(QStringLiteral("icon")).toString(),
        QStringLiteral("doc.text.viewfinder"));
    QCOMPARE(model.apps()->rows().first().value(QStringLiteral("path")).toString(),
        QStringLiteral("/opt/apps/evince.desktop"));
    model.setSelectedCategory(QStringLiteral("app.category.creative"));
    QCOMPARE(column(*model.apps(), QStringLiteral("icon")),
        QStringList(
            {QStringLiteral("photo.fill"), QStringLiteral("doc.viewfinder"), QStringLiteral("book.fill")}));
    QCOMPARE(model.apps()->rows().at(1).value(QStringLiteral("path")).toString(),
        QStringLiteral("/opt/apps/evince.desktop"));

    // A key that names no category shows no grid.
    model.setSelectedCategory(QStringLiteral("Common"));
    QCOMPARE(model.apps()->count(), 0);
}

void PickerTablesTest::categoriesWithOneTitleStayApart()
{
    // A translation that gives two categories the same title.
    QTemporaryDir root;
    QVERIFY(writeFile(root.path() + QStringLiteral("/strings/en.lproj/Localizable.strings"),
        "\"app.category.common\" = \"Apps\";\n\"app.category.productivity\" = \"Apps\";\n"));
    m_sim->resources().setRoot(root.path());
    m_sim->simDefaults().setString(QStringLiteral("selectedLanguage"), QStringLiteral("en"));
    ApplicationSelectorModel model;
    QCOMPARE(column(*model.categories(), QStringLiteral("title")),
        QStringList({QStringLiteral("Apps"), QStringLiteral("Apps"), QStringLiteral("app.category.creative"),
            QStringLiteral("app.category.system")}));
    QCOMPARE(model.apps()->count(), 8);
    model.setSelectedCategory(QStringLiteral("app.category.productivity"));
    QCOMPARE(column(*model.apps(), QStringLiteral("nameKey")),
        QStringList({QStringLiteral("app.preview"), QStringLiteral("app.reminders"),
            QStringLiteral("app.calculator")}));
    // A name without a text shows its key.
    QCOMPARE(
        model.apps()->rows().first().value(QStringLiteral("name")).toString(), QStringLiteral("app.preview"));
}

void PickerTablesTest::chosenFileIsCheckedBeforeItIsTaken_data()
{
    QTest::addColumn<QUrl>("file");
    QTest::addColumn<QString>("problem"); // what the workspace says of the file
    QTest::addColumn<QString>("expectedPath");
    QTest::addColumn<QStringList>("expectedLines");
    QTest::addColumn<QString>("refusedFile");
    QTest::addColumn<QString>("reasonKey");
    const QString before = QStringLiteral("/usr/share/applications/before.desktop");
    const QString entry = QStringLiteral("/home/me/.local/share/applications/my app.desktop");
    QTest::newRow("an application") << QUrl::fromLocalFile(entry) << QString() << entry << QStringList()
                                    << QString() << QString();
    QTest::newRow("refused") << QUrl::fromLocalFile(QStringLiteral("/tmp/notes.desktop"))
                             << QStringLiteral("“/tmp/notes.desktop” is not a desktop entry: bad") << before
                             << QStringList{QStringLiteral(
                                    "Error selecting app: “/tmp/notes.desktop” is not a "
                                    "desktop entry: bad")}
                             << QStringLiteral("notes.desktop") << QStringLiteral("app.refused.not_entry");
    QTest::newRow("not a local file")
        << QUrl(QStringLiteral("https://example.org/app.desktop")) << QString() << before
        << QStringList{QStringLiteral("Error selecting app: “https://example.org/"
                                      "app.desktop” is not a local file")}
        << QStringLiteral("app.desktop") << QStringLiteral("app.refused.not_local");
    QTest::newRow("nothing chosen") << QUrl() << QString() << before << QStringList() << QString()
                                    << QString();
}

void PickerTablesTest::chosenFileIsCheckedBeforeItIsTaken()
{
    QFETCH(QUrl, file);
    QFETCH(QString, problem);
    QFETCH(QString, expectedPath);
    QFETCH(QStringList, expectedLines);
    QFETCH(QString, refusedFile);
    QFETCH(QString, reasonKey);
    if (!problem.isEmpty()) {
        m_sim->simWorkspace().setApplicationFileProblem(
            file.toLocalFile(), {ApplicationFileProblem::Reason::notDesktopEntry, {}, problem});
    }
    ShortcutViewModel viewModel;
    viewModel.setNewShortcutAppPath(QStringLiteral("/usr/share/applications/before.desktop"));
    viewModel.setNewShortcutUrl(QStringLiteral("https://example.org"));
    ApplicationSelectorModel model;
    m_sim->simConsole().takeLines();
    QCOMPARE(model.chooseFile(&viewModel, file), expectedLines.isEmpty() && !file.isEmpty());
    QCOMPARE(viewModel.newShortcutAppPath(), expectedPath);
    QCOMPARE(m_sim->simConsole().takeLines().filter(QStringLiteral("Error selecting app")), expectedLines);
    // The picker says what was refused and why.
    QCOMPARE(model.refusedFile(), refusedFile);
    QCOMPARE(
        model.refusalReason(), reasonKey.isEmpty() ? QString() : LanguageManager::localizedString(reasonKey));
    // Nothing else of the form moves.
    QCOMPARE(viewModel.actionType(), ShortcutViewModel::ActionType::application);
    QCOMPARE(viewModel.newShortcutUrl(), QStringLiteral("https://example.org"));
}

void PickerTablesTest::fileNameIsTheLastComponent_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("name");
    QTest::newRow("entry") << "/usr/share/applications/firefox-esr.desktop"
                           << "firefox-esr.desktop";
    QTest::newRow("program") << "/usr/local/bin/tool"
                             << "tool";
    QTest::newRow("trailing slash") << "/opt/App.app/"
                                    << "App.app";
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("no folder") << "tool"
                               << "tool";
}

void PickerTablesTest::fileNameIsTheLastComponent()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QCOMPARE(ApplicationSelectorModel::fileName(path), name);
}

void PickerTablesTest::presetGroupFollowsTheStoredLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("expected");
    const QStringList international{QStringLiteral("google"), QStringLiteral("youtube"),
        QStringLiteral("twitter"), QStringLiteral("instagram"), QStringLiteral("gemini"),
        QStringLiteral("grok"), QStringLiteral("chatgpt"), QStringLiteral("tiktok"), QStringLiteral("amazon"),
        QStringLiteral("github"), QStringLiteral("bing"), QStringLiteral("copilot"),
        QStringLiteral("translate")};
    const QStringList chinese{QStringLiteral("baidu"), QStringLiteral("weibo"), QStringLiteral("zhihu"),
        QStringLiteral("taobao"), QStringLiteral("google"), QStringLiteral("deepseek"),
        QStringLiteral("yuque"), QStringLiteral("chatgpt"), QStringLiteral("bingai"),
        QStringLiteral("gemini"), QStringLiteral("github"), QStringLiteral("bilibili"),
        QStringLiteral("translate")};
    QTest::newRow("en") << "en" << international;
    QTest::newRow("ja") << "ja" << international;
    QTest::newRow("zh-Hans") << "zh-Hans" << chinese;
    QTest::newRow("system, whatever the system speaks") << "system" << chinese;
    QTest::newRow("a text that names no language") << "fr" << chinese;
    QTest::newRow("capitals name no language") << "EN" << chinese;
}

void PickerTablesTest::presetGroupFollowsTheStoredLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, expected);
    QCOMPARE(keys(WebsitePresets::sites(stored)), expected);
}

void PickerTablesTest::presetAddressesAreHttpsHomePages()
{
    QHash<QString, QString> seen;
    for (const char *language : {"en", "zh-Hans"}) {
        for (const WebsitePresets::Site &site : WebsitePresets::sites(QString::fromLatin1(language))) {
            const QUrl url(site.url, QUrl::StrictMode);
            QVERIFY2(
                url.isValid() && url.scheme() == u"https" && !url.host().isEmpty(), qPrintable(site.url));
            QVERIFY2(!site.emoji.isEmpty() && !site.colorName.isEmpty(), qPrintable(site.key));
            // A key in both groups has one address.
            QCOMPARE(seen.value(site.key, site.url), site.url);
            seen.insert(site.key, site.url);
        }
    }
    QCOMPARE(seen.size(), 21);
    QCOMPARE(
        seen.value(QStringLiteral("website.bingai")), seen.value(QStringLiteral("website.bing")) + u"/chat");
    QCOMPARE(WebsitePresets::sites(QStringLiteral("en")).at(1).emoji, QStringLiteral("\u25B6\uFE0F"));
}

void PickerTablesTest::presetModelLooksNamesUp()
{
    m_sim->simDefaults().setString(QStringLiteral("selectedLanguage"), QStringLiteral("ja"));
    const WebsitePresetModel model;
    QAbstractItemModelTester tester(const_cast<WebsitePresetModel *>(&model));
    QCOMPARE(model.count(), 13);
    QCOMPARE(model.rows().last().value(QStringLiteral("name")).toString(), QStringLiteral("Google 翻訳"));
    QCOMPARE(model.rows().last().value(QStringLiteral("url")).toString(),
        QStringLiteral("https://translate.google.com"));
}

QTEST_GUILESS_MAIN(PickerTablesTest)
#include "pickertablestest.moc"
