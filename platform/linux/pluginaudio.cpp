/*
 * Passes volume and sound calls on to an audio backend that a shared library creates. They go
 * through backend(), which loads the library on first use and from then on returns the same
 * object, or null after a failed search. Null becomes kUnavailable, or silence for a sound.
 */
#include "platform/linux/pluginaudio.h"

#include "platform/console.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringBuilder>

PluginAudio::PluginAudio(Console &console)
    : m_console(console)
{ }

PluginAudio::~PluginAudio()
{
    // The backend's code lives in the library: it goes first. The library stays mapped (never
    // unloaded), since its threads may still be winding down.
    m_backend.reset();
}

Audio *PluginAudio::backend()
{
    if (m_tried)
        return m_backend.get();
    m_tried = true;
    const QDir dir(QCoreApplication::applicationDirPath());
    QString errors;
    for (const QString &path : {dir.filePath(QStringLiteral("libtarnello_audio.so")),
             QDir::cleanPath(dir.filePath(QStringLiteral("../lib/tarnello/libtarnello_audio.so")))}) {
        m_library.setFileName(path);
        // Has to come before load(): hints set on a library already loaded have no effect.
        m_library.setLoadHints(QLibrary::PreventUnloadHint);
        if (m_library.load()) {
            using Create = Audio *(*)();
            if (auto create = reinterpret_cast<Create>(m_library.resolve("tarnello_create_audio"))) {
                // The library hands over a raw pointer, which m_backend owns from here on.
                m_backend.reset(create());
                return m_backend.get();
            }
        }
        errors += (errors.isEmpty() ? QString() : QStringLiteral("; ")) % m_library.errorString();
    }
    m_console.writeLine(QStringLiteral("Audio - 无法加载音频模块: ") % errors);
    return nullptr;
}

int PluginAudio::defaultOutputDevice(DeviceId *device)
{
    if (Audio *audio = backend())
        return audio->defaultOutputDevice(device);
    *device = 0;
    return kUnavailable;
}

int PluginAudio::volume(DeviceId device, float *volume)
{
    Audio *audio = backend();
    // Without a backend *volume is left as it was, unlike *device above, so the caller must check
    // the result first.
    return audio ? audio->volume(device, volume) : kUnavailable;
}

int PluginAudio::setVolume(DeviceId device, float volume)
{
    Audio *audio = backend();
    return audio ? audio->setVolume(device, volume) : kUnavailable;
}

void PluginAudio::playSystemSound(int soundId)
{
    if (Audio *audio = backend())
        audio->playSystemSound(soundId);
}
