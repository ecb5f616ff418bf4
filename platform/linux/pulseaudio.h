#pragma once

#include "platform/audio.h"
#include "platform/linux/pulseconnection.h"
#include "platform/linux/pulseeventsound.h"

#include <chrono>

// The output volume and event sounds through libpulse (PulseAudio, or PipeWire's pulse server)
// on a connection kept for the object's life. The default output device is the server's
// default sink, looked up at each call; a DeviceId is the sink's index + 1, so that 0 means
// none. Statuses are 0 or a libpulse error code (pa_strerror names it): PA_ERR_NOENTITY for a
// device that does not exist (or 0), PA_ERR_TIMEOUT when the server did not answer in time,
// PA_ERR_CONNECTIONREFUSED when there is no server, PA_ERR_CONNECTIONTERMINATED when it went
// away during the call. Main thread only.
class PulseAudio : public Audio
{
public:
    // The longest a call waits for the server, however many requests it makes.
    static constexpr std::chrono::milliseconds kTimeout{500};

    // server: see PulseConnection; empty for the session's own server.
    explicit PulseAudio(const QByteArray &server = {});
    ~PulseAudio() override;

    int defaultOutputDevice(DeviceId *device) override;
    int volume(DeviceId device, float *volume) override;
    int setVolume(DeviceId device, float volume) override;
    // Only kVolumeChangeSound has a sound; it is started and not waited for.
    void playSystemSound(int soundId) override;

private:
    PulseConnection m_connection;
    PulseEventSound m_sound{m_connection};
};
