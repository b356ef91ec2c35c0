#pragma once
// Stand-ins for what the runtime classes under test reach: a controlled character, a spawn-trigger
// listener, an action subscriber and a screen that records its keypad and highlight calls.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "runtime/flow/KXPActionListener.h"
#include "runtime/flow/KXPControlledCharacter.h"
#include "runtime/flow/KXPInputScreen.h"
#include "runtime/objects/KXPObject.h"
#include "runtime/screens/KXPScreen.h"

class b2Body;
class KXModelAsset;

namespace runtime_testing {

// Records the calls the input controller makes, by name ("jump", "endJump", ...).
class FakeCharacter : public KXPObject, public KXPControlledCharacter {
 public:
  static FakeCharacter* create();

  KXPObject* characterObject() override { return this; }
  void jump() override { calls.push_back("jump"); }
  void endJump() override { calls.push_back("endJump"); }
  void startLeanLeft() override { calls.push_back("startLeanLeft"); }
  void stopLeanLeft() override { calls.push_back("stopLeanLeft"); }
  void startLeanRight() override { calls.push_back("startLeanRight"); }
  void stopLeanRight() override { calls.push_back("stopLeanRight"); }
  void setShooting(bool shooting) override { calls.push_back(shooting ? "shoot" : "stopShooting"); }
  void setMoveInput(float x, float y) override { moveInput = cc::CCPoint(x, y); }
  void addMoveInput(float x, float y) override { analogInput = analogInput + cc::CCPoint(x, y); }
  void setMoveInputX(float x) override { moveInput.x = x; }
  void setMoveInputY(float y) override { moveInput.y = y; }
  void teleport(const cc::CCPoint& position) override {
    setPosition(position);
    ++teleports;
  }
  bool isFixedPosition() const override { return fixedPosition; }
  cc::CCPoint targetPosition() const override { return target; }
  void setTargetPosition(const cc::CCPoint& position) override { target = position; }
  void setInvincible(bool on) override { invincible = on; }
  const KXModelAsset* characterAsset() const override { return asset; }
  void update(float dt) override {
    (void)dt;
    ++updates;
  }
  void useBody(b2Body* physicsBody) { setBody(physicsBody); }

  std::vector<std::string> calls;
  cc::CCPoint moveInput;
  cc::CCPoint analogInput;
  cc::CCPoint target;
  bool fixedPosition = false;
  bool invincible = true;
  int teleports = 0;
  int updates = 0;
  const KXModelAsset* asset = nullptr;
};

// Records its triggers; an optional step runs inside the call.
class FakeListener : public KXPActionListener {
 public:
  void setSpawnTriggered(bool triggered) override {
    calls.push_back(triggered);
    if (onCalled) onCalled();
  }
  std::vector<bool> calls;
  std::function<void()> onCalled;
};

// Counts the senders it is called with; an optional step runs inside the call.
class FakeSubscriber : public cc::CCObject {
 public:
  void heard(cc::CCObject* sender) {
    senders.push_back(sender);
    if (onHeard) onHeard();
  }
  std::vector<cc::CCObject*> senders;
  std::function<void()> onHeard;
};

// A screen that records what the input controller asks of it.
class FakeScreen : public KXPScreen {
 public:
  static FakeScreen* create();
  void keyBackClicked() override { calls.push_back("back"); }
  void onKeyDown(int keyCode) override { calls.push_back("down " + std::to_string(keyCode)); }
  void onKeyUp(int keyCode) override { calls.push_back("up " + std::to_string(keyCode)); }
  void pressHilightButton() override { calls.push_back("press"); }
  void moveHilight(int code) override { calls.push_back("move " + std::to_string(code)); }
  std::vector<std::string> calls;
};

}  // namespace runtime_testing
