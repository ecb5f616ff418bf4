// The entry point of the audio plugin (libtarnello_audio.so), loaded by PluginAudio.

#include "platform/linux/pulseaudio.h"

extern "C" Q_DECL_EXPORT Audio *tarnello_create_audio() { return new PulseAudio(); }
