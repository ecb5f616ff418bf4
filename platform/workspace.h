#pragma once

#include <QString>

#include <functional>

// Opening things the way the desktop does.
class Workspace
{
public:
    // `ok`, and the application's display name or the error's description.
    using Completion = std::function<void(bool ok, const QString &detail)>;

    virtual ~Workspace() = default;
    // Starts the application stored at `path` (a desktop entry or an executable file).
    virtual void openApplication(const QString &path, Completion completion) = 0;
    // Opens the URL with the user's default handler for its scheme. The text is handed over
    // as one argument, never through a shell.
    virtual void openUrl(const QString &url, Completion completion) = 0;
    // Opens the help page that explains how to grant the input permission.
    virtual void openPermissionSettings() = 0;

    // Names of applications, for the texts that tell what a shortcut opens.
    // The Name of the desktop entry at `path` in the interface language `languageCode` ("en",
    // "zh-Hans", "ja") when the entry has one, else its untranslated Name; empty when `path` is
    // no readable desktop entry or the entry has no Name. Reads the file at each call.
    [[nodiscard]] virtual QString desktopEntryName(
        const QString &path, const QString &languageCode) const = 0;
};
