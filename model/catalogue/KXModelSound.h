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

  std::string m_fileFormat = "mp3";
  int m_audioId = -1;  // the effect playback started last; -1 for none
  bool m_isMusic = false;
  bool m_playing = false;
  bool m_musicLoop = false;
  // Finish handlers hold a weak reference: a playback that ends after the model is gone finds nobody.
  std::shared_ptr<KXModelSound*> m_self;
};
