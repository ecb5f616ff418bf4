#pragma once

#include <QtGlobal>

// The default output device's volume and the system sounds. Calls return a status: 0 for
// success, otherwise a backend error code that is only ever shown.
class Audio
{
public:
    using DeviceId = quint32;
    static constexpr int kVolumeChangeSound = 1104;

    virtual ~Audio() = default;
    virtual int defaultOutputDevice(DeviceId *device) = 0;
    // Volume from 0.0 (silent) to 1.0 (full).
    virtual int volume(DeviceId device, float *volume) = 0;
    virtual int setVolume(DeviceId device, float volume) = 0;
    virtual void playSystemSound(int soundId) = 0;
};
