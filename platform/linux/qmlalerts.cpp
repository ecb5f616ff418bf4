#include "platform/linux/qmlalerts.h"

#include "platform/qmlnetworkguard.h"
#include "platform/windowplacement.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScreen>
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

// The window an alert belongs to: the one the user works in (a sheet, or the main window), so
// that the window manager keeps the alert above it and raising the program raises the alert.
QWindow *ownerWindow(const QWindow *alert)
{
    if (QWindow *focus = QGuiApplication::focusWindow(); focus && focus != alert)
        return focus;
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window != alert && window->isVisible() && !window->transientParent())
            return window;
    }
    return nullptr;
}

// Centred on its owner, or on the screen, and inside the screen's free area.
void place(QWindow *alert, const QWindow *owner)
{
    const QScreen *screen = owner ? owner->screen() : alert->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect over = owner ? owner->frameGeometry() : area;
    if (over.isEmpty())
        return;
    // Framed as the owner is, once the window manager has framed it.
    const QMargins frame = owner ? owner->frameMargins() : QMargins();
    alert->setFramePosition(WindowPlacement::centred(alert->size().grownBy(frame), over, area));
}
} // namespace

QmlAlerts::QmlAlerts() = default;

QmlAlerts::~QmlAlerts()
{
    // Callers that still wait are not answered: the program is going away.
    delete m_window.data();
}

QWindow *QmlAlerts::currentWindow() const { return qobject_cast<QWindow *>(m_window.data()); }

void QmlAlerts::show(const Alert &alert, Answer answer)
{
    m_waiting.push_back({alert, std::move(answer)});
    if (!m_showing)
        showNext();
}

void QmlAlerts::showNext()
{
    if (m_waiting.empty())
        return;
    m_current = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_showing = true;
    if (!m_engine) {
        m_engine = std::make_unique<QQmlEngine>();
        QmlNetworkGuard::install(*m_engine);
    }
    QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/tarnello/platform/AlertWindow.qml")));
    const Alert &alert = m_current.alert;
    const QVariantMap properties{{QStringLiteral("messageText"), alert.messageText},
        {QStringLiteral("informativeText"), alert.informativeText},
        {QStringLiteral("buttons"), alert.buttons}, {QStringLiteral("styleName"), styleName(alert.style)}};
    QObject *object = component.createWithInitialProperties(properties);
    auto *window = qobject_cast<QWindow *>(object);
    if (!window) {
        qWarning("alert window could not be made: %s", qPrintable(component.errorString()));
        delete object;
        finish(-1);
        return;
    }
    m_window = window;
    // The window answers once (its buttons, Escape, the window manager's close); a hide by
    // anything else declines.
    QObject::connect(window, &QWindow::visibleChanged, &m_context, [this, window](bool visible) {
        if (!visible && window == m_window)
            finish(window->property("answeredIndex").toInt());
    });
    QObject::connect(window, SIGNAL(answered(int)), window, SLOT(hide()));
    QWindow *owner = ownerWindow(window);
    m_owner = owner;
    window->setTransientParent(owner);
    place(window, owner);
    window->show();
    window->requestActivate();
}

void QmlAlerts::finish(int index)
{
    if (!m_showing)
        return;
    m_showing = false;
    if (QObject *window = m_window.data()) {
        m_window.clear();
        window->deleteLater();
    }
    Pending done = std::move(m_current);
    m_current = {};
    const int response = index >= 0 && index < done.alert.buttons.size() ? kFirstButtonResponse + index
                                                                         : lastButtonResponse(done.alert);
    // Out of the window's own signal first: the answer may show the next alert, or end the program.
    QMetaObject::invokeMethod(
        &m_context,
        [this, answer = std::move(done.answer), response] {
            if (answer)
                answer(response);
            if (m_showing)
                return;
            if (!m_waiting.empty()) {
                showNext();
                return;
            }
            // Focus does not come back to the window below by itself once the alert is gone.
            if (QWindow *owner = m_owner.data(); owner && owner->isVisible())
                owner->requestActivate();
        },
        Qt::QueuedConnection);
}
