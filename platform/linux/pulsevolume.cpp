#include "platform/linux/pulsevolume.h"

#include <algorithm>
#include <cmath>

namespace PulseVolume {

float level(const pa_cvolume &volume)
{
    return std::min(1.0f, float(double(pa_cvolume_avg(&volume)) / PA_VOLUME_NORM));
}

pa_cvolume scaled(const pa_cvolume &volume, float level)
{
    const double clamped = std::isnan(level) ? 0.0 : std::clamp(double(level), 0.0, 1.0);
    const double target = std::round(clamped * PA_VOLUME_NORM);
    const pa_volume_t average = pa_cvolume_avg(&volume);
    pa_cvolume result = volume;
    if (average == PA_VOLUME_MUTED) {
        pa_cvolume_set(&result, volume.channels, pa_volume_t(target));
        return result;
    }
    // Scaling by the average rather than the loudest channel keeps set and read consistent:
    // a step up from what level() reports always ends higher, whatever the balance.
    for (unsigned i = 0; i < volume.channels; ++i) {
        const double channel = std::round(double(volume.values[i]) * target / average);
        result.values[i] = pa_volume_t(std::min(channel, double(PA_VOLUME_NORM)));
    }
    return result;
}

} // namespace PulseVolume
