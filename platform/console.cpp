#include "platform/console.h"

#include <QByteArray>

#include <cstdio>

bool Console::keyLoggingFromEnvironment()
{
    return qgetenv("TARNELLO_LOG_KEYS") == "1";
}

void StdoutConsole::writeLine(const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
    std::fflush(m_out);
}
