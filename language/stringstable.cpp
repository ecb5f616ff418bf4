/*
 * Reads a string table in two stages: the bytes are first decoded to text as a whole, then a
 * recursive-descent parser walks that text once and fills a hash. Both stages stop at the first
 * fault and describe it with its line number, counted from 1. In the parser, take() is the one
 * place that advances the position, which keeps the line count right, and a method that returns
 * false has already set the error or leaves that to its caller, as readHexUnit() does.
 */
#include "language/stringstable.h"

#include <QStringBuilder>
#include <QStringDecoder>

namespace {

struct Decoded
{
    QString text;
    QString error;
};

QString lineError(int line, const QString &message)
{
    return QStringLiteral("line ") % QString::number(line) % QStringLiteral(": ") % message;
}

Decoded decodeUtf8(const QByteArray &bytes)
{
    // A second BOM is text, not a marker: keep it so that it is reported where it stands.
    const auto flags = QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    // Stateless makes a sequence cut off at the end of the bytes an error; otherwise the decoder
    // would hold it back and wait for more input.
    QStringDecoder decoder(QStringDecoder::Utf8, flags);
    QString text = decoder(bytes);
    if (!decoder.hasError())
        return {text, {}};
    // The decoder does not say where it failed. A newline byte never occurs inside a UTF-8
    // sequence, so decoding line by line finds the faulty line.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringDecoder lineDecoder(QStringDecoder::Utf8, flags);
        // The decoder runs only when its result becomes a QString.
        const QString decodedLine = lineDecoder(lines.at(i));
        if (lineDecoder.hasError())
            return {{}, lineError(int(i + 1), QStringLiteral("invalid UTF-8"))};
    }
    // Reached only if no single line fails by itself; the last line is then named.
    return {{}, lineError(int(lines.size()), QStringLiteral("invalid UTF-8"))};
}

Decoded decodeUtf16(const QByteArray &bytes, bool littleEndian)
{
    // Decoded by hand: Qt's UTF-16 decoder lets unpaired surrogates through.
    QString text;
    text.reserve(bytes.size() / 2);
    int line = 1;
    // Builds one unit from the bytes at i and i + 1, so both must exist. Little-endian 41 00 and
    // big-endian 00 41 both give 0x0041.
    const auto unitAt = [&](qsizetype i) {
        const auto lo = uchar(bytes.at(littleEndian ? i : i + 1));
        const auto hi = uchar(bytes.at(littleEndian ? i + 1 : i));
        return char16_t(lo | (hi << 8));
    };
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = unitAt(i);
        if (QChar::isHighSurrogate(unit)) {
            // The low half needs bytes i + 2 and i + 3; the size is tested first so that unitAt()
            // does not read past the end. For example, 3D D8 00 DE in little-endian is the pair
            // D83D DE00.
            if (i + 3 >= bytes.size() || !QChar::isLowSurrogate(unitAt(i + 2)))
                return {{}, lineError(line, QStringLiteral("unpaired surrogate in UTF-16"))};
            text.append(QChar(unit));
            text.append(QChar(unitAt(i + 2)));
            // Together with the loop's own step this moves on by four bytes, past both halves.
            i += 2;
            continue;
        }
        if (QChar::isLowSurrogate(unit))
            return {{}, lineError(line, QStringLiteral("unpaired surrogate in UTF-16"))};
        if (unit == u'\n')
            ++line;
        text.append(QChar(unit));
    }
    // The loop stops before a lone last byte, so it is reported here, after any surrogate fault
    // found earlier.
    if (bytes.size() % 2 != 0)
        return {{}, lineError(line, QStringLiteral("odd number of bytes in UTF-16"))};
    return {text, {}};
}

Decoded decode(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return decodeUtf16(bytes.mid(2), true);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeUtf16(bytes.mid(2), false);
    return decodeUtf8(bytes);
}

// A slash is a bare character, so comments are recognised only between tokens: a//b is one token,
// not a followed by a comment.
bool isBareChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_'
        || u == u'$' || u == u'+' || u == u'/' || u == u':' || u == u'.' || u == u'-';
}

// Shows visible ASCII in quotes and the rest by code, so that an invisible character can be found:
// a stray byte-order mark reads as U+FEFF, a space as U+0020.
QString describe(QChar c)
{
    if (c.unicode() > 0x20 && c.unicode() < 0x7F)
        return QLatin1Char('\'') % c % QLatin1Char('\'');
    return QStringLiteral("U+") % QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0');
}

class Parser
{
public:
    explicit Parser(const QString &text)
        : m_text(text)
    { }

    bool run(QHash<QString, QString> &entries);
    [[nodiscard]] const QString &error() const { return m_error; }

private:
    bool fail(int line, const QString &message)
    {
        m_error = lineError(line, message);
        return false;
    }
    [[nodiscard]] bool atEnd() const { return m_pos >= m_text.size(); }
    // Gives a null character past the end, so lookahead needs no bounds check of its own. It
    // matches none of the characters the parser compares with.
    [[nodiscard]] QChar peek(qsizetype ahead = 0) const
    {
        return m_pos + ahead < m_text.size() ? m_text.at(m_pos + ahead) : QChar();
    }
    // Must not be called at the end of the text, because at() needs a valid position.
    QChar take()
    {
        const QChar c = m_text.at(m_pos++);
        if (c == u'\n')
            ++m_line;
        return c;
    }
    bool skipSpaceAndComments();
    bool readToken(QString &token, const QString &what);
    bool readQuoted(QString &token);
    bool readEscape(QString &token, int stringLine);
    bool readHexUnit(char16_t &unit);

    // A reference, not a copy: the text must outlive the parser.
    const QString &m_text;
    qsizetype m_pos = 0;
    int m_line = 1;
    QString m_error;
};

bool Parser::run(QHash<QString, QString> &entries)
{
    for (;;) {
        if (!skipSpaceAndComments())
            return false;
        if (atEnd())
            return true;
        QString key;
        if (!readToken(key, QStringLiteral("a key")))
            return false;
        int tokenLine = m_line;
        if (!skipSpaceAndComments())
            return false;
        QString value = key;
        if (peek() == u'=') {
            take();
            if (!skipSpaceAndComments() || !readToken(value, QStringLiteral("a value")))
                return false;
            tokenLine = m_line;
            if (!skipSpaceAndComments())
                return false;
            if (peek() != u';')
                return fail(tokenLine, QStringLiteral("expected ';' after the value"));
        } else if (peek() != u';') {
            return fail(tokenLine, QStringLiteral("expected '=' or ';' after the key"));
        }
        take();
        entries.insert(key, value);
    }
}

// Fails only on an unterminated block comment. A slash that starts no comment is left in place for
// readToken().
bool Parser::skipSpaceAndComments()
{
    while (!atEnd()) {
        if (peek().isSpace()) {
            take();
        } else if (peek() == u'/' && peek(1) == u'/') {
            while (!atEnd() && peek() != u'\n')
                take();
        } else if (peek() == u'/' && peek(1) == u'*') {
            const int start = m_line;
            take();
            take();
            while (!(peek() == u'*' && peek(1) == u'/')) {
                // At the end of the text peek() can no longer match the closing mark, so without
                // this test take() would read past the end.
                if (atEnd())
                    return fail(start, QStringLiteral("unterminated comment"));
                take();
            }
            take();
            take();
        } else {
            return true;
        }
    }
    return true;
}

bool Parser::readToken(QString &token, const QString &what)
{
    if (atEnd())
        return fail(
            m_line, QStringLiteral("expected ") % what % QStringLiteral(" before the end of the file"));
    if (peek() == u'"')
        return readQuoted(token);
    if (!isBareChar(peek()))
        return fail(
            m_line, QStringLiteral("expected ") % what % QStringLiteral(", found ") % describe(peek()));
    token.clear();
    while (!atEnd() && isBareChar(peek()))
        token.append(take());
    return true;
}

bool Parser::readQuoted(QString &token)
{
    // An unterminated string runs to the end of the text, so its opening line is the useful one to
    // report. Line breaks inside quotes are kept as text, and "" gives an empty token.
    const int start = m_line;
    take();
    token.clear();
    for (;;) {
        if (atEnd())
            return fail(start, QStringLiteral("unterminated string"));
        const QChar c = take();
        if (c == u'"')
            return true;
        if (c != u'\\') {
            token.append(c);
        } else if (!readEscape(token, start)) {
            return false;
        }
    }
}

bool Parser::readEscape(QString &token, int stringLine)
{
    if (atEnd())
        return fail(stringLine, QStringLiteral("unterminated string"));
    // Noted before take(), which would already count a line break that follows the backslash.
    const int line = m_line;
    const QChar c = take();
    switch (c.unicode()) {
    case u'n': token.append(u'\n'); return true;
    case u't': token.append(u'\t'); return true;
    case u'r': token.append(u'\r'); return true;
    case u'"':
    case u'\'':
    case u'\\': token.append(c); return true;
    case u'u':
    case u'U': {
        char16_t unit = 0;
        if (!readHexUnit(unit))
            return fail(line, QStringLiteral("\\u needs four hex digits"));
        // A low half is valid only directly after a high one, and that case consumes it below, so
        // one met here stands alone.
        if (QChar::isLowSurrogate(unit))
            return fail(line, QStringLiteral("unpaired surrogate escape"));
        if (QChar::isHighSurrogate(unit)) {
            // The low half must come as the very next escape; anything else would leave half a
            // character in the text.
            char16_t low = 0;
            if (peek() != u'\\' || (peek(1) != u'u' && peek(1) != u'U'))
                return fail(line, QStringLiteral("unpaired surrogate escape"));
            take();
            take();
            if (!readHexUnit(low) || !QChar::isLowSurrogate(low))
                return fail(line, QStringLiteral("unpaired surrogate escape"));
            token.append(QChar(unit));
            token.append(QChar(low));
            return true;
        }
        token.append(QChar(unit));
        return true;
    }
    default: break;
    }
    if (c >= u'0' && c <= u'7') {
        int value = c.unicode() - u'0';
        // Takes at most three digits: \101 is 1 * 64 + 0 * 8 + 1 = 65, "A", and in \1012 the final
        // 2 is ordinary text.
        for (int digits = 1; digits < 3 && peek() >= u'0' && peek() <= u'7'; ++digits)
            value = value * 8 + (take().unicode() - u'0');
        // Above \177 the meaning depends on an 8-bit encoding the file does not name.
        if (value > 0177)
            return fail(line, QStringLiteral("octal escape above \\177"));
        token.append(QChar(value));
        return true;
    }
    return fail(line, QStringLiteral("unknown escape \\") % (c.isPrint() ? QString(c) : describe(c)));
}

bool Parser::readHexUnit(char16_t &unit)
{
    unit = 0;
    for (int i = 0; i < 4; ++i) {
        // Each character is tested before it is taken, so a closing quote or the end of the text
        // stops the read without being consumed. The digits 00e9 build up as 0, 0, 14, 233.
        const char16_t c = peek().unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return false;
        take();
        unit = char16_t(unit * 16 + digit);
    }
    return true;
}

} // namespace

namespace StringsTable {

Result parse(const QByteArray &bytes)
{
    const Decoded decoded = decode(bytes);
    if (!decoded.error.isEmpty())
        return {{}, decoded.error};
    QHash<QString, QString> entries;
    Parser parser(decoded.text);
    // Entries read before the fault are dropped here, since run() adds them to the hash as it
    // goes.
    if (!parser.run(entries))
        return {{}, parser.error()};
    return {entries, {}};
}

} // namespace StringsTable
