#pragma once

#include <functional>
#include <string>
#include <vector>

namespace cc {

// Profiles are not supported: passing one changes nothing.
class AudioProfile;

// Engine addition: one request made to an audio engine, as recorded for tests.
struct AudioRecord {
  enum Kind {
    kPlay,       // id, path, loop, volume
    kStop,       // id (stop, stopAll, uncache)
    kPause,      // id
    kResume,     // id
    kLoop,       // id, loop
    kVolume,     // id, volume
    kFinished,   // id, path: ended by itself, its callback (if any) called
    kMusicPlay,  // path, loop
    kMusicStop,
    kMusicPause,
    kMusicResume,
    kMusicVolume,  // volume
    kMusicFinished,
  };
  Kind kind;
  int id;  // -1 for music
  std::string path;
  bool loop;
  float volume;
};

// Sound effects (mp3, ogg, wav) on SDL_mixer, each playback on a channel of its own. Channels grow on
// demand: a new effect never cuts a playing one.
//
// Ids: every playback gets an id never given before in the run, so an id kept after its playback ended
// (a stale id) never names another one; stale, unknown and invalid ids are harmless everywhere.
//
// Ends: a playback that ends by itself calls its finish callback once, on the main thread, in the event
// step of the frame after the end (the director calls processEvents); stop, stopAll and uncache end a
// playback without calling it. Looping goes on without a gap; turning looping off on a playing
// instance lets the current pass finish, then the playback ends by itself.
//
// Without an audio device the same happens on SDL's dummy driver, unheard. Every request, of this
// engine and of the music's, is recorded (at least the last 1000), so tests can see what played.
class AudioEngine {
 public:
  using FinishCallback = std::function<void(int audioId, const std::string& filePath)>;

  enum class AudioState {
    ERROR = -1,  // no such playback (unknown, stale or invalid id)
    PLAYING,
    PAUSED,
  };

  static constexpr int INVALID_AUDIO_ID = -1;

  // Starts the file (path as CCFileUtils resolves it, loaded on first use and kept) and answers its id,
  // or INVALID_AUDIO_ID with a log line when the file is missing or not audio. volume 0 to 1.
  static int play2d(const std::string& filePath, bool loop = false, float volume = 1.0f,
                    const AudioProfile* profile = nullptr);

  static void setLoop(int audioId, bool loop);
  static bool isLoop(int audioId);
  // 0 to 1 (values outside are clamped); 0 for ids without a playback.
  static void setVolume(int audioId, float volume);
  static float getVolume(int audioId);
  static void pause(int audioId);
  static void resume(int audioId);
  static void pauseAll();
  static void resumeAll();
  static void stop(int audioId);
  static void stopAll();
  static AudioState getState(int audioId);
  // Called once when that playback ends by itself; replaces an earlier callback of the id.
  static void setFinishCallback(int audioId, const FinishCallback& callback);
  // Stops the file's playbacks, drops their callbacks and frees the file's data.
  static void uncache(const std::string& filePath);
  static void uncacheAll();
  // Stops every playback and frees everything; the next play starts afresh.
  static void end();

  // Engine addition: delivers the ends the mixer reported since the last call (finish callbacks,
  // passes of loops, the music's end). The director calls it once per frame, after the events.
  static void processEvents();

  // Engine additions for tests. With the null backend sounds load as usual but are never mixed, and a
  // playback ends only through endPlayback; switching stops everything.
  static void useNullBackend(bool nullBackend);
  // The current pass of the playback ends now, as if the sound had reached its end: a looping one
  // starts its next pass, another one ends (its callback arrives at the next processEvents).
  static void endPlayback(int audioId);
  static const std::vector<AudioRecord>& getRecords();
  static void clearRecords();
};

}  // namespace cc
