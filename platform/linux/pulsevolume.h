#pragma once

#include <pulse/volume.h>

// Between a sink's channel volumes and the one level from 0.0 (silent) to 1.0 (full) that
// callers see: the level is the channels' average, PA_VOLUME_NORM (100%) being 1.0.
namespace PulseVolume {

// Above 100% (software boost) reads as 1.0.
[[nodiscard]] float level(const pa_cvolume &volume);
// The channels scaled together so that their average becomes level (clamped to 0..1, NaN as
// 0), which keeps the balance; no channel is raised above 100%. Silent channels have no
// balance left to keep and all get the level.
[[nodiscard]] pa_cvolume scaled(const pa_cvolume &volume, float level);

} // namespace PulseVolume
