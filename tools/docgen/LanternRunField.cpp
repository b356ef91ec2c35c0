// The example game's assets and game field: the two runners, the obstacles and creatures, the
// pick-ups, and the three level sections that place them.

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/catalogue/KXComponentEvent.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelAssetPowerup.h"
#include "model/catalogue/KXModelCircle.h"
#include "model/catalogue/KXModelComponentCharacterGameplaySettings.h"
#include "model/catalogue/KXModelComponentCharacterIcon.h"
#include "model/catalogue/KXModelComponentDamage.h"
#include "model/catalogue/KXModelComponentDeletionThreshold.h"
#include "model/catalogue/KXModelComponentForcedMovement.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelComponentIsoJump.h"
#include "model/catalogue/KXModelComponentMotor.h"
#include "model/catalogue/KXModelComponentMove.h"
#include "model/catalogue/KXModelComponentRotationMapper.h"
#include "model/catalogue/KXModelComponentSlide.h"
#include "model/catalogue/KXModelComponentSpawner.h"
#include "model/catalogue/KXModelComponentWakeup.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelObjectAsset.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetFlag.h"
#include "model/catalogue/KXModelObjectAssetGatekeeper.h"
#include "model/catalogue/KXModelObjectAssetLight.h"
#include "model/catalogue/KXModelObjectAssetLogic.h"
#include "model/catalogue/KXModelObjectAssetMirror.h"
#include "model/catalogue/KXModelObjectAssetParticles.h"
#include "model/catalogue/KXModelObjectAssetParticlesEmitter.h"
#include "model/catalogue/KXModelObjectAssetPath.h"
#include "model/catalogue/KXModelObjectAssetPowerup.h"
#include "model/catalogue/KXModelObjectAssetScreenJump.h"
#include "model/catalogue/KXModelObjectAssetTeleport.h"
#include "model/catalogue/KXModelObjectAssetTrail.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelObjectInstance.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXModelLinker.h"
#include "model/core/KXPAttributeAnimation.h"
#include "model/core/KXPAttributeAsset.h"
#include "model/core/KXPAttributeGradient.h"
#include "model/core/KXPAttributeParticlesEmitters.h"
#include "model/core/KXPAttributeShape.h"
#include "model/core/KXPAttributeSound.h"
#include "model/core/KXPAttributeSprite.h"
#include "tools/docgen/DocumentBuilder.h"
#include "tools/docgen/GameAssets.h"
#include "tools/docgen/LanternRun.h"

namespace docgen {

namespace {

// Art pixels to points of the design frame, for lengths along the gameplay direction.
float designLength(float artPixels) { return artPixels * kArtScale; }

std::string rectText(float x, float y, float width, float height) {
  char text[96];
  std::snprintf(text, sizeof text, "{{%.4f,%.4f},{%.4f,%.4f}}", static_cast<double>(x), static_cast<double>(y),
                static_cast<double>(width), static_cast<double>(height));
  return text;
}

// Every section is this long; the next one starts where it ends.
constexpr float kSectionWidth = 2560;  // art pixels
// The top of the ground tiles, and where a runner or a creature standing on it has its centre.
constexpr float kGroundTop = 62;
constexpr float kStanding = kGroundTop + 40;

// Units of the game field: bodies move in metres per second at 20 points per metre; the view scrolls
// by the game speed in points per 1/60 s step; one step per frame at 60 frames per second.
constexpr float kPointsPerMetre = 20;
constexpr float kStepsPerSecond = 60;
constexpr float kGravity = -50;  // metres per second squared: 1000 points per second squared

// The runner's pace: the forced movement pushes the runner up to its "Max Speed", and the view
// scrolls at the same pace, 360 points a second, so the runner keeps its place in the frame.
constexpr float kRunSpeed = 18;                                              // metres per second
constexpr float kViewSpeed = kRunSpeed * kPointsPerMetre / kStepsPerSecond;  // points per step
// While the jump is held (at most "Jump Timeout", 0.25 s) the runner rises at twice the jump force;
// then it flies free: a tap clears a gloom, a held jump rises about 110 points and carries about 360
// points along, a second jump in the air goes as high again.
constexpr float kJumpForce = 7;  // metres per second
// The star's dash: half as fast again, and the view with it.
constexpr float kDashSpeed = 27;  // metres per second
constexpr float kDashViewSpeed = kDashSpeed * kPointsPerMetre / kStepsPerSecond;

// Fixed movement of units, in points per 1/32 s.
constexpr float kMothFlight = -4;   // 128 points a second
constexpr float kSparkFlight = -8;  // 256 points a second
// Physics movement, in metres per second: the gloom creeps at 40 points a second.
constexpr float kGloomWalk = -2;
// Seconds between the copies of the spawners.
constexpr float kMothNestInterval = 1.5f;
constexpr float kSparkInterval = 2;
// Radians per second (a turn in ten seconds), clockwise.
constexpr float kWheelTurn = -0.6f;

// The names the HUD's swipe control goes by in the components' trigger keys.
const char* const kSwipe = "Swipe";

void setAnimation(KXModel& model, const std::string& attribute, KXModelAnimation* animation) {
  DocumentBuilder::attribute<KXPAttributeAnimation>(model, attribute).setAnimation(animation);
}

void setSound(KXModel& model, const std::string& attribute, KXModel* sound) {
  DocumentBuilder::setSound(model, attribute, sound);
}

// A circle around the picture in place of the asset's polygon.
void useCircle(KXModelAsset& asset, const KXModelSpriteContainer* container) {
  KXModel* circle = KXPAttributeShape::makeShape(KXPAttributeShape::kCircle);
  KXModelAsset::fitShapeToSprites(container, dynamic_cast<KXModelPolygon*>(circle));
  asset.collisionShapeAttribute()->setShape(circle);
  circle->release();
  DocumentBuilder::changed(asset, *asset.collisionShapeAttribute());
}

// The bounding box of a shape's points, which must have one.
struct Box {
  float left, right, bottom, top;
};
Box boxOf(const KXModelPolygon& shape) {
  Box box{shape.pointAt(0).x, shape.pointAt(0).x, shape.pointAt(0).y, shape.pointAt(0).y};
  for (const cc::CCPoint& point : shape.points()) {
    box.left = std::min(box.left, point.x);
    box.right = std::max(box.right, point.x);
    box.bottom = std::min(box.bottom, point.y);
    box.top = std::max(box.top, point.y);
  }
  return box;
}

// The lower part of a shape's bounding box, as tall as that fraction of it: what stays of a runner
// that slides.
void lowerPartOf(const KXModelPolygon& shape, float fraction, KXModelPolygon& into) {
  if (shape.isEmpty()) fail("a shape without points has no lower part");
  const auto [left, right, bottom, top] = boxOf(shape);
  const float height = (top - bottom) * fraction;
  into.clearPoints();
  into.makeShape(cc::CCSize(right - left, height), cc::CCPoint(-(left + right) / 2, -(bottom + height / 2)));
}

// The shape's bounding box with its corners cut off (eight points, in the same turn as a box): a
// runner with square corners catches on the seam of two ground tiles it reaches slowly, after pushing
// a crate or landing short, and stands there for good while the forced movement pushes it into the
// edge; cut corners glide over the seams.
void cutCorners(KXModelPolygon& shape) {
  if (shape.isEmpty()) fail("a shape without points has no corners to cut");
  const auto [left, right, bottom, top] = boxOf(shape);
  const float cut = std::min(right - left, top - bottom) * 0.2f;
  shape.clearPoints();
  for (const cc::CCPoint& point :
       {cc::CCPoint(left + cut, bottom), cc::CCPoint(right - cut, bottom), cc::CCPoint(right, bottom + cut),
        cc::CCPoint(right, top - cut), cc::CCPoint(right - cut, top), cc::CCPoint(left + cut, top),
        cc::CCPoint(left, top - cut), cc::CCPoint(left, bottom + cut)}) {
    shape.addPoint(point);
  }
  if (!shape.isConvex()) fail("a shape with its corners cut is not convex");
}

cc::ccColor4F color(float r, float g, float b, float a) { return cc::ccColor4F{r / 255, g / 255, b / 255, a / 255}; }

}  // namespace

template <class Component>
Component* LanternRun::component(const char* className, const std::string& name) {
  return m_builder.make<Component>(className, IdRange::kComponents, name);
}

template <class Object>
Object* LanternRun::assetObject(KXModelLevelSection& section, const char* className, const std::string& name,
                                KXModel* asset, Art at, float scale, int zDepth) {
  auto* object = m_place.placed<Object>(&section, className, name, at, scale, zDepth);
  if (asset != nullptr) {
    object->setAsset(asset);
    DocumentBuilder::changed(*object, *object->assetAttribute());
  }
  return object;
}

// ---------------------------------------------------------------------------------------------------
// Assets

KXModelAssetCharacter* LanternRun::character(const std::string& name, const std::string& hero,
                                             const std::string& icon) {
  auto* runner = m_builder.make<KXModelAssetCharacter>(KXModelAssetCharacter::kClassName, IdRange::kAssets, name);
  setAnimation(*runner, "Default Animation", animationOf(hero + "_idle"));
  setAnimation(*runner, "Move Animation", animationOf(hero + "_run"));
  setAnimation(*runner, "Jump Animation", animationOf(hero + "_jump"));
  setAnimation(*runner, "Defeated Animation", animationOf(hero + "_death"));
  setSound(*runner, "Jump Sound", m_assets.sound("jump"));
  setSound(*runner, "Defeated Sound", m_assets.sound("death"));
  KXModelAsset::fitShapeToSprites(m_assets.container(hero + "_idle"), runner->collisionShape());
  cutCorners(*runner->collisionShape());
  DocumentBuilder::setBool(*runner, "Cast Shadow", true);
  DocumentBuilder::setFloat(*runner, "Game Over Delay", 1.5f);
  DocumentBuilder::setFloat(*runner, "Camera Shake", 0.5f);

  auto* icons = component<KXModelComponentCharacterIcon>(KXModelComponentCharacterIcon::kClassName, name + " Icons");
  setAnimation(*icons, "Regular Icon", animationOf(icon));
  setAnimation(*icons, "Locked Icon", animationOf(icon + "_locked"));
  setAnimation(*icons, "Selected Icon", animationOf(icon + "_selected"));
  runner->addComponent(icons);

  // Always running at the view's pace, a jump and a second one in the air, no bounce on landing.
  auto* settings = component<KXModelComponentCharacterGameplaySettings>(
      KXModelComponentCharacterGameplaySettings::kClassName, name + " Gameplay");
  DocumentBuilder::setPoint(*settings, "Max Speed", cc::CCPoint(kRunSpeed, 0));
  DocumentBuilder::setPoint(*settings, "Bounce Force", cc::CCPoint(0, 0));
  DocumentBuilder::setPoint(*settings, "Jump Force", cc::CCPoint(0, kJumpForce));
  DocumentBuilder::setFloat(*settings, "Jump Timeout", 0.25f);
  DocumentBuilder::setFloat(*settings, "Jump Counter", 2);
  DocumentBuilder::setPoint(*settings, "Air Drag", cc::CCPoint(1, 1));
  DocumentBuilder::setBool(*settings, "Forced Movement", true);
  DocumentBuilder::setBool(*settings, "Fixed Rotation", true);
  runner->addComponent(settings);

  // Three hits, one life: the game-over overlay starts again from the start or from the checkpoint.
  auto* health = component<KXModelComponentHealth>(KXModelComponentHealth::kClassName, name + " Health");
  DocumentBuilder::setFloat(*health, "Health", 3);
  DocumentBuilder::setFloat(*health, "Lives", 1);
  setSound(*health, "Taking Damage Sound", m_assets.sound("hurt"));
  runner->addComponent(health);

  // Held down, the HUD's slide button keeps the runner low: its shape is the lower half of its own.
  auto* slide = component<KXModelComponentSlide>(KXModelComponentSlide::kClassName, name + " Slide");
  DocumentBuilder::setEnum(*slide, "Event", KXComponentEvent::kEventButton);
  lowerPartOf(*runner->collisionShape(), 0.5f, *slide->collisionShape());
  cutCorners(*slide->collisionShape());
  DocumentBuilder::changed(*slide, *slide->collisionShapeAttribute());
  setAnimation(*slide, "Animation", animationOf("slide_dust"));
  runner->addComponent(slide);
  return runner;
}

void LanternRun::characters() {
  m_assetModels.ember = character("Ember", "hero_ember", "character_icon_ember");
  // Ember leaps on a swipe up as on a held jump (also in the air): for a quarter of a second it
  // rises at twice the jump force, then flies free.
  auto* leap = component<KXModelComponentMove>(KXModelComponentMove::kClassName, "Ember Swipe Jump");
  DocumentBuilder::setEnum(*leap, "Event", KXComponentEvent::swipeKey(kSwipe, KXComponentEvent::kSwipeTop));
  DocumentBuilder::setPointY(*leap, "Linear Velocity", 2 * kJumpForce);
  DocumentBuilder::setEnum(*leap, "Mathematical Operation", KXModelComponentMove::kReplace);
  DocumentBuilder::setFloat(*leap, "Timeout", 0.25f);
  setAnimation(*leap, "Animation", animationOf("hero_ember_jump"));
  // With an animation the move swaps in its own shape: the runner's.
  KXModelAsset::fitShapeToSprites(m_assets.container("hero_ember_jump"), leap->collisionShape());
  cutCorners(*leap->collisionShape());
  DocumentBuilder::changed(*leap, *leap->collisionShapeAttribute());
  setSound(*leap, "Sound", m_assets.sound("jump"));
  m_assetModels.ember->addComponent(leap);

  m_assetModels.frost = character("Frost", "hero_frost", "character_icon_frost");
  DocumentBuilder::setEnum(*m_assetModels.frost, "Purchase Method", KXModelAssetCharacter::kInGameCurrency);
  DocumentBuilder::setFloat(*m_assetModels.frost, "Price", 500);
  // Frost's picture hops on a swipe up (twice in a row at most), about 70 points high, while the body
  // runs on below: a show, not a jump.
  auto* hop = component<KXModelComponentIsoJump>(KXModelComponentIsoJump::kClassName, "Frost Hop");
  DocumentBuilder::setEnum(*hop, "Event", KXComponentEvent::swipeKey(kSwipe, KXComponentEvent::kSwipeTop));
  DocumentBuilder::setPoint(*hop, "Jump Velocity", cc::CCPoint(0, 300));
  DocumentBuilder::setPoint(*hop, "Jump Gravity", cc::CCPoint(0, 1200));
  DocumentBuilder::setFloat(*hop, "Jump Duration", 0.7f);
  DocumentBuilder::setFloat(*hop, "Jump Timeout", 0.1f);
  DocumentBuilder::setFloat(*hop, "Jump Count", 2);
  setAnimation(*hop, "Animation", animationOf("hero_frost_jump"));
  setSound(*hop, "Jump Sound", m_assets.sound("jump"));
  setSound(*hop, "Double Jump Sound", m_assets.sound("jump"));
  m_assetModels.frost->addComponent(hop);
}

KXModelAssetObstacle* LanternRun::obstacle(const std::string& name, const std::string& picture, bool circle) {
  auto* asset = m_builder.make<KXModelAssetObstacle>(KXModelAssetObstacle::kClassName, IdRange::kAssets, name);
  asset->setIdleAnimation(animationOf(picture));
  if (circle) {
    useCircle(*asset, m_assets.container(picture));
  } else {
    KXModelAsset::fitShapeToSprites(m_assets.container(picture), asset->collisionShape());
    DocumentBuilder::changed(*asset, *asset->collisionShapeAttribute());
  }
  return asset;
}

void LanternRun::obstacles() {
  GameAssetModels& a = m_assetModels;
  a.ground = obstacle("Ground", "ground_middle", false);
  a.platform = obstacle("Platform", "platform_middle", false);
  // Runners jump up through platforms and land on them.
  a.platform->collisionShape()->setOneWayCollisionVector(cc::CCPoint(0, 1));
  DocumentBuilder::changed(*a.platform, *a.platform->collisionShapeAttribute());
  // A plank that its motor turns steadily about its middle.
  a.turningPlatform = obstacle("Wheel Platform", "platform_middle", false);
  auto* motor = component<KXModelComponentMotor>(KXModelComponentMotor::kClassName, "Wheel Motor");
  DocumentBuilder::setEnum(*motor, "Event", KXComponentEvent::kEventNone);
  DocumentBuilder::setFloat(*motor, "Angular Velocity", kWheelTurn);
  a.turningPlatform->addComponent(motor);
  a.crate = obstacle("Crate", "crate", false);
  a.spikes = obstacle("Spikes", "spikes", false);
  // A fall onto the spikes ends the run: they take the runner's three hits at once. With one hit a
  // runner that lands in a pit is hurt once, runs on into the pit's far side and stands there alive.
  auto* sting = component<KXModelComponentDamage>(KXModelComponentDamage::kClassName, "Spikes Damage");
  DocumentBuilder::setFloat(*sting, "Damage", 3);
  DocumentBuilder::setFloat(*sting, "Damage delay", 1);
  a.spikes->addComponent(sting);
  a.lampPost = obstacle("Lamp Post", "lamp_post", false);
  // What the teleports look like: they draw nothing of their own.
  a.portal = obstacle("Portal", "portal", false);

  // The gloom rolls towards the runner once it wakes, its walk frames following its roll; it bites,
  // and a shielded runner squashes it.
  a.gloom = obstacle("Gloom", "gloom_walk", true);
  setAnimation(*a.gloom, "Defeated Animation", animationOf("gloom_squashed"));
  setSound(*a.gloom, "Death Sound", m_assets.sound("death"));
  setSound(*a.gloom, "WakeUp Sound", m_assets.sound("hurt"));
  auto* walk = component<KXModelComponentMove>(KXModelComponentMove::kClassName, "Gloom Walk");
  DocumentBuilder::setEnum(*walk, "Event", KXComponentEvent::kEventStart);
  DocumentBuilder::setPointX(*walk, "Linear Velocity", kGloomWalk);
  // Rolling without slipping: the turn that goes with the speed on a circle of the gloom's size
  // (placed at the art scale).
  const auto* rim = dynamic_cast<const KXModelCircle*>(a.gloom->collisionShape());
  if (rim == nullptr || rim->radius() <= 0) fail("the gloom has no circle to roll on");
  const float radius = rim->radius() * kArtScale / kPointsPerMetre;
  DocumentBuilder::setFloat(*walk, "Angular Velocity", -kGloomWalk / radius);
  a.gloom->addComponent(walk);
  auto* roll = component<KXModelComponentRotationMapper>(KXModelComponentRotationMapper::kClassName, "Gloom Roll");
  setAnimation(*roll, "Animation", animationOf("gloom_walk"));
  a.gloom->addComponent(roll);
  auto* bite = component<KXModelComponentDamage>(KXModelComponentDamage::kClassName, "Gloom Damage");
  DocumentBuilder::setFloat(*bite, "Damage", 1);
  DocumentBuilder::setFloat(*bite, "Damage delay", 1);
  a.gloom->addComponent(bite);
  auto* gloomHealth = component<KXModelComponentHealth>(KXModelComponentHealth::kClassName, "Gloom Health");
  DocumentBuilder::setFloat(*gloomHealth, "Health", 1);
  setAnimation(*gloomHealth, "Taking Damage Anim.", animationOf("gloom_squashed"));
  a.gloom->addComponent(gloomHealth);

  // The moth flutters along and stings.
  a.moth = obstacle("Moth", "moth_fly", true);
  setSound(*a.moth, "Death Sound", m_assets.sound("death"));
  auto* sting2 = component<KXModelComponentDamage>(KXModelComponentDamage::kClassName, "Moth Damage");
  DocumentBuilder::setFloat(*sting2, "Damage", 1);
  DocumentBuilder::setFloat(*sting2, "Damage delay", 1.5f);
  a.moth->addComponent(sting2);

  // The sparks the old lamp on the bridge spits, at the height of a standing runner's head.
  a.spark = obstacle("Spark", "particle_spark", true);
  auto* burn = component<KXModelComponentDamage>(KXModelComponentDamage::kClassName, "Spark Damage");
  DocumentBuilder::setFloat(*burn, "Damage", 1);
  DocumentBuilder::setFloat(*burn, "Damage delay", 1);
  a.spark->addComponent(burn);
}

KXModelAssetPowerup* LanternRun::powerup(const std::string& name, const std::string& picture, const std::string& type) {
  auto* asset = m_builder.make<KXModelAssetPowerup>(KXModelAssetPowerup::kClassName, IdRange::kAssets, name);
  DocumentBuilder::setEnum(*asset, "Powerup Type", type);
  setAnimation(*asset, "Idle Animation", animationOf(picture));
  useCircle(*asset, m_assets.container(picture));
  setSound(*asset, "Start Sound", m_assets.sound("powerup"));
  return asset;
}

// The gameplay group replaces the values in force while the power-up lasts, every one of them; so
// each is written as the runners and the field have it, in the group's own scale (the power-up
// divides by it): what is not meant to change stays as it is.
void LanternRun::gameplayAsRunners(KXModelAssetPowerup& powerup) {
  DocumentBuilder::setPoint(powerup, "Max Speed", cc::CCPoint(kRunSpeed * KXModelAssetPowerup::kMaxSpeedScale, 0));
  DocumentBuilder::setPoint(powerup, "Gravity", cc::CCPoint(0, kGravity));
  DocumentBuilder::setPoint(powerup, "Jump Force", cc::CCPoint(0, kJumpForce * KXModelAssetPowerup::kJumpForceScale));
  DocumentBuilder::setFloat(powerup, "Jump Counter", 2);
  DocumentBuilder::setFloat(powerup, "Jump Timeout", 0.25f);
  DocumentBuilder::setBool(powerup, "Jump From Ground", false);
  DocumentBuilder::setFloat(powerup, "Right Lean Force", 0);
  DocumentBuilder::setFloat(powerup, "Left Lean Force", 0);
  DocumentBuilder::setFloat(powerup, "Game Speed Min", kViewSpeed * KXModelAssetPowerup::kGameSpeedScale);
  DocumentBuilder::setFloat(powerup, "Game Speed Max", kViewSpeed * KXModelAssetPowerup::kGameSpeedScale);
  DocumentBuilder::setFloat(powerup, "Speed Increase", 0);
  DocumentBuilder::setFloat(powerup, "Friction", 0);
  DocumentBuilder::setFloat(powerup, "Time Warp", 1 * KXModelAssetPowerup::kTimeWarpScale);
  DocumentBuilder::setFloat(powerup, "Velocity Drag", 1);
  DocumentBuilder::setFloat(powerup, "Rotation Drag", 1 * KXModelAssetPowerup::kRotationDragScale);
  DocumentBuilder::setPoint(powerup, "Bounce Force", cc::CCPoint(0, 0));
  DocumentBuilder::setFloat(powerup, "Bounce", 0);
  DocumentBuilder::setFloat(powerup, "Score Multiplier", 1);
  // Air drag 0 keeps the whole speed in the air (a character friction of 1).
  DocumentBuilder::setPoint(powerup, "Air Drag", cc::CCPoint(0, 0));
  DocumentBuilder::setFloat(powerup, "Platform Friction", 0);
  DocumentBuilder::setFloat(powerup, "Game Direction", 0);
  DocumentBuilder::setBool(powerup, "Fixed Rotation", true);
}

void LanternRun::powerups() {
  GameAssetModels& a = m_assetModels;
  a.coin = powerup("Coin", "coin", KXModelAssetPowerup::kPowerupCoin);
  DocumentBuilder::setFloat(*a.coin, "Reward Coins", 1);
  setSound(*a.coin, "Start Sound", m_assets.sound("coin"));

  a.magnet = powerup("Magnet", "powerup_magnet", KXModelAssetPowerup::kPowerupMagnet);
  DocumentBuilder::setFloat(*a.magnet, "Duration", 8);

  a.shield = powerup("Shield", "powerup_shield", KXModelAssetPowerup::kPowerupInvincibility);
  DocumentBuilder::setFloat(*a.shield, "Duration", 6);
  setAnimation(*a.shield, "Start Animation", animationOf("shield_bubble"));
  DocumentBuilder::setEnum(*a.shield, "Animation Placement", KXModelAssetPowerup::kPowerupCharacterConstraint);

  // Touched, the lantern on the post lights up where it stands, and the game-over overlay can start
  // the run again from here; it stays lit while it is in view.
  a.checkpoint = powerup("Checkpoint", "checkpoint_down", KXModelAssetPowerup::kPowerupCheckpoint);
  setAnimation(*a.checkpoint, "Start Animation", animationOf("checkpoint_up"));
  DocumentBuilder::setEnum(*a.checkpoint, "Animation Placement", KXModelAssetPowerup::kPowerupFreeConstraint);
  DocumentBuilder::setEnum(*a.checkpoint, "Animation Behaviour", KXModelAssetPowerup::kReplaceBehaviour);
  DocumentBuilder::setFloat(*a.checkpoint, "Duration", 5);
  setSound(*a.checkpoint, "Start Sound", m_assets.sound("checkpoint"));

  // The star: for five seconds the runner and the view dash half as fast again and the distance
  // counts twice; everything else stays as it is.
  a.star = powerup("Star", "particle_star", KXModelAssetPowerup::kPowerupGameplay);
  DocumentBuilder::setFloat(*a.star, "Duration", 5);
  DocumentBuilder::setFloat(*a.star, "Camera Flash", 0.2f);
  gameplayAsRunners(*a.star);
  DocumentBuilder::setPoint(*a.star, "Max Speed", cc::CCPoint(kDashSpeed * KXModelAssetPowerup::kMaxSpeedScale, 0));
  DocumentBuilder::setFloat(*a.star, "Game Speed Min", kDashViewSpeed * KXModelAssetPowerup::kGameSpeedScale);
  DocumentBuilder::setFloat(*a.star, "Game Speed Max", kDashViewSpeed * KXModelAssetPowerup::kGameSpeedScale);
  DocumentBuilder::setFloat(*a.star, "Score Multiplier", 2);
}

// ---------------------------------------------------------------------------------------------------
// Placing assets

KXModelObjectAssetUnit* LanternRun::unit(KXModelLevelSection& section, const std::string& name,
                                         KXModelAssetObstacle* asset, const char* objectType, Art at, int zDepth) {
  auto* object =
      assetObject<KXModelObjectAssetUnit>(section, KXModelObjectAssetUnit::kClassName, name, asset, at, 1.0f, zDepth);
  // The preset sets the collision, destroy and movement types; the callers change what differs.
  DocumentBuilder::setEnum(*object, "Object Type", objectType);
  return object;
}

void LanternRun::groundRow(KXModelLevelSection& section, const std::string& name, KXModelAssetObstacle* asset, float x,
                           float width, float y) {
  const float tile = m_assets.pictureSize("ground_middle").width;
  KXModelObjectAssetUnit* first =
      unit(section, name, asset, KXModelObjectAssetUnit::kPlatformObjectType, Art{x + tile / 2, y}, 1);
  int index = 1;
  for (float left = x + tile; left + tile <= x + width; left += tile, ++index) {
    auto* copy =
        m_place.placed<KXModelObjectInstance>(&section, KXModelObjectInstance::kClassName,
                                              name + " " + std::to_string(index), Art{left + tile / 2, y}, 1.0f, 1);
    copy->setReference(first);
  }
}

void LanternRun::spikeBed(KXModelLevelSection& section, const std::string& name, float x, float width) {
  constexpr float kTile = 64;
  int index = 1;
  for (float left = x; left + kTile <= x + width; left += kTile, ++index) {
    KXModelObjectAssetUnit* spikes = unit(section, name + " " + std::to_string(index), m_assetModels.spikes,
                                          KXModelObjectAssetUnit::kPlatformObjectType, Art{left + kTile / 2, 15}, 1);
    // Solid like a platform, and they hurt a runner that touches them.
    DocumentBuilder::setEnum(*spikes, "Destroy Type", KXModelObjectAssetUnit::kDestroyCollision);
  }
}

void LanternRun::coinArc(KXModelLevelSection& section, const std::string& name, Art from, int count, float rise) {
  for (int i = 0; i < count; ++i) {
    const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.5f;
    const float lift = rise * 4 * t * (1 - t);
    assetObject<KXModelObjectAssetPowerup>(section, KXModelObjectAssetPowerup::kClassName,
                                           name + " " + std::to_string(i + 1), m_assetModels.coin,
                                           Art{from.x + 60 * static_cast<float>(i), from.y + lift}, 1.0f, 3);
  }
}

KXModelComponentWakeup* LanternRun::wakeUp(KXModelObjectAssetUnit& unit, float distance, float sleepDistance) {
  auto* wake = component<KXModelComponentWakeup>(KXModelComponentWakeup::kClassName, unit.name() + " Wake Up");
  DocumentBuilder::setEnum(*wake, "Wake Up", KXModelComponentWakeup::kTimeBasedWakeup);
  DocumentBuilder::setFloat(*wake, "Wakeup Distance", designLength(distance));
  if (sleepDistance > 0) {
    DocumentBuilder::setEnum(*wake, "Sleep", KXModelComponentWakeup::kDistanceBasedSleep);
    DocumentBuilder::setFloat(*wake, "Sleep Distance", designLength(sleepDistance));
  }
  unit.addComponent(wake);
  return wake;
}

KXModelObjectAssetUnit* LanternRun::enemy(KXModelLevelSection& section, const std::string& name,
                                          KXModelAssetObstacle* asset, Art at, cc::CCPoint velocity,
                                          float sleepDistance) {
  KXModelObjectAssetUnit* creature = unit(section, name, asset, KXModelObjectAssetUnit::kEnemyObjectType, at, 4);
  if (velocity.x == 0 && velocity.y == 0) {
    // A walker: a body that falls and rolls, which its move component drives (fixed movement would
    // hold the body at the unit's own velocity every frame, over the move's).
    DocumentBuilder::setEnum(*creature, "Movement Type", KXModelObjectAssetUnit::kMovementPhysics);
  } else {
    DocumentBuilder::setPoint(*creature, "Linear Velocity", velocity);
  }
  wakeUp(*creature, 900, sleepDistance);
  return creature;
}

// ---------------------------------------------------------------------------------------------------
// Game field and level sections

KXModelScreenScene* LanternRun::gameField() {
  auto* field = m_builder.make<KXModelScreenScene>(KXModelScreenScene::kClassName, IdRange::kScreens, "Lantern Run");
  field->setKey(KXModelScreenScene::uniqueKey());
  // The camera keeps the runner in the left part of the view, with room above for jumps.
  DocumentBuilder::setEntryKeys(*field, {{"objectFrameRect", rectText(0.2f, 0.2f, 0.25f, 0.6f)}});
  DocumentBuilder::setFloat(*field, "Camera Smooth", 0.15f);
  DocumentBuilder::setPoint(*field, "Gravity", cc::CCPoint(0, kGravity));

  // The view scrolls at the runner's pace; what falls far behind or beside the view goes.
  auto* pace = component<KXModelComponentForcedMovement>(KXModelComponentForcedMovement::kClassName, "Pace");
  DocumentBuilder::setFloat(*pace, "Froce Min", kViewSpeed);
  DocumentBuilder::setFloat(*pace, "Force Max", kViewSpeed);
  DocumentBuilder::setFloat(*pace, "Force Increase", 0);
  field->addComponent(pace);
  auto* cleanup =
      component<KXModelComponentDeletionThreshold>(KXModelComponentDeletionThreshold::kClassName, "Left Behind");
  DocumentBuilder::setFloat(*cleanup, "Back Deletion Threshold", designLength(800));
  DocumentBuilder::setFloat(*cleanup, "Sides Deletion Threshold", designLength(900));
  field->addComponent(cleanup);

  m_place.background(*field, "Sky", "background_sky", Art{640, 360}, 0.05f, -30);
  m_place.background(*field, "Hills", "background_hills", Art{640, 200}, 0.2f, -20);
  m_place.background(*field, "Trees", "background_trees", Art{640, 190}, 0.5f, -10);

  meadowSection(*field);
  hollowSection(*field);
  bridgeSection(*field);
  return field;
}

KXModelLevelSection* LanternRun::section(KXModelScreenScene& field, const std::string& name, float start, float end,
                                         float width, float cooldown, bool initSection) {
  auto* section = m_builder.make<KXModelLevelSection>(KXModelLevelSection::kClassName, IdRange::kSections, name);
  section->setParentScreenId(static_cast<int>(field.id()));
  DocumentBuilder::setEntryKeys(*section, {{"initSection", initSection ? "1" : "0"}});
  DocumentBuilder::setFloat(*section, "Start Distance", designLength(start));
  DocumentBuilder::setFloat(*section, "End Distance", end < 0 ? -1.0f : designLength(end));
  DocumentBuilder::setFloat(*section, "Width", designLength(width));
  DocumentBuilder::setFloat(*section, "Play Cooldown", cooldown);
  return section;
}

void LanternRun::sign(KXModelLevelSection& section, const std::string& title, const std::string& hint, Art at) {
  KXModelObjectLabel* titleLabel = m_place.text(&section, title, title, "medium", at, 20);
  KXModelObjectLabel* hintLabel = m_place.text(&section, title + " Hint", hint, "small", Art{at.x, at.y - 40}, 20);
  m_place.link(section, titleLabel, hintLabel);
  m_place.group(section, title + " Sign", {titleLabel, hintLabel}, "gAxisY");
}

// The first stretch of every run, never picked again: the runner is placed from it, with the ember
// trail behind it; a lamp, fireflies, a puddle that mirrors the sky, a crate to knock over and the
// star up in the air.
void LanternRun::meadowSection(KXModelScreenScene& field) {
  KXModelLevelSection* meadow = section(field, "Lamplight Meadow", 0, -1, kSectionWidth, 0, true);
  sign(*meadow, "LAMPLIGHT MEADOW", "SPACE TO JUMP", Art{640, 440});
  groundRow(*meadow, "Meadow Ground", m_assetModels.ground, 0, kSectionWidth, kGroundTop / 2);

  // Where the camera and the runner start; the runtime places nothing for these.
  m_place.placed<KXModelObject>(meadow, KXModelObject::kClassName, "Start Marker", Art{200, kStanding});
  m_place.placed<KXModelObject>(meadow, KXModelObjectAsset::kClassName, "Camera Marker", Art{420, 360});

  m_runner = assetObject<KXModelObjectAssetCharacter>(*meadow, KXModelObjectAssetCharacter::kClassName, "Runner",
                                                      m_assetModels.ember, Art{200, kStanding}, 1.0f, 5);
  auto* trail = assetObject<KXModelObjectAssetTrail>(*meadow, KXModelObjectAssetTrail::kClassName, "Ember Trail",
                                                     nullptr, Art{180, kStanding}, 1.0f, 4);
  trail->textureAttribute()->setSpriteContainer(m_assets.container("trail_ember"));
  DocumentBuilder::setFloat(*trail, "Start Width", 24);
  DocumentBuilder::setFloat(*trail, "End Width", 2);
  m_place.link(*meadow, m_runner, trail);

  unit(*meadow, "Lamp Post", m_assetModels.lampPost, KXModelObjectAssetUnit::kDecorationObjectType,
       Art{900, kGroundTop + 77}, 2);
  auto* lamp = assetObject<KXModelObjectAssetLight>(*meadow, KXModelObjectAssetLight::kClassName, "Lamp Light", nullptr,
                                                    Art{900, kGroundTop + 140}, 1.0f, 3);
  DocumentBuilder::setFloat(*lamp, "Radius", 8);
  DocumentBuilder::setColor(*lamp, "Color", 255, 204, 120, 255);
  DocumentBuilder::setBool(*lamp, "Cast Shadow", true);

  coinArc(*meadow, "Meadow Coin", Art{1100, kStanding + 40}, 6, 120);

  auto* fireflies = assetObject<KXModelObjectAssetParticles>(*meadow, KXModelObjectAssetParticles::kClassName,
                                                             "Fireflies", nullptr, Art{1500, 300}, 1.0f, 6);
  struct Emitter {
    const char* name;
    const char* texture;
    int particles;
    float rate;
    cc::ccColor4F from;
    cc::ccColor4F to;
  };
  const Emitter emitters[] = {
      {"Firefly Sparks", "particle_spark", 40, 12, color(255, 230, 140, 255), color(255, 160, 60, 0)},
      {"Firefly Glow", "particle_star", 12, 3, color(255, 250, 200, 200), color(255, 220, 120, 0)},
  };
  for (const Emitter& wanted : emitters) {
    auto* emitter = m_builder.make<KXModelObjectAssetParticlesEmitter>(KXModelObjectAssetParticlesEmitter::kClassName,
                                                                       IdRange::kObjects, wanted.name);
    emitter->textureAttribute()->setSpriteContainer(m_assets.container(wanted.texture));
    DocumentBuilder::setFloat(*emitter, KXModelObjectAssetParticlesEmitter::kTotalParticles,
                              static_cast<float>(wanted.particles));
    DocumentBuilder::setFloat(*emitter, KXModelObjectAssetParticlesEmitter::kEmissionRate, wanted.rate);
    DocumentBuilder::setBool(*emitter, KXModelObjectAssetParticlesEmitter::kBlendAdditive, true);
    DocumentBuilder::setFloat(*emitter, KXModelObjectAssetParticlesEmitter::kSpeed, 20);
    DocumentBuilder::setPoint(*emitter, KXModelObjectAssetParticlesEmitter::kGravity, cc::CCPoint(0, 5));
    emitter->colorAttribute()->setStop(0, wanted.from);
    emitter->colorAttribute()->setStop(1, wanted.to);
    DocumentBuilder::changed(*emitter, *emitter->colorAttribute());
    fireflies->emittersAttribute()->addEmitter(emitter);
    DocumentBuilder::changed(*fireflies, *fireflies->emittersAttribute());
  }

  auto* puddle = assetObject<KXModelObjectAssetMirror>(*meadow, KXModelObjectAssetMirror::kClassName, "Puddle", nullptr,
                                                       Art{1900, kGroundTop}, 1.0f, 2);
  puddle->setScale(cc::CCPoint(3.0f * kArtScale, 0.5f * kArtScale));
  Placement::transformChanged(*puddle);
  unit(*meadow, "Crate", m_assetModels.crate, KXModelObjectAssetUnit::kPhysicsObjectType, Art{2200, kGroundTop + 32},
       3);
  // Up where a jump reaches.
  assetObject<KXModelObjectAssetPowerup>(*meadow, KXModelObjectAssetPowerup::kClassName, "Star", m_assetModels.star,
                                         Art{1700, kStanding + 110}, 1.6f, 3);
}

// Glooms on the ground, a pit of spikes that a portal carries the runner over, a magnet, the
// checkpoint lantern with its banner, the rest-stop bench under a lamp and the gate at the end.
void LanternRun::hollowSection(KXModelScreenScene& field) {
  KXModelLevelSection* hollow = section(field, "Gloom Hollow", 0, -1, kSectionWidth, 1, false);
  m_hollow = hollow;
  sign(*hollow, "GLOOM HOLLOW", "JUMP OVER THE GLOOMS", Art{640, 440});
  groundRow(*hollow, "Hollow Ground", m_assetModels.ground, 0, 1024, kGroundTop / 2);
  spikeBed(*hollow, "Pit Spikes", 1024, 256);
  groundRow(*hollow, "Far Ground", m_assetModels.ground, 1280, kSectionWidth - 1280, kGroundTop / 2);

  enemy(*hollow, "Gloom 1", m_assetModels.gloom, Art{640, kStanding - 10}, cc::CCPoint(0, 0), 0);
  enemy(*hollow, "Gloom 2", m_assetModels.gloom, Art{1700, kStanding - 10}, cc::CCPoint(0, 0), 0);
  enemy(*hollow, "Gloom 3", m_assetModels.gloom, Art{2150, kStanding - 10}, cc::CCPoint(0, 0), 0);

  assetObject<KXModelObjectAssetPowerup>(*hollow, KXModelObjectAssetPowerup::kClassName, "Magnet", m_assetModels.magnet,
                                         Art{420, 260}, 1.0f, 3);
  coinArc(*hollow, "Hollow Coin", Art{1000, 200}, 5, 60);

  for (const bool exit : {false, true}) {
    auto* portal = assetObject<KXModelObjectAssetTeleport>(*hollow, KXModelObjectAssetTeleport::kClassName,
                                                           exit ? "Portal Out" : "Portal In", nullptr,
                                                           Art{exit ? 1400.0f : 940.0f, kGroundTop + 70}, 1.0f, 2);
    DocumentBuilder::setFloat(*portal, "Group ID", 1);
    DocumentBuilder::setBool(*portal, "Exit Only", exit);
    DocumentBuilder::setBool(*portal, "Single Use", false);
    unit(*hollow, portal->name() + " Glow", m_assetModels.portal, KXModelObjectAssetUnit::kDecorationObjectType,
         Art{exit ? 1400.0f : 940.0f, kGroundTop + 70}, 1);
  }

  assetObject<KXModelObjectAssetPowerup>(*hollow, KXModelObjectAssetPowerup::kClassName, "Checkpoint",
                                         m_assetModels.checkpoint, Art{1850, kGroundTop + 63}, 1.0f, 2);
  auto* banner = assetObject<KXModelObjectAssetFlag>(*hollow, KXModelObjectAssetFlag::kClassName, "Checkpoint Banner",
                                                     nullptr, Art{1865, kGroundTop + 110}, 1.0f, 2);
  banner->textureAttribute()->setSpriteContainer(m_assets.container("banner_frost"));

  // Touching the bench leads to the rest-stop overlay (the flow's "Rest Stop" link of the field).
  unit(*hollow, "Rest Stop Lamp", m_assetModels.lampPost, KXModelObjectAssetUnit::kDecorationObjectType,
       Art{1590, kGroundTop + 77}, 1);
  auto* bench = assetObject<KXModelObjectAssetScreenJump>(*hollow, KXModelObjectAssetScreenJump::kClassName,
                                                          "Rest Stop", nullptr, Art{1560, kStanding}, 1.0f, 2);
  DocumentBuilder::setBool(*bench, "Pause Current World", true);
  // The gate counts every touch of a runner: passing is one, and each change of the runner's shape
  // while inside it (a slide, a leap) touches it anew; a runner that keeps touching it is caught.
  auto* gate = assetObject<KXModelObjectAssetGatekeeper>(*hollow, KXModelObjectAssetGatekeeper::kClassName,
                                                         "Hollow Gate", nullptr, Art{2480, kStanding}, 1.0f, 2);
  DocumentBuilder::setFloat(*gate, "Passed Amount", 3);
}

// From two sections in, taking turns with the hollow: platforms over the river, one drifting on a
// path and one turning on its hub, moths lifted by an updraft, a nest that sends more, sparks from
// the old lamp on the far bank, and a shield.
void LanternRun::bridgeSection(KXModelScreenScene& field) {
  KXModelLevelSection* bridge = section(field, "Moth Bridge", 2 * kSectionWidth, -1, kSectionWidth, 1, false);
  m_bridge = bridge;
  sign(*bridge, "MOTH BRIDGE", "SLIDE UNDER THE SPARKS", Art{640, 440});
  groundRow(*bridge, "Bank", m_assetModels.ground, 0, 448, kGroundTop / 2);
  groundRow(*bridge, "Far Bank", m_assetModels.ground, 2112, kSectionWidth - 2112, kGroundTop / 2);
  // The river bed: a runner that misses the planks ends there, instead of falling for ever under the
  // view while the run goes on without it.
  spikeBed(*bridge, "River Spikes", 448, 2112 - 448);

  const float steps[][2] = {{560, 160}, {760, 220}, {1500, 200}, {1950, 160}};
  int index = 1;
  for (const auto& step : steps) {
    unit(*bridge, "Plank " + std::to_string(index++), m_assetModels.platform,
         KXModelObjectAssetUnit::kPlatformObjectType, Art{step[0], step[1]}, 1);
  }
  KXModelObjectAssetUnit* drifting = unit(*bridge, "Drifting Plank", m_assetModels.platform,
                                          KXModelObjectAssetUnit::kPlatformObjectType, Art{1000, 240}, 1);
  // Drawn above the plank, so that it also moves after it in each frame and its speed is the one the
  // plank keeps.
  auto* drift = assetObject<KXModelObjectAssetPath>(*bridge, KXModelObjectAssetPath::kClassName, "Drift Path", nullptr,
                                                    Art{1000, 240}, 1.0f, 2);
  DocumentBuilder::setFloat(*drift, "Search Radius", 40);
  // Metres per second: 60 points a second, straight at the next point.
  DocumentBuilder::setFloat(*drift, "Speed", 3);
  DocumentBuilder::setFloat(*drift, "Attraction Force", 100);
  DocumentBuilder::setEnum(*drift, "Play Mode", KXModelObjectAssetPath::kPlayModePingPong);
  DocumentBuilder::setEnum(*drift, "Affected Asset", KXModelObjectAssetPath::kAssets);
  DocumentBuilder::setEnum(*drift, "Asset", std::to_string(drifting->asset()->id()));
  // The path's points, relative to the path, in points.
  cc::CCDictionary* entry = drift->saveAttributes();
  cc::CCArray* points = cc::CCArray::create();
  for (const float x : {0.0f, designLength(260)}) points->addObject(cc::CCString::createWithFormat("{%.3f,0.000}", x));
  entry->setObject(points, "points");
  drift->loadAttributes(entry);

  // The wheel: a plank on a hub that holds it by its middle (the linker's joint), turned by its motor.
  KXModelObjectAssetUnit* hub =
      unit(*bridge, "Wheel Hub", m_assetModels.crate, KXModelObjectAssetUnit::kDecorationObjectType, Art{1720, 260}, 0);
  hub->setScale(cc::CCPoint(0.5f * kArtScale, 0.5f * kArtScale));
  Placement::transformChanged(*hub);
  KXModelObjectAssetUnit* wheel = unit(*bridge, "Wheel Plank", m_assetModels.turningPlatform,
                                       KXModelObjectAssetUnit::kWheelObjectType, Art{1720, 260}, 1);
  m_place.link(*bridge, hub, wheel);

  enemy(*bridge, "Moth 1", m_assetModels.moth, Art{900, 360}, cc::CCPoint(kMothFlight, 0), 1400);
  enemy(*bridge, "Moth 2", m_assetModels.moth, Art{1600, 400}, cc::CCPoint(kMothFlight, 0), 1400);
  KXModelObjectAssetUnit* nest =
      enemy(*bridge, "Moth Nest", m_assetModels.moth, Art{2450, 420}, cc::CCPoint(kMothFlight, 0), 1400);
  auto* spawner = component<KXModelComponentSpawner>(KXModelComponentSpawner::kClassName, "Moth Nest Spawner");
  DocumentBuilder::setFloat(*spawner, "Spawn Rate", kMothNestInterval);
  nest->addComponent(spawner);
  // Warm air over the river lifts the moths that fly into it: it adds to their upward speed only.
  auto* updraft = assetObject<KXModelObjectAssetLogic>(*bridge, KXModelObjectAssetLogic::kClassName, "Updraft", nullptr,
                                                       Art{1250, 320}, 1.0f, 0);
  updraft->setScale(cc::CCPoint(4 * kArtScale, 4 * kArtScale));
  Placement::transformChanged(*updraft);
  DocumentBuilder::setEnum(*updraft, "Affected asset", std::to_string(m_assetModels.moth->id()));
  DocumentBuilder::setEnum(*updraft, "Affect operation", "kAdd");
  // Points per 1/32 s: 64 points a second upwards.
  DocumentBuilder::setPointY(*updraft, "Linear Velocity Modifier", 2);

  // The old lamp on the far bank spits a spark every two seconds once the runner is near: it flies
  // at a standing runner's head, so the runner slides under it or jumps over it.
  unit(*bridge, "Old Lamp", m_assetModels.lampPost, KXModelObjectAssetUnit::kDecorationObjectType,
       Art{2420, kGroundTop + 77}, 1);
  KXModelObjectAssetUnit* spitter = unit(*bridge, "Spark Spitter", m_assetModels.spark,
                                         KXModelObjectAssetUnit::kBulletObjectType, Art{2400, kGroundTop + 80}, 4);
  // The preset gives an enemy bullet its own speed; this one flies slower.
  DocumentBuilder::setPoint(*spitter, "Linear Velocity", cc::CCPoint(kSparkFlight, 0));
  auto* spits = component<KXModelComponentSpawner>(KXModelComponentSpawner::kClassName, "Spark Spawner");
  DocumentBuilder::setFloat(*spits, "Spawn Rate", kSparkInterval);
  spitter->addComponent(spits);
  wakeUp(*spitter, 700, 0);

  assetObject<KXModelObjectAssetPowerup>(*bridge, KXModelObjectAssetPowerup::kClassName, "Shield", m_assetModels.shield,
                                         Art{1300, 330}, 1.0f, 3);
  coinArc(*bridge, "Bridge Coin", Art{540, 220}, 5, 90);
  coinArc(*bridge, "Far Coin", Art{2200, kStanding + 20}, 4, 40);
}

}  // namespace docgen
