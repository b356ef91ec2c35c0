#pragma once
// A fixture over another runtime fixture for tests whose objects play sounds: the audio engine's null
// backend (never the machine's sound card: sounds load but are never mixed), a game folder of its own
// as the resource root, and sound models whose files exist in it.

#include <cstdlib>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/CCFileUtils.h"
#include "model/catalogue/KXModelSound.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/support/TempFolder.h"

namespace runtime_testing {

template <class Base>
class WithSounds : public Base {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Base::SetUp();
    cc::AudioEngine::useNullBackend(true);
    cc::AudioEngine::clearRecords();
    cc::CCFileUtils::sharedFileUtils()->setResourceRoot(m_game.path());
  }
  void TearDown() override {
    cc::AudioEngine::end();
    cc::SimpleAudioEngine::end();
    cc::AudioEngine::useNullBackend(false);
    Base::TearDown();
  }
  // A sound model whose wav file of that length exists in the game folder.
  KXModelSound* sound(int milliseconds = 100) {
    auto* made = Base::template made<KXModelSound>();
    made->setFileFormat("wav");
    m_game.write(made->filePath(), "");  // makes the folders
    testing_support::writeWav(m_game.file(made->filePath()), milliseconds);
    return made;
  }

  testing_support::TempFolder m_game;
};

}  // namespace runtime_testing
