#pragma once
// A game field built in code for the field's tests: a game screen "Field" with its screen flow (a menu,
// the HUD and a pause screen), level sections of box units and linkers, units the asset-object
// factory makes as plain asset objects (dynamic on request) and characters it makes as controlled
// asset objects.

#include <box2d/box2d.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/CCGeometry.h"
#include "runtime/flow/KXPControlledCharacter.h"
#include "runtime/objects/KXPObjectAsset.h"
#include "runtime/objects/KXPObjectAssetFactory.h"
#include "tests/runtime/screens/ScreenTestSupport.h"

class KXModelAssetCharacter;
class KXModelLevelSection;
class KXModelLinker;
class KXModelObjectAssetCharacter;
class KXModelObjectAssetUnit;
class KXModelScreenScene;
class KXPScreenScene;

namespace field_testing {

// What the factory makes of a unit model in these tests: a solid plain asset object of kind 2, whose
// body turns dynamic when its model is in dynamicModels. It counts the instances alive and its updates.
class FieldUnit : public KXPObjectAsset {
 public:
  static FieldUnit* create(KXModelObjectAsset* model);
  explicit FieldUnit(KXModelObjectAsset* model);
  ~FieldUnit() override;

  void createPhysicsBody(KXPPhysicsHost* field, bool allowBodiless) override;
  void update(float dt) override;
  void beginContact(KXPObjectAsset* other, b2Contact* contact, bool fromPhysics) override;
  using KXPObjectAsset::setCollisionType;
  using KXPObjectAsset::setDestroyType;
  using KXPObjectAsset::setLinearMovement;
  using KXPObjectAsset::setObjectType;

  int updates = 0;
  float lastDt = -1.0f;
  // Runs inside the contact's begin (from the physics step).
  std::function<void(FieldUnit* self, KXPObjectAsset* other)> onContact;

  static std::set<const KXModel*> dynamicModels;
  static int alive;
};

// A character the factory makes: an asset object of kind 1 that the input controller controls. It
// dies by setState(4).
class FieldCharacter : public KXPObjectAsset, public KXPControlledCharacter {
 public:
  static FieldCharacter* create(KXModelObjectAsset* model);
  explicit FieldCharacter(KXModelObjectAsset* model);

  KXPObject* characterObject() override { return this; }
  void jump() override { calls.push_back("jump"); }
  void endJump() override { calls.push_back("endJump"); }
  void startLeanLeft() override {}
  void stopLeanLeft() override {}
  void startLeanRight() override {}
  void stopLeanRight() override {}
  void setShooting(bool shooting) override { (void)shooting; }
  void setMoveInput(float x, float y) override { moveInput = cc::CCPoint(x, y); }
  void addMoveInput(float x, float y) override { (void)x, (void)y; }
  void setMoveInputX(float x) override { moveInput.x = x; }
  void setMoveInputY(float y) override { moveInput.y = y; }
  void teleport(const cc::CCPoint& position) override;
  bool isFixedPosition() const override { return false; }
  cc::CCPoint targetPosition() const override { return getPosition(); }
  void setTargetPosition(const cc::CCPoint& position) override { (void)position; }
  void setInvincible(bool invincible) override { (void)invincible; }
  const KXModelAsset* characterAsset() const override;

  std::vector<std::string> calls;
  cc::CCPoint moveInput;
};

class FieldTest : public screen_testing::ScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // ---- the document
  // The game screen "Field" (with a scene node linking "UI" to "HUD" and "Pause" to "Pause"), the
  // menu "Menu" whose "Play" leads to the field and the HUD's "Pause" to the pause screen, whose
  // "Back" leads back to the HUD. Made once; later calls answer it.
  KXModelScreenScene* field();
  // A section of the field: width, distance range (end -1: open) and flags.
  KXModelLevelSection* section(float width, float start = 0.0f, float end = -1.0f, bool initSection = false,
                               bool muted = false, bool solo = false);
  // A unit of a box obstacle w x h (points) at the position in the section.
  KXModelObjectAssetUnit* unit(KXModelLevelSection* section, const cc::CCPoint& position, float width = 40.0f,
                               float height = 40.0f, bool dynamic = false);
  // The character asset (one, with a box shape) and a placement of it in the section.
  KXModelObjectAssetCharacter* character(KXModelLevelSection* section, const cc::CCPoint& position);
  KXModelAssetCharacter* characterAsset();
  KXModelLinker* linker(KXModelLevelSection* section, KXModel* a, KXModel* b, float speed = 0.0f, float torque = 200.0f,
                        bool buttonActivated = false);

  // ---- running
  // The field on show with the HUD overlay (or none for uiKey ""); its level has started.
  KXPScreenScene* play(const std::string& uiKey = "HUD");
  // Frames of dt seconds.
  static void frames(int count, float dt = 1.0f / 60.0f);
  // The camera's runtime objects playing the model, in camera order.
  static std::vector<KXPObject*> objectsOf(const KXPScreenScene* field, const KXModel* model);
  static KXPObject* objectOf(const KXPScreenScene* field, const KXModel* model);
  static int bodyCount(const KXPScreenScene* field);
  static int jointCount(const KXPScreenScene* field);

 private:
  KXModelScreenScene* m_field = nullptr;
  KXModelAssetCharacter* m_characterAsset = nullptr;
  KXPObjectAssetFactory::Maker m_unitMaker;
  KXPObjectAssetFactory::Maker m_characterMaker;
};

}  // namespace field_testing
