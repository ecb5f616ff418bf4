#include "platform/linux/qmlalerts.h"

#include "platform/qmlnetworkguard.h"

#include <QEventLoop>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QVariantMap>
#include <QWindow>

namespace {
QString styleName(Alerts::Style style)
{
    switch (style) {
    case Alerts::Style::warning: return QStringLiteral("warning");
    case Alerts::Style::informational: return QStringLiteral("informational");
    case Alerts::Style::critical: return QStringLiteral("critical");
    }
    return QStringLiteral("warning");
}
} // namespace

QmlAlerts::QmlAlerts() = default;
QmlAlerts::~QmlAlerts() = default;

int QmlAlerts::runModal(const Alert &alert)
{
    // Closing the window, or having none at all, answers like the last button: decline.
    const int lastButton = kFirstButtonResponse + int(std::max<qsizetype>(alert.buttons.size(), 1)) - 1;
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        QmlNetworkGuard::install(*m_engine);
    }
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/tarnello/platform/AlertWindow.qml")));
    const QVariantMap properties{{QStringLiteral("messageText"), alert.messageText},
        {QStringLiteral("informativeText"), alert.informativeText},
        {QStringLiteral("buttons"), alert.buttons}, {QStringLiteral("styleName"), styleName(alert.style)}};
    QPointer<QObject> object = component.createWithInitialProperties(properties);
    auto *window = qobject_cast<QWindow *>(object.data());
    if (!window) {
        qWarning("alert window could not be made: %s", qPrintable(component.errorString()));
        delete object.data();
        return lastButton;
    }
    QEventLoop loop;
    QObject::connect(window, SIGNAL(answered(int)), &loop, SLOT(quit()));
    QObject::connect(window, &QWindow::visibleChanged, &loop, [&loop](bool visible) {
        if (!visible)
            loop.quit();
    });
    window->show();
    window->requestActivate();
    loop.exec();

    int response = lastButton;
    if (object) {
        const int index = object->property("answeredIndex").toInt();
        if (index >= 0 && index < alert.buttons.size())
            response = kFirstButtonResponse + index;
        delete object.data();
    }
    return response;
}
