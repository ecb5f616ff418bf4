// The shortcut lists in real windows: the list sheet with its rows, header, add button and empty
// state, and the main window's rows, clicked where a user clicks.

#include "uitest.h"

#include "actionsentence.h"
#include "engine/shortcutjson.h"
#include "engine/shortcutservice.h"
#include "engine/shortcutviewmodel.h"
#include "keychipcolors.h"
#include "kit/palette.h"
#include "language/languagemanager.h"
#include "newshortcutrequestobserver.h"
#include "platform/keyevent.h"
#include "platform/linux/linuxdesktopkeys.h"
#include "platform/notificationcenter.h"
#include "platform/sim/simkeymonitors.h"
#include "platform/sim/simuserdefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>

namespace {

const QUrl kListSheet(QStringLiteral("qrc:/qt/qml/Tarnello/screens/shortcuts/ShortcutView.qml"));
const QUrl kListSheetScene
    = QUrl::fromLocalFile(QStringLiteral(TARNELLO_SOURCE_DIR "/tests/screens/shortcuts/ListSheetScene.qml"));
constexpr quint16 kCodeC = 8;
constexpr quint16 kCodeK = 40;
constexpr quint16 kCodeL = 37;

const QUrl kRowsScene
    = QUrl::fromLocalFile(QStringLiteral(TARNELLO_SOURCE_DIR "/tests/screens/shortcuts/RowsScene.qml"));

using UiTest::drawnItems;

QList<QQuickItem *> named(QQuickItem *root, const QString &objectName, bool visibleOnly = true)
{
    QList<QQuickItem *> found;
    if (!root)
        return found;
    for (QQuickItem *item : drawnItems(root))
        if (item->objectName() == objectName && (!visibleOnly || item->isVisible()))
            found.append(item);
    return found;
}

QQuickItem *first(QQuickItem *root, const QString &objectName)
{
    const QList<QQuickItem *> found = named(root, objectName);
    return found.isEmpty() ? nullptr : found.first();
}

// The list rows (ShortcutItemView or ShortcutRow), top first.
QList<QQuickItem *> rows(QQuickItem *root)
{
    QList<QQuickItem *> found;
    for (QQuickItem *item : drawnItems(root))
        if (item->isVisible() && item->property("shortcutId").isValid()
            && item->property("viewModel").isValid())
            found.append(item);
    std::sort(found.begin(), found.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    return found;
}

// A row's key chips, left to right.
QList<QQuickItem *> chipsOf(QQuickItem *row)
{
    QList<QQuickItem *> chips = named(row, QStringLiteral("keyChip"));
    std::sort(chips.begin(), chips.end(), [](QQuickItem *a, QQuickItem *b) {
        return a->mapToScene(QPointF()).x() < b->mapToScene(QPointF()).x();
    });
    return chips;
}

QStringList chipTexts(QQuickItem *row)
{
    QStringList texts;
    for (QQuickItem *chip : chipsOf(row))
        texts.append(chip->property("keyName").toString());
    return texts;
}

// What each chip shows, left to right, with its text colour.
QList<std::pair<QString, QColor>> drawnChips(QQuickItem *row)
{
    QList<std::pair<QString, QColor>> drawn;
    for (QQuickItem *chip : chipsOf(row)) {
        QQuickItem *text = first(chip, QStringLiteral("keyChipText"));
        drawn.append({text ? text->property("text").toString() : QString(),
            text ? text->property("color").value<QColor>() : QColor()});
    }
    return drawn;
}

int plusSigns(QQuickItem *row)
{
    int count = 0;
    for (QQuickItem *item : drawnItems(row))
        if (item->isVisible() && item->property("text").toString() == u"+")
            ++count;
    return count;
}

Shortcut shortcut(const QString &id, const QStringList &keys, const ShortcutAction &action)
{
    Shortcut s;
    s.id = id;
    s.keys = keys;
    s.action = action;
    return s;
}

Shortcut sleepShortcut(const QString &id, const QStringList &keys)
{
    return shortcut(id, keys, ShortcutAction::systemAction(SystemActionType::sleep));
}

} // namespace

class ShortcutListTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void listRowsShowChipsSideBySide();
    void mainRowsJoinChipsWithPlus_data();
    void mainRowsJoinChipsWithPlus();
    void chipsShowTheDesktopsKeyNames_data();
    void chipsShowTheDesktopsKeyNames();
    void hoverBringsTheRowForward_data();
    void hoverBringsTheRowForward();
    void deletingARowStoresOnceAndPostsTwice_data();
    void deletingARowStoresOnceAndPostsTwice();
    void emptyStateRunsItsHostsAction_data();
    void emptyStateRunsItsHostsAction();
    void emptyStateEmblemKeepsMoving();
    void addButtonOpensTheAddForm();
    void textsFollowALanguageChangeInPlace();
    void newShortcutRequest_data();
    void newShortcutRequest();
    void noRequestIsAnsweredOnceTheSheetIsClosed();
    void closeButtonDismissesAndKeepsTheForm();
    void userTextsShowLiterallyOnOneLine_data();
    void userTextsShowLiterallyOnOneLine();
    void aLongListMakesOnlyTheRowsInView();
    void keysShowWholeOrGiveWayToAnEllipsis_data();
    void keysShowWholeOrGiveWayToAnEllipsis();

    // Through the editor sheets the list presents.
    void addsAShortcutFromTheListEndToEnd();
    void takenCombinationsAreRefusedWithTheSheetOpen_data();
    void takenCombinationsAreRefusedWithTheSheetOpen();
    void editingKeepsItsCombinationAndComesBackAnew();
    void anEditStartedElsewhereOpensWithTheList();

private:
    void openList();
    [[nodiscard]] QQuickWindow *window(const QString &name) const;
    [[nodiscard]] QQuickItem *in(const QString &windowName, const QString &objectName) const;
    void press(quint16 code, quint64 flags);
    void recordAndChooseMute(quint16 code, quint64 flags);
    void store(const QList<Shortcut> &shortcuts);
    [[nodiscard]] bool show(const QUrl &source, QSize size = QSize(600, 650));

    SimPlatform *m_sim = nullptr;
    ShortcutViewModel *m_viewModel = nullptr;
    std::unique_ptr<UiTest::Scene> m_scene;
};

void ShortcutListTest::init()
{
    m_sim = &SimPlatform::install();
    m_sim->simDefaults().setString(QStringLiteral("selectedLanguage"), QStringLiteral("en"));
    (void)LanguageManager::shared();
    m_sim->simQueue().runUntilIdle();
}

void ShortcutListTest::cleanup()
{
    m_scene.reset();
    delete m_viewModel;
    m_viewModel = nullptr;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ShortcutListTest::store(const QList<Shortcut> &shortcuts)
{
    m_sim->simDefaults().setData(kShortcutsDefaultsKey, ShortcutJson::encode(shortcuts));
}

bool ShortcutListTest::show(const QUrl &source, QSize size)
{
    m_viewModel = new ShortcutViewModel;
    m_scene = std::make_unique<UiTest::Scene>(
        *m_sim, source, QVariantMap{{QStringLiteral("viewModel"), QVariant::fromValue(m_viewModel)}}, size);
    if (!m_scene->ready())
        qWarning("%s", qPrintable(m_scene->errors()));
    return m_scene->ready();
}

void ShortcutListTest::listRowsShowChipsSideBySide()
{
    store({sleepShortcut(
        QStringLiteral("A"), {QStringLiteral("Shift"), QStringLiteral("Command"), QStringLiteral("K")})});
    QVERIFY(show(kListSheet));
    const QList<QQuickItem *> shown = rows(m_scene->root());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(chipTexts(shown.first()),
        (QStringList{QStringLiteral("Shift"), QStringLiteral("Command"), QStringLiteral("K")}));
    QCOMPARE(plusSigns(shown.first()), 0);
    QVERIFY(first(shown.first(), QStringLiteral("keyChips"))->width() >= 120);
    QCOMPARE(first(shown.first(), QStringLiteral("actionSentence"))->property("text").toString(),
        QStringLiteral("System: Sleep"));
    QVERIFY(!first(m_scene->root(), QStringLiteral("emptyState")));
}

void ShortcutListTest::mainRowsJoinChipsWithPlus_data()
{
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("plus");
    QTest::newRow("one key") << QStringList{QStringLiteral("F5")} << 0;
    QTest::newRow("three keys") << QStringList{QStringLiteral("Shift"), QStringLiteral("Command"),
        QStringLiteral("K")} << 2;
    QTest::newRow("no keys") << QStringList{} << 0;
}

void ShortcutListTest::mainRowsJoinChipsWithPlus()
{
    QFETCH(QStringList, keys);
    QFETCH(int, plus);
    store({sleepShortcut(QStringLiteral("A"), keys)});
    QVERIFY(show(kRowsScene));
    const QList<QQuickItem *> shown = rows(m_scene->root());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(chipTexts(shown.first()), keys);
    QCOMPARE(plusSigns(shown.first()), plus);
    // The key group keeps its padded background even with nothing inside.
    QVERIFY(first(shown.first(), QStringLiteral("keyGroup"))->width() >= 20);
}

void ShortcutListTest::chipsShowTheDesktopsKeyNames_data()
{
    QTest::addColumn<QUrl>("scene");
    QTest::addColumn<bool>("linuxDesktop");
    QTest::addColumn<QStringList>("shown");
    const QStringList linuxNames{QStringLiteral("Super"), QStringLiteral("Shift"), QStringLiteral("K")};
    const QStringList engineNames{QStringLiteral("Command"), QStringLiteral("Shift"), QStringLiteral("K")};
    QTest::newRow("list sheet, Linux") << kListSheet << true << linuxNames;
    QTest::newRow("main window, Linux") << kRowsScene << true << linuxNames;
    QTest::newRow("list sheet, simulated") << kListSheet << false << engineNames;
    QTest::newRow("main window, simulated") << kRowsScene << false << engineNames;
}

// A stored Command, Shift, K reads as the desktop names its keys; each chip keeps the colour
// of its stored name.
void ShortcutListTest::chipsShowTheDesktopsKeyNames()
{
    QFETCH(QUrl, scene);
    QFETCH(bool, linuxDesktop);
    QFETCH(QStringList, shown);
    if (linuxDesktop)
        m_sim->setDesktopKeys(std::make_unique<LinuxDesktopKeys>());
    const QStringList keys{QStringLiteral("Command"), QStringLiteral("Shift"), QStringLiteral("K")};
    store({sleepShortcut(QStringLiteral("A"), keys)});
    QVERIFY(show(scene));
    const QList<QQuickItem *> found = rows(m_scene->root());
    QCOMPARE(found.size(), 1);
    const QList<std::pair<QString, QColor>> chips = drawnChips(found.first());
    const QList<QQuickItem *> chipItems = chipsOf(found.first());
    QCOMPARE(chips.size(), keys.size());
    const SystemColorsQml systemColors;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QCOMPARE(chips.at(i).first, shown.at(i));
        // The stored name's colour, in the shade that reads on the chip.
        const QColor background = chipItems.at(i)->property("color").value<QColor>();
        QCOMPARE(chips.at(i).second.rgba(),
            systemColors.readable(KeyChipColors::keyColor(keys.at(i)), background).rgba());
    }
    QCOMPARE(ShortcutService::shared().shortcuts().first().keys, keys);
}

void ShortcutListTest::hoverBringsTheRowForward_data()
{
    QTest::addColumn<QUrl>("scene");
    QTest::addColumn<double>("arrowScale");
    QTest::newRow("list sheet") << kListSheet << 1.1;
    QTest::newRow("main window row") << kRowsScene << 1.2;
}

void ShortcutListTest::hoverBringsTheRowForward()
{
    QFETCH(QUrl, scene);
    QFETCH(double, arrowScale);
    store({sleepShortcut(QStringLiteral("A"), {QStringLiteral("Command"), QStringLiteral("1")})});
    QVERIFY(show(scene));
    QQuickItem *row = rows(m_scene->root()).first();
    QQuickItem *arrow = first(row, QStringLiteral("arrow"));
    QQuickItem *buttons = first(row, QStringLiteral("buttons"));
    QCOMPARE(buttons->opacity(), 0.7);
    QCOMPARE(arrow->scale(), 1.0);

    QTest::mouseMove(
        &m_scene->view(), row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
    m_scene->settle(700);
    QCOMPARE(buttons->opacity(), 1.0);
    QVERIFY(qAbs(arrow->scale() - arrowScale) < 0.001);

    QTest::mouseMove(&m_scene->view(), QPoint(m_scene->view().width() - 2, m_scene->view().height() - 2));
    m_scene->settle(700);
    QCOMPARE(buttons->opacity(), 0.7);
    QCOMPARE(arrow->scale(), 1.0);
}

void ShortcutListTest::deletingARowStoresOnceAndPostsTwice_data()
{
    QTest::addColumn<QUrl>("scene");
    QTest::newRow("list sheet") << kListSheet;
    QTest::newRow("main window row") << kRowsScene;
}

void ShortcutListTest::deletingARowStoresOnceAndPostsTwice()
{
    QFETCH(QUrl, scene);
    store({sleepShortcut(QStringLiteral("A"), {QStringLiteral("Command"), QStringLiteral("1")}),
        sleepShortcut(QStringLiteral("B"), {QStringLiteral("Command"), QStringLiteral("2")})});
    m_sim->simDefaults().setData(QStringLiteral("shortcutUsageRecords"), QByteArrayLiteral("[]"));
    QVERIFY(show(scene));
    m_viewModel->setNewShortcutUrl(QStringLiteral("https://kept.example"));

    int posts = 0;
    m_sim->notificationCenter().addObserver(
        kShortcutsChangedNotification, [&](const QVariantMap &) { ++posts; });
    const int writes = m_sim->simDefaults().writeCount(kShortcutsDefaultsKey);
    const int syncs = m_sim->simDefaults().synchronizeCount();
    const int recordWrites = m_sim->simDefaults().writeCount(QStringLiteral("shortcutUsageRecords"));

    QList<QQuickItem *> shown = rows(m_scene->root());
    QCOMPARE(shown.size(), 2);
    QVERIFY(UiTest::Scene::click(first(shown.first(), QStringLiteral("deleteButton"))));
    QCOMPARE(posts, 2);
    QCOMPARE(m_sim->simDefaults().writeCount(kShortcutsDefaultsKey), writes + 1);
    QCOMPARE(m_sim->simDefaults().synchronizeCount(), syncs + 1);
    QCOMPARE(m_viewModel->shortcuts().size(), 1);
    QCOMPARE(m_viewModel->shortcuts().first().id, QStringLiteral("B"));
    const auto stored = ShortcutJson::decode(*m_sim->simDefaults().data(kShortcutsDefaultsKey));
    QCOMPARE(stored.shortcuts->size(), 1);
    QCOMPARE(stored.shortcuts->first().id, QStringLiteral("B"));
    // Past the form and the statistics.
    QCOMPARE(m_viewModel->newShortcutUrl(), QStringLiteral("https://kept.example"));
    QCOMPARE(m_sim->simDefaults().writeCount(QStringLiteral("shortcutUsageRecords")), recordWrites);

    // The last one brings the empty state back.
    m_scene->settle(400);
    shown = rows(m_scene->root());
    QCOMPARE(shown.size(), 1);
    QVERIFY(UiTest::Scene::click(first(shown.first(), QStringLiteral("deleteButton"))));
    QCOMPARE(posts, 4);
    m_scene->settle(500);
    QVERIFY(rows(m_scene->root()).isEmpty());
    QVERIFY(first(m_scene->root(), QStringLiteral("emptyState")));
}

void ShortcutListTest::emptyStateRunsItsHostsAction_data()
{
    QTest::addColumn<QUrl>("scene");
    QTest::addColumn<QString>("part");
    QTest::addColumn<bool>("opensAddForm");
    QTest::newRow("list sheet, the capsule") << kListSheet << "addCapsule" << true;
    QTest::newRow("list sheet, the title") << kListSheet << "emptyTitle" << true;
    QTest::newRow("list sheet, the emblem") << kListSheet << "emblem" << true;
    QTest::newRow("main window, the capsule") << kRowsScene << "addCapsule" << false;
}

void ShortcutListTest::emptyStateRunsItsHostsAction()
{
    QFETCH(QUrl, scene);
    QFETCH(QString, part);
    QFETCH(bool, opensAddForm);
    QVERIFY(show(scene));
    QQuickItem *empty = first(m_scene->root(), QStringLiteral("emptyState"));
    QVERIFY(empty);
    QVERIFY(UiTest::Scene::click(first(empty, part)));
    QCOMPARE(m_viewModel->isAddingShortcut(), opensAddForm);
    if (!opensAddForm)
        QCOMPARE(m_scene->root()->property("listRequests").toInt(), 1);
    QTRY_VERIFY(empty->property("isAnimating").toBool());
}

void ShortcutListTest::emptyStateEmblemKeepsMoving()
{
    QVERIFY(show(kRowsScene));
    QQuickItem *empty = first(m_scene->root(), QStringLiteral("emptyState"));
    QVERIFY(empty);
    QTRY_VERIFY(empty->property("isAnimating").toBool());
    QQuickItem *symbol = first(empty, QStringLiteral("emblemSymbol"));
    QQuickItem *glow = first(empty, QStringLiteral("emblemGlow"));
    QVERIFY(symbol && glow);
    // Over several seconds, in steps: the swing and the pulse go on, within their bounds.
    qreal lastRotation = symbol->rotation();
    qreal lastScale = glow->scale();
    for (int step = 0; step < 4; ++step) {
        QTRY_VERIFY(symbol->rotation() != lastRotation && glow->scale() != lastScale);
        lastRotation = symbol->rotation();
        lastScale = glow->scale();
        QVERIFY(lastRotation >= -10 && lastRotation <= 10);
        QVERIFY(lastScale >= 0.9 && lastScale <= 1.1);
        QTest::qWait(700);
    }
}

void ShortcutListTest::addButtonOpensTheAddForm()
{
    QVERIFY(show(kListSheet));
    QVERIFY(m_scene->click(first(m_scene->root(), QStringLiteral("addButton"))));
    QVERIFY(m_viewModel->isAddingShortcut());
    QVERIFY(!m_viewModel->isEditingShortcut());
}

void ShortcutListTest::textsFollowALanguageChangeInPlace()
{
    store({sleepShortcut(QStringLiteral("A"), {QStringLiteral("Command"), QStringLiteral("1")})});
    QVERIFY(show(kRowsScene));
    QQuickItem *sentence = first(m_scene->root(), QStringLiteral("actionSentence"));
    QCOMPARE(sentence->property("text").toString(), QStringLiteral("System: Sleep"));
    m_sim->simDefaults().setString(QStringLiteral("selectedLanguage"), QStringLiteral("ja"));
    LanguageManager::shared().applyLanguage();
    m_scene->settle(50);
    // The same row, not a new one, now in Japanese.
    QCOMPARE(first(m_scene->root(), QStringLiteral("actionSentence")), sentence);
    QCOMPARE(sentence->property("text").toString(), QStringLiteral("システム操作：スリープ"));
}

void ShortcutListTest::newShortcutRequest_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("addingAfter");
    QTest::newRow("no editor open: the add form opens") << false << false << true;
    QTest::newRow("the add form open stays") << true << false << true;
    // Raising the add flag over an edit would save the add form past the edit's exemption.
    QTest::newRow("an edit form open: nothing changes") << false << true << false;
}

void ShortcutListTest::newShortcutRequest()
{
    QFETCH(bool, adding);
    QFETCH(bool, editing);
    QFETCH(bool, addingAfter);
    store({sleepShortcut(QStringLiteral("A"), {QStringLiteral("Command"), QStringLiteral("1")})});
    QVERIFY(show(kListSheet));
    if (editing) {
        QVERIFY(UiTest::Scene::click(first(rows(m_scene->root()).first(), QStringLiteral("editButton"))));
        m_scene->settle(50);
        QVERIFY(m_viewModel->isEditingShortcut());
    }
    m_viewModel->setIsAddingShortcut(adding);
    m_sim->notificationCenter().post(kNewShortcutRequestedNotification);
    // Answered on the main queue, not inside the post.
    QCOMPARE(m_viewModel->isAddingShortcut(), adding);
    m_scene->settle(20);
    QCOMPARE(m_viewModel->isAddingShortcut(), addingAfter);
    QCOMPARE(m_viewModel->isEditingShortcut(), editing);
}

void ShortcutListTest::noRequestIsAnsweredOnceTheSheetIsClosed()
{
    QVERIFY(show(kListSheetScene));
    auto *sheet = m_scene->root()->findChild<QQuickWindow *>(QStringLiteral("listSheet"));
    QVERIFY(sheet);
    for (int i = 0; i < 3; ++i) {
        m_scene->root()->setProperty("showShortcutView", true);
        QTRY_VERIFY(sheet->isVisible());
        m_scene->settle(50);
        QVERIFY(UiTest::Scene::click(first(sheet->contentItem(), QStringLiteral("closeButton"))));
        QTRY_VERIFY(!sheet->isVisible());
    }
    QCOMPARE(m_scene->root()->property("dismissals").toInt(), 3);
    m_sim->notificationCenter().post(kNewShortcutRequestedNotification);
    m_scene->settle(20);
    QVERIFY(!m_viewModel->isAddingShortcut());

    // Shown again, it answers once.
    m_scene->root()->setProperty("showShortcutView", true);
    QTRY_VERIFY(sheet->isVisible());
    m_scene->settle(50);
    m_sim->notificationCenter().post(kNewShortcutRequestedNotification);
    m_scene->settle(20);
    QVERIFY(m_viewModel->isAddingShortcut());
}

void ShortcutListTest::closeButtonDismissesAndKeepsTheForm()
{
    QVERIFY(show(kListSheetScene));
    m_viewModel->setNewShortcutUrl(QStringLiteral("https://kept.example"));
    m_scene->root()->setProperty("showShortcutView", true);
    auto *sheet = m_scene->root()->findChild<QQuickWindow *>(QStringLiteral("listSheet"));
    QTRY_VERIFY(sheet->isVisible());
    m_scene->settle(50);
    QVERIFY(UiTest::Scene::click(first(sheet->contentItem(), QStringLiteral("closeButton"))));
    QTRY_VERIFY(!sheet->isVisible());
    QCOMPARE(m_scene->root()->property("dismissals").toInt(), 1);
    QCOMPARE(m_viewModel->newShortcutUrl(), QStringLiteral("https://kept.example"));
    QVERIFY(!m_viewModel->isAddingShortcut());
}

void ShortcutListTest::userTextsShowLiterallyOnOneLine_data()
{
    QTest::addColumn<QUrl>("scene");
    QTest::newRow("list sheet") << kListSheet;
    QTest::newRow("main window rows") << kRowsScene;
}

void ShortcutListTest::userTextsShowLiterallyOnOneLine()
{
    QFETCH(QUrl, scene);
    const QString longUrl = QStringLiteral("https://example.com/") + QString(10000, u'x');
    const QList<Shortcut> stored{
        shortcut(QStringLiteral("A"), {QStringLiteral("<b>x</b>")}, ShortcutAction::openWebsite(longUrl)),
        shortcut(QStringLiteral("B"), {QStringLiteral("Command"), QStringLiteral("2")},
            ShortcutAction::openWebsite(QStringLiteral("<img src=\"file:///etc/passwd\"><b>x</b>"))),
        // Many keys: they give way, the sentence keeps some room and the buttons stay in the row.
        shortcut(QStringLiteral("C"),
            {QStringLiteral("Shift"), QStringLiteral("Control"), QStringLiteral("Option"),
                QStringLiteral("Command"), QStringLiteral("RightCommand"), QStringLiteral("F12")},
            ShortcutAction::openApplication(QStringLiteral("/opt/<b>x</b>\nsecond line.desktop"))),
    };
    store(stored);
    QVERIFY(show(scene));
    const QList<QQuickItem *> shown = rows(m_scene->root());
    QCOMPARE(shown.size(), 3);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QQuickItem *row = shown.at(i);
        QQuickItem *sentence = first(row, QStringLiteral("actionSentence"));
        QCOMPARE(
            sentence->property("text").toString(), ActionSentence::actionDescription(stored.at(i).action));
        QCOMPARE(sentence->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(sentence->property("lineCount").toInt(), 1);
        // The buttons stay inside the row, at its right edge.
        QQuickItem *buttons = first(row, QStringLiteral("buttons"));
        const QRectF box = buttons->mapRectToItem(row, QRectF(0, 0, buttons->width(), buttons->height()));
        QVERIFY2(box.right() <= row->width() + 0.5, qPrintable(QString::number(box.right())));
        QVERIFY(sentence->mapRectToItem(row, QRectF(0, 0, sentence->width(), 1)).right() <= box.left());
        QVERIFY2(sentence->width() >= 60, qPrintable(QString::number(sentence->width())));
    }
    QVERIFY(first(shown.first(), QStringLiteral("actionSentence"))->property("truncated").toBool());
    QCOMPARE(chipTexts(shown.first()), QStringList{QStringLiteral("<b>x</b>")});
}

void ShortcutListTest::aLongListMakesOnlyTheRowsInView()
{
    QList<Shortcut> many;
    for (int i = 0; i < 1000; ++i)
        many.append(sleepShortcut(QString::number(i), {QStringLiteral("Command"), QString::number(i)}));
    store(many);
    QVERIFY(show(kListSheet));
    const qsizetype made = rows(m_scene->root()).size();
    QVERIFY2(made > 0 && made < 40, qPrintable(QString::number(made)));
}

void ShortcutListTest::keysShowWholeOrGiveWayToAnEllipsis_data()
{
    QTest::addColumn<QUrl>("scene");
    QTest::addColumn<int>("width");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<bool>("elided");
    const QStringList five{QStringLiteral("Command"), QStringLiteral("Option"), QStringLiteral("Control"),
        QStringLiteral("Shift"), QStringLiteral("Delete")};
    const QStringList three{QStringLiteral("Command"), QStringLiteral("Shift"), QStringLiteral("K")};
    QTest::newRow("list sheet, five keys") << kListSheet << 600 << five << true;
    QTest::newRow("list sheet, three keys") << kListSheet << 600 << three << false;
    QTest::newRow("main rows, five keys, narrow") << kRowsScene << 420 << five << true;
    QTest::newRow("main rows, five keys, wide") << kRowsScene << 800 << five << false;
}

// Keys that leave the sentence too little room give way: the first ones are shown whole, the
// others stand in one ellipsis chip; no chip is cut or squeezed.
void ShortcutListTest::keysShowWholeOrGiveWayToAnEllipsis()
{
    QFETCH(QUrl, scene);
    QFETCH(int, width);
    QFETCH(QStringList, keys);
    QFETCH(bool, elided);
    store({sleepShortcut(QStringLiteral("A"), keys)});
    QVERIFY(show(scene, QSize(width, 650)));
    const QList<QQuickItem *> shown = rows(m_scene->root());
    QCOMPARE(shown.size(), 1);
    QQuickItem *row = shown.first();
    QQuickItem *arrow = first(row, QStringLiteral("arrow"));
    QVERIFY(arrow);
    // The chips end where the row's spacing before the arrow starts.
    const qreal end = arrow->mapToScene(QPointF(0, 0)).x() - 16 + 0.5;
    QList<QQuickItem *> chips = named(row, QStringLiteral("keyChip"));
    QQuickItem *ellipsis = first(row, QStringLiteral("keyChipEllipsis"));
    if (ellipsis)
        chips.append(ellipsis);
    for (QQuickItem *chip : chips) {
        const QString name = chip->property("keyName").toString();
        QCOMPARE(chip->width(), chip->implicitWidth());
        const qreal right = chip->mapToScene(QPointF(chip->width(), 0)).x();
        QVERIFY2(
            right <= end, qPrintable(name + u' ' + QString::number(right) + u" > " + QString::number(end)));
    }
    QCOMPARE(bool(ellipsis), elided);
    // The shown keys are the first ones, in stored order, and the ellipsis comes after them.
    const QStringList texts = chipTexts(row);
    QCOMPARE(texts, keys.first(texts.size()));
    QCOMPARE(texts.size() < keys.size(), elided);
    if (elided) {
        QVERIFY(!texts.isEmpty());
        const qreal ellipsisLeft = ellipsis->mapToScene(QPointF(0, 0)).x();
        for (QQuickItem *chip : chips)
            QVERIFY(chip == ellipsis || chip->mapToScene(QPointF(chip->width(), 0)).x() <= ellipsisLeft);
    }
}

void ShortcutListTest::openList()
{
    QVERIFY(show(kListSheetScene));
    m_scene->root()->setProperty("showShortcutView", true);
    QTRY_VERIFY(window(QStringLiteral("listSheet"))->isExposed());
    m_scene->settle(100);
}

QQuickWindow *ShortcutListTest::window(const QString &name) const
{
    return m_scene->root()->findChild<QQuickWindow *>(name);
}

QQuickItem *ShortcutListTest::in(const QString &windowName, const QString &objectName) const
{
    QQuickWindow *w = window(windowName);
    return w ? UiTest::findDrawn(w->contentItem(), objectName) : nullptr;
}

// A key pressed and let go in this program while the recorder listens.
void ShortcutListTest::press(quint16 code, quint64 flags)
{
    SimKeyMonitors &monitors = m_sim->simKeyMonitors();
    monitors.injectLocal({KeyMonitors::Event::Type::keyDown, code, flags, false});
    monitors.injectLocal({KeyMonitors::Event::Type::keyUp, code, flags, false});
    m_scene->settle(50);
}

// In the open add sheet: record a combination, choose the system action "mute".
void ShortcutListTest::recordAndChooseMute(quint16 code, quint64 flags)
{
    const QString add = QStringLiteral("addSheet");
    QVERIFY(UiTest::Scene::click(in(add, QStringLiteral("startRecordingButton"))));
    m_scene->settle(50);
    press(code, flags);
    QVERIFY(UiTest::Scene::click(in(add, QStringLiteral("actionType-systemAction"))));
    m_scene->settle(100);
    QVERIFY(UiTest::Scene::click(in(add, QStringLiteral("systemAction-mute"))));
    m_scene->settle(50);
}

void ShortcutListTest::addsAShortcutFromTheListEndToEnd()
{
    openList();
    QVERIFY(UiTest::Scene::click(in(QStringLiteral("listSheet"), QStringLiteral("addButton"))));
    QTRY_VERIFY(window(QStringLiteral("addSheet"))->isExposed());
    m_scene->settle(100);
    recordAndChooseMute(kCodeK, KeyEvent::kFlagCommand | KeyEvent::kFlagShift);
    QVERIFY(UiTest::Scene::click(in(QStringLiteral("addSheet"), QStringLiteral("saveButton"))));
    QTRY_VERIFY(!window(QStringLiteral("addSheet"))->isVisible());

    const QJsonArray stored
        = QJsonDocument::fromJson(*m_sim->simDefaults().data(kShortcutsDefaultsKey)).array();
    QCOMPARE(stored.size(), 1);
    const QJsonObject saved = stored.first().toObject();
    QCOMPARE(saved.value(QStringLiteral("keys")).toArray(),
        (QJsonArray{QStringLiteral("Shift"), QStringLiteral("Command"), QStringLiteral("K")}));
    QCOMPARE(
        saved.value(QStringLiteral("action")).toObject().value(QStringLiteral("systemActionType")).toString(),
        QStringLiteral("mute"));
    QCOMPARE(saved.value(QStringLiteral("usageCount")).toInt(), 0);
    // The list stays, now with the new row in place of the empty state.
    QVERIFY(window(QStringLiteral("listSheet"))->isVisible());
    m_scene->settle(400);
    const QList<QQuickItem *> shown = rows(window(QStringLiteral("listSheet"))->contentItem());
    QCOMPARE(shown.size(), 1);
    QCOMPARE(chipTexts(shown.first()),
        (QStringList{QStringLiteral("Shift"), QStringLiteral("Command"), QStringLiteral("K")}));
    QVERIFY(!in(QStringLiteral("listSheet"), QStringLiteral("emptyState"))->isVisible());
}

void ShortcutListTest::takenCombinationsAreRefusedWithTheSheetOpen_data()
{
    QTest::addColumn<quint16>("code");
    QTest::newRow("reserved by the system (Command-C)") << kCodeC;
    QTest::newRow("used by another shortcut (Command-L)") << kCodeL;
}

void ShortcutListTest::takenCombinationsAreRefusedWithTheSheetOpen()
{
    QFETCH(quint16, code);
    store({sleepShortcut(QStringLiteral("lock"), {QStringLiteral("Command"), QStringLiteral("L")})});
    openList();
    QVERIFY(UiTest::Scene::click(in(QStringLiteral("listSheet"), QStringLiteral("addButton"))));
    QTRY_VERIFY(window(QStringLiteral("addSheet"))->isExposed());
    m_scene->settle(100);
    recordAndChooseMute(code, KeyEvent::kFlagCommand);
    const int writes = m_sim->simDefaults().writeCount(kShortcutsDefaultsKey);

    QVERIFY(UiTest::Scene::click(in(QStringLiteral("addSheet"), QStringLiteral("saveButton"))));
    m_scene->settle(300);
    QCOMPARE(m_sim->simDefaults().writeCount(kShortcutsDefaultsKey), writes);
    QCOMPARE(ShortcutService::shared().shortcuts().size(), 1);
    QVERIFY(window(QStringLiteral("addSheet"))->isVisible());
    QVERIFY(m_viewModel->isAddingShortcut());
    QVERIFY(in(QStringLiteral("addSheet"), QStringLiteral("conflictSection"))->isVisible());
}

void ShortcutListTest::editingKeepsItsCombinationAndComesBackAnew()
{
    Shortcut used = sleepShortcut(QStringLiteral("A"), {QStringLiteral("Command"), QStringLiteral("L")});
    used.usageCount = 5;
    store({used, sleepShortcut(QStringLiteral("B"), {QStringLiteral("Command"), QStringLiteral("K")})});
    openList();
    QList<QQuickItem *> shown = rows(window(QStringLiteral("listSheet"))->contentItem());
    QCOMPARE(shown.size(), 2);
    QVERIFY(UiTest::Scene::click(first(shown.first(), QStringLiteral("editButton"))));
    // The edit flag goes up on the next turn of the main queue.
    m_scene->settle(50);
    QTRY_VERIFY(window(QStringLiteral("editSheet"))->isExposed());
    m_scene->settle(100);
    QCOMPARE(m_viewModel->newShortcutKeys(), (QStringList{QStringLiteral("Command"), QStringLiteral("L")}));
    // Command-N over the edit sheet changes nothing.
    m_sim->notificationCenter().post(kNewShortcutRequestedNotification);
    m_scene->settle(50);
    QVERIFY(!m_viewModel->isAddingShortcut());
    QVERIFY(!window(QStringLiteral("addSheet"))->isVisible());

    // Its own combination is no conflict.
    QVERIFY(UiTest::Scene::click(in(QStringLiteral("editSheet"), QStringLiteral("saveButton"))));
    QTRY_VERIFY(!window(QStringLiteral("editSheet"))->isVisible());
    const auto stored = ShortcutJson::decode(*m_sim->simDefaults().data(kShortcutsDefaultsKey));
    QCOMPARE(stored.shortcuts->size(), 2);
    QCOMPARE(stored.shortcuts->at(0).id, QStringLiteral("B"));
    const Shortcut &back = stored.shortcuts->at(1);
    QVERIFY(back.id != QStringLiteral("A"));
    QCOMPARE(back.keys, (QStringList{QStringLiteral("Command"), QStringLiteral("L")}));
    QCOMPARE(back.usageCount, 0);
    QVERIFY(back.isEnabled);
    m_scene->settle(400);
    shown = rows(window(QStringLiteral("listSheet"))->contentItem());
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.last()->property("shortcutId").toString(), back.id);
}

void ShortcutListTest::anEditStartedElsewhereOpensWithTheList()
{
    store({sleepShortcut(QStringLiteral("A"), {QStringLiteral("Command"), QStringLiteral("L")})});
    QVERIFY(show(kListSheetScene));
    m_viewModel->startEditing(QStringLiteral("A"));
    m_scene->settle(50);
    QVERIFY(m_viewModel->isEditingShortcut());
    QVERIFY(!window(QStringLiteral("editSheet"))->isVisible());
    m_scene->root()->setProperty("showShortcutView", true);
    QTRY_VERIFY(window(QStringLiteral("editSheet"))->isVisible());
}

QTEST_MAIN(ShortcutListTest)
#include "shortcutlisttest.moc"
