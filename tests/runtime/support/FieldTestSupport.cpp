/*
 * Builds a field as model data, lets the runtime play it, and finds what the runtime made of each
 * model. For the length of a test the asset-object factory uses makers that return FieldUnit and
 * FieldCharacter. Tests first build sections, units, characters and linkers, then call play, step
 * frames and look objects up by model pointer. The set dynamicModels carries the wish for a
 * dynamic body from the building stage to the moment the body is made, and alive shows whether a
 * unit outlived its test.
 */
#include "tests/runtime/support/FieldTestSupport.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "engine/director/CCDirector.h"
#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXModelLinker.h"
#include "runtime/field/KXPGameFieldCamera.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/field/KXPScreenScene.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/runtime/support/RuntimeField.h"

using namespace cc;
using namespace model_testing;
using runtime_testing::setFloat;

namespace field_testing {

std::set<const KXModel*> FieldUnit::dynamicModels;
int FieldUnit::alive = 0;

FieldUnit* FieldUnit::create(KXModelObjectAsset* model) {
  auto* unit = new FieldUnit(model);
  unit->autorelease();
  return unit;
}

FieldUnit::FieldUnit(KXModelObjectAsset* model) : KXPObjectAsset(model) {
  setKind(KXPObjectKindUnit);
  setCollisionType(KXPCollisionTypeCharacter);
  ++alive;
}

FieldUnit::~FieldUnit() { --alive; }

// The base makes the body, so its type can change only afterwards, and the null check covers a
// unit left without one. The lookup is by model, so every FieldUnit made from a listed model turns
// dynamic.
void FieldUnit::createPhysicsBody(KXPPhysicsHost* field, bool allowBodiless) {
  KXPObjectAsset::createPhysicsBody(field, allowBodiless);
  if (body() != nullptr && dynamicModels.count(model()) != 0) setBodyType(b2_dynamicBody);
}

void FieldUnit::update(float dt) {
  ++updates;
  lastDt = dt;
  KXPObjectAsset::update(dt);
}

// The test's callback runs before the base handles the contact, so it sees both objects as they
// were before that handling.
void FieldUnit::beginContact(KXPObjectAsset* other, b2Contact* contact, bool fromPhysics) {
  if (onContact) onContact(this, other);
  KXPObjectAsset::beginContact(other, contact, fromPhysics);
}

FieldCharacter* FieldCharacter::create(KXModelObjectAsset* model) {
  auto* character = new FieldCharacter(model);
  character->autorelease();
  return character;
}

FieldCharacter::FieldCharacter(KXModelObjectAsset* model) : KXPObjectAsset(model) { setKind(KXPObjectKindCharacter); }

// Moves node and body together and keeps the body's angle. Moving only the node would leave the
// collision shape at the old place.
void FieldCharacter::teleport(const CCPoint& position) {
  setPosition(position);
  if (body() != nullptr) setBodyTransform(toPhysics(position), body()->GetAngle());
}

const KXModelAsset* FieldCharacter::characterAsset() const {
  return assetModel() != nullptr ? assetModel()->asset() : nullptr;
}

// ---- the fixture

void FieldTest::SetUp() {
  ScreenTest::SetUp();
  // replaceMaker hands back the maker it displaces; both are kept so that TearDown can restore
  // them.
  m_unitMaker = KXPObjectAssetFactory::replaceMaker(
      KXModelObjectAssetUnit::kClassName,
      [](KXModelObjectAsset* model) -> KXPObjectAsset* { return FieldUnit::create(model); });
  m_characterMaker = KXPObjectAssetFactory::replaceMaker(
      KXModelObjectAssetCharacter::kClassName,
      [](KXModelObjectAsset* model) -> KXPObjectAsset* { return FieldCharacter::create(model); });
}

void FieldTest::TearDown() {
  // The base teardown runs first, so the unit count checked below is what remains after it.
  ScreenTest::TearDown();
  KXPObjectAssetFactory::replaceMaker(KXModelObjectAssetUnit::kClassName, m_unitMaker);
  KXPObjectAssetFactory::replaceMaker(KXModelObjectAssetCharacter::kClassName, m_characterMaker);
  KXPScreenScene::setTemporaryPowerupMaker(nullptr);
  // The set is static and holds plain pointers, so an entry left behind could match a later test's
  // model at the same address.
  FieldUnit::dynamicModels.clear();
  EXPECT_EQ(FieldUnit::alive, 0) << "every unit dies with its field";
  FieldUnit::alive = 0;
}

// GoogleTest builds a new fixture object per test, so m_field starts out null each time and the
// flow is laid out at most once per test.
KXModelScreenScene* FieldTest::field() {
  if (m_field != nullptr) return m_field;
  m_field = KXModelScreenScene::sceneForKey("Field");
  makeScreen("Menu");
  makeScreen("HUD");
  makeScreen("Pause");
  KXNode* start = startNode();
  KXNode* menu = uiNode("Menu");
  KXNode* hud = uiNode("HUD");
  KXNode* pause = uiNode("Pause");
  KXNode* scene = sceneNode("Field");
  link(start, "Load", menu);
  link(menu, "Play", scene);
  link(scene, "UI", hud);
  link(scene, "Pause", pause);
  link(hud, "Pause", pause);
  link(pause, "Back", hud);
  return m_field;
}

KXModelLevelSection* FieldTest::section(float width, float start, float end, bool initSection, bool muted, bool solo) {
  KXModelScreenScene* screen = field();
  auto* made = dynamic_cast<KXModelLevelSection*>(controller().createModel(KXModelLevelSection::kClassName));
  // The flags go in as "1" or "0" strings through loadAttributes. The model's own id is passed
  // back in, and parentScreenId ties the section to the field's screen.
  made->loadAttributes(parse(dict({{"id", str(std::to_string(made->id()))},
                                   {"initSection", str(initSection ? "1" : "0")},
                                   {"muted", str(muted ? "1" : "0")},
                                   {"solo", str(solo ? "1" : "0")},
                                   {"parentScreenId", str(std::to_string(screen->id()))}})));
  setFloat(made, "Width", width);
  setFloat(made, "Start Distance", start);
  setFloat(made, "End Distance", end);
  return made;
}

KXModelObjectAssetUnit* FieldTest::unit(KXModelLevelSection* section, const CCPoint& position, float width,
                                        float height, bool dynamic) {
  KXModelObjectAssetUnit* made = runtime_testing::placedUnit(runtime_testing::boxObstacle(width, height), position);
  section->addChild(made);
  // This has to happen before the body is created, because createPhysicsBody reads the set only at
  // that moment.
  if (dynamic) FieldUnit::dynamicModels.insert(made);
  return made;
}

// One asset serves all placements in a test, so a change to its shape reaches each of them. The
// corners span -20 to 20 on both axes, a 40 x 40 box centred on the origin.
KXModelAssetCharacter* FieldTest::characterAsset() {
  if (m_characterAsset != nullptr) return m_characterAsset;
  m_characterAsset = dynamic_cast<KXModelAssetCharacter*>(controller().createModel(KXModelAssetCharacter::kClassName));
  for (const CCPoint& point : {CCPoint(-20, -20), CCPoint(20, -20), CCPoint(20, 20), CCPoint(-20, 20)}) {
    m_characterAsset->collisionShape()->addPoint(point);
  }
  return m_characterAsset;
}

KXModelObjectAssetCharacter* FieldTest::character(KXModelLevelSection* section, const CCPoint& position) {
  auto* made =
      dynamic_cast<KXModelObjectAssetCharacter*>(controller().createModel(KXModelObjectAssetCharacter::kClassName));
  made->setAsset(characterAsset());
  made->setPosition(position);
  section->addChild(made);
  return made;
}

KXModelLinker* FieldTest::linker(KXModelLevelSection* section, KXModel* a, KXModel* b, float speed, float torque,
                                 bool buttonActivated) {
  auto* made = dynamic_cast<KXModelLinker*>(controller().createModel(KXModelLinker::kClassName));
  made->setObjectA(a);
  made->setObjectB(b);
  setFloat(made, "Speed", speed);
  setFloat(made, "Torque", torque);
  runtime_testing::setBool(made, "Button Activated", buttonActivated);
  section->addChildLinker(made);
  return made;
}

KXPScreenScene* FieldTest::play(const std::string& uiKey) {
  field();
  return showField("Field", uiKey);
}

void FieldTest::frames(int count, float dt) {
  for (int i = 0; i < count; ++i) step(dt);
}

// Scans only the camera's direct children and skips nodes that are not KXPObjects. One model can
// have several objects; a null field or a missing camera gives an empty result.
std::vector<KXPObject*> FieldTest::objectsOf(const KXPScreenScene* field, const KXModel* model) {
  std::vector<KXPObject*> found;
  if (field == nullptr || field->gameFieldCamera() == nullptr) return found;
  for (CCObject* child : *field->gameFieldCamera()->getChildren()) {
    auto* object = dynamic_cast<KXPObject*>(child);
    if (object != nullptr && object->model() == model) found.push_back(object);
  }
  return found;
}

KXPObject* FieldTest::objectOf(const KXPScreenScene* field, const KXModel* model) {
  const std::vector<KXPObject*> found = objectsOf(field, model);
  return found.empty() ? nullptr : found.front();
}

// A null field and a field without a world both give 0, so 0 alone does not prove that a world
// exists.
int FieldTest::bodyCount(const KXPScreenScene* field) {
  return field != nullptr && field->world() != nullptr ? field->world()->GetBodyCount() : 0;
}

int FieldTest::jointCount(const KXPScreenScene* field) {
  return field != nullptr && field->world() != nullptr ? field->world()->GetJointCount() : 0;
}

}  // namespace field_testing
