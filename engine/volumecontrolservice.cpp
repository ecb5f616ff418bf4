/*
 * Reads and sets the volume of the default output device through the platform's audio interface.
 * Reading and setting both refresh the stored device id first and then use it, so an id from an
 * earlier call is not relied on. Failures go to the console and are not reported to the caller.
 */
#include "engine/volumecontrolservice.h"

#include "platform/console.h"
#include "platform/platform.h"
#include "platform/sharedinstances.h"

#include <QStringBuilder>

#include <algorithm>
#include <cmath>

VolumeControlService::VolumeControlService() { loadDefaultOutputDevice(); }

VolumeControlService &VolumeControlService::shared() { return SharedInstances::get<VolumeControlService>(); }

void VolumeControlService::loadDefaultOutputDevice()
{
    Audio::DeviceId device = 0;
    const int status = Platform::current().audio().defaultOutputDevice(&device);
    if (status != 0) {
        Platform::current().console().writeLine(
            QStringLiteral("获取默认输出设备失败: ") % QString::number(status));
        // The failed call may have written to `device`, so it is put back to 0, which then
        // replaces the earlier id.
        device = 0;
    }
    m_defaultOutputDeviceID = device;
}

float VolumeControlService::getVolume()
{
    loadDefaultOutputDevice();
    float volume = 0;
    const int status = Platform::current().audio().volume(m_defaultOutputDeviceID, &volume);
    if (status != 0) {
        Platform::current().console().writeLine(QStringLiteral("获取音量失败: ") % QString::number(status));
        // A caller cannot tell this from a silent device.
        return 0;
    }
    return volume;
}

// Out-of-range input is corrected, not refused: 1.7 is sent as 1.0 and -0.2 as 0.0.
void VolumeControlService::setVolume(float volume)
{
    // NaN would pass both comparisons of a clamp; it means no sensible volume at all.
    const float clamped = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    loadDefaultOutputDevice();
    const int status = Platform::current().audio().setVolume(m_defaultOutputDeviceID, clamped);
    if (status != 0)
        Platform::current().console().writeLine(QStringLiteral("设置音量失败: ") % QString::number(status));
}
