#include "engine/webaddress.h"

#include <QStringView>
#include <QUrl>

namespace {

bool isSchemeCharacter(QChar c, bool first)
{
    const char16_t u = c.unicode();
    const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    if (first)
        return letter;
    return letter || (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.';
}

// Whether the text begins with a scheme and its colon. A host and its port ("example.org:8080",
// "localhost:3000/x") also reads as a scheme by the letter of the grammar; a browser takes it for
// a host, and so does this.
bool hasScheme(QStringView text)
{
    qsizetype colon = 0;
    while (colon < text.size() && text[colon] != u':') {
        if (!isSchemeCharacter(text[colon], colon == 0))
            return false;
        ++colon;
    }
    if (colon == 0 || colon == text.size())
        return false;
    const QStringView rest = text.sliced(colon + 1);
    qsizetype digits = 0;
    while (digits < rest.size() && rest[digits].isDigit() && rest[digits].unicode() < 0x80)
        ++digits;
    const bool port = digits > 0
        && (digits == rest.size() || rest[digits] == u'/' || rest[digits] == u'?' || rest[digits] == u'#');
    return !port;
}

} // namespace

namespace WebAddress {

bool isOpenable(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

std::optional<QString> forSaving(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QString address = hasScheme(text) ? text : QStringLiteral("https://") + text;
    if (isOpenable(address))
        return address;
    // Only what the strict reading refuses is mended, and a host that is not one stays refused.
    const QUrl tolerant(address, QUrl::TolerantMode);
    if (!tolerant.isValid())
        return std::nullopt;
    const QString encoded = tolerant.toString(QUrl::EncodeSpaces);
    if (!isOpenable(encoded))
        return std::nullopt;
    return encoded;
}

} // namespace WebAddress
