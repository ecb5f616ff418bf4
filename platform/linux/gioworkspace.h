#pragma once

#include "platform/workspace.h"

#include <QObject>
#include <QTimer>

class Console;
class Resources;
struct _GCancellable;

// Opens applications, web addresses and the input permission help page the way the desktop
// does: desktop entries and default handlers through GIO, executable files with an argument
// vector of their own path. Completions always run later, on the main thread's event loop.
class GioWorkspace : public QObject, public Workspace
{
    Q_OBJECT
public:
    // The help page is looked for under the resources root, then at `fallbackHelpPage`.
    GioWorkspace(
        Console &console, const Resources &resources, QString fallbackHelpPage = sourceTreeHelpPage());
    ~GioWorkspace() override;

    void openApplication(const QString &path, Completion completion) override;
    void openUrl(const QString &url, Completion completion) override;
    void openPermissionSettings() override;
    [[nodiscard]] QString desktopEntryPath(const QString &desktopId) const override;
    [[nodiscard]] ApplicationFileProblem applicationFileProblem(const QString &path) const override;

    // Desktop entry names.
    [[nodiscard]] QString desktopEntryName(const QString &path, const QString &languageCode) const override;

    // The page in the source tree's packaging folder, for runs from a build directory.
    [[nodiscard]] static QString sourceTreeHelpPage();

private:
    struct Launch;

    // The help page that exists now, or an empty string when there is none.
    [[nodiscard]] QString helpPagePath() const;

    void launchDesktopEntry(const QString &path, Completion completion);
    void spawnExecutable(const QString &path, Completion completion);
    void launchDefaultForUri(const QByteArray &uri, Completion completion);
    void finishLater(Completion completion, bool ok, const QString &detail);
    void launchStarted();
    void launchFinished();
    void pumpGlibContext();

    Console &m_console;
    const Resources &m_resources;
    const QString m_fallbackHelpPage;
    _GCancellable *m_cancellable;
    int m_running = 0; // GIO launches whose callback has not run yet
    QTimer m_pump; // drives GLib's main context when Qt's event loop does not
};
