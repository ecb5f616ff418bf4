#pragma once

// Drives a real window of the program's QML under the test X server: loads a scene on the
// simulated platform, finds items by objectName and clicks them where a user would.

#include "kit/renderchoice.h"
#include "platform/qmlnetworkguard.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simplatform.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <memory>

namespace UiTest {

// The item named `name` in the visual tree under `under` (itself included): the items that
// Loaders and Repeaters make are not QObject children of anything findChild searches.
inline QQuickItem *findItem(QQuickItem *under, const QString &name)
{
    if (!under || under->objectName() == name)
        return under;
    for (QQuickItem *child : under->childItems())
        if (QQuickItem *found = findItem(child, name))
            return found;
    return nullptr;
}

// The windows draw as the program's would on this machine.
inline void chooseRenderer() { RenderChoice::applyForThisMachine(); }
Q_CONSTRUCTOR_FUNCTION(chooseRenderer)

// Runs the event loop and the simulated main queue for `ms` of real time (animations run on
// real time; the services' queued work runs on the simulated queue).
inline void settle(SimPlatform &sim, int ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        sim.simQueue().runUntilIdle();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } while (timer.elapsed() < ms);
}

// A QQuickView on the program's QML module, shown and exposed.
class Scene
{
public:
    Scene(SimPlatform &sim, const QUrl &source, const QVariantMap &initialProperties = {},
        QSize size = QSize(800, 600))
        : m_sim(sim)
    {
        m_view = std::make_unique<QQuickView>();
        // As the program's engines: nothing drawn reaches the network.
        QmlNetworkGuard::install(*m_view->engine());
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_view->setResizeMode(QQuickView::SizeRootObjectToView);
        m_view->setInitialProperties(initialProperties);
        m_view->setSource(source);
        m_view->resize(size);
        m_view->show();
        m_exposed = QTest::qWaitForWindowExposed(m_view.get());
        UiTest::settle(sim, 50);
    }

    [[nodiscard]] bool ready() const { return m_exposed && m_view->status() == QQuickView::Ready && root(); }
    [[nodiscard]] QString errors() const
    {
        QString text;
        for (const QQmlError &error : m_view->errors())
            text += error.toString() + u'\n';
        return text;
    }
    [[nodiscard]] QQuickView &view() const { return *m_view; }
    [[nodiscard]] QQuickItem *root() const { return m_view->rootObject(); }

    // The item named `objectName` anywhere below the root, or null.
    [[nodiscard]] QQuickItem *item(const QString &objectName) const
    {
        return root() ? root()->findChild<QQuickItem *>(objectName) : nullptr;
    }

    // A left click in the middle of `item`, in whichever window shows it (a sheet has its own).
    static bool click(QQuickItem *item)
    {
        if (!item || !item->window() || !item->isVisible())
            return false;
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(item->window(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        return true;
    }
    bool click(const QString &objectName) const { return click(item(objectName)); }

    void settle(int ms) const { UiTest::settle(m_sim, ms); }

private:
    SimPlatform &m_sim;
    std::unique_ptr<QQuickView> m_view;
    bool m_exposed = false;
};

// Every item drawn below `root`, depth first: Loader, Repeater and sheet items have no QObject
// parent to be found by, only a visual one.
inline QList<QQuickItem *> drawnItems(QQuickItem *root)
{
    QList<QQuickItem *> items;
    for (QQuickItem *child : root->childItems()) {
        items.append(child);
        items.append(drawnItems(child));
    }
    return items;
}

// The drawn item named `objectName` below `root`, or null.
inline QQuickItem *findDrawn(QQuickItem *root, const QString &objectName)
{
    if (!root)
        return nullptr;
    for (QQuickItem *item : drawnItems(root)) {
        if (item->objectName() == objectName)
            return item;
    }
    return nullptr;
}

} // namespace UiTest
