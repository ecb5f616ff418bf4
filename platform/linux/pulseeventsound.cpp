#include "platform/linux/pulseeventsound.h"

#include "platform/linux/pulseconnection.h"

#include <QtEndian>

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/proplist.h>
#include <pulse/scache.h>
#include <pulse/stream.h>

#include <cmath>
#include <numbers>

namespace {

constexpr quint32 kRate = 48000;

const QByteArray &ownPcm()
{
    static const QByteArray pcm = PulseEventSound::tone();
    return pcm;
}

void release(pa_stream *&stream)
{
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_unref(stream);
    stream = nullptr;
}

} // namespace

PulseEventSound::~PulseEventSound()
{
    PulseConnection::Locker locker(m_connection);
    if (m_upload) {
        pa_stream_disconnect(m_upload);
        release(m_upload);
    }
}

pa_sample_spec PulseEventSound::toneFormat() { return pa_sample_spec{PA_SAMPLE_S16LE, kRate, 1}; }

QByteArray PulseEventSound::tone()
{
    // 40 ms of 880 Hz at about -18 dBFS: a 3 ms rise, a quick decay, and a 10 ms fall that
    // reaches exact silence, so the server plays no click at either end.
    constexpr double kFrequency = 880, kPeak = 0.125, kDecay = 0.012;
    constexpr int kFrames = int(kRate) * 40 / 1000;
    constexpr int kRise = int(kRate) * 3 / 1000, kFall = int(kRate) * 10 / 1000;
    QByteArray pcm(kFrames * 2, Qt::Uninitialized);
    for (int i = 0; i < kFrames; ++i) {
        const double t = double(i) / kRate;
        double envelope = kPeak * std::exp(-t / kDecay);
        if (i < kRise)
            envelope *= 0.5 - 0.5 * std::cos(std::numbers::pi * i / kRise);
        const int fromEnd = kFrames - 1 - i;
        if (fromEnd < kFall)
            envelope *= 0.5 - 0.5 * std::cos(std::numbers::pi * fromEnd / kFall);
        const double value = envelope * std::sin(2 * std::numbers::pi * kFrequency * t);
        qToLittleEndian(qint16(std::lround(value * 32767)), pcm.data() + 2 * i);
    }
    return pcm;
}

void PulseEventSound::play() { playSample(kThemeSample, &onThemePlayed); }

void PulseEventSound::playSample(const char *name, void (*answered)(pa_context *, uint32_t, void *))
{
    // Played as an event sound, so the desktop's own volume and mute for event sounds apply.
    pa_proplist *properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
    pa_proplist_sets(properties, PA_PROP_EVENT_ID, kThemeSample);
    // PA_VOLUME_INVALID leaves the sound's volume to the server's policy rather than forcing 100%.
    pa_operation *op = pa_context_play_sample_with_proplist(
        m_connection.context(), name, nullptr, PA_VOLUME_INVALID, properties, answered, this);
    pa_proplist_free(properties);
    if (op)
        pa_operation_unref(op);
}

void PulseEventSound::onThemePlayed(pa_context *context, uint32_t sinkInput, void *self)
{
    // No such sample is PA_ERR_NOENTITY; any other failure (the connection went) is no reason
    // to try our own.
    if (sinkInput == PA_INVALID_INDEX && pa_context_errno(context) == PA_ERR_NOENTITY)
        static_cast<PulseEventSound *>(self)->playSample(kOwnSample, &onOwnPlayed);
}

void PulseEventSound::onOwnPlayed(pa_context *context, uint32_t sinkInput, void *self)
{
    // Cached samples outlive our connection, so this normally happens once per server run.
    if (sinkInput == PA_INVALID_INDEX && pa_context_errno(context) == PA_ERR_NOENTITY)
        static_cast<PulseEventSound *>(self)->upload();
}

void PulseEventSound::upload()
{
    if (m_upload)
        return; // the upload under way plays the sound when it is done
    const pa_sample_spec format = toneFormat();
    // The stream's name becomes the sample's name.
    m_upload = pa_stream_new(m_connection.context(), kOwnSample, &format, nullptr);
    if (!m_upload)
        return;
    m_uploadFinished = false;
    pa_stream_set_state_callback(m_upload, &onUploadStateChanged, this);
    if (pa_stream_connect_upload(m_upload, size_t(ownPcm().size())) < 0)
        release(m_upload);
}

void PulseEventSound::onUploadStateChanged(pa_stream *stream, void *self)
{
    auto *sound = static_cast<PulseEventSound *>(self);
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY: {
        const QByteArray &pcm = ownPcm();
        sound->m_uploadFinished
            = pa_stream_write(stream, pcm.constData(), size_t(pcm.size()), nullptr, 0, PA_SEEK_RELATIVE) == 0
            && pa_stream_finish_upload(stream) == 0;
        if (!sound->m_uploadFinished)
            pa_stream_disconnect(stream); // ends in TERMINATED below
        break;
    }
    case PA_STREAM_TERMINATED: {
        // An upload stream terminates when the sample is stored, but also when it is
        // disconnected or its context goes away; only a finished upload on a context still
        // connected means the sample is there.
        const bool stored = sound->m_uploadFinished
            && pa_context_get_state(pa_stream_get_context(stream)) == PA_CONTEXT_READY;
        release(sound->m_upload);
        if (stored)
            sound->playSample(kOwnSample, nullptr);
        break;
    }
    case PA_STREAM_FAILED: release(sound->m_upload); break;
    default: break;
    }
}
