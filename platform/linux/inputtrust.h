#pragma once

#include "platform/accessibilitytrust.h"
#include "platform/linux/inputdevices.h"

#include <QString>

// The input permission on Linux: at least one keyboard's event node is readable and /dev/uinput
// is writable, which membership of the `input` group with our udev rule gives. There is no system
// prompt to show; the engine's own alert explains what to do.
class InputTrust : public AccessibilityTrust
{
public:
    explicit InputTrust(QString devicesFile = InputDevices::kDevicesFile,
        QString inputDir = InputDevices::kInputDir, QString uinputPath = InputDevices::kUinputPath);

    [[nodiscard]] bool isTrusted(bool prompt) override;

private:
    QString m_devicesFile;
    QString m_inputDir;
    QString m_uinputPath;
};
