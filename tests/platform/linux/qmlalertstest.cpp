#include "platform/linux/qmlalerts.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
// Runs `act` on the alert window once it is up, from inside the alert's own event loop.
void whenShown(std::function<void(QQuickWindow *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWindow *w : QGuiApplication::topLevelWindows()) {
            auto *quick = qobject_cast<QQuickWindow *>(w);
            if (quick && quick->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(quick);
                return;
            }
        }
    });
    timer->start();
}

// Items of `type` in visual order; delegates of a Repeater are children in the item tree only.
void collect(QQuickItem *item, const char *type, QList<QQuickItem *> &found)
{
    if (item->inherits(type))
        found.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, type, found);
}

QList<QQuickItem *> buttonsOf(QQuickWindow *window)
{
    QList<QQuickItem *> buttons;
    collect(window->contentItem(), "QQuickAbstractButton", buttons);
    return buttons;
}

Alerts::Alert permissionAlert()
{
    Alerts::Alert alert;
    alert.messageText = u"需要辅助功能权限"_s;
    alert.informativeText = u"<b>plain</b> text\n\nsecond paragraph"_s;
    alert.buttons = {u"打开系统偏好设置"_s, u"稍后再说"_s};
    return alert;
}
} // namespace

class QmlAlertsTest : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<int>("action"); // 0, 1: click that button; -1: close the window
        QTest::addColumn<int>("response");
        QTest::newRow("first button") << 0 << 1000;
        QTest::newRow("second button") << 1 << 1001;
        QTest::newRow("window closed") << -1 << 1001;
    }

    void answers()
    {
        QFETCH(int, action);
        QFETCH(int, response);
        QmlAlerts alerts;
        QStringList seen;
        QString shownTitle;
        whenShown([&](QQuickWindow *window) {
            const QList<QQuickItem *> buttons = buttonsOf(window);
            for (QQuickItem *button : buttons)
                seen.append(button->property("text").toString());
            shownTitle = window->title();
            if (action < 0) {
                window->close();
                return;
            }
            QQuickItem *button = buttons.value(action);
            QVERIFY(button);
            const QPoint centre
                = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
            QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        });
        QCOMPARE(alerts.runModal(permissionAlert()), response);
        QCOMPARE(seen, (QStringList{u"打开系统偏好设置"_s, u"稍后再说"_s}));
        QCOMPARE(shownTitle, u"需要辅助功能权限"_s);
    }

    // The alerts' texts are Simplified Chinese: the message, the informative text and the
    // buttons are drawn in that face, not in a fallback that may give Han the Japanese forms.
    void textsAreDrawnInTheSimplifiedChineseFace()
    {
        QmlAlerts alerts;
        QStringList families;
        whenShown([&](QQuickWindow *window) {
            QList<QQuickItem *> texts;
            collect(window->contentItem(), "QQuickText", texts);
            for (QQuickItem *item : buttonsOf(window))
                texts.append(item);
            for (QQuickItem *text : texts) {
                if (text->property("text").toString().contains(u"权限"_s)
                    || text->property("text").toString().contains(u"稍后"_s))
                    families.append(QFontInfo(text->property("font").value<QFont>()).family());
            }
            QMetaObject::invokeMethod(window, "answer", Q_ARG(QVariant, 1));
        });
        QCOMPARE(alerts.runModal(permissionAlert()), 1001);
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
        whenShown([&](QQuickWindow *window) {
            QTimer::singleShot(
                100, window, [window] { QMetaObject::invokeMethod(window, "answer", Q_ARG(QVariant, 0)); });
        });
        QCOMPARE(alerts.runModal(permissionAlert()), 1000);
        QVERIFY(ticks > 3);
    }
};

QTEST_MAIN(QmlAlertsTest)
#include "qmlalertstest.moc"
