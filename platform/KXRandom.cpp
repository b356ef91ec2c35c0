#include "platform/KXRandom.h"

#include <cstdint>

namespace {
std::uint32_t g_state = 1;
}

int kxRand() {
  // A linear congruential generator taking 15 bits from the high half of its state.
  g_state = g_state * 214013u + 2531011u;
  return static_cast<int>((g_state >> 16) & 0x7fffu);
}

void kxSrand(unsigned int seed) { g_state = seed; }
