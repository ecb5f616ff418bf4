#pragma once

#include "platform/alerts.h"

#include <memory>

class QQmlEngine;

// Alerts as a modal QML window, answered in a nested event loop: timers, taps and D-Bus
// replies keep being served while the user reads it.
class QmlAlerts : public Alerts
{
public:
    QmlAlerts();
    ~QmlAlerts() override;

    int runModal(const Alert &alert) override;

private:
    std::unique_ptr<QQmlEngine> m_engine; // made at the first alert
};
