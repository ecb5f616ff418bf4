// Console lines carry text from outside (device names, paths, addresses): whatever it holds,
// the escaped line has no character that could break, forge or reorder a line, and a line
// that needs no escape comes back as it is.

#include "platform/console.h"
#include "tests/fuzz/fuzzcheck.h"

namespace {

bool forbidden(char16_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F
        || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzzInput(data, size);
    // As UTF-8 (how the kernel's and the devices' names arrive) and as raw UTF-16 units (what a
    // string from elsewhere may hold, lone surrogates included).
    const QString lines[] = {QString::fromUtf8(bytes),
        QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2)};
    for (const QString &line : lines) {
        const QString escaped = Console::escaped(line);
        bool needed = false;
        for (const QChar c : line)
            needed = needed || forbidden(c.unicode());
        for (const QChar c : escaped)
            fuzzCheck(!forbidden(c.unicode()), "a control character left in a line");
        fuzzCheck(needed || escaped == line, "a line that needs no escape changed");
        fuzzCheck(escaped.size() >= line.size(), "an escaped line shorter than the line");
    }
    return 0;
}
