#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>

// Modal alerts, one at a time. The response of the first button is 1000, of the second 1001, and so on.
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
    // Receives the response of one alert.
    using Answer = std::function<void(int response)>;
    // The response of the last button, the one that declines: also the answer of an alert that
    // is closed without a choice, or that cannot be shown.
    [[nodiscard]] static int lastButtonResponse(const Alert &alert)
    {
        return kFirstButtonResponse + int(std::max<qsizetype>(alert.buttons.size(), 1)) - 1;
    }

    virtual ~Alerts() = default;
    // Shows the alert, modal over the program's windows, and returns at once; `answer` gets the
    // response when the user has chosen, on a later turn of the main loop, never inside show().
    // Alerts never nest: one asked for while another is shown waits until that one has closed,
    // and they come in the order asked.
    virtual void show(const Alert &alert, Answer answer) = 0;
};
