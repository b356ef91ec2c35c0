/*
 * Plays one music track at a time through the shared audio device, which is acquired on the first
 * load and released with the engine. The loaded track is kept under its full path, so playing the
 * same file again restarts it without loading. The playing and paused flags are the engine's own
 * account of the track, brought up to date by requests and by end reports that
 * AudioEngine::processEvents passes on.
 */
#include "engine/audio/SimpleAudioEngine.h"

#include "engine/audio/detail/AudioDevice.h"
#include "engine/audio/detail/AudioShared.h"
#include "engine/platform/CCFileUtils.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

SimpleAudioEngine* s_engine = nullptr;

}  // namespace

namespace detail {

void musicEnded(unsigned int generation) {
  // A report that arrives after end() is dropped and does not create the engine again.
  if (s_engine != nullptr) s_engine->musicEnded(generation);
}

void stopMusicForBackendSwitch() {
  if (s_engine != nullptr) s_engine->stopBackgroundMusic(false);
}

}  // namespace detail

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
  if (s_engine == nullptr) s_engine = new SimpleAudioEngine();
  return s_engine;
}

void SimpleAudioEngine::end() {
  delete s_engine;
  s_engine = nullptr;
}

SimpleAudioEngine::~SimpleAudioEngine() {
  // The track goes first: it is freed through the device, which the release may delete.
  freeMusic();
  if (m_pDevice != nullptr) detail::AudioDevice::release();
}

detail::AudioDevice* SimpleAudioEngine::device() {
  if (m_pDevice == nullptr) m_pDevice = detail::AudioDevice::acquire();
  return m_pDevice;
}

void SimpleAudioEngine::freeMusic() {
  // A loaded track implies an acquired device, so the calls below need no check of it.
  if (m_pMusic == nullptr) return;
  // A track is freed only once it is halted.
  if (m_bPlaying) m_pDevice->haltMusic();
  m_bPlaying = false;
  m_bPaused = false;
  m_pDevice->freeMusic(m_pMusic);
  m_pMusic = nullptr;
  m_sMusicKey.clear();
}

void SimpleAudioEngine::playBackgroundMusic(const char* path, bool loop) {
  const std::string given = path != nullptr ? path : "";
  if (given.empty()) {
    debugLog("[SimpleAudioEngine] playBackgroundMusic without a file");
    stopBackgroundMusic(false);
    return;
  }
  const std::string key = CCFileUtils::sharedFileUtils()->fullPathForFilename(given);
  // A new file frees the old track before loading, so a failed load leaves none. The replaced
  // track gets no stop record.
  if (m_pMusic == nullptr || key != m_sMusicKey) {
    freeMusic();
    m_pMusic = device()->loadMusic(key, given);
    if (m_pMusic == nullptr) return;
    m_sMusicKey = key;
  }
  m_sMusicPath = given;
  m_bLoop = loop;
  m_bPaused = false;
  m_bPlaying = m_pDevice->playMusic(m_pMusic, loop, m_fVolume);
  if (m_bPlaying) detail::recordAudio(AudioRecord::kMusicPlay, -1, given, loop, m_fVolume);
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
  // Playing implies that the device exists. With nothing playing no stop is recorded, but the data
  // may still be freed.
  if (m_bPlaying) {
    m_pDevice->haltMusic();
    m_bPlaying = false;
    m_bPaused = false;
    detail::recordAudio(AudioRecord::kMusicStop, -1, m_sMusicPath, m_bLoop, m_fVolume);
  }
  if (releaseData) freeMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
  if (!m_bPlaying || m_bPaused) return;
  m_bPaused = true;
  m_pDevice->pauseMusic();
  detail::recordAudio(AudioRecord::kMusicPause, -1, m_sMusicPath, m_bLoop, m_fVolume);
}

void SimpleAudioEngine::resumeBackgroundMusic() {
  if (!m_bPlaying || !m_bPaused) return;
  m_bPaused = false;
  m_pDevice->resumeMusic();
  detail::recordAudio(AudioRecord::kMusicResume, -1, m_sMusicPath, m_bLoop, m_fVolume);
}

void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
  m_fVolume = detail::clampedVolume(volume, m_fVolume, "SimpleAudioEngine");
  // Without a device the volume is only remembered; playMusic hands it over at the next start.
  if (m_pDevice != nullptr) m_pDevice->setMusicVolume(m_fVolume);
  detail::recordAudio(AudioRecord::kMusicVolume, -1, m_sMusicPath, m_bLoop, m_fVolume);
}

void SimpleAudioEngine::endBackgroundMusic() {
  if (m_bPlaying) m_pDevice->endMusic();
}

void SimpleAudioEngine::musicEnded(unsigned int generation) {
  // A report from before the latest start or halt has an older generation and is ignored.
  if (!m_bPlaying || m_pDevice == nullptr || generation != m_pDevice->musicGeneration()) return;
  if (m_bLoop) {
    // Only the null backend and the test entry end a looping track: it goes on from the start.
    m_bPlaying = m_pDevice->playMusic(m_pMusic, true, m_fVolume);
    // The restart would sound, so a paused track is paused again.
    if (m_bPaused) m_pDevice->pauseMusic();
    return;
  }
  m_bPlaying = false;
  m_bPaused = false;
  detail::recordAudio(AudioRecord::kMusicFinished, -1, m_sMusicPath, false, m_fVolume);
}

}  // namespace cc
