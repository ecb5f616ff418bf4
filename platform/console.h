#pragma once

#include <QString>

#include <cstdio>

// Plain lines on standard output, one output line for each writeLine. Lines that carry key
// codes, key names or held key sets, and every line written for a key event, go through
// writeKeyLine (or ConsoleLines::sayKeys), which writes only when key logging was switched on
// (TARNELLO_LOG_KEYS=1): no keystroke is logged by default.
//
// Lines carry text from outside (device names from the kernel and from Bluetooth devices,
// paths, addresses), so every backend gets them with the characters that could forge a line
// or drive a terminal written as escapes:
//   - tab, line feed and carriage return as \t, \n and \r;
//   - every other C0 control and DEL as \xHH (ESC is \x1b, NUL \x00);
//   - the C1 controls U+0080 to U+009F, the line and paragraph separators U+2028 and U+2029
//     and the bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to
//     U+2069, which can make a terminal show a line in another order than it was written) as
//     \u{H...}, the code point in lower-case hex.
// A backslash is written as it is: the escapes are there so that outside text cannot break or
// reorder a line, not to be decoded again, and lines of their own carry backslashes (the name
// of the backslash key, the dictionary form's escaped quotes) that must read as they are.
class Console
{
public:
    explicit Console(bool keyLogging)
        : m_keyLogging(keyLogging)
    { }
    virtual ~Console() = default;

    void writeLine(const QString &line) { putLine(escaped(line)); }

    [[nodiscard]] bool keyLogging() const { return m_keyLogging; }
    void setKeyLogging(bool on) { m_keyLogging = on; }
    void writeKeyLine(const QString &line)
    {
        if (m_keyLogging)
            writeLine(line);
    }

    // The key-logging switch as the environment sets it.
    [[nodiscard]] static bool keyLoggingFromEnvironment();

    // The line with the characters above escaped; the same string when it holds none of them.
    [[nodiscard]] static QString escaped(const QString &line);

protected:
    // Writes one line, already escaped: it holds no line break and no control character.
    virtual void putLine(const QString &line) = 0;

private:
    bool m_keyLogging;
};

// Writes each line to stdout (or the given file) and flushes it, so lines interleave correctly
// with other output.
class StdoutConsole : public Console
{
public:
    explicit StdoutConsole(std::FILE *out = stdout)
        : Console(keyLoggingFromEnvironment())
        , m_out(out)
    { }

protected:
    void putLine(const QString &line) override;

private:
    std::FILE *m_out;
};
