#pragma once

#include "platform/alerts.h"

class Console;

// Alerts where there is no display: the alert goes to the console and is answered with its last
// button (the one that declines), so nothing waits for an answer nobody can give.
class ConsoleAlerts : public Alerts
{
public:
    explicit ConsoleAlerts(Console &console)
        : m_console(console)
    { }
    int runModal(const Alert &alert) override;

private:
    Console &m_console;
};
