#include "platform/linux/linuxplatform.h"

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/keymonitors.h"
#include "platform/linux/bluezbluetooth.h"
#include "platform/linux/consolealerts.h"
#include "platform/linux/dbuspower.h"
#include "platform/linux/evdevkeymap.h"
#include "platform/linux/gioworkspace.h"
#include "platform/linux/inputtrust.h"
#include "platform/linux/linuxdesktopkeys.h"
#include "platform/linux/plistuserdefaults.h"
#include "platform/linux/pluginalerts.h"
#include "platform/linux/pluginaudio.h"
#include "platform/linux/portalappearance.h"
#include "platform/linux/prochid.h"
#include "platform/linux/qtkeymonitors.h"
#include "platform/linux/qtmainqueue.h"
#include "platform/linux/tapchain.h"
#include "platform/locale.h"
#include "platform/notificationcenter.h"
#include "platform/power.h"
#include "platform/resources.h"

#include <QCoreApplication>
#include <QDBusConnection>

#include <chrono>

namespace {
class SystemClock : public Clock
{
public:
    [[nodiscard]] double now() const override
    {
        using namespace std::chrono;
        const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        return double(us) / 1e6 - ReferenceTime::kUnixOffset;
    }
    [[nodiscard]] double monotonic() const override
    {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};
} // namespace

LinuxPlatform::LinuxPlatform(Alerts alerts)
{
    m_console = std::make_unique<StdoutConsole>();
    m_userDefaults = std::make_unique<PlistUserDefaults>(PlistUserDefaults::defaultPath(), *m_console);
    m_notificationCenter = std::make_unique<NotificationCenter>();
    m_mainQueue = std::make_unique<QtMainQueue>();
    m_clock = std::make_unique<SystemClock>();
    m_resources = std::make_unique<Resources>(Resources::defaultRoot(QCoreApplication::applicationDirPath()));
    m_locale
        = std::make_unique<EnvironmentLocale>([](const char *name) { return qEnvironmentVariable(name); });
    m_appearance = std::make_unique<PortalAppearance>();
    m_desktopKeys = std::make_unique<LinuxDesktopKeys>();
    // The input paths can be pointed elsewhere, which the end-to-end tests and benchmarks do.
    const TapChainPaths inputPaths{qEnvironmentVariable("TARNELLO_INPUT_DEVICES", InputDevices::kDevicesFile),
        qEnvironmentVariable("TARNELLO_INPUT_DIR", InputDevices::kInputDir),
        qEnvironmentVariable("TARNELLO_UINPUT", InputDevices::kUinputPath)};
    m_accessibilityTrust
        = std::make_unique<InputTrust>(inputPaths.devicesFile, inputPaths.inputDir, inputPaths.uinput);
    if (alerts == Alerts::windows)
        m_alerts = std::make_unique<PluginAlerts>(*m_console, *m_mainQueue);
    else
        m_alerts = std::make_unique<ConsoleAlerts>(*m_console, *m_mainQueue);
    m_workspace = std::make_unique<GioWorkspace>(*m_console, *m_resources);
    m_power = std::make_unique<DBusPower>(QDBusConnection::systemBus());
    m_audio = std::make_unique<PluginAudio>(*m_console);
    auto hid = std::make_unique<ProcHid>(inputPaths.devicesFile, inputPaths.inputDir);
    m_bluetooth = std::make_unique<BluezBluetooth>(QDBusConnection::systemBus(), *m_mainQueue);
    // Made last and destroyed first: the lock gesture goes to the power service.
    auto taps = std::make_unique<TapChain>(
        *m_console, *m_accessibilityTrust, [power = m_power.get()] { power->lockScreen(); }, inputPaths);
    // A keyboard the chain has grabbed delivers to the chain alone; the HID watch of it hears
    // its keys from the chain. The chain goes first, so it never calls a backend that has gone.
    taps->setGrabbedEventsHandler([backend = hid.get()](int node, std::span<const input_event> events) {
        backend->takeGrabbedEvents(node, events);
    });
    m_hid = std::move(hid);
    m_eventTaps = std::move(taps);
    // The local monitor hands over the evdev code of each key; the key map names it.
    m_keyMonitors = std::make_unique<QtKeyMonitors>(*m_eventTaps, [](quint32 code) -> std::optional<quint16> {
        return code <= 0xFFFF ? EvdevKeyMap::toVirtual(quint16(code)) : std::nullopt;
    });
}
