/*
 * Plays one sound file through either of two engines: AudioEngine for effects, addressed by audio
 * id, and SimpleAudioEngine for the single background music. m_isMusic records which role the
 * sound took last and decides what stop and the destructor act on, while m_audioId follows only
 * the latest effect. Starting music first silences the sounds marked as music, and both ways of
 * playing ask the mute sources before they start anything.
 */
#include "model/catalogue/KXModelSound.h"

#include <cctype>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace {

constexpr size_t kLongestExtension = 8;

std::function<bool()>& effectsMuteSource() {
  // Built on first use, so a source can be set during static initialization of another unit.
  static std::function<bool()> source;
  return source;
}

std::function<bool()>& musicMuteSource() {
  static std::function<bool()> source;
  return source;
}

bool isPlainExtension(const std::string& format) {
  if (format.empty() || format.size() > kLongestExtension) return false;
  for (const char c : format) {
    // The cast matters: isalnum is undefined for a negative char, which bytes above 127 can be.
    // "ogg" passes, while "tar.gz" fails on its dot.
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  }
  return true;
}

}  // namespace

// m_self owns a small cell holding the pointer, not the model itself. It goes away with the model,
// and the weak references in finish handlers then expire.
KXModelSound::KXModelSound(const std::string& name)
    : KXModel(kClassName, name), m_self(std::make_shared<KXModelSound*>(this)) {}

KXModelSound::~KXModelSound() {
  if (m_isMusic) {
    SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(true);
  } else {
    AudioEngine::uncache(filePath());
  }
}

void KXModelSound::setMuteSources(std::function<bool()> effectsMuted, std::function<bool()> musicMuted) {
  effectsMuteSource() = std::move(effectsMuted);
  musicMuteSource() = std::move(musicMuted);
}

// An unset source is tested first because calling an empty std::function throws.
bool KXModelSound::effectsMuted() { return effectsMuteSource() && effectsMuteSource()(); }

bool KXModelSound::musicMuted() { return musicMuteSource() && musicMuteSource()(); }

std::string KXModelSound::filePath() const {
  return "data/sounds/KXModelSound_ID" + std::to_string(static_cast<int>(id())) + "." + m_fileFormat;
}

bool KXModelSound::setFileFormat(const std::string& format) {
  if (!isPlainExtension(format)) {
    debugLog("[KXModelSound] - %s: file format \"%s\" is not a plain extension; kept \"%s\"",
             kx_document::describe(*this).c_str(), format.c_str(), m_fileFormat.c_str());
    return false;
  }
  m_fileFormat = format;
  return true;
}

void KXModelSound::loadAttributes(const CCDictionary* entry) {
  KXModel::loadAttributes(entry);
  // A missing or refused format leaves the current one, "mp3" on a new sound.
  if (kx_document::isPresent(entry, "fileFormat")) setFileFormat(entry->valueForKey("fileFormat")->m_sString);
}

CCDictionary* KXModelSound::saveAttributes() const {
  CCDictionary* entry = KXModel::saveAttributes();
  kx_catalogue::setText(entry, "fileFormat", m_fileFormat);
  return entry;
}

void KXModelSound::forgetWhenFinished(int audioId) {
  if (audioId < 0) return;
  std::weak_ptr<KXModelSound*> self = m_self;
  AudioEngine::setFinishCallback(audioId, [self](int finished, const std::string&) {
    // The ids are compared because a newer effect may have started: when playback 4 ends while
    // m_audioId is 5, the 5 stays.
    const std::shared_ptr<KXModelSound*> sound = self.lock();
    if (sound != nullptr && (*sound)->m_audioId == finished) (*sound)->m_audioId = -1;
  });
}

int KXModelSound::playEffect(bool loop) {
  if (effectsMuted()) return -1;
  if (m_isMusic) {
    m_isMusic = false;
    SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(true);
  }
  m_audioId = AudioEngine::play2d(filePath(), loop, 1.0f, nullptr);
  m_playing = true;
  // A loop does not end by itself, so it gets its finish handler only in stopLooping. An earlier
  // playback is not stopped here; it merely stops being the last effect.
  if (!loop) forgetWhenFinished(m_audioId);
  return m_audioId;
}

void KXModelSound::playMusic(bool loop) {
  if (m_playing) return;
  stopAllMusic();
  m_isMusic = true;
  m_playing = true;
  m_musicLoop = loop;
  // When muted, the role and the loop choice set above remain, so the music can be started again
  // later with the same settings.
  if (musicMuted()) {
    m_playing = false;
    return;
  }
  if (m_audioId >= 0) {
    m_audioId = -1;
    AudioEngine::uncache(filePath());
  }
  stopAllMusic();
  SimpleAudioEngine* music = SimpleAudioEngine::sharedEngine();
  music->stopBackgroundMusic(true);
  music->playBackgroundMusic(filePath().c_str(), loop);
}

void KXModelSound::stop(int audioId) {
  int stopped = audioId;
  if (audioId < 0) {
    stopped = m_audioId;
    if (m_audioId >= 0) m_audioId = -1;
  } else {
    m_audioId = -1;
  }
  // Every negative id reaches the engine as -1. m_isMusic is left as it is, since it tells the
  // role and not whether anything is heard.
  AudioEngine::stop(stopped < 0 ? -1 : stopped);
  m_playing = false;
  if (m_isMusic) SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(true);
}

void KXModelSound::stopLooping() {
  if (m_audioId == -1 || !AudioEngine::isLoop(m_audioId)) return;
  // The handler goes on before the loop flag is cleared, so the end of the last pass is reported
  // and the id returns to -1.
  forgetWhenFinished(m_audioId);
  AudioEngine::setLoop(m_audioId, false);
}

void KXModelSound::setVolume(int audioId, float volume) {
  AudioEngine::setVolume(audioId < 0 && m_audioId >= 0 ? m_audioId : audioId, volume);
}

float KXModelSound::volume(int audioId) const { return AudioEngine::getVolume(audioId < 0 ? m_audioId : audioId); }

void KXModelSound::stopAllMusic() {
  for (KXModel* model : KXModelController::sharedInstance()->modelsOfClass(kClassName)) {
    KXModelSound* sound = dynamic_cast<KXModelSound*>(model);
    // The mark survives being stopped; within this class only playEffect clears it.
    if (sound == nullptr || !sound->m_isMusic) continue;
    AudioEngine::stop(sound->m_audioId >= 0 ? sound->m_audioId : -1);
    sound->m_audioId = -1;
    sound->m_playing = false;
    SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(true);
  }
}
