#include "platform/linux/qmlalerts.h"
#include "kit/renderchoice.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// The alert windows draw as the program's would on this machine.
void chooseRenderer() { RenderChoice::applyForThisMachine(); }
Q_CONSTRUCTOR_FUNCTION(chooseRenderer)

// Items whose object name starts with `prefix`, in visual order; delegates of a Repeater are
// children in the item tree only.
void collect(QQuickItem *item, QStringView prefix, QList<QQuickItem *> &found)
{
    if (item->objectName().startsWith(prefix))
        found.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, prefix, found);
}

QList<QQuickItem *> buttonsOf(QQuickWindow *window)
{
    QList<QQuickItem *> buttons;
    collect(window->contentItem(), u"alertButton", buttons);
    return buttons;
}

Alerts::Alert permissionAlert(const QString &message = u"需要辅助功能权限"_s)
{
    Alerts::Alert alert;
    alert.messageText = message;
    alert.informativeText = u"<b>plain</b> text\n\nsecond paragraph"_s;
    alert.buttons = {u"打开系统偏好设置"_s, u"稍后再说"_s};
    return alert;
}

// The alert on screen once the window manager has shown and focused it, or null.
QQuickWindow *shownAlert(const QmlAlerts &alerts)
{
    auto *window = qobject_cast<QQuickWindow *>(alerts.currentWindow());
    if (!window || !QTest::qWaitForWindowActive(window))
        return nullptr;
    return window;
}

void clickButton(QQuickWindow *window, int index)
{
    QQuickItem *button = buttonsOf(window).value(index);
    QVERIFY(button);
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    QTest::mouseClick(window, Qt::LeftButton, {}, centre);
}

// The window manager's own close (its title bar's button): _NET_CLOSE_WINDOW to the manager,
// which asks the window to close as a user's click on that button does.
bool closeThroughWindowManager(QWindow *window)
{
    const int code = QProcess::execute(u"wmctrl"_s, {u"-i"_s, u"-c"_s, QString::number(window->winId())});
    return code == 0;
}

int visibleAlerts()
{
    int count = 0;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        count += window->isVisible() && window->property("answeredIndex").isValid() ? 1 : 0;
    return count;
}
} // namespace

class QmlAlertsTest : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("response");
        QTest::newRow("first button") << u"first"_s << 1000;
        QTest::newRow("second button") << u"second"_s << 1001;
        QTest::newRow("Escape") << u"escape"_s << 1001;
        QTest::newRow("Escape twice") << u"escape twice"_s << 1001;
        QTest::newRow("Return") << u"return"_s << 1000;
        QTest::newRow("window manager's close") << u"wm close"_s << 1001;
        QTest::newRow("program's close") << u"close"_s << 1001;
    }

    // Whatever ends the alert, its caller hears one answer, after show() has returned.
    void answers()
    {
        QFETCH(QString, action);
        QFETCH(int, response);
        QmlAlerts alerts;
        QList<int> answers;
        alerts.show(permissionAlert(), [&](int r) { answers.append(r); });
        QVERIFY(answers.isEmpty());
        QQuickWindow *window = shownAlert(alerts);
        QVERIFY(window);
        QCOMPARE(window->title(), u"需要辅助功能权限"_s);
        QStringList seen;
        for (QQuickItem *button : buttonsOf(window))
            seen.append(button->property("text").toString());
        QCOMPARE(seen, (QStringList{u"打开系统偏好设置"_s, u"稍后再说"_s}));

        if (action == u"first" || action == u"second") {
            clickButton(window, action == u"first" ? 0 : 1);
        } else if (action.startsWith(u"escape")) {
            const QPointer<QQuickWindow> alive = window;
            QTest::keyClick(window, Qt::Key_Escape);
            if (action == u"escape twice" && alive)
                QTest::keyClick(alive.data(), Qt::Key_Escape);
        } else if (action == u"return") {
            QTest::keyClick(window, Qt::Key_Return);
        } else if (action == u"wm close") {
            QVERIFY(closeThroughWindowManager(window));
        } else {
            window->close();
        }
        QTRY_COMPARE(answers, QList<int>{response});
        QTRY_VERIFY(!alerts.currentWindow());
        QTest::qWait(100);
        QCOMPARE(answers, QList<int>{response});
    }

    // Two alerts asked for one after the other: the second waits until the first has closed,
    // then shows; each caller gets the button chosen in its own alert.
    void alertsWaitForEachOther_data()
    {
        QTest::addColumn<QString>("firstEnd");
        QTest::newRow("button") << u"button"_s;
        QTest::newRow("Escape twice") << u"escape twice"_s;
        QTest::newRow("window manager's close") << u"wm close"_s;
    }

    void alertsWaitForEachOther()
    {
        QFETCH(QString, firstEnd);
        QmlAlerts alerts;
        QStringList answers;
        alerts.show(permissionAlert(u"one"_s), [&](int r) { answers.append(u"one %1"_s.arg(r)); });
        alerts.show(permissionAlert(u"two"_s), [&](int r) { answers.append(u"two %1"_s.arg(r)); });
        QQuickWindow *first = shownAlert(alerts);
        QVERIFY(first);
        QCOMPARE(first->title(), u"one"_s);
        QCOMPARE(visibleAlerts(), 1);

        const QPointer<QQuickWindow> firstWindow = first;
        if (firstEnd == u"button") {
            clickButton(first, 1);
        } else if (firstEnd == u"wm close") {
            QVERIFY(closeThroughWindowManager(first));
        } else {
            // The second press reaches the first alert while it is still there.
            QTest::keyClick(first, Qt::Key_Escape);
            if (firstWindow)
                QTest::keyClick(firstWindow.data(), Qt::Key_Escape);
        }
        QTRY_VERIFY(alerts.currentWindow() && alerts.currentWindow() != firstWindow.data());
        QCOMPARE(answers, QStringList{u"one 1001"_s});
        QQuickWindow *second = shownAlert(alerts);
        QVERIFY(second);
        QCOMPARE(second->title(), u"two"_s);
        QCOMPARE(visibleAlerts(), 1);
        clickButton(second, 0);
        QTRY_COMPARE(answers, (QStringList{u"one 1001"_s, u"two 1000"_s}));
        QTRY_VERIFY(!alerts.currentWindow());
    }

    // An alert asked for from an answer comes after the ones already waiting.
    void anAlertAskedFromAnAnswerWaitsItsTurn()
    {
        QmlAlerts alerts;
        QStringList shown;
        alerts.show(
            permissionAlert(u"one"_s), [&](int) { alerts.show(permissionAlert(u"three"_s), [](int) {}); });
        alerts.show(permissionAlert(u"two"_s), [](int) {});
        for (int i = 0; i < 3; ++i) {
            QTRY_VERIFY(alerts.currentWindow()
                && (shown.isEmpty() || alerts.currentWindow()->title() != shown.last()));
            QQuickWindow *window = shownAlert(alerts);
            QVERIFY(window);
            shown.append(window->title());
            QMetaObject::invokeMethod(window, "answer", Q_ARG(QVariant, 0));
        }
        QCOMPARE(shown, (QStringList{u"one"_s, u"two"_s, u"three"_s}));
        QTRY_VERIFY(!alerts.currentWindow());
    }

    // The alert stands over the window the user works in, centred on it.
    void anAlertIsCentredOverItsWindow()
    {
        QWindow owner;
        owner.setGeometry(100, 100, 800, 600);
        owner.show();
        QVERIFY(QTest::qWaitForWindowActive(&owner));
        QmlAlerts alerts;
        alerts.show(permissionAlert(), [](int) {});
        QQuickWindow *window = shownAlert(alerts);
        QVERIFY(window);
        QCOMPARE(window->transientParent(), &owner);
        QTRY_VERIFY(std::abs(window->geometry().center().x() - owner.geometry().center().x()) <= 12);
        QVERIFY(std::abs(window->geometry().center().y() - owner.geometry().center().y()) <= 40);
        QMetaObject::invokeMethod(window, "answer", Q_ARG(QVariant, 1));
        // The window below gets the focus back.
        QTRY_COMPARE(QGuiApplication::focusWindow(), &owner);
    }

    // The alerts' texts are Simplified Chinese: the message, the informative text and the
    // buttons are drawn in that face, not in a fallback that may give Han the Japanese forms.
    void textsAreDrawnInTheSimplifiedChineseFace()
    {
        QmlAlerts alerts;
        alerts.show(permissionAlert(), [](int) {});
        QQuickWindow *window = shownAlert(alerts);
        QVERIFY(window);
        QStringList families;
        QList<QQuickItem *> texts;
        collect(window->contentItem(), u"alertMessage", texts);
        collect(window->contentItem(), u"alertInformativeText", texts);
        for (QQuickItem *item : buttonsOf(window)) {
            texts.append(item);
            if (auto *label = item->property("contentItem").value<QQuickItem *>())
                texts.append(label);
        }
        for (QQuickItem *text : texts) {
            if (text->property("text").toString().contains(u"权限"_s)
                || text->property("text").toString().contains(u"稍后"_s))
                families.append(QFontInfo(text->property("font").value<QFont>()).family());
        }
        QMetaObject::invokeMethod(window, "answer", Q_ARG(QVariant, 1));
        // The message and the button (and the button's own label item, where the style has one).
        QVERIFY2(families.size() >= 2, qPrintable(families.join(u", ")));
        QCOMPARE(families, QStringList(families.size(), u"Noto Sans CJK SC"_s));
    }

    void timersKeepRunningWhileTheAlertIsUp()
    {
        QmlAlerts alerts;
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(5);
        std::optional<int> answer;
        alerts.show(permissionAlert(), [&](int r) { answer = r; });
        QQuickWindow *window = shownAlert(alerts);
        QVERIFY(window);
        QTest::qWait(100);
        QMetaObject::invokeMethod(window, "answer", Q_ARG(QVariant, 0));
        QTRY_COMPARE(answer, std::optional<int>(1000));
        QVERIFY(ticks > 3);
    }
};

QTEST_MAIN(QmlAlertsTest)
#include "qmlalertstest.moc"
