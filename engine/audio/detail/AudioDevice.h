#pragma once
// Internal to engine/audio: the SDL_mixer device both audio engines play on, and the queue that brings
// the mixer thread's completions to the main thread.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace cc {
namespace detail {

// Opened by the first engine that needs it and closed when the last one ends. When no audio device can
// be opened it falls back to SDL's dummy driver (mixing for nothing, in real time), so sounds load,
// play and end as usual; with the null backend (tests) they load but are never mixed, and a playback
// ends only when endChannel says so.
//
// Completions: the mixer reports the end of a channel or of the music on its own thread. Each report
// carries the generation the channel (or the music) had then; every start and every stop made here
// moves the generation on, so a report about a playback that was stopped, or replaced, is stale and
// the engines ignore it.
class AudioDevice {
 public:
  enum class EventKind {
    kChannelEnded,  // the channel's sound ended (or, looping, its pass ended when told to stop after it)
    kMusicEnded,
  };
  struct Event {
    EventKind kind;
    int channel;
    unsigned int generation;
  };

  // Channels grow on demand up to this many.
  static constexpr int kMaxChannels = 512;

  // The device, opened on first use; the engines pair acquire with release.
  static AudioDevice* acquire();
  static void release();
  // The device if it is open, else null.
  static AudioDevice* existing();
  // Counts the devices opened so far: tells one device from a later one at the same address.
  static unsigned int opening();
  // Engine addition for tests, kept across openings.
  static void setNullBackend(bool nullBackend);
  static bool isNullBackend();

  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // False when not even the dummy driver could be opened: nothing loads then.
  bool isOpen() const { return m_bOpen; }

  // ---- Effects
  // Null, with a log line naming the file, when it is missing, not audio or empty.
  Mix_Chunk* loadChunk(const std::string& fullPath, const std::string& givenPath);
  void freeChunk(Mix_Chunk* chunk);
  int channelCount() const { return m_nChannels; }
  // At least count channels (up to kMaxChannels); false when that many cannot be had.
  bool ensureChannels(int count);
  // Starts chunk on an idle channel, once or looping without a gap. volume 0 to 1.
  bool playChannel(int channel, Mix_Chunk* chunk, bool loopForever, float volume);
  // Stops the channel; its end is reported as stale.
  void haltChannel(int channel);
  void pauseChannel(int channel);
  void resumeChannel(int channel);
  void setChannelVolume(int channel, float volume);
  // For a channel looping without a gap: end after the pass in progress (true) or go on (false).
  void stopAfterPass(int channel, bool stop);
  // Reports the channel's sound (or pass) as ended now, as the mixer would (engine addition for tests).
  void endChannel(int channel);
  unsigned int channelGeneration(int channel) const;

  // ---- Music
  // Null, with a log line naming the file, when it is missing or not audio.
  Mix_Music* loadMusic(const std::string& fullPath, const std::string& givenPath);
  void freeMusic(Mix_Music* music);
  bool playMusic(Mix_Music* music, bool loop, float volume);
  void haltMusic();
  void pauseMusic();
  void resumeMusic();
  void setMusicVolume(float volume);
  void endMusic();
  unsigned int musicGeneration() const { return m_uMusicGeneration.load(); }

  // The reports queued since the last call, oldest first.
  std::vector<Event> takeEvents();

 private:
  // What the mixer thread needs of a channel; the array never moves.
  struct ChannelState {
    std::atomic<unsigned int> generation{0};
    std::atomic<bool> stopAfterPass{false};
    bool passEnded = false;         // mixer thread only, once registered
    std::size_t bytesIntoPass = 0;  // mixer thread only, once registered
    std::size_t passBytes = 0;      // set before the channel starts
    int channel = 0;
  };

  AudioDevice();
  ~AudioDevice();
  void open();
  void push(const Event& event);

  static void channelFinished(int channel);
  static void musicFinished();
  static void passEffect(int channel, void* stream, int length, void* state);

  bool m_bOpen = false;
  bool m_bNull = false;
  bool m_bSubsystemStarted = false;
  int m_nChannels = 0;
  std::unique_ptr<ChannelState[]> m_channels;
  std::atomic<unsigned int> m_uMusicGeneration{0};
  std::mutex m_eventsMutex;
  std::vector<Event> m_events;  // guarded by m_eventsMutex
};

}  // namespace detail
}  // namespace cc
