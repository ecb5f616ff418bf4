#include "platform/linux/gioworkspace.h"

#include "platform/console.h"
#include "platform/linux/desktopentries.h"
#include "platform/resources.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QStringBuilder>

// GIO's D-Bus headers name a struct member `signals`, which Qt defines as a keyword macro.
#pragma push_macro("signals")
#undef signals
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#pragma pop_macro("signals")

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kLogPrefix = QStringLiteral("Workspace - ");
const QString kHelpPage = QStringLiteral("input-permission.html");
constexpr int kPumpIntervalMs = 10;

QString quoted(const QString &text) { return u'“' % text % u'”'; }

QString describe(const GError *error)
{
    return error ? QString::fromUtf8(error->message) : QStringLiteral("unknown error");
}

struct Target
{
    bool desktopEntry = false;
    ApplicationFileProblem problem; // why it cannot be opened; empty when it can
};

Target refused(ApplicationFileProblem::Reason reason, const QString &detail)
{
    return {false, {reason, {}, detail}};
}

Target classify(const QString &path)
{
    using Reason = ApplicationFileProblem::Reason;
    // A NUL would end the path early at the system call, so the file checked here and the
    // one started would differ.
    if (!path.startsWith(u'/') || path.contains(QChar(u'\0')))
        return refused(Reason::notLocal, quoted(path) % QStringLiteral(" is not an absolute path"));
    const QByteArray file = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(file.constData(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return refused(Reason::missing, quoted(path) % QStringLiteral(" does not exist"));
        return refused(Reason::unreadable,
            quoted(path) % QStringLiteral(" cannot be read: ") % QString::fromUtf8(g_strerror(error)));
    }
    if (S_ISDIR(info.st_mode))
        return refused(Reason::folder, quoted(path) % QStringLiteral(" is a folder, not an application"));
    const QString notRegular = quoted(path) % QStringLiteral(" is not a regular file");
    // The name decides, as in the desktop's own launchers: an entry that carries the execute
    // bit is still launched through GIO, never run as a program.
    // Only a regular file is read: a FIFO or a device named like an entry would block the read.
    if (path.endsWith(QLatin1String(".desktop"))) {
        if (!S_ISREG(info.st_mode))
            return refused(Reason::notRegularFile, notRegular);
        return {true, {}};
    }
    if (!S_ISREG(info.st_mode))
        return refused(Reason::notRegularFile, notRegular);
    if (::access(file.constData(), X_OK) != 0)
        return refused(Reason::notExecutable, quoted(path) % QStringLiteral(" is not an executable file"));
    return {};
}

gboolean finishAppLaunch(GObject *source, GAsyncResult *result, GError **error)
{
    return g_app_info_launch_uris_finish(G_APP_INFO(source), result, error);
}

gboolean finishDefaultLaunch(GObject *, GAsyncResult *result, GError **error)
{
    return g_app_info_launch_default_for_uri_finish(result, error);
}

// Qt's GLib dispatcher (the default on Linux, and the base of the xcb and Wayland ones)
// iterates the main thread's default GMainContext, where GIO delivers its callbacks. Without
// it (QT_NO_GLIB=1, or a Qt built without GLib) nothing would, and no launch would ever finish.
bool qtLoopRunsGlibContext()
{
    const QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher && dispatcher->inherits("QEventDispatcherGlib");
}

} // namespace

// One GIO launch in flight. GIO calls back exactly once, even after a cancel; by then the
// workspace may be gone, and then the completion is dropped.
struct GioWorkspace::Launch
{
    QPointer<GioWorkspace> owner;
    Completion completion;
    QString successDetail;
    gboolean (*finish)(GObject *, GAsyncResult *, GError **);

    static void done(GObject *source, GAsyncResult *result, gpointer data)
    {
        const std::unique_ptr<Launch> launch(static_cast<Launch *>(data));
        g_autoptr(GError) error = nullptr;
        const bool ok = launch->finish(source, result, &error);
        if (!launch->owner)
            return;
        launch->owner->launchFinished();
        if (launch->completion)
            launch->completion(ok, ok ? launch->successDetail : describe(error));
    }
};

GioWorkspace::GioWorkspace(Console &console, const Resources &resources, QString fallbackHelpPage)
    : m_console(console)
    , m_resources(resources)
    , m_fallbackHelpPage(std::move(fallbackHelpPage))
    , m_cancellable(g_cancellable_new())
{
    m_pump.setInterval(kPumpIntervalMs);
    connect(&m_pump, &QTimer::timeout, this, &GioWorkspace::pumpGlibContext);
}

GioWorkspace::~GioWorkspace()
{
    g_cancellable_cancel(m_cancellable);
    g_object_unref(m_cancellable);
}

QString GioWorkspace::sourceTreeHelpPage()
{
    return QStringLiteral(TARNELLO_SOURCE_DIR "/packaging/input-permission.html");
}

void GioWorkspace::openApplication(const QString &path, Completion completion)
{
    const Target target = classify(path);
    if (!target.problem.isEmpty())
        finishLater(std::move(completion), false, target.problem.detail);
    else if (target.desktopEntry)
        launchDesktopEntry(path, std::move(completion));
    else
        spawnExecutable(path, std::move(completion));
}

void GioWorkspace::launchDesktopEntry(const QString &path, Completion completion)
{
    const QByteArray file = QFile::encodeName(path);
    if (const ApplicationFileProblem problem = DesktopEntries::applicationProblem(path); !problem.isEmpty())
        return finishLater(std::move(completion), false, problem.detail);
    g_autoptr(GDesktopAppInfo) app = g_desktop_app_info_new_from_filename(file.constData());
    if (!app)
        return finishLater(std::move(completion), false,
            quoted(path)
                % QStringLiteral(" names a program that cannot be found, or an Exec line that "
                                 "cannot be read"));
    auto *launch = new Launch{this, std::move(completion),
        QString::fromUtf8(g_app_info_get_display_name(G_APP_INFO(app))), finishAppLaunch};
    launchStarted();
    // No files or URIs: the field codes of Exec expand to nothing, so no text of ours reaches the
    // program's arguments. GIO splits Exec into an argument vector itself and runs no shell. No
    // launch context: the display-aware ones come from GDK, which this program does not use; the
    // program inherits DISPLAY and WAYLAND_DISPLAY from our environment.
    g_app_info_launch_uris_async(G_APP_INFO(app), nullptr, nullptr, m_cancellable, Launch::done, launch);
}

void GioWorkspace::spawnExecutable(const QString &path, Completion completion)
{
    QByteArray file = QFile::encodeName(path);
    char *argv[] = {file.data(), nullptr};
    g_autoptr(GError) error = nullptr;
    // Without DO_NOT_REAP_CHILD GLib forks twice, so the program is not our child and leaves no
    // zombie; and it closes every descriptor but the standard three before exec, so the keyboard
    // and uinput descriptors of this process never reach the program. Like execvp, GLib hands a
    // file the kernel will not execute (a text file without a #! line) to /bin/sh as a script:
    // the path goes over as a file argument, never as a command string.
    const bool ok = g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, &error);
    finishLater(std::move(completion), ok, ok ? QFileInfo(path).fileName() : describe(error));
}

void GioWorkspace::openUrl(const QString &url, Completion completion)
{
    const QByteArray uri = url.toUtf8();
    // A scheme begins with a letter, so the handler, which gets the address as one argument,
    // can never take it for an option.
    if (url.contains(QChar(u'\0')) || !g_uri_peek_scheme(uri.constData()))
        return finishLater(std::move(completion), false, quoted(url) % QStringLiteral(" is not a URL"));
    launchDefaultForUri(uri, std::move(completion));
}

void GioWorkspace::openPermissionSettings()
{
    const QString page = helpPagePath();
    if (page.isEmpty()) {
        m_console.writeLine(kLogPrefix % QStringLiteral("找不到输入权限帮助页面: ")
            % m_resources.filePath(kHelpPage) % QStringLiteral(", ") % m_fallbackHelpPage);
        return;
    }
    g_autofree char *uri = g_filename_to_uri(QFile::encodeName(page).constData(), nullptr, nullptr);
    // The completion runs only while this workspace exists, and the console outlives it.
    launchDefaultForUri(uri, [this, page](bool ok, const QString &detail) {
        if (!ok)
            m_console.writeLine(kLogPrefix % QStringLiteral("无法打开输入权限帮助页面: ") % page
                % QStringLiteral(" (") % detail % u')');
    });
}

// The locale of a desktop entry's Name[...] keys for an interface language. GLib falls back by
// itself from "zh_CN" to "zh" and then to the untranslated Name.
namespace {
QByteArray entryLocale(const QString &languageCode)
{
    if (languageCode == u"zh-Hans")
        return QByteArrayLiteral("zh_CN");
    return languageCode.toUtf8();
}
} // namespace

QString GioWorkspace::desktopEntryName(const QString &path, const QString &languageCode) const
{
    if (!path.endsWith(QLatin1String(".desktop")) || path.contains(QChar(u'\0')))
        return {};
    // Read through the key file rather than GDesktopAppInfo: that one answers in the process's
    // locale, and the interface language may be another.
    return DesktopEntries::name(path, entryLocale(languageCode));
}

QString GioWorkspace::desktopEntryPath(const QString &desktopId) const
{
    // First match wins, hidden or not: a user's hidden entry takes the system's one away.
    const QString path = DesktopEntries::find(desktopId, DesktopEntries::dataDirs());
    return !path.isEmpty() && DesktopEntries::isShown(path, DesktopEntries::currentDesktops()) ? path
                                                                                               : QString();
}

ApplicationFileProblem GioWorkspace::applicationFileProblem(const QString &path) const
{
    const Target target = classify(path);
    if (!target.problem.isEmpty() || !target.desktopEntry)
        return target.problem;
    return DesktopEntries::applicationProblem(path);
}

QString GioWorkspace::helpPagePath() const
{
    for (const QString &candidate : {m_resources.filePath(kHelpPage), m_fallbackHelpPage}) {
        const QFileInfo info(candidate);
        if (!candidate.isEmpty() && info.isFile())
            return info.absoluteFilePath();
    }
    return {};
}

void GioWorkspace::launchDefaultForUri(const QByteArray &uri, Completion completion)
{
    auto *launch = new Launch{this, std::move(completion), {}, finishDefaultLaunch};
    launchStarted();
    // GIO finds the handler (mimeapps.list, then the desktop entries' MIME types) and passes
    // the URI to it as one argument, quoting it itself; no shell sees it.
    g_app_info_launch_default_for_uri_async(uri.constData(), nullptr, m_cancellable, Launch::done, launch);
}

// Results known at once still arrive a turn of the event loop later, like GIO's, so a caller
// never sees its completion run inside the call.
void GioWorkspace::finishLater(Completion completion, bool ok, const QString &detail)
{
    if (!completion)
        return;
    QTimer::singleShot(0, this, [completion = std::move(completion), ok, detail] { completion(ok, detail); });
}

void GioWorkspace::launchStarted()
{
    ++m_running;
    if (!m_pump.isActive() && !qtLoopRunsGlibContext())
        m_pump.start();
}

void GioWorkspace::launchFinished()
{
    if (--m_running == 0)
        m_pump.stop();
}

// Only runs when Qt's loop does not iterate GLib's default context: then nobody else on this
// thread owns it. The bound keeps a source that is always ready from holding the loop.
void GioWorkspace::pumpGlibContext()
{
    for (int i = 0; i < 100 && g_main_context_iteration(nullptr, FALSE); ++i) { }
}
