#pragma once

#include "platform/alerts.h"

class Console;
class MainQueue;

// Alerts where there is no display: the alert goes to the console and is answered with its last
// button (the one that declines), so nothing waits for an answer nobody can give. The answer
// comes on the next turn of the event loop, as a shown alert's would.
class ConsoleAlerts : public Alerts
{
public:
    ConsoleAlerts(Console &console, MainQueue &queue)
        : m_console(console)
        , m_queue(queue)
    { }
    void show(const Alert &alert, Answer answer) override;

private:
    Console &m_console;
    MainQueue &m_queue;
};
