#pragma once

#include <QByteArray>

#include <cstdint>

#include <pulse/sample.h>

class PulseConnection;
struct pa_context;
struct pa_stream;

// The desktop's volume-change event sound, played from the server's sample cache: the sound
// theme's "audio-volume-change" when a client has cached it, else a short tone of our own,
// uploaded under our own name the first time it is missing. Nothing here waits for the server.
class PulseEventSound
{
public:
    static constexpr const char *kThemeSample = "audio-volume-change";
    static constexpr const char *kOwnSample = "tarnello-volume-change";

    explicit PulseEventSound(PulseConnection &connection)
        : m_connection(connection)
    { }
    ~PulseEventSound();
    PulseEventSound(const PulseEventSound &) = delete;
    PulseEventSound &operator=(const PulseEventSound &) = delete;

    // With the connection locked and ready.
    void play();

    // Our own sound: a soft, short blip, faded in and out so that it starts and ends without a
    // click; signed 16-bit little-endian mono samples in toneFormat().
    [[nodiscard]] static QByteArray tone();
    [[nodiscard]] static pa_sample_spec toneFormat();

private:
    void playSample(const char *name, void (*answered)(pa_context *, uint32_t, void *));
    void upload();
    static void onThemePlayed(pa_context *context, uint32_t sinkInput, void *self);
    static void onOwnPlayed(pa_context *context, uint32_t sinkInput, void *self);
    static void onUploadStateChanged(pa_stream *stream, void *self);

    PulseConnection &m_connection;
    pa_stream *m_upload = nullptr;
    bool m_uploadFinished = false; // all of the tone written and the upload's end asked for
};
