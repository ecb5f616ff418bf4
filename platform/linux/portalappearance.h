#pragma once

#include "platform/appearance.h"

#include <QDBusVariant>
#include <QVariant>

// The desktop's colour scheme from the XDG desktop portal (org.freedesktop.appearance
// color-scheme), read asynchronously and followed through SettingChanged. Until the portal
// answers, or where there is none, the application palette decides.
class PortalAppearance : public Appearance
{
    Q_OBJECT
public:
    PortalAppearance();

    [[nodiscard]] bool isDark() const override;
    [[nodiscard]] QColor accentColor() const override;

private slots:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void apply(const QString &key, const QVariant &value);

    int m_colorScheme = -1; // portal: 0 no preference, 1 dark, 2 light; -1 not known
    QColor m_accent;
};
