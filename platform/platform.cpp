#include "platform/platform.h"

#include "platform/accessibilitytrust.h"
#include "platform/alerts.h"
#include "platform/appearance.h"
#include "platform/audio.h"
#include "platform/bluetooth.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/desktopkeys.h"
#include "platform/eventtaps.h"
#include "platform/hid.h"
#include "platform/keymonitors.h"
#include "platform/locale.h"
#include "platform/mainqueue.h"
#include "platform/notificationcenter.h"
#include "platform/power.h"
#include "platform/resources.h"
#include "platform/sharedinstances.h"
#include "platform/userdefaults.h"
#include "platform/workspace.h"

#include <QtGlobal>

namespace {
// At exit the shared services go before the platform they were made with, whatever order
// the statics were made in.
struct Installed
{
    ~Installed()
    {
        SharedInstances::reset();
        platform.reset();
    }
    std::unique_ptr<Platform> platform;
};

std::unique_ptr<Platform> &installed()
{
    static Installed holder;
    return holder.platform;
}
} // namespace

Platform::Platform() = default;

Platform::~Platform()
{
    // Pending writes of the defaults store reach the disk before the process lets go of it.
    if (m_userDefaults)
        m_userDefaults->flush();
}

Platform &Platform::current()
{
    auto &platform = installed();
    if (!platform)
        qFatal("Platform::current() called before a platform was installed");
    return *platform;
}

bool Platform::isInstalled() { return installed() != nullptr; }

void Platform::install(std::unique_ptr<Platform> platform)
{
    SharedInstances::reset();
    installed() = std::move(platform);
}

void Platform::uninstall()
{
    SharedInstances::reset();
    installed().reset();
}
