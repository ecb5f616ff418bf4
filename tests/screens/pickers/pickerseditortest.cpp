// The two pickers inside the add sheet: each kind's value survives switching kinds, a tap on
// the grid and on a preset writes the form, and Save stores the chosen kind's value only.

#include "uitest.h"

#include "engine/shortcutservice.h"
#include "engine/shortcutviewmodel.h"
#include "language/languagemanager.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simuserdefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>

using namespace Qt::StringLiterals;
using ActionType = ShortcutViewModel::ActionType;

namespace {

const QUrl kEditorScene
    = QUrl::fromLocalFile(u"" TARNELLO_SOURCE_DIR "/tests/screens/shortcuts/EditorScene.qml"_s);
const QString kFiles = u"/usr/share/applications/org.gnome.Nautilus.desktop"_s;

} // namespace

class PickersEditorTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void switchingKindsKeepsBothValues();

private:
    [[nodiscard]] QQuickItem *inSheet(const QString &objectName) const
    {
        QQuickWindow *window = m_scene->root()->findChild<QQuickWindow *>(u"addSheet"_s);
        return window ? UiTest::findDrawn(window->contentItem(), objectName) : nullptr;
    }
    // Scrolls the editor until the item is in view, then clicks it.
    [[nodiscard]] bool tap(const QString &objectName) const;

    SimPlatform *m_sim = nullptr;
    std::unique_ptr<ShortcutViewModel> m_viewModel;
    std::unique_ptr<UiTest::Scene> m_scene;
};

void PickersEditorTest::init()
{
    m_sim = &SimPlatform::install();
    m_sim->simDefaults().setString(u"selectedLanguage"_s, u"en"_s);
    (void)LanguageManager::shared();
    m_sim->simWorkspace().setDesktopEntry(u"org.gnome.Nautilus.desktop"_s, kFiles);
}

void PickersEditorTest::cleanup()
{
    m_scene.reset();
    m_viewModel.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool PickersEditorTest::tap(const QString &objectName) const
{
    QQuickItem *item = inSheet(objectName);
    QQuickItem *scroller = inSheet(u"editorScroller"_s);
    if (!item || !scroller)
        return false;
    const QRectF area = item->mapRectToItem(scroller, QRectF(0, 0, item->width(), item->height()));
    if (area.top() < 0 || area.bottom() > scroller->height()) {
        const qreal most = qMax(0.0, scroller->property("contentHeight").toReal() - scroller->height());
        const qreal contentY = scroller->property("contentY").toReal() + area.top() - 12;
        scroller->setProperty("contentY", qBound(0.0, contentY, most));
        m_scene->settle(50);
    }
    const bool clicked = UiTest::Scene::click(item);
    m_scene->settle(50);
    return clicked;
}

void PickersEditorTest::switchingKindsKeepsBothValues()
{
    m_viewModel = std::make_unique<ShortcutViewModel>();
    m_scene = std::make_unique<UiTest::Scene>(*m_sim, kEditorScene,
        QVariantMap{{u"viewModel"_s, QVariant::fromValue(m_viewModel.get())}}, QSize(800, 700));
    QVERIFY2(m_scene->ready(), qPrintable(m_scene->errors()));
    m_viewModel->setNewShortcutKeys({u"Control"_s, u"Option"_s, u"J"_s});
    m_viewModel->setIsAddingShortcut(true);
    QTRY_VERIFY(m_scene->root()->findChild<QQuickWindow *>(u"addSheet"_s)->isExposed());
    m_scene->settle(100);

    // The application kind is chosen at first, its picker in the picker card.
    QVERIFY(tap(u"app-app.finder"_s));
    QCOMPARE(m_viewModel->newShortcutAppPath(), kFiles);
    QVERIFY(inSheet(u"chosenApplicationRow"_s)->isVisible());
    QCOMPARE(inSheet(u"chosenApplicationName"_s)->property("text").toString(),
        u"Selected application: org.gnome.Nautilus.desktop"_s);

    QVERIFY(tap(u"actionType-website"_s));
    QCOMPARE(m_viewModel->actionType(), ActionType::website);
    QVERIFY(!inSheet(u"chooseApplicationButton"_s));
    QVERIFY(tap(u"preset-website.github"_s));
    QCOMPARE(m_viewModel->newShortcutUrl(), u"https://github.com"_s);
    QCOMPARE(m_viewModel->newShortcutAppPath(), kFiles);

    // Back to the application kind: a new picker that shows the path chosen before.
    QVERIFY(tap(u"actionType-application"_s));
    QVERIFY(inSheet(u"chosenApplicationRow"_s)->isVisible());
    QCOMPARE(inSheet(u"chosenApplicationName"_s)->property("text").toString(),
        u"Selected application: org.gnome.Nautilus.desktop"_s);
    QCOMPARE(m_viewModel->newShortcutUrl(), u"https://github.com"_s);

    // And to the website kind again: the field shows the address; Save stores it alone.
    QVERIFY(tap(u"actionType-website"_s));
    QTRY_COMPARE(inSheet(u"addressField"_s)->property("text").toString(), u"https://github.com"_s);
    QVERIFY(tap(u"saveButton"_s));
    const std::optional<QByteArray> data = m_sim->simDefaults().data(kShortcutsDefaultsKey);
    QVERIFY(data);
    const QJsonArray list = QJsonDocument::fromJson(*data).array();
    QCOMPARE(list.size(), 1);
    const QJsonObject action = list.at(0).toObject().value(u"action"_s).toObject();
    QCOMPARE(action.value(u"type"_s).toString(), u"openWebsite"_s);
    QCOMPARE(action.value(u"url"_s).toString(), u"https://github.com"_s);
    QVERIFY(!action.contains(u"path"_s));
}

QTEST_MAIN(PickersEditorTest)
#include "pickerseditortest.moc"
