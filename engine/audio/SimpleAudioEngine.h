#pragma once

#include <string>

typedef struct _Mix_Music Mix_Music;

namespace cc {

namespace detail {
class AudioDevice;
}

// The background music (mp3, ogg, wav) on SDL_mixer: one track at a time, streamed from its file.
// It counts as playing from the start until it is stopped or, when not looping, reaches its end; a
// paused track still counts. A missing file, or one that is not audio, logs and plays nothing.
// Requests are recorded with the effects' (AudioEngine::getRecords).
class SimpleAudioEngine {
 public:
  static SimpleAudioEngine* sharedEngine();
  // Stops the music and frees it; the next sharedEngine() starts afresh.
  static void end();

  SimpleAudioEngine(const SimpleAudioEngine&) = delete;
  SimpleAudioEngine& operator=(const SimpleAudioEngine&) = delete;

  // Replaces the track in progress (path as CCFileUtils resolves it); a file that fails leaves no
  // track playing.
  void playBackgroundMusic(const char* path, bool loop = false);
  // releaseData also frees the loaded track.
  void stopBackgroundMusic(bool releaseData = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  bool isBackgroundMusicPlaying() const { return m_bPlaying; }
  // 0 to 1 (values outside are clamped); kept for later tracks.
  float getBackgroundMusicVolume() const { return m_fVolume; }
  void setBackgroundMusicVolume(float volume);

  // Engine addition for tests: the track ends now as if it had reached its end (a looping one too);
  // the engine hears of it at the next AudioEngine::processEvents.
  void endBackgroundMusic();

  // The device's report of the track's end, with the generation the music had then.
  void musicEnded(unsigned int generation);

 private:
  SimpleAudioEngine() = default;
  ~SimpleAudioEngine();
  detail::AudioDevice* device();
  void freeMusic();

  detail::AudioDevice* m_pDevice = nullptr;  // acquired on the first request that needs it
  Mix_Music* m_pMusic = nullptr;             // the loaded track, of m_sMusicKey
  std::string m_sMusicKey;                   // full path
  std::string m_sMusicPath;                  // as given
  bool m_bPlaying = false;
  bool m_bPaused = false;
  bool m_bLoop = false;
  float m_fVolume = 1.0f;
};

}  // namespace cc
