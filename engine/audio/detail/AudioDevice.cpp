/*
 * Wraps SDL_mixer in one device shared by counted users: the first acquire opens it and the last
 * release closes it. The mixer's callbacks, partly on its own thread, only queue events under a
 * lock, and the main thread collects them with takeEvents. Each channel, and the music, has a
 * generation that moves on at every start and deliberate halt; an event carries the value of its
 * time, so late reports can be told from current ones. In null mode files still load, but playing
 * and halting change only this bookkeeping.
 */
#include "engine/audio/detail/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

#include "platform/DebugLog.h"

namespace cc {
namespace detail {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
// At 44100 frames a second, 1024 frames are about 23 ms of sound.
constexpr int kBufferFrames = 1024;
constexpr int kFirstChannels = 16;

AudioDevice* s_device = nullptr;
// Tells a reopened device from the one before it, even if both have the same address.
unsigned int s_openings = 0;
int s_users = 0;
bool s_nullBackend = false;

int mixerVolume(float volume) {
  // Written as a negation so that NaN gives silence too. MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
  if (!(volume > 0.0f)) return 0;
  if (volume >= 1.0f) return MIX_MAX_VOLUME;
  return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

// Needs one release for each call. The result is not null even when no driver opens; loading then
// fails instead.
AudioDevice* AudioDevice::acquire() {
  if (s_device == nullptr) {
    ++s_openings;
    // Set before open(), which registers callbacks that look the device up here.
    s_device = new AudioDevice();
    s_device->open();
  }
  ++s_users;
  return s_device;
}

void AudioDevice::release() {
  // A release without users is ignored, so the count cannot drop below 0.
  if (s_users == 0 || --s_users > 0) return;
  delete s_device;
  s_device = nullptr;
}

AudioDevice* AudioDevice::existing() { return s_device; }

unsigned int AudioDevice::opening() { return s_openings; }

// Also remembered for devices opened later. Sounds must be stopped beforehand, since halts no
// longer reach the mixer in null mode.
void AudioDevice::setNullBackend(bool nullBackend) {
  s_nullBackend = nullBackend;
  if (s_device == nullptr) return;
  s_device->m_bNull = nullBackend;
  // Channels added while nothing was mixed exist in the mixer too from now on.
  if (!nullBackend && s_device->m_bOpen) s_device->m_nChannels = Mix_AllocateChannels(s_device->m_nChannels);
}

bool AudioDevice::isNullBackend() { return s_nullBackend; }

// All channel states are allocated at once and stay in place, because the mixer holds pointers to
// them while channels are added.
AudioDevice::AudioDevice() : m_bNull(s_nullBackend), m_channels(new ChannelState[kMaxChannels]) {
  for (int i = 0; i < kMaxChannels; ++i) m_channels[i].channel = i;
}

void AudioDevice::open() {
  auto tryOpen = [this]() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    m_bSubsystemStarted = true;
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) == 0) return true;
    // Undone so that the next try starts the subsystem anew and picks its driver again.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_bSubsystemStarted = false;
    return false;
  };
  if (!tryOpen()) {
    debugLog("[AudioEngine] no audio device (%s): sounds play on the dummy driver, unheard", SDL_GetError());
    // The override priority wins over a driver set in the environment. The hint is reset after the
    // try, so a later opening looks for a real device first.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = tryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) {
      debugLog("[AudioEngine] not even the dummy audio driver opens (%s): no sound will load", SDL_GetError());
      return;
    }
  }
  const int wanted = MIX_INIT_MP3 | MIX_INIT_OGG;
  // Not fatal: the device stays open for the formats that can be decoded.
  if ((Mix_Init(wanted) & wanted) != wanted) {
    debugLog("[AudioEngine] mp3 or ogg decoding is missing: %s", Mix_GetError());
  }
  m_nChannels = Mix_AllocateChannels(kFirstChannels);
  Mix_ChannelFinished(&AudioDevice::channelFinished);
  Mix_HookMusicFinished(&AudioDevice::musicFinished);
  m_bOpen = true;
}

AudioDevice::~AudioDevice() {
  if (m_bOpen) {
    // The callbacks go first, so the halts below queue no events on a device being destroyed.
    Mix_ChannelFinished(nullptr);
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
  }
  if (m_bSubsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Called from the mixer thread as well as the main one.
void AudioDevice::push(const Event& event) {
  std::lock_guard<std::mutex> lock(m_eventsMutex);
  m_events.push_back(event);
}

std::vector<AudioDevice::Event> AudioDevice::takeEvents() {
  std::vector<Event> events;
  std::lock_guard<std::mutex> lock(m_eventsMutex);
  // Only a swap happens under the lock, so the mixer thread is hardly held up and the events are
  // handled without it.
  events.swap(m_events);
  return events;
}

// On the mixer thread, or on the main thread from inside a halt.
void AudioDevice::channelFinished(int channel) {
  AudioDevice* device = s_device;
  if (device == nullptr || channel < 0 || channel >= kMaxChannels) return;
  // During a halt this still reads the old generation, as haltChannel and playChannel advance it
  // only afterwards.
  device->push(Event{EventKind::kChannelEnded, channel, device->m_channels[channel].generation.load()});
}

void AudioDevice::musicFinished() {
  AudioDevice* device = s_device;
  if (device == nullptr) return;
  device->push(Event{EventKind::kMusicEnded, -1, device->m_uMusicGeneration.load()});
}

// Counts the bytes of a gapless loop: the mixer hands a looping channel's samples over in pieces that
// never cross the end of a pass, so a pass ends exactly when the count reaches the sound's length. After
// the pass that was asked to be the last, the rest is silence until the main thread stops the channel.
void AudioDevice::passEffect(int channel, void* stream, int length, void* data) {
  (void)channel;
  ChannelState* state = static_cast<ChannelState*>(data);
  if (state->passEnded) {
    std::memset(stream, 0, static_cast<size_t>(length));
    return;
  }
  // With a sound of 10000 bytes, pieces of 4096, 4096 and 1808 bring the count to 4096, 8192 and
  // 10000; the third ends the pass and the count starts again at 0.
  state->bytesIntoPass += static_cast<size_t>(length);
  if (state->bytesIntoPass < state->passBytes) return;
  state->bytesIntoPass = 0;
  // Read only at the end of a pass, so the request can be made and taken back until then.
  if (!state->stopAfterPass.load()) return;
  // Makes later calls return early with silence, so the end is reported once.
  state->passEnded = true;
  AudioDevice* device = s_device;
  // Queued by hand because the mixer is still looping the channel and reports no end itself.
  if (device != nullptr) device->push(Event{EventKind::kChannelEnded, state->channel, state->generation.load()});
}

Mix_Chunk* AudioDevice::loadChunk(const std::string& fullPath, const std::string& givenPath) {
  if (!m_bOpen) {
    debugLog("[AudioEngine] no audio device: %s not loaded", givenPath.c_str());
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
  if (chunk == nullptr) {
    debugLog("[AudioEngine] cannot load the sound %s: %s", givenPath.c_str(), Mix_GetError());
    return nullptr;
  }
  // Refused here, so the length of a pass is above 0 for each chunk this returns.
  if (chunk->alen == 0) {
    debugLog("[AudioEngine] the sound %s holds no audio", givenPath.c_str());
    Mix_FreeChunk(chunk);
    return nullptr;
  }
  return chunk;
}

void AudioDevice::freeChunk(Mix_Chunk* chunk) {
  if (chunk != nullptr) Mix_FreeChunk(chunk);
}

bool AudioDevice::ensureChannels(int count) {
  if (count <= m_nChannels) return true;
  if (count > kMaxChannels) return false;
  // Doubles from the present count: with 16 channels, asking for 17 gives 32. In null mode only
  // the number grows, and setNullBackend allocates the channels when mixing returns.
  int wanted = m_nChannels > 0 ? m_nChannels : kFirstChannels;
  while (wanted < count) wanted *= 2;
  if (wanted > kMaxChannels) wanted = kMaxChannels;
  // Growing keeps the channels that play.
  m_nChannels = m_bNull ? wanted : Mix_AllocateChannels(wanted);
  return count <= m_nChannels;
}

unsigned int AudioDevice::channelGeneration(int channel) const { return m_channels[channel].generation.load(); }

bool AudioDevice::playChannel(int channel, Mix_Chunk* chunk, bool loopForever, float volume) {
  if (channel < 0 || channel >= m_nChannels || chunk == nullptr) return false;
  ChannelState& state = m_channels[channel];
  // Halted before the generation moves on, so the old sound's report is stale. It also lets the
  // plain fields below be reset while the mixer is not using them.
  if (!m_bNull && Mix_Playing(channel) != 0) Mix_HaltChannel(channel);
  // Before the start: a short sound may end on the mixer thread before this call returns.
  state.generation.fetch_add(1);
  state.stopAfterPass.store(false);
  state.passEnded = false;
  state.bytesIntoPass = 0;
  state.passBytes = chunk->alen;
  if (m_bNull) return true;
  Mix_Volume(channel, mixerVolume(volume));
  // Only endless sounds need their passes counted; a single pass ends through channelFinished. The
  // mixer drops a channel's effects when it finishes, hence the registration at each start.
  if (loopForever && Mix_RegisterEffect(channel, &AudioDevice::passEffect, nullptr, &state) == 0) {
    debugLog("[AudioEngine] cannot follow the passes of channel %d: %s", channel, Mix_GetError());
  }
  // The count is of repeats: -1 is endless, 0 plays once.
  if (Mix_PlayChannel(channel, chunk, loopForever ? -1 : 0) < 0) {
    debugLog("[AudioEngine] cannot play on channel %d: %s", channel, Mix_GetError());
    // The channel never started, so the effect would otherwise stay on it for the next sound.
    Mix_UnregisterAllEffects(channel);
    state.generation.fetch_add(1);
    return false;
  }
  return true;
}

void AudioDevice::haltChannel(int channel) {
  if (channel < 0 || channel >= m_nChannels) return;
  if (!m_bNull) Mix_HaltChannel(channel);
  // After the halt, whose report is then stale.
  m_channels[channel].generation.fetch_add(1);
}

void AudioDevice::pauseChannel(int channel) {
  if (!m_bNull && channel >= 0 && channel < m_nChannels) Mix_Pause(channel);
}

void AudioDevice::resumeChannel(int channel) {
  if (!m_bNull && channel >= 0 && channel < m_nChannels) Mix_Resume(channel);
}

void AudioDevice::setChannelVolume(int channel, float volume) {
  if (!m_bNull && channel >= 0 && channel < m_nChannels) Mix_Volume(channel, mixerVolume(volume));
}

// Matters only to a channel with the pass effect; a single pass has none and ends anyway.
void AudioDevice::stopAfterPass(int channel, bool stop) {
  if (channel >= 0 && channel < m_nChannels) m_channels[channel].stopAfterPass.store(stop);
}

void AudioDevice::endChannel(int channel) {
  if (channel < 0 || channel >= m_nChannels) return;
  if (m_bNull) {
    // Nothing is mixed, so the report the mixer would make is queued here.
    push(Event{EventKind::kChannelEnded, channel, m_channels[channel].generation.load()});
  } else {
    // The halt's report carries the current generation: it reads as the sound's own end.
    Mix_HaltChannel(channel);
  }
}

Mix_Music* AudioDevice::loadMusic(const std::string& fullPath, const std::string& givenPath) {
  if (!m_bOpen) {
    debugLog("[SimpleAudioEngine] no audio device: %s not loaded", givenPath.c_str());
    return nullptr;
  }
  Mix_Music* music = Mix_LoadMUS(fullPath.c_str());
  if (music == nullptr) debugLog("[SimpleAudioEngine] cannot load the music %s: %s", givenPath.c_str(), Mix_GetError());
  return music;
}

void AudioDevice::freeMusic(Mix_Music* music) {
  if (music != nullptr) Mix_FreeMusic(music);
}

bool AudioDevice::playMusic(Mix_Music* music, bool loop, float volume) {
  if (music == nullptr) return false;
  if (!m_bNull && Mix_PlayingMusic() != 0) Mix_HaltMusic();
  m_uMusicGeneration.fetch_add(1);
  if (m_bNull) return true;
  Mix_VolumeMusic(mixerVolume(volume));
  // Unlike for channels, the count is of plays: 1 plays the music once.
  if (Mix_PlayMusic(music, loop ? -1 : 1) < 0) {
    debugLog("[SimpleAudioEngine] cannot play the music: %s", Mix_GetError());
    m_uMusicGeneration.fetch_add(1);
    return false;
  }
  return true;
}

void AudioDevice::haltMusic() {
  if (!m_bNull) Mix_HaltMusic();
  // Advanced after the halt, so the report made during it is stale.
  m_uMusicGeneration.fetch_add(1);
}

void AudioDevice::pauseMusic() {
  if (!m_bNull) Mix_PauseMusic();
}

void AudioDevice::resumeMusic() {
  if (!m_bNull) Mix_ResumeMusic();
}

void AudioDevice::setMusicVolume(float volume) {
  if (!m_bNull) Mix_VolumeMusic(mixerVolume(volume));
}

// The generation is left alone, unlike in haltMusic, so the engine takes the report as the track's
// own end.
void AudioDevice::endMusic() {
  if (m_bNull) {
    push(Event{EventKind::kMusicEnded, -1, m_uMusicGeneration.load()});
  } else {
    Mix_HaltMusic();
  }
}

}  // namespace detail
}  // namespace cc
