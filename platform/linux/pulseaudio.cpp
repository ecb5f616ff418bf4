#include "platform/linux/pulseaudio.h"

#include "platform/linux/pulsevolume.h"

#include <pulse/context.h>
#include <pulse/error.h>
#include <pulse/introspect.h>

namespace {

struct Sink
{
    bool found = false;
    int error = PA_ERR_NOENTITY;
    quint32 index = PA_INVALID_INDEX;
    pa_cvolume volume{};
};

// Called with the sink and then once more with eol 1, or only with eol < 0 on failure.
void onSinkInfo(pa_context *context, const pa_sink_info *info, int eol, void *userdata)
{
    auto *sink = static_cast<Sink *>(userdata);
    if (eol < 0) {
        if (const int error = pa_context_errno(context); error != PA_OK)
            sink->error = error;
    } else if (info) {
        sink->found = true;
        sink->index = info->index;
        sink->volume = info->volume;
    }
}

void onServerInfo(pa_context *, const pa_server_info *info, void *userdata)
{
    if (info && info->default_sink_name)
        *static_cast<QByteArray *>(userdata) = info->default_sink_name;
}

void onSuccess(pa_context *context, int success, void *userdata)
{
    int *result = static_cast<int *>(userdata);
    if (success) {
        *result = PA_OK;
    } else {
        const int error = pa_context_errno(context);
        *result = error != PA_OK ? error : PA_ERR_UNKNOWN;
    }
}

// With the lock held and the connection ready.
int readSink(PulseConnection &connection, Audio::DeviceId device, Sink *sink, const QDeadlineTimer &deadline)
{
    if (device == 0)
        return PA_ERR_NOENTITY;
    const quint32 index = device - 1;
    pa_operation *op = pa_context_get_sink_info_by_index(connection.context(), index, onSinkInfo, sink);
    if (const int status = connection.wait(op, deadline); status != 0)
        return status;
    return sink->found ? 0 : sink->error;
}

} // namespace

PulseAudio::PulseAudio(const QByteArray &server)
    : m_connection(server)
{ }

PulseAudio::~PulseAudio()
{
    // Closing first cancels every request in flight, so no callback reaches m_sound while it
    // is being destroyed.
    m_connection.close();
}

int PulseAudio::defaultOutputDevice(DeviceId *device)
{
    *device = 0;
    const QDeadlineTimer deadline(kTimeout);
    PulseConnection::Locker locker(m_connection);
    if (const int status = m_connection.ensureReady(deadline); status != 0)
        return status;
    QByteArray name;
    pa_operation *op = pa_context_get_server_info(m_connection.context(), onServerInfo, &name);
    if (const int status = m_connection.wait(op, deadline); status != 0)
        return status;
    if (name.isEmpty())
        return PA_ERR_NOENTITY; // a server without sinks has no default
    Sink sink;
    op = pa_context_get_sink_info_by_name(m_connection.context(), name.constData(), onSinkInfo, &sink);
    if (const int status = m_connection.wait(op, deadline); status != 0)
        return status;
    if (!sink.found)
        return sink.error; // the default sink went away between the two answers
    *device = sink.index + 1;
    return 0;
}

int PulseAudio::volume(DeviceId device, float *volume)
{
    const QDeadlineTimer deadline(kTimeout);
    PulseConnection::Locker locker(m_connection);
    if (const int status = m_connection.ensureReady(deadline); status != 0)
        return status;
    Sink sink;
    if (const int status = readSink(m_connection, device, &sink, deadline); status != 0)
        return status;
    *volume = PulseVolume::level(sink.volume);
    return 0;
}

int PulseAudio::setVolume(DeviceId device, float volume)
{
    const QDeadlineTimer deadline(kTimeout);
    PulseConnection::Locker locker(m_connection);
    if (const int status = m_connection.ensureReady(deadline); status != 0)
        return status;
    // The sink's own channel volumes are the balance to keep.
    Sink sink;
    if (const int status = readSink(m_connection, device, &sink, deadline); status != 0)
        return status;
    const pa_cvolume scaled = PulseVolume::scaled(sink.volume, volume);
    int result = PA_ERR_UNKNOWN;
    pa_operation *op = pa_context_set_sink_volume_by_index(
        m_connection.context(), sink.index, &scaled, onSuccess, &result);
    if (const int status = m_connection.wait(op, deadline); status != 0)
        return status;
    return result;
}

void PulseAudio::playSystemSound(int soundId)
{
    if (soundId != kVolumeChangeSound)
        return;
    PulseConnection::Locker locker(m_connection);
    // A sound is only worth playing now: without a connection that answers, it is dropped
    // rather than waited for.
    if (m_connection.isReady())
        m_sound.play();
}
