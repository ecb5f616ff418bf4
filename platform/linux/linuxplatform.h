#pragma once

#include "platform/platform.h"

// The real desktop: the defaults file, the Qt event loop, stdout, the environment's languages
// and the desktop portal's appearance.
class LinuxPlatform : public Platform
{
public:
    LinuxPlatform();
};
