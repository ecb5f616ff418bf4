#pragma once

#include <QString>

#include <optional>

// Which typed texts a website shortcut can open, and what it stores for them.
namespace WebAddress {

// Only a well-formed http or https address with a host may be opened.
[[nodiscard]] bool isOpenable(const QString &text);

// The address to store for what the user typed, or no value for a text that would never open
// (another scheme, no host, nothing but blanks). Blanks around it are dropped; an http or https
// address is kept as typed; a text without a scheme that begins with a host name gets
// "https://" in front, as a browser's address bar reads it. Characters an address cannot hold
// as typed, such as a space in the path, are percent-encoded, as a browser sends them.
[[nodiscard]] std::optional<QString> forSaving(const QString &typed);

} // namespace WebAddress
