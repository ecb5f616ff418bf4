#pragma once

#include <QString>

#include <cstdio>

// Plain lines on standard output. Lines that carry key codes, key names or held key sets go
// through writeKeyLine, which writes only when key logging was switched on
// (TARNELLO_LOG_KEYS=1): no keystroke is logged by default.
class Console
{
public:
    explicit Console(bool keyLogging) : m_keyLogging(keyLogging) { }
    virtual ~Console() = default;

    virtual void writeLine(const QString &line) = 0;

    [[nodiscard]] bool keyLogging() const { return m_keyLogging; }
    void setKeyLogging(bool on) { m_keyLogging = on; }
    void writeKeyLine(const QString &line)
    {
        if (m_keyLogging)
            writeLine(line);
    }

    // The key-logging switch as the environment sets it.
    [[nodiscard]] static bool keyLoggingFromEnvironment();

private:
    bool m_keyLogging;
};

// Writes each line to stdout and flushes it, so lines interleave correctly with other output.
class StdoutConsole : public Console
{
public:
    explicit StdoutConsole(std::FILE *out = stdout) : Console(keyLoggingFromEnvironment()), m_out(out) { }
    void writeLine(const QString &line) override;

private:
    std::FILE *m_out;
};
