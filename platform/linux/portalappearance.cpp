/*
 * Holds the desktop's colour scheme and accent colour and answers from memory. The constructor
 * asks for both without waiting; the replies and later change signals meet in apply(), which
 * stores the value and emits changed(). Until a usable value is there, the getters fall back on
 * the application palette, then on a constant.
 */
#include "platform/linux/portalappearance.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QPalette>

namespace {
const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.freedesktop.appearance");

// Read() wraps its answer in one variant more than it should on some portal versions.
QVariant unwrap(QVariant value)
{
    // Peels until the value is no longer a QDBusVariant, so one layer, two or none give the same
    // result.
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}
} // namespace

PortalAppearance::PortalAppearance()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribed before the reads are sent, so a change made in between is not missed.
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
        SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    for (const QString &key : {QStringLiteral("color-scheme"), QStringLiteral("accent-color")}) {
        QDBusMessage call
            = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Read"));
        call << kGroup << key;
        // The call gives up after 2000 ms; the watcher is a child of this object and goes with it
        // if no reply has come.
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, key](QDBusPendingCallWatcher *w) {
            QDBusPendingReply<QDBusVariant> reply = *w;
            if (!reply.isError())
                apply(key, unwrap(reply.value().variant()));
            w->deleteLater();
        });
    }
}

void PortalAppearance::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    if (group == kGroup)
        apply(key, unwrap(value.variant()));
}

void PortalAppearance::apply(const QString &key, const QVariant &value)
{
    if (key == QLatin1String("color-scheme")) {
        m_colorScheme = int(value.toUInt());
    } else if (key == QLatin1String("accent-color")) {
        // (ddd) in sRGB 0..1; anything outside that range means "not set".
        const QDBusArgument arg = value.value<QDBusArgument>();
        // Out of range at the start, so components that were never read cannot pass for black.
        double r = -1, g = -1, b = -1;
        arg.beginStructure();
        arg >> r >> g >> b;
        arg.endStructure();
        if (r >= 0 && r <= 1 && g >= 0 && g <= 1 && b >= 0 && b <= 1)
            m_accent = QColor::fromRgbF(float(r), float(g), float(b));
    } else {
        return;
    }
    emit changed();
}

bool PortalAppearance::isDark() const
{
    // Values other than 1 and 2, such as 0 or the initial -1, leave the choice to the palette.
    if (m_colorScheme == 1)
        return true;
    if (m_colorScheme == 2)
        return false;
    // The palette needs a QGuiApplication; the cast gives null under a plain QCoreApplication or
    // none. A window colour of #202020 has lightness 0.125 and counts as dark.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
    return false;
}

QColor PortalAppearance::accentColor() const
{
    if (m_accent.isValid())
        return m_accent;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return QGuiApplication::palette().color(QPalette::Highlight);
    return QColor(0x35, 0x84, 0xE4);
}
