#pragma once
// Internal to engine/audio: what the effects engine and the music engine share besides the device.

#include "engine/audio/AudioEngine.h"

namespace cc {
namespace detail {

// Appends to the record of requests (AudioEngine::getRecords).
void recordAudio(AudioRecord::Kind kind, int id, const std::string& path, bool loop, float volume);

// The music's end as the device reported it, with the generation it had then.
void musicEnded(unsigned int generation);

// Stops the music, if any plays, before the backend changes.
void stopMusicForBackendSwitch();

// 0 to 1; a value that is no number logs under owner and reads as fallback.
float clampedVolume(float volume, float fallback, const char* owner);

}  // namespace detail
}  // namespace cc
