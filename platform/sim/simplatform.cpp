#include "platform/sim/simplatform.h"

#include "platform/notificationcenter.h"
#include "platform/resources.h"
#include "platform/sim/simbluetooth.h"
#include "platform/sim/simdesktop.h"
#include "platform/sim/simhid.h"
#include "platform/sim/simkeymonitors.h"
#include "platform/sim/simmainqueue.h"
#include "platform/sim/simuserdefaults.h"

double SimClock::now() const { return m_offset + m_queue.now(); }

// Leaves out the offset, so setNow() cannot make this clock jump.
double SimClock::monotonic() const { return m_queue.now(); }

// Stores only the difference: setNow(1000) at queue time 5 keeps 995, so now() gives 1000, and
// 1002 once the queue has advanced by 2.
void SimClock::setNow(double referenceSeconds) { m_offset = referenceSeconds - m_queue.now(); }

void SimAppearance::setDark(bool dark)
{
    if (m_dark == dark)
        return;
    m_dark = dark;
    emit changed();
}

void SimAppearance::setAccentColor(const QColor &color)
{
    m_accent = color;
    emit changed();
}

SimPlatform::SimPlatform()
{
    auto queue = std::make_unique<SimMainQueue>();
    m_clock = std::make_unique<SimClock>(*queue);
    m_mainQueue = std::move(queue);
    m_userDefaults = std::make_unique<SimUserDefaults>();
    m_notificationCenter = std::make_unique<NotificationCenter>();
    m_console = std::make_unique<SimConsole>();
    m_resources = std::make_unique<Resources>(QStringLiteral(TARNELLO_SOURCE_DIR "/resources"));
    m_locale = std::make_unique<SimLocale>();
    m_desktopKeys = std::make_unique<SimDesktopKeys>();
    m_appearance = std::make_unique<SimAppearance>();
    m_eventTaps = std::make_unique<SimEventTaps>(static_cast<SimMainQueue &>(*m_mainQueue));
    m_accessibilityTrust = std::make_unique<SimAccessibilityTrust>();
    m_alerts = std::make_unique<SimAlerts>(static_cast<SimMainQueue &>(*m_mainQueue));
    m_workspace = std::make_unique<SimWorkspace>();
    m_power = std::make_unique<SimPower>();
    m_audio = std::make_unique<SimAudio>();
    m_keyMonitors = std::make_unique<SimKeyMonitors>();
    m_hid = std::make_unique<SimHid>();
    m_bluetooth = std::make_unique<SimBluetooth>(static_cast<SimMainQueue &>(*m_mainQueue));
    // A fixed, ordinary afternoon, so tests never depend on the real date.
    static_cast<SimClock &>(*m_clock).setNow(QDateTime(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC));
}

SimPlatform &SimPlatform::install()
{
    auto platform = std::make_unique<SimPlatform>();
    // Taken before the move, which leaves the local pointer null.
    SimPlatform &ref = *platform;
    Platform::install(std::move(platform));
    return ref;
}

// The cast is unchecked here and in the accessors below. It holds while the member has the type
// the constructor gave it; a subclass that swaps the store, as PlatformWithStoreOnDisk does, must
// not be asked for simDefaults().
SimUserDefaults &SimPlatform::simDefaults() const { return static_cast<SimUserDefaults &>(*m_userDefaults); }

SimMainQueue &SimPlatform::simQueue() const { return static_cast<SimMainQueue &>(*m_mainQueue); }

SimClock &SimPlatform::simClock() const { return static_cast<SimClock &>(*m_clock); }

SimConsole &SimPlatform::simConsole() const { return static_cast<SimConsole &>(*m_console); }

SimLocale &SimPlatform::simLocale() const { return static_cast<SimLocale &>(*m_locale); }

SimAppearance &SimPlatform::simAppearance() const { return static_cast<SimAppearance &>(*m_appearance); }

SimEventTaps &SimPlatform::simTaps() const { return static_cast<SimEventTaps &>(*m_eventTaps); }

SimAccessibilityTrust &SimPlatform::simTrust() const
{
    return static_cast<SimAccessibilityTrust &>(*m_accessibilityTrust);
}

SimAlerts &SimPlatform::simAlerts() const { return static_cast<SimAlerts &>(*m_alerts); }

SimWorkspace &SimPlatform::simWorkspace() const { return static_cast<SimWorkspace &>(*m_workspace); }

SimPower &SimPlatform::simPower() const { return static_cast<SimPower &>(*m_power); }

SimAudio &SimPlatform::simAudio() const { return static_cast<SimAudio &>(*m_audio); }

SimKeyMonitors &SimPlatform::simKeyMonitors() const { return static_cast<SimKeyMonitors &>(*m_keyMonitors); }

SimHid &SimPlatform::simHid() const { return static_cast<SimHid &>(*m_hid); }

SimBluetooth &SimPlatform::simBluetooth() const { return static_cast<SimBluetooth &>(*m_bluetooth); }
