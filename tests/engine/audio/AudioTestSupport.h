#pragma once

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "tests/engine/support/EngineFixture.h"
#include "tests/support/TempFolder.h"

namespace testing_support {

// A 16-bit mono PCM WAV of a 440 Hz tone lasting milliseconds (0 gives a file with no samples).
inline void writeWav(const std::string& path, int milliseconds, int rate = 22050) {
  const std::uint32_t samples = static_cast<std::uint32_t>(rate) * static_cast<std::uint32_t>(milliseconds) / 1000;
  const std::uint32_t dataBytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&out](std::uint16_t v) {
    out.put(static_cast<char>(v & 0xFF));
    out.put(static_cast<char>(v >> 8));
  };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (std::uint32_t i = 0; i < samples; ++i) {
    const double value = std::sin(2.0 * 3.14159265358979 * 440.0 * i / rate) * 8000.0;
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
  }
}

// A headless engine whose sounds go to SDL's dummy driver, with the null backend (nothing mixed; ends
// come only from the test) unless a test asks for the real mixer. Both audio engines end afterwards.
class AudioTest : public HeadlessEngine {
 protected:
  void SetUp() override {
    // Never the machine's sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HeadlessEngine::SetUp();
    cc::AudioEngine::useNullBackend(nullBackend());
    cc::AudioEngine::clearRecords();
  }
  void TearDown() override {
    cc::AudioEngine::end();
    cc::SimpleAudioEngine::end();
    cc::AudioEngine::useNullBackend(false);
    HeadlessEngine::TearDown();
  }
  virtual bool nullBackend() const { return true; }

  // Steps frames until done() or about three seconds have passed; the mixer runs in real time.
  static bool frameUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 600; ++i) {
      director()->stepFrame(0.0f);
      if (done()) return true;
      SDL_Delay(5);
    }
    return false;
  }

  std::string wav(const std::string& name, int milliseconds) {
    writeWav(folder.file(name), milliseconds);
    return folder.file(name);
  }
  static std::string fixture(const std::string& name) {
    return std::string(GP_ENGINE_FIXTURES) + "/audio/fixtures/" + name;
  }

  TempFolder folder;
};

}  // namespace testing_support
