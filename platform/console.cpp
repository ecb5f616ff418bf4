/*
 * Rewrites control, separator and bidirectional characters as visible escapes and writes finished
 * lines to a stream. The base class passes text through escaped() before putLine(), so the line
 * feed that putLine() appends is the only real one in the output. Text is examined by UTF-16 unit;
 * each escaped character fits in one unit, so surrogate pairs pass through whole.
 */
#include "platform/console.h"

#include <QByteArray>

namespace {

bool needsEscape(char16_t c)
{
    if (c < 0x20 || c == 0x7F)
        return true;
    if (c < 0x80)
        return false;
    return c <= 0x9F || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E)
        || (c >= 0x2066 && c <= 0x2069);
}

void appendEscape(QString &out, char16_t c)
{
    switch (c) {
    case u'\t': out += QLatin1String("\\t"); return;
    case u'\n': out += QLatin1String("\\n"); return;
    case u'\r': out += QLatin1String("\\r"); return;
    default: break;
    }
    if (c < 0x80) {
        out += QLatin1String("\\x");
        // Padded to two digits, so NUL gives 00 rather than a lone 0.
        out += QString::number(c, 16).rightJustified(2, u'0');
        return;
    }
    // The braces close a code of varying length: U+0085 gives 85 between them, U+202E gives 202e.
    out += QLatin1String("\\u{");
    out += QString::number(c, 16);
    out += u'}';
}

} // namespace

bool Console::keyLoggingFromEnvironment() { return qgetenv("TARNELLO_LOG_KEYS") == "1"; }

QString Console::escaped(const QString &line)
{
    // Almost every line needs nothing: find the first character that does before copying.
    qsizetype at = 0;
    while (at < line.size() && !needsEscape(line.at(at).unicode()))
        ++at;
    if (at == line.size())
        return line;
    QString out = line.left(at);
    out.reserve(line.size() + 16);
    for (; at < line.size(); ++at) {
        const char16_t c = line.at(at).unicode();
        if (needsEscape(c))
            appendEscape(out, c);
        else
            out += QChar(c);
    }
    return out;
}

void StdoutConsole::putLine(const QString &line)
{
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), m_out);
    std::fflush(m_out);
}
