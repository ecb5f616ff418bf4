#pragma once

// What the tests of the program on the Linux platform share: a keyboard whose event node is a
// pipe, as the kernel's device list describes it, and a console that keeps nothing.

#include "platform/console.h"

#include <linux/input.h>
#include <unistd.h>

namespace PipeKeyboard {

class QuietConsole : public Console
{
public:
    QuietConsole()
        : Console(false)
    { }
    void putLine(const QString &) override { }
};

inline const char kKeyboard[] = "I: Bus=0005 Vendor=05ac Product=0256 Version=0001\n"
                                "N: Name=\"Test Bluetooth Keyboard\"\n"
                                "P: Phys=\n"
                                "S: Sysfs=/devices/virtual/misc/uhid/0005:05AC:0256.0001/input/input9\n"
                                "U: Uniq=aa:bb:cc:dd:ee:ff\n"
                                "H: Handlers=sysrq kbd leds event0\n"
                                "B: PROP=0\n"
                                "B: EV=120013\n"
                                "B: KEY=1000000000007 ff9f207ac14057ff febeffdfffefffff fffffffffffffffe\n"
                                "B: MSC=10\n"
                                "\n";

inline bool writeKey(int fd, quint16 code, qint32 value)
{
    input_event events[2] = {};
    events[0].type = EV_KEY;
    events[0].code = code;
    events[0].value = value;
    events[1].type = EV_SYN;
    events[1].code = SYN_REPORT;
    return write(fd, events, sizeof events) == ssize_t(sizeof events);
}

} // namespace PipeKeyboard
