// The kernel's input device list, as the HID backend and the tap chain read it: any text is read
// without a crash, and what is found as a keyboard is one with an event node.

#include "platform/linux/inputdevices.h"
#include "platform/linux/prochid.h"
#include "tests/fuzz/fuzzcheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray text = fuzzInput(data, size);
    for (const InputDeviceInfo &device : InputDevices::parse(text)) {
        if (!device.isKeyboard())
            continue;
        fuzzCheck(device.eventNode >= 0, "a keyboard without an event node");
        (void)InputDevices::isOwnKeyboard(device);
        (void)ProcHid::properties(device);
        (void)InputDevices::deviceNodes(text, QStringLiteral("bt_") + device.uniq);
    }
    for (const int node : InputDevices::keyboardNodes(text))
        fuzzCheck(node >= 0, "a keyboard node below zero");
    return 0;
}
