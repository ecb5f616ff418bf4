#pragma once

#include <QString>
#include <QStringList>

// Modal alerts. The response of the first button is 1000, of the second 1001, and so on.
class Alerts
{
public:
    enum class Style { warning, informational, critical };
    struct Alert
    {
        Style style = Style::warning;
        QString messageText;
        QString informativeText;
        QStringList buttons;
    };
    static constexpr int kFirstButtonResponse = 1000;

    virtual ~Alerts() = default;
    // Shows the alert and returns once the user answered; other work of the main thread
    // (timers, taps) goes on meanwhile.
    virtual int runModal(const Alert &alert) = 0;
};
