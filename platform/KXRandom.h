#pragma once

// The project's pseudo-random generator. Game formulas divide its draws by 32767 and take them modulo
// small numbers, and several of them depend on the order of the draws, so every draw of game logic goes
// through here and never through the C library's rand(), whose range on this platform is far larger.
// The engine layer's own randomness (particles) uses a generator of its own.

constexpr int kKXRandMax = 32767;

// Next draw, uniform in 0..kKXRandMax.
int kxRand();

// Restarts the sequence; the program seeds it from the clock at launch. Before any seeding the
// generator behaves as if seeded with 1.
void kxSrand(unsigned int seed);
