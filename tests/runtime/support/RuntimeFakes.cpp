/*
 * Creates the fake character and screen initialised and autoreleased, so a test keeping one past a
 * pool drain must retain it.
 */
#include "tests/runtime/support/RuntimeFakes.h"

namespace runtime_testing {

FakeCharacter* FakeCharacter::create() {
  FakeCharacter* character = new FakeCharacter();
  character->init();
  character->autorelease();
  return character;
}

FakeScreen* FakeScreen::create() {
  FakeScreen* screen = new FakeScreen();
  screen->init();
  screen->autorelease();
  return screen;
}

}  // namespace runtime_testing
