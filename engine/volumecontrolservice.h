#pragma once

#include "platform/audio.h"

#include <QObject>

// The main volume of the default output device, from 0.0 (silent) to 1.0 (full). The default
// device is looked up again at every use, so a change of output device is followed.
class VolumeControlService : public QObject
{
    Q_OBJECT
public:
    VolumeControlService();

    [[nodiscard]] static VolumeControlService &shared();

    void loadDefaultOutputDevice();
    // 0 when the volume cannot be read.
    [[nodiscard]] float getVolume();
    // Clamped to 0..1.
    void setVolume(float volume);

private:
    Audio::DeviceId m_defaultOutputDeviceID = 0;
};
