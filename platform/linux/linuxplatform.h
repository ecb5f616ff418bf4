#pragma once

#include "platform/platform.h"

// The real desktop: the defaults file, the Qt event loop, stdout, the environment's languages
// and the desktop portal's appearance.
class LinuxPlatform : public Platform
{
public:
    // Where alerts go: modal windows, or the console when there is no display.
    enum class Alerts { windows, console };
    explicit LinuxPlatform(Alerts alerts = Alerts::windows);
};
