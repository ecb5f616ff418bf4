#include "platform/linux/consolealerts.h"

#include "platform/console.h"
#include "platform/mainqueue.h"

#include <QStringBuilder>

void ConsoleAlerts::show(const Alert &alert, Answer answer)
{
    m_console.writeLine(alert.messageText % QStringLiteral(": ") % alert.informativeText);
    if (answer)
        m_queue.async(
            [answer = std::move(answer), response = lastButtonResponse(alert)] { answer(response); });
}
