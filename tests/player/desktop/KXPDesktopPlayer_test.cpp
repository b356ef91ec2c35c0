#include "player/desktop/KXPDesktopPlayer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Written byte for byte: this C library's printf would read "%b" as a binary conversion.
TEST(DesktopPlayer, TheStartLineIsTheLiteralTextAndTheDigitWithoutALineEnd) {
  for (const bool started : {false, true}) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    KXPDesktopPlayer::writeSteamLine(out, started);
    std::rewind(out);
    char buffer[64] = {};
    const size_t length = std::fread(buffer, 1, sizeof buffer, out);
    std::fclose(out);
    EXPECT_EQ(std::string(buffer, length), started ? "Steam Started: %b1" : "Steam Started: %b0");
  }
}
