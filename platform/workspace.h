#pragma once

#include <QString>

#include <functional>

// Why a file cannot be chosen as an application: the kind, which the picker tells the user in
// the interface language, and the sentence naming the file, for the console line.
struct ApplicationFileProblem
{
    enum class Reason {
        none,
        notLocal, // not an absolute path on this machine
        missing,
        unreadable,
        folder,
        notRegularFile, // a device, a pipe, a socket
        notExecutable, // neither named as a desktop entry nor an executable file
        notDesktopEntry, // named *.desktop, but no key file beginning with [Desktop Entry]
        noType, // a desktop entry without a Type
        notApplication, // a desktop entry of another Type, such as Link
    };
    static constexpr int kReasonCount = 10;

    Reason reason = Reason::none;
    QString entryType; // of notApplication: the entry's Type as written ("Link")
    QString detail; // English, the file's path in quotes: "“/a/b” is a folder, not an application"

    [[nodiscard]] bool isEmpty() const { return reason == Reason::none; }
};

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
    // Desktop entries for the application picker. Neither reads an entry's Exec line: what an
    // entry starts is GIO's business when it is opened.
    // The absolute path of the entry the desktop uses for `desktopId` ("org.gnome.Nautilus.desktop"),
    // by the desktop-entry rules: the first file with that id under $XDG_DATA_HOME/applications,
    // then under the applications folder of each of $XDG_DATA_DIRS in order. Empty when there is
    // none, or when that first one is hidden, not to be displayed, or for other desktops only.
    [[nodiscard]] virtual QString desktopEntryPath(const QString &desktopId) const = 0;
    // Why the file at `path` cannot be chosen as an application; empty when it can: an absolute
    // path to a regular file that is a desktop entry of type Application (named *.desktop), or
    // to an executable regular file.
    [[nodiscard]] virtual ApplicationFileProblem applicationFileProblem(const QString &path) const = 0;
};
