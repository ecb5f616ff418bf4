/*
 * Reports failure for services without a backend: completions get false with a fixed text, alerts
 * go to the console.
 */
#include "platform/linux/unavailable.h"

#include "platform/console.h"

#include <QStringBuilder>

namespace Unavailable {

namespace {
const QString kNotAvailable = QStringLiteral("not available in this build");
}

int ConsoleAlerts::runModal(const Alert &alert)
{
    m_console.writeLine(alert.messageText % QStringLiteral(": ") % alert.informativeText);
    // Three buttons give the first response plus 2; an empty list counts as one button.
    return kFirstButtonResponse + int(std::max<qsizetype>(alert.buttons.size(), 1)) - 1;
}

void NoWorkspace::fail(const Completion &completion)
{
    if (completion)
        completion(false, kNotAvailable);
}

void NoPower::fail(const Completion &completion)
{
    if (completion)
        completion(false, kNotAvailable);
}

} // namespace Unavailable
