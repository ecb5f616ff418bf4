// The application and website pickers in a real window: clicks on the grid, the chips, the
// clear buttons and the presets, a file from the file chooser, and typing into the address box.

#include "uitest.h"

#include "engine/shortcutviewmodel.h"
#include "language/languagemanager.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simuserdefaults.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QQuickWindow>
#include <QTemporaryDir>

namespace {

const QUrl kScene
    = QUrl::fromLocalFile(QStringLiteral(TARNELLO_SOURCE_DIR "/tests/screens/pickers/PickersScene.qml"));
const QString kFiles = QStringLiteral("/usr/share/applications/org.gnome.Nautilus.desktop");

// Every item drawn below `root` (Repeater items have no QObject parent to find them by).
QList<QQuickItem *> drawnItems(QQuickItem *root)
{
    QList<QQuickItem *> items;
    for (QQuickItem *child : root->childItems()) {
        items.append(child);
        items.append(drawnItems(child));
    }
    return items;
}

QQuickItem *find(QQuickItem *root, const QString &objectName)
{
    for (QQuickItem *item : drawnItems(root)) {
        if (item->objectName() == objectName)
            return item;
    }
    return nullptr;
}

// Types `text` key by key into the window's focused item.
void typeText(QQuickWindow &window, const QString &text)
{
    for (const QChar character : text)
        QTest::keyClick(&window, character.toLatin1());
}

} // namespace

class PickersViewTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void gridWritesThePathAndShowsTheRow();
    void rowShowsAPathTheFormAlreadyHeld_data();
    void rowShowsAPathTheFormAlreadyHeld();
    void fileChooserTakesOnlyApplications_data();
    void fileChooserTakesOnlyApplications();
    void fileDialogSpeaksTheInterfaceLanguage_data();
    void fileDialogSpeaksTheInterfaceLanguage();

    void presetsFollowTheStoredLanguage_data();
    void presetsFollowTheStoredLanguage();
    void presetReplacesTypedTextAndClearEmptiesIt();

private:
    [[nodiscard]] bool show();
    [[nodiscard]] QQuickItem *item(const QString &objectName) const
    {
        return find(m_scene->root(), objectName);
    }
    [[nodiscard]] bool click(const QString &objectName) const
    {
        const bool clicked = UiTest::Scene::click(item(objectName));
        m_scene->settle(30);
        return clicked;
    }
    [[nodiscard]] QString rowText() const
    {
        const QQuickItem *name = item(QStringLiteral("chosenApplicationName"));
        return name ? name->property("text").toString() : QString();
    }
    // The texts the window shows outside the scene: the file dialog's, drawn in its overlay.
    [[nodiscard]] QStringList dialogTexts() const
    {
        QStringList texts;
        for (QQuickItem *drawn : drawnItems(m_scene->view().contentItem())) {
            if (!drawn->isVisible() || m_scene->root()->isAncestorOf(drawn))
                continue;
            const QString text = drawn->property("text").toString();
            if (!text.isEmpty())
                texts.append(text);
        }
        return texts;
    }
    [[nodiscard]] bool rowShown() const { return item(QStringLiteral("chosenApplicationRow"))->isVisible(); }

    SimPlatform *m_sim = nullptr;
    std::unique_ptr<ShortcutViewModel> m_viewModel;
    std::unique_ptr<UiTest::Scene> m_scene;
};

void PickersViewTest::init()
{
    m_sim = &SimPlatform::install();
    m_sim->simWorkspace().setDesktopEntry(QStringLiteral("org.gnome.Nautilus.desktop"), kFiles);
}

void PickersViewTest::cleanup()
{
    m_scene.reset();
    m_viewModel.reset();
}

bool PickersViewTest::show()
{
    m_viewModel = std::make_unique<ShortcutViewModel>();
    m_scene = std::make_unique<UiTest::Scene>(*m_sim, kScene,
        QVariantMap{{QStringLiteral("viewModel"), QVariant::fromValue(m_viewModel.get())}}, QSize(900, 700));
    if (!m_scene->ready())
        qWarning("%s", qPrintable(m_scene->errors()));
    return m_scene->ready();
}

void PickersViewTest::gridWritesThePathAndShowsTheRow()
{
    QVERIFY(show());
    m_viewModel->setNewShortcutUrl(QStringLiteral("https://example.org"));
    m_viewModel->setActionType(ShortcutViewModel::ActionType::application);
    QVERIFY(!rowShown());

    QVERIFY(click(QStringLiteral("app-app.finder")));
    QCOMPARE(m_viewModel->newShortcutAppPath(), kFiles);
    QVERIFY(rowShown());
    QCOMPARE(rowText(), QStringLiteral("Selected application: org.gnome.Nautilus.desktop"));

    // A second tap writes the same path again: nothing toggles off.
    QVERIFY(click(QStringLiteral("app-app.finder")));
    QCOMPARE(m_viewModel->newShortcutAppPath(), kFiles);

    // Another category's grid; the path stays until another application is tapped.
    QVERIFY(click(QStringLiteral("category-app.category.system")));
    QVERIFY(!item(QStringLiteral("app-app.finder")));
    QCOMPARE(m_viewModel->newShortcutAppPath(), kFiles);
    QVERIFY(click(QStringLiteral("app-app.terminal")));
    QCOMPARE(m_viewModel->newShortcutAppPath(),
        QStringLiteral("/usr/share/applications/org.gnome.Terminal.desktop"));
    QCOMPARE(rowText(), QStringLiteral("Selected application: org.gnome.Terminal.desktop"));

    QVERIFY(click(QStringLiteral("clearApplicationButton")));
    QCOMPARE(m_viewModel->newShortcutAppPath(), QString());
    QVERIFY(!rowShown());
    // The rest of the form never moved.
    QCOMPARE(m_viewModel->newShortcutUrl(), QStringLiteral("https://example.org"));
    QCOMPARE(m_viewModel->actionType(), ShortcutViewModel::ActionType::application);
    QVERIFY(m_viewModel->newShortcutKeys().isEmpty());
}

void PickersViewTest::rowShowsAPathTheFormAlreadyHeld_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    QTest::newRow("entry that is gone") << "/home/me/.local/share/applications/gone.desktop"
                                        << "gone.desktop";
    QTest::newRow("program") << "/opt/tools/my tool"
                             << "my tool";
    QTest::newRow("text that is not a file name") << "<b>bold</b>"
                                                  << "b>";
}

void PickersViewTest::rowShowsAPathTheFormAlreadyHeld()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QVERIFY(show());
    m_viewModel->setNewShortcutAppPath(path);
    m_scene->settle(30);
    QVERIFY(rowShown());
    QCOMPARE(rowText(), QStringLiteral("Selected application: ") + shown);
    QCOMPARE(
        item(QStringLiteral("chosenApplicationName"))->property("textFormat").toInt(), int(Qt::PlainText));
}

void PickersViewTest::fileChooserTakesOnlyApplications_data()
{
    using Reason = ApplicationFileProblem::Reason;
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("reason"); // ApplicationFileProblem::Reason
    QTest::addColumn<QString>("entryType");
    QTest::addColumn<QString>("expectedPath");
    QTest::addColumn<QString>("refusal"); // the two lines the picker shows, or nothing
    const QString before = QStringLiteral("/usr/share/applications/before.desktop");
    // "@" stands for the chosen file; the workspace's reason comes after the line's prefix.
    QTest::newRow("application") << "en" << QString() << int(Reason::none) << QString() << QStringLiteral("@")
                                 << QString();
    QTest::newRow("text file named like an entry")
        << "en" << QStringLiteral("“@” is not a desktop entry: no group") << int(Reason::notDesktopEntry)
        << QString() << before
        << QStringLiteral("Not taken: “chosen app.desktop”\nIt is named like a desktop entry, but its "
                          "content is not one.");
    QTest::newRow("link entry, Chinese")
        << "zh-Hans" << QStringLiteral("“@” is a desktop entry of type “Link”, not an application")
        << int(Reason::notApplication) << QStringLiteral("Link") << before
        << QStringLiteral("未采用“chosen app.desktop”\n这是类型为“Link”的桌面条目，不是应用程序。");
    QTest::newRow("folder, Japanese") << "ja" << QStringLiteral("“@” is a folder, not an application")
                                      << int(Reason::folder) << QString() << before
                                      << QStringLiteral("「chosen app.desktop」は選択できません\n"
                                                        "フォルダです。アプリケーションではありません。");
}

void PickersViewTest::fileChooserTakesOnlyApplications()
{
    QFETCH(QString, language);
    QFETCH(QString, problem);
    QFETCH(int, reason);
    QFETCH(QString, entryType);
    QFETCH(QString, expectedPath);
    QFETCH(QString, refusal);
    m_sim->simDefaults().setString(QStringLiteral("selectedLanguage"), language);
    // The dialog takes only a file that exists.
    QTemporaryDir dir;
    const QString chosen = dir.path() + QStringLiteral("/chosen app.desktop");
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    problem.replace(u'@', chosen);
    expectedPath.replace(u'@', chosen);
    if (!problem.isEmpty()) {
        m_sim->simWorkspace().setApplicationFileProblem(
            chosen, {ApplicationFileProblem::Reason(reason), entryType, problem});
    }
    QVERIFY(show());
    m_viewModel->setNewShortcutAppPath(QStringLiteral("/usr/share/applications/before.desktop"));
    QObject *dialog = m_scene->root()->findChild<QObject *>(QStringLiteral("applicationFileDialog"));
    QVERIFY(dialog);
    QCOMPARE(dialog->property("nameFilters").toStringList(),
        QStringList{LanguageManager::localizedString(QStringLiteral("app.file_filter"))
            + QStringLiteral(" (*.desktop)")});
    QCOMPARE(
        dialog->property("currentFolder").toUrl(), QUrl(QStringLiteral("file:///usr/share/applications")));
    QVERIFY(!item(QStringLiteral("refusedApplicationRow"))->isVisible());

    // The file the user will pick, set before the dialog opens, as the dialog wants it.
    dialog->setProperty("selectedFile", QUrl::fromLocalFile(chosen));
    QVERIFY(click(QStringLiteral("chooseApplicationButton")));
    QTRY_VERIFY(dialog->property("visible").toBool());
    m_sim->simConsole().takeLines();
    QVERIFY(QMetaObject::invokeMethod(dialog, "accept"));
    m_scene->settle(50);
    QCOMPARE(m_viewModel->newShortcutAppPath(), expectedPath);
    const QStringList lines = m_sim->simConsole().takeLines().filter(QStringLiteral("Error selecting app: "));
    QCOMPARE(lines,
        problem.isEmpty() ? QStringList() : QStringList{QStringLiteral("Error selecting app: ") + problem});
    QVERIFY(rowShown());
    QCOMPARE(rowText(),
        LanguageManager::localizedString(QStringLiteral("shortcut.selected_app")) + QStringLiteral(": ")
            + expectedPath.section(u'/', -1));

    // A refusal is shown where the chosen application is, in the interface language, and goes
    // at the next choice.
    QQuickItem *refused = item(QStringLiteral("refusedApplicationRow"));
    QCOMPARE(refused->isVisible(), !refusal.isEmpty());
    if (refusal.isEmpty())
        return;
    QCOMPARE(item(QStringLiteral("refusedApplicationTitle"))->property("text").toString() + u'\n'
            + item(QStringLiteral("refusedApplicationReason"))->property("text").toString(),
        refusal);
    QCOMPARE(
        item(QStringLiteral("refusedApplicationTitle"))->property("textFormat").toInt(), int(Qt::PlainText));
    QVERIFY(refused->y() < item(QStringLiteral("chosenApplicationRow"))->y());
    QVERIFY(click(QStringLiteral("app-app.finder")));
    QVERIFY(!refused->isVisible());
}

// Qt's own file dialog speaks the interface language: its buttons, its labels and the dates of
// its files; and after a change of language, the new one.
void PickersViewTest::fileDialogSpeaksTheInterfaceLanguage_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("en, then ja") << "en"
                                 << "ja";
    QTest::newRow("zh-Hans, then en") << "zh-Hans"
                                      << "en";
    QTest::newRow("ja, then zh-Hans") << "ja"
                                      << "zh-Hans";
}

void PickersViewTest::fileDialogSpeaksTheInterfaceLanguage()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QTemporaryDir dir;
    const QString chosen = dir.path() + QStringLiteral("/app.desktop");
    QFile file(chosen);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QDateTime modified = QFileInfo(chosen).lastModified();
    const auto dialog
        = [this] { return m_scene->root()->findChild<QObject *>(QStringLiteral("applicationFileDialog")); };
    const auto speaks = [this](const QString &language) {
        const QStringList texts = dialogTexts();
        const bool english = language == u"en";
        for (const QString &word :
            {QStringLiteral("Open"), QStringLiteral("Cancel"), QStringLiteral("Filter")}) {
            if (texts.contains(word) != english)
                return false;
        }
        return texts.contains(LanguageManager::localizedString(QStringLiteral("app.file_filter"))
            + QStringLiteral(" (*.desktop)"));
    };

    m_sim->simDefaults().setString(QStringLiteral("selectedLanguage"), first);
    QVERIFY(show());
    for (const QString &language : {first, second}) {
        if (language != first) {
            LanguageManager::shared().setSelectedLanguage(language);
            LanguageManager::shared().applyLanguage();
            m_scene->settle(50);
            QVERIFY(QMetaObject::invokeMethod(dialog(), "reject"));
            // The program makes the picker anew after a change of language: the editor's sheet
            // is closed while the settings sheet, where the language changes, is shown.
            m_scene.reset();
            QVERIFY(show());
        }
        QVERIFY(dialog());
        dialog()->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
        QVERIFY(click(QStringLiteral("chooseApplicationButton")));
        QTRY_VERIFY(dialog()->property("visible").toBool());
        // The folder's list is read off the main thread.
        const QString date = QLocale(language).toString(modified, QLocale::ShortFormat);
        QTRY_VERIFY2(dialogTexts().contains(date), qPrintable(date + u": " + dialogTexts().join(u" | ")));
        QVERIFY2(speaks(language), qPrintable(language + u": " + dialogTexts().join(u" | ")));
    }
}

void PickersViewTest::presetsFollowTheStoredLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("url");
    QTest::newRow("en") << "en"
                        << "preset-website.google"
                        << "https://www.google.com";
    QTest::newRow("ja") << "ja"
                        << "preset-website.google"
                        << "https://www.google.com";
    QTest::newRow("zh-Hans") << "zh-Hans"
                             << "preset-website.baidu"
                             << "https://www.baidu.com";
    QTest::newRow("system") << "system"
                            << "preset-website.baidu"
                            << "https://www.baidu.com";
}

void PickersViewTest::presetsFollowTheStoredLanguage()
{
    QFETCH(QString, stored);
    QFETCH(QString, first);
    QFETCH(QString, url);
    m_sim->simDefaults().setString(QStringLiteral("selectedLanguage"), stored);
    QVERIFY(show());
    QVERIFY(item(first));
    QVERIFY(item(QStringLiteral("preset-website.translate")));
    QVERIFY(click(first));
    QCOMPARE(m_viewModel->newShortcutUrl(), url);
    QVERIFY(click(QStringLiteral("preset-website.translate")));
    QCOMPARE(m_viewModel->newShortcutUrl(), QStringLiteral("https://translate.google.com"));
    QCOMPARE(m_viewModel->newShortcutAppPath(), QString());
}

void PickersViewTest::presetReplacesTypedTextAndClearEmptiesIt()
{
    m_sim->simDefaults().setString(QStringLiteral("selectedLanguage"), QStringLiteral("en"));
    QVERIFY(show());
    QQuickItem *clear = item(QStringLiteral("clearAddressButton"));
    QVERIFY(!clear->isVisible());
    QVERIFY(item(QStringLiteral("addressPlaceholder"))->isVisible());

    // Typed text goes in as typed: no scheme added, nothing trimmed.
    QVERIFY(click(QStringLiteral("addressField")));
    typeText(m_scene->view(), QStringLiteral(" news "));
    m_scene->settle(30);
    QCOMPARE(m_viewModel->newShortcutUrl(), QStringLiteral(" news "));
    QVERIFY(clear->isVisible());
    QVERIFY(!item(QStringLiteral("addressPlaceholder"))->isVisible());
    QVERIFY(item(QStringLiteral("addressHint"))->isVisible());

    QVERIFY(click(QStringLiteral("preset-website.github")));
    QCOMPARE(m_viewModel->newShortcutUrl(), QStringLiteral("https://github.com"));
    QCOMPARE(item(QStringLiteral("addressField"))->property("text").toString(),
        QStringLiteral("https://github.com"));

    QVERIFY(click(QStringLiteral("clearAddressButton")));
    QCOMPARE(m_viewModel->newShortcutUrl(), QString());
    QVERIFY(!clear->isVisible());
    QVERIFY(item(QStringLiteral("addressPlaceholder"))->isVisible());
    // Typing after a preset and a clear still reaches the form.
    QVERIFY(click(QStringLiteral("addressField")));
    typeText(m_scene->view(), QStringLiteral("a"));
    m_scene->settle(30);
    QCOMPARE(m_viewModel->newShortcutUrl(), QStringLiteral("a"));
}

QTEST_MAIN(PickersViewTest)
#include "pickersviewtest.moc"
