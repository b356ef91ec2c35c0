/*
 * Plays sound effects, each on a mixer channel of its own, and keeps a log of audio requests. The
 * shared state holds the playbacks by id, the owner of each channel and the loaded sounds by full
 * path; the first play creates it and end() drops it. A play resolves the path, loads or reuses
 * the sound, takes a channel and only then gets an id. Ends come back as queued device events,
 * which processEvents must collect regularly: it restarts loops, or removes the playback and calls
 * its callback. Each event carries a generation, so the report of an earlier sound on a reused
 * channel is ignored.
 */
#include "engine/audio/AudioEngine.h"

#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/audio/detail/AudioDevice.h"
#include "engine/audio/detail/AudioShared.h"
#include "engine/platform/CCFileUtils.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

constexpr size_t kKeptRecords = 1000;

struct Playback {
  std::string path;  // as given to play2d
  std::string key;   // full path: the cache's key
  int channel;
  bool loop;
  float volume;
  bool paused;
  AudioEngine::FinishCallback callback;
};

// Destroying this frees neither the chunks nor the hold on the device: end() does both around the
// reset.
struct Effects {
  detail::AudioDevice* device = nullptr;  // acquired
  std::unordered_map<int, Playback> playbacks;
  std::vector<int> channelOwner;                       // the id playing on each channel, -1 for none
  std::unordered_map<std::string, Mix_Chunk*> chunks;  // by full path
};

// Null until the first play2d that names a file, and again after end().
std::unique_ptr<Effects> s_effects;
// Ids run on across end(): unique for the whole run.
int s_nextId = 0;
// Kept apart from the effects' state, so the log survives end().
std::vector<AudioRecord> s_records;

// The acquire here is paired with the one release in end().
Effects& effects() {
  if (s_effects == nullptr) {
    s_effects.reset(new Effects());
    s_effects->device = detail::AudioDevice::acquire();
  }
  return *s_effects;
}

// The pointer stays good until that playback is erased; adding others does not move it. Ids start
// at 0, so a negative one can be turned away without a search.
Playback* findPlayback(int audioId) {
  if (s_effects == nullptr || audioId < 0) return nullptr;
  const auto found = s_effects->playbacks.find(audioId);
  return found == s_effects->playbacks.end() ? nullptr : &found->second;
}

// Takes the lowest free channel and grows the mixer only when none is free. The owner list starts
// empty: the first call asks for 1 channel and the list takes on the device's whole count, say 16;
// with all 16 taken it asks for 17. The channel is not marked here: the caller does that once the
// sound has started.
int freeChannel(Effects& state) {
  detail::AudioDevice* device = state.device;
  for (int channel = 0; channel < static_cast<int>(state.channelOwner.size()); ++channel) {
    if (state.channelOwner[static_cast<size_t>(channel)] < 0) return channel;
  }
  const int next = static_cast<int>(state.channelOwner.size());
  if (!device->ensureChannels(next + 1)) return -1;
  state.channelOwner.resize(static_cast<size_t>(device->channelCount()), -1);
  return next;
}

// Ends a playback without its callback.
void dropPlayback(int audioId) {
  // The effects' state must exist. Halting also advances the channel's generation, so an end
  // already waiting in the queue is no longer taken for this playback's.
  const auto found = s_effects->playbacks.find(audioId);
  if (found == s_effects->playbacks.end()) return;
  const int channel = found->second.channel;
  s_effects->device->haltChannel(channel);
  s_effects->channelOwner[static_cast<size_t>(channel)] = -1;
  // Copied because the erase destroys the entry, and the record still needs the path.
  const std::string path = found->second.path;
  s_effects->playbacks.erase(found);
  detail::recordAudio(AudioRecord::kStop, audioId, path, false, 0.0f);
}

// Handles one reported end: a looping playback starts its next pass, another one is removed and
// its callback called.
void channelEnded(int channel, unsigned int generation) {
  if (s_effects == nullptr) return;
  Effects& state = *s_effects;
  if (channel < 0 || channel >= static_cast<int>(state.channelOwner.size())) return;
  // A different generation means the channel was halted or started again after this end was
  // reported.
  if (generation != state.device->channelGeneration(channel)) return;
  const int audioId = state.channelOwner[static_cast<size_t>(channel)];
  // A free channel has the owner -1, which matches no playback.
  const auto found = state.playbacks.find(audioId);
  if (found == state.playbacks.end()) return;
  Playback& playback = found->second;
  if (playback.loop) {
    // The next pass, on the same channel (from now on without a gap).
    const auto chunk = state.chunks.find(playback.key);
    // This is how a sound started as a single pass and later set to loop gets going: its one pass
    // ends, and here it starts again as an endless one. If the restart fails, the playback ends
    // below as if it were not looping.
    if (chunk != state.chunks.end() && state.device->playChannel(channel, chunk->second, true, playback.volume)) {
      // A restarted channel would sound, so the pause is applied again.
      if (playback.paused) state.device->pauseChannel(channel);
      return;
    }
  }
  // Needed for a gapless loop told to stop: its channel is still running, filled with silence.
  state.device->haltChannel(channel);
  state.channelOwner[static_cast<size_t>(channel)] = -1;
  const std::string path = playback.path;
  // Everything the callback needs is taken out before the erase, and nothing of the state is
  // touched after the call: the callback may play, stop or even end the engine.
  AudioEngine::FinishCallback callback = std::move(playback.callback);
  state.playbacks.erase(found);
  detail::recordAudio(AudioRecord::kFinished, audioId, path, false, 0.0f);
  if (callback) callback(audioId, path);
}

}  // namespace

namespace detail {

// At 2000 entries the oldest 1000 go before the new one is added, which leaves 1001.
void recordAudio(AudioRecord::Kind kind, int id, const std::string& path, bool loop, float volume) {
  // Trimmed in halves, so that keeping the tail costs little.
  if (s_records.size() >= 2 * kKeptRecords) {
    s_records.erase(s_records.begin(), s_records.begin() + static_cast<std::ptrdiff_t>(kKeptRecords));
  }
  s_records.push_back(AudioRecord{kind, id, path, loop, volume});
}

float clampedVolume(float volume, float fallback, const char* owner) {
  // Tested first because comparisons with NaN are false, so it would pass through the clamp below
  // unchanged. Otherwise 1.7 gives 1 and -0.2 gives 0.
  if (std::isnan(volume)) {
    debugLog("[%s] volume that is no number ignored", owner);
    return fallback;
  }
  return volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

}  // namespace detail

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile) {
  (void)profile;
  if (filePath.empty()) {
    debugLog("[AudioEngine] play2d without a file");
    return INVALID_AUDIO_ID;
  }
  Effects& state = effects();
  // Two spellings that resolve to the same full path share one loaded sound.
  const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(filePath);
  Mix_Chunk* chunk = nullptr;
  const auto cached = state.chunks.find(key);
  if (cached != state.chunks.end()) {
    chunk = cached->second;
  } else {
    chunk = state.device->loadChunk(key, filePath);
    if (chunk == nullptr) return INVALID_AUDIO_ID;
    // Cached before a channel is sought, so the sound stays loaded even if this play is refused.
    state.chunks.emplace(key, chunk);
  }
  const int channel = freeChannel(state);
  if (channel < 0) {
    debugLog("[AudioEngine] %s not played: all %d channels are playing", filePath.c_str(),
             detail::AudioDevice::kMaxChannels);
    return INVALID_AUDIO_ID;
  }
  volume = detail::clampedVolume(volume, 1.0f, "AudioEngine");
  // The id and the channel's owner are set only after a successful start; a failed one uses up no
  // id and leaves the channel free.
  if (!state.device->playChannel(channel, chunk, loop, volume)) return INVALID_AUDIO_ID;
  const int audioId = s_nextId++;
  state.channelOwner[static_cast<size_t>(channel)] = audioId;
  state.playbacks.emplace(audioId, Playback{filePath, key, channel, loop, volume, false, nullptr});
  detail::recordAudio(AudioRecord::kPlay, audioId, filePath, loop, volume);
  return audioId;
}

// Two flags are kept in step: the playback's is read when an end is delivered, the device's when
// the mixer reaches the end of a pass. Turning looping on again before the end is delivered
// therefore keeps the sound going.
void AudioEngine::setLoop(int audioId, bool loop) {
  Playback* playback = findPlayback(audioId);
  if (playback == nullptr) return;
  playback->loop = loop;
  // A gapless loop told to stop finishes its pass first; a single pass goes on at its end.
  s_effects->device->stopAfterPass(playback->channel, !loop);
  detail::recordAudio(AudioRecord::kLoop, audioId, playback->path, loop, playback->volume);
}

bool AudioEngine::isLoop(int audioId) {
  const Playback* playback = findPlayback(audioId);
  return playback != nullptr && playback->loop;
}

void AudioEngine::setVolume(int audioId, float volume) {
  Playback* playback = findPlayback(audioId);
  if (playback == nullptr) return;
  // NaN keeps the present volume.
  playback->volume = detail::clampedVolume(volume, playback->volume, "AudioEngine");
  s_effects->device->setChannelVolume(playback->channel, playback->volume);
  detail::recordAudio(AudioRecord::kVolume, audioId, playback->path, playback->loop, playback->volume);
}

float AudioEngine::getVolume(int audioId) {
  const Playback* playback = findPlayback(audioId);
  return playback != nullptr ? playback->volume : 0.0f;
}

void AudioEngine::pause(int audioId) {
  Playback* playback = findPlayback(audioId);
  // A repeated pause changes nothing and is not recorded.
  if (playback == nullptr || playback->paused) return;
  playback->paused = true;
  s_effects->device->pauseChannel(playback->channel);
  detail::recordAudio(AudioRecord::kPause, audioId, playback->path, playback->loop, playback->volume);
}

void AudioEngine::resume(int audioId) {
  Playback* playback = findPlayback(audioId);
  if (playback == nullptr || !playback->paused) return;
  playback->paused = false;
  s_effects->device->resumeChannel(playback->channel);
  detail::recordAudio(AudioRecord::kResume, audioId, playback->path, playback->loop, playback->volume);
}

void AudioEngine::pauseAll() {
  if (s_effects == nullptr) return;
  std::vector<int> ids;
  for (const auto& entry : s_effects->playbacks) ids.push_back(entry.first);
  for (int audioId : ids) pause(audioId);
}

void AudioEngine::resumeAll() {
  if (s_effects == nullptr) return;
  std::vector<int> ids;
  for (const auto& entry : s_effects->playbacks) ids.push_back(entry.first);
  for (int audioId : ids) resume(audioId);
}

void AudioEngine::stop(int audioId) {
  // The lookup also covers the state not existing, which dropPlayback does not check.
  if (findPlayback(audioId) != nullptr) dropPlayback(audioId);
}

void AudioEngine::stopAll() {
  if (s_effects == nullptr) return;
  // Ids are gathered first because dropPlayback erases from the map being walked.
  std::vector<int> ids;
  for (const auto& entry : s_effects->playbacks) ids.push_back(entry.first);
  for (int audioId : ids) dropPlayback(audioId);
}

// A playback that has run out in the mixer still counts as playing until processEvents handles its
// end; inside its own finish callback it already reads ERROR.
AudioEngine::AudioState AudioEngine::getState(int audioId) {
  const Playback* playback = findPlayback(audioId);
  if (playback == nullptr) return AudioState::ERROR;
  return playback->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

void AudioEngine::setFinishCallback(int audioId, const FinishCallback& callback) {
  if (Playback* playback = findPlayback(audioId)) playback->callback = callback;
}

void AudioEngine::uncache(const std::string& filePath) {
  if (s_effects == nullptr) return;
  const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(filePath);
  std::vector<int> ids;
  for (const auto& entry : s_effects->playbacks) {
    // Compared by full path, so playbacks started under another spelling are stopped too.
    if (entry.second.key == key) ids.push_back(entry.first);
  }
  // Playbacks go before the chunk, so none is left using freed samples.
  for (int audioId : ids) dropPlayback(audioId);
  const auto chunk = s_effects->chunks.find(key);
  if (chunk == s_effects->chunks.end()) return;
  s_effects->device->freeChunk(chunk->second);
  s_effects->chunks.erase(chunk);
}

void AudioEngine::uncacheAll() {
  if (s_effects == nullptr) return;
  stopAll();
  for (auto& entry : s_effects->chunks) s_effects->device->freeChunk(entry.second);
  s_effects->chunks.clear();
}

// The order matters: chunks are freed through the device, so its release comes last. The check
// above keeps a second end() from releasing twice.
void AudioEngine::end() {
  if (s_effects == nullptr) return;
  uncacheAll();
  s_effects.reset();
  detail::AudioDevice::release();
}

void AudioEngine::processEvents() {
  detail::AudioDevice* device = detail::AudioDevice::existing();
  if (device == nullptr) return;
  const unsigned int opening = detail::AudioDevice::opening();
  // The queue is emptied in one go, so ends reported while callbacks run wait for the next call.
  for (const detail::AudioDevice::Event& event : device->takeEvents()) {
    // A callback may end either engine, and with both the device: the rest is then about nothing.
    if (detail::AudioDevice::existing() == nullptr || detail::AudioDevice::opening() != opening) return;
    if (event.kind == detail::AudioDevice::EventKind::kMusicEnded) {
      detail::musicEnded(event.generation);
    } else {
      channelEnded(event.channel, event.generation);
    }
  }
}

void AudioEngine::useNullBackend(bool nullBackend) {
  // Both engines stop while the device is still in its old mode: in null mode a halt does not
  // reach the mixer, so switching first would leave sounds playing.
  stopAll();
  detail::stopMusicForBackendSwitch();
  detail::AudioDevice::setNullBackend(nullBackend);
}

void AudioEngine::endPlayback(int audioId) {
  if (const Playback* playback = findPlayback(audioId)) s_effects->device->endChannel(playback->channel);
}

// The live list, not a copy: later requests add to it and may trim it.
const std::vector<AudioRecord>& AudioEngine::getRecords() { return s_records; }

void AudioEngine::clearRecords() { s_records.clear(); }

}  // namespace cc
