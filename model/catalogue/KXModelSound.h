#pragma once

#include <functional>
#include <memory>
#include <string>

#include "model/core/KXModel.h"
#include "model/core/KXModelLinkTargets.h"

// A sound file exported to "data/sounds", which plays itself as an effect (the audio engine) or as the
// background music (the simple audio engine) and keeps track of its last playback.
class KXModelSound : public KXModel, public KXSoundLinkTarget {
 public:
  static constexpr const char* kClassName = "KXModelSound";

  explicit KXModelSound(const std::string& name);
  // The music stops when this sound is it; otherwise its file leaves the audio engine's cache.
  ~KXModelSound() override;

  // Where the mute flags come from (saved progress); both answer false until set. Empty functions
  // restore that.
  static void setMuteSources(std::function<bool()> effectsMuted, std::function<bool()> musicMuted);

  // "data/sounds/KXModelSound_ID<id>.<fileFormat>".
  std::string filePath() const;
  const std::string& fileFormat() const { return m_fileFormat; }
  // A plain extension only (letters and digits, at most 8): anything else is refused with a log line,
  // so the file name never leaves the sounds folder.
  bool setFileFormat(const std::string& format);

  // Plays the file as an effect and answers its audio id; -1, playing nothing, while effects are
  // muted. A non-looping playback's id returns to -1 when it ends by itself.
  int playEffect(bool loop);
  // Plays the file as the background music, stopping every other sound's music first. While music is
  // muted nothing plays, but the sound stays marked as the music (the sound controller restarts it
  // when music is unmuted). Does nothing while the sound is marked playing.
  void playMusic(bool loop);
  // Stops that playback (a negative id: the last effect's, which is then forgotten) and the music when
  // this sound is the music.
  void stop(int audioId);
  // The last effect, when it loops, ends after its current pass.
  void stopLooping();
  // A negative id stands for the last effect. Volume 0 to 1.
  void setVolume(int audioId, float volume);
  float volume(int audioId) const;
  // Every sound that is the music stops it and its last effect.
  static void stopAllMusic();

  int audioId() const { return m_audioId; }
  bool isMusic() const { return m_isMusic; }
  bool isMusicLooping() const { return m_musicLoop; }
  bool isPlaying() const { return m_playing; }

  // "fileFormat" when present.
  void loadAttributes(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveAttributes() const override;

 protected:
  static bool effectsMuted();
  static bool musicMuted();
  // When that playback ends by itself, the last effect's id is forgotten if it is still that one.
  void forgetWhenFinished(int audioId);

  std::string m_fileFormat = "mp3";
  int m_audioId = -1;  // the effect playback started last; -1 for none
  bool m_isMusic = false;
  bool m_playing = false;
  bool m_musicLoop = false;
  // Finish handlers hold a weak reference: a playback that ends after the model is gone finds nobody.
  std::shared_ptr<KXModelSound*> m_self;
};
