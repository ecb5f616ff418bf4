/*
 * Prints an alert and answers it without waiting.
 */
#include "platform/linux/consolealerts.h"

#include "platform/console.h"

#include <QStringBuilder>

#include <algorithm>

int ConsoleAlerts::runModal(const Alert &alert)
{
    m_console.writeLine(alert.messageText % QStringLiteral(": ") % alert.informativeText);
    // No buttons count as one; three give kFirstButtonResponse + 2.
    return kFirstButtonResponse + int(std::max<qsizetype>(alert.buttons.size(), 1)) - 1;
}
