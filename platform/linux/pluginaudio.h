#pragma once

#include "platform/audio.h"

#include <QLibrary>

#include <memory>

class Console;

// The output volume and sounds through the PulseAudio plugin, loaded at the first call. When it
// cannot be loaded, every call fails with kUnavailable, said once on the console.
class PluginAudio : public Audio
{
public:
    static constexpr int kUnavailable = -1;

    explicit PluginAudio(Console &console);
    ~PluginAudio() override;

    int defaultOutputDevice(DeviceId *device) override;
    int volume(DeviceId device, float *volume) override;
    int setVolume(DeviceId device, float volume) override;
    void playSystemSound(int soundId) override;

private:
    Audio *backend();

    Console &m_console;
    QLibrary m_library;
    std::unique_ptr<Audio> m_backend;
    bool m_tried = false;
};
