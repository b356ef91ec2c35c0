/*
 * Holds the context flag, the context counter and the draw count that the rest of the layer reads.
 */
#include "engine/gl/CCGL.h"

namespace cc {

unsigned int g_uNumberOfDraws = 0;

namespace {
bool s_contextAvailable = false;
unsigned int s_contextGeneration = 0;
}  // namespace

bool ccGLContextAvailable() { return s_contextAvailable; }

unsigned int ccGLContextGeneration() { return s_contextGeneration; }

void ccGLSetContextAvailable(bool available) {
  // Only a change from false to true counts as a new context.
  if (available && !s_contextAvailable) ++s_contextGeneration;
  s_contextAvailable = available;
}

}  // namespace cc
