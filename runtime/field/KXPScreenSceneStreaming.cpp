// KXPScreenScene: level-section streaming, the object-creation queue with its linkers, placing single
// objects, removal behind the view, teleports and mirrors.

#include <box2d/box2d.h>

#include <cassert>
#include <cmath>
#include <utility>

#include "engine/base/CCArray.h"
#include "engine/base/CCCachedCast.h"
#include "engine/director/CCDirector.h"
#include "engine/menus/CCMenu.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelObjectAssetPowerup.h"
#include "model/catalogue/KXModelObjectAssetTeleport.h"
#include "model/catalogue/KXModelObjectButton.h"
#include "model/catalogue/KXModelObjectGroup.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelLinker.h"
#include "platform/DebugLog.h"
#include "platform/KXRandom.h"
#include "runtime/field/KXPGameFieldCamera.h"
#include "runtime/field/KXPPhysics.h"
#include "runtime/field/KXPPhysicsWorld.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPControlledCharacter.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/objects/KXPObjectAsset.h"
#include "runtime/ui/KXPObjectButton.h"
#include "runtime/ui/KXPObjectGroup.h"
#include "runtime/ui/KXPObjectText.h"

using namespace cc;

namespace {

constexpr int kSpawnedObjectZ = 1000;
constexpr float kPi = 3.14159265358979f;

KXPGameplaySettings* gameplay() { return KXPGameplaySettings::sharedInstance(); }

// The sign is turned because node rotation runs clockwise in degrees. atan2 covers the full
// circle: a = 0, b = -1 gives 90.
float rotationOf(const CCAffineTransform& t) { return std::atan2(-t.b, t.a) * kDegreesPerRadian; }

// The transform's translation, rotation and scales become the node's.
void takeTransform(CCNode* node, const CCAffineTransform& t) {
  node->setPosition(CCPoint(t.tx, t.ty));
  node->setRotation(rotationOf(t));
  // The scales are the lengths of the transform's two axes and so are not negative: (a, b) = (0,
  // -2) gives a scale of 2 and, through rotationOf, a turn of 90.
  node->setScaleX(std::sqrt(t.a * t.a + t.b * t.b));
  node->setScaleY(std::sqrt(t.c * t.c + t.d * t.d));
}

// A node counts as its own ancestor here.
bool isAncestor(const CCNode* ancestor, const CCNode* node) {
  for (const CCNode* up = node; up != nullptr; up = up->getParent()) {
    if (up == ancestor) return true;
  }
  return false;
}

// The last runtime object of the array that plays the model (its tag is the model's id).
KXPObject* lastWithTag(const CCArray* created, const KXModel* model) {
  const int tag = static_cast<int>(model->id());
  // Runs from count down to 1 and reads i - 1, so the unsigned index does not drop below 0.
  // Entries that are no KXPObject, such as a button's menu, are passed over.
  for (unsigned int i = created->count(); i > 0; --i) {
    auto* object = dynamic_cast<KXPObject*>(created->objectAtIndex(i - 1));
    if (object != nullptr && object->getTag() == tag) return object;
  }
  return nullptr;
}

}  // namespace

// ---- picking sections

std::vector<int> KXPScreenScene::sectionsAtDistance(float distance, bool respectCooldown) const {
  std::vector<int> found;
  if (m_levelSections == nullptr) return found;
  for (unsigned int i = 0; i < m_levelSections->count(); ++i) {
    const auto* section = static_cast<const KXModelLevelSection*>(m_levelSections->objectAtIndex(i));
    // Init and muted sections are left out before anything else is asked, so a muted section stays
    // out even when it is solo.
    if (section->isInitSection() || section->isMuted()) continue;
    const float start = section->startDistance();
    const float end = section->endDistance();
    // The start belongs to the range and the end does not: 100 to 200 qualifies at 100 but not at
    // 200. A negative end leaves the range open. A solo section qualifies at any distance but does
    // not shut out the others.
    const bool qualifies =
        (start <= distance && end > distance) || (start <= distance && end < 0.0f) || section->isSolo();
    if (!qualifies || (respectCooldown && section->cooldownCounter() > 0)) continue;
    found.push_back(static_cast<int>(i));
  }
  return found;
}

// Picks one of the qualifying sections at random and puts it to rest. Returns null if there are no
// sections or none fits the distance.
KXModelLevelSection* KXPScreenScene::levelSectionAtDistance(float distance) {
  if (m_levelSections == nullptr || m_levelSections->count() == 0) return nullptr;
  std::vector<int> candidates = sectionsAtDistance(distance, true);
  // Every candidate resting: the rest is ignored.
  if (candidates.empty()) candidates = sectionsAtDistance(distance, false);
  if (candidates.empty()) return nullptr;
  const int index = candidates[static_cast<std::size_t>(kxRand()) % candidates.size()];
  auto* section = static_cast<KXModelLevelSection*>(m_levelSections->objectAtIndex(static_cast<unsigned int>(index)));
  // The section sits out until countDownSectionCooldowns has brought this to 0. A cooldown of 2
  // takes two of those calls, unless every other candidate is resting too.
  section->setCooldownCounter(section->playCooldown());
  return section;
}

void KXPScreenScene::countDownSectionCooldowns() {
  if (m_levelSections == nullptr) return;
  for (CCObject* entry : *m_levelSections) {
    auto* section = static_cast<KXModelLevelSection*>(entry);
    if (section->cooldownCounter() > 0) section->setCooldownCounter(section->cooldownCounter() - 1);
  }
}

// Queues the section for building and returns its width, by which the caller moves the next start
// on: a section of width 300 at 500 puts the next at 800. Null returns 0 and leaves the start
// where it is.
float KXPScreenScene::addLevelSection(KXModelLevelSection* section, float distance) {
  if (section == nullptr) return 0.0f;
  debugLog("add level section: %u", section->id());
  // A section streamed in again overwrites its earlier start, so sectionStartDistance gives the
  // latest one.
  m_sectionStarts[section->id()] = distance;
  KXSectionQueueEntry entry;
  entry.offset = gameplay()->gameplayDirection() * distance;
  entry.section = section;
  // The entry is copied in and out of the queue with plain pointers. These two references belong
  // to whichever copy is current, and dropEntry gives them back once.
  section->retain();
  entry.created = CCArray::create();
  entry.created->retain();
  m_creationQueue.push_back(entry);
  return section->width();
}

// Returns 0 both for a section that was never added and for one that starts at 0.
float KXPScreenScene::sectionStartDistance(const KXModelLevelSection* section) const {
  if (section == nullptr) return 0.0f;
  auto found = m_sectionStarts.find(section->id());
  return found != m_sectionStarts.end() ? found->second : 0.0f;
}

// Adds at most one section per step, once the travelled distance has gone past the next start.
void KXPScreenScene::streamSections() {
  if (!(m_travelled > m_nextSectionStart)) return;
  KXModelLevelSection* section = levelSectionAtDistance(m_nextSectionStart);
  // A null section passes this test and adds 0, so the same start is tried again in the next step.
  // NaN fails the comparison with 0 and counts as a bad width.
  if (section != nullptr && !(section->width() > 0.0f && std::isfinite(section->width()))) {
    // It would be queued again at the same distance in every step.
    if (m_reportedSections.insert(section->id()).second) {
      debugLog("[KXPScreenScene] - %s: width %f is not a positive length; it is not streamed in",
               kx_document::describe(*section).c_str(), static_cast<double>(section->width()));
    }
    // The next start stays put, so the following step picks again and may get another section.
    return;
  }
  m_nextSectionStart += addLevelSection(section, m_nextSectionStart);
}

// ---- the creation queue

void KXPScreenScene::startObjectCreationQueue() {
  if (m_levelSections == nullptr || m_levelSections->count() == 0) return;
  // The level opens with the first section of the list, whatever its distance range or cooldown.
  auto* first = static_cast<KXModelLevelSection*>(m_levelSections->objectAtIndex(0));
  // Has to be set before the section is built: createQueuedObject lets characters in only from the
  // selected section.
  KXPScreenNavigator::sharedInstance()->setSelectedLevelSectionId(static_cast<int>(first->id()));
  m_nextSectionStart += addLevelSection(first, m_nextSectionStart);
  completeCreationQueue("[start] updaing object creation queue");
}

// Builds one batch of children of the front section per call, which spreads a large section over
// several frames. Returns true when the queue was empty or the entry is done with, false when work
// remains.
bool KXPScreenScene::updateObjectCreationQueue() {
  if (m_creationQueue.empty()) return true;
  assert(!isStepping() && "the creation queue runs outside the physics step");
  // Linkers make joints, which a stepping world refuses.
  if (isStepping()) return false;
  // The entry is taken out before anything is made, because making an object may start the level
  // again. The local copy keeps its references and stays usable whatever happens to the queue.
  KXSectionQueueEntry entry = m_creationQueue.front();
  m_creationQueue.pop_front();
  const unsigned long long run = m_levelRun;
  // The end is noticed only when an index passes the last child. A section with exactly one batch
  // of children therefore needs a second call, which makes nothing more and builds the linkers.
  const int end = entry.cursor + kMaxChildrenPerCreationStep;
  bool complete = false;
  for (int i = entry.cursor; i < end; ++i) {
    const CCArray* children = entry.section->children();
    if (children == nullptr || static_cast<unsigned int>(i) >= children->count()) {
      complete = true;
      break;
    }
    auto* model = dynamic_cast<KXModelObject*>(children->objectAtIndex(static_cast<unsigned int>(i)));
    // Skipped children still use up their place in the batch.
    if (model == nullptr || model->isHidden()) continue;
    createChild(entry, model);
    if (run != m_levelRun) {
      // An object started the level again: the entry belongs to the run that ended.
      dropEntry(entry);
      return true;
    }
  }
  if (!complete) {
    entry.cursor = end;
    // An unfinished entry goes to the back, so queued sections take turns: A, B becomes B, A.
    m_creationQueue.push_back(entry);
    return false;
  }
  // Linkers wait for the last batch, since their two ends may have been made in different ones.
  buildLinkers(entry);
  dropEntry(entry);
  return true;
}

void KXPScreenScene::dropEntry(KXSectionQueueEntry& entry) {
  if (entry.created != nullptr) entry.created->release();
  if (entry.section != nullptr) entry.section->release();
  // With the pointers cleared, a second call on the same entry releases nothing.
  entry.created = nullptr;
  entry.section = nullptr;
}

// Makes the runtime object that fits the model's class and notes it in entry.created, where
// buildLinkers looks for the ends. A model that yields no object is left out there.
void KXPScreenScene::createChild(KXSectionQueueEntry& entry, KXModelObject* model) {
  if (model->isClass(KXModelObjectLabel::kClassName)) {
    KXPObjectText* text = KXPObjectText::create(dynamic_cast<KXModelObjectLabel*>(model));
    if (text == nullptr) return;
    text->setPosition(text->getPosition() + entry.offset);
    text->setTag(static_cast<int>(model->id()));
    m_camera->addChild(text, model->zDepth());
    text->setLayer(m_camera);
    text->update(0.0f);
    entry.created->addObject(text);
  } else if (model->isClass(KXModelObjectButton::kClassName)) {
    KXPObjectButton* button = KXPObjectButton::createFromModel(dynamic_cast<KXModelObjectButton*>(model), this);
    if (button == nullptr) return;
    button->setTarget(this, menu_selector(KXPScreen::buttonCallback));
    button->update(0.0f);
    CCMenu* menu = CCMenu::create(button->model()->blockTouch());
    menu->setAnchorPoint(CCPointZero);
    // The button follows its model's keyframes inside the menu; the menu carries the section's place.
    menu->setPosition(entry.offset);
    menu->setTag(kButtonMenuTag);
    menu->addChild(button, 0);
    m_camera->addChild(menu, model->zDepth());
    entry.created->addObject(menu);
  } else if (model->isClass(KXModelObjectGroup::kClassName)) {
    KXPObjectGroup* group = KXPObjectGroup::create(dynamic_cast<KXModelObjectGroup*>(model));
    if (group == nullptr) return;
    m_camera->addChild(group, model->zDepth());
    group->setLayer(m_camera);
    entry.created->addObject(group);
  } else if (KXPObject* object = createQueuedObject(model, static_cast<int>(entry.section->id()), entry.offset, true)) {
    entry.created->addObject(object);
  }
}

// Turns each linker into one of two ties: the second end becomes a child of the first, or a hinge
// joins their bodies. Linkers that cannot be built are reported and skipped, so one bad linker
// does not stop the rest.
void KXPScreenScene::buildLinkers(KXSectionQueueEntry& entry) {
  const CCArray* linkers = entry.section->childLinkers();
  if (linkers == nullptr) return;
  for (CCObject* element : *linkers) {
    auto* linker = dynamic_cast<KXModelLinker*>(element);
    if (linker == nullptr || linker->objectA() == nullptr || linker->objectB() == nullptr) continue;
    // Only objects made for this entry are searched, so a section that is on the field twice links
    // each copy to its own parts.
    KXPObject* a = lastWithTag(entry.created, linker->objectA());
    KXPObject* b = lastWithTag(entry.created, linker->objectB());
    if (a == nullptr && b != nullptr && linker->objectA()->isClass(KXModelObjectAssetPowerup::kClassName)) {
      // A power-up that did not appear takes the object linked to it along.
      removeMirror(b);
      destroyBodies(b);
      // entry.created still holds b, so the object outlives this removal until the entry is
      // dropped.
      b->removeFromParentAndCleanup(true);
      continue;
    }
    if (a == nullptr || b == nullptr || a == b) {
      reportLinker(*linker, a == b && a != nullptr ? "both ends are one object; nothing is linked"
                                                   : "an end was not made in its section; nothing is linked");
      continue;
    }
    auto* assetB = dynamic_cast<KXPObjectAsset*>(b);
    const bool isText = b->kind() == KXPObjectKindText;
    // Texts, spawners and objects with a movement of their own are carried as children of a
    // instead of being joined by physics.
    if (isText || (assetB != nullptr && assetB->hasLinearMovement()) || b->isSpawner()) {
      // Adding b below its own descendant would close a loop in the node tree.
      if (isAncestor(b, a)) {
        reportLinker(*linker, "its second end holds the first; nothing is attached");
        continue;
      }
      // b keeps its place on the screen and moves with a from now on.
      const CCAffineTransform relative = CCAffineTransformConcat(b->nodeToWorldTransform(), a->worldToNodeTransform());
      b->retain();
      // Passing false for cleanup keeps b's running actions and schedules through the change of
      // parent.
      b->removeFromParentAndCleanup(false);
      // b's own transform is reset because the additional transform now carries the whole
      // placement; otherwise the old position would be applied on top of it.
      b->setPosition(CCPointZero);
      b->setRotation(0.0f);
      b->setScale(1.0f);
      b->setAdditionalTransform(relative);
      a->addChild(b);
      if (!isText && assetB != nullptr) assetB->setAttachedToParent(true);
      b->release();
      continue;
    }
    for (KXPObject* end : {a, b}) {
      auto* asset = dynamic_cast<KXPObjectAsset*>(end);
      // A body is made only for an end that lacks one; an existing body is used as it is.
      if (end->body() == nullptr && asset != nullptr) asset->createPhysicsBody(this, false);
    }
    if (a->body() == nullptr || b->body() == nullptr) {
      reportLinker(*linker, "an end has no body; no joint is made");
      continue;
    }
    float torque = linker->torque();
    float speed = linker->speed();
    if (!std::isfinite(torque) || !std::isfinite(speed)) {
      reportLinker(*linker, "its torque or speed is no number; the joint has no motor");
      // The hinge itself is still made, so the two parts stay connected.
      torque = 0.0f;
      speed = 0.0f;
    }
    b2RevoluteJointDef definition;
    // The hinge sits at b's position, so b turns about its own position relative to a. The
    // position is converted to physics units first.
    definition.Initialize(a->body(), b->body(), toPhysics(b->getPosition()));
    definition.maxMotorTorque = torque;
    const bool driven = linker->buttonActivated();
    if (driven) {
      // The motor of a button-driven joint is on from the start with the definition's speed of 0.
      // It holds the joint with up to the given torque until it is given a speed.
      definition.enableMotor = true;
    } else {
      definition.enableMotor = speed != 0.0f;
      // The sign is turned because Box2D counts angles counterclockwise, against the node's
      // clockwise rotation: a speed of 3 becomes -3.
      definition.motorSpeed = -speed;
    }
    auto* joint = static_cast<b2RevoluteJoint*>(m_physics->createJoint(definition));
    if (joint == nullptr) continue;
    // The controller keeps the joint from here on, which is why fixedUpdate takes the motors away
    // before it destroys bodies.
    if (driven && m_inputController != nullptr) m_inputController->addMotor(joint, linker);
    debugLog("Created motor at: %f %f", static_cast<double>(b->getPositionX()), static_cast<double>(b->getPositionY()));
  }
}

void KXPScreenScene::reportLinker(const KXModelLinker& linker, const char* what) {
  // insert says whether the id is new, so each linker is reported once, with the first reason
  // found.
  if (!m_reportedLinkers.insert(linker.id()).second) return;
  debugLog("[KXPScreenScene] - %s: %s", kx_document::describe(linker).c_str(), what);
}

// ---- single objects

KXPObject* KXPScreenScene::createQueuedObject(KXModelObject* model, int sectionId, const CCPoint& offset,
                                              bool checkSelectedSection) {
  if (m_camera == nullptr) return nullptr;
  KXPObjectAsset* object = KXPObjectAsset::create(model);
  if (object == nullptr) return nullptr;
  if (checkSelectedSection && object->kind() == KXPObjectKindCharacter &&
      sectionId != KXPScreenNavigator::sharedInstance()->selectedLevelSectionId()) {
    // Characters come only from the picked section; the factory handed this one to the controller,
    // which lets it go again so that it counts as no character.
    object->setState(KXPObjectStateRemoved);
    KXPInputController* controller = KXPInputController::existingInstance();
    if (auto* character = dynamic_cast<KXPControlledCharacter*>(object); character != nullptr && controller) {
      controller->removeCharacter(character);
    }
    return nullptr;
  }
  object->setSpawner(model->hasSpawner());
  object->setSectionId(sectionId);
  // The model's position is relative to its section; the offset moves it to where the section
  // starts on the field.
  object->setPosition(object->getPosition() + offset);
  object->setTag(static_cast<int>(model->id()));
  m_camera->addChild(object, model->zDepth());
  object->setLayer(m_camera);
  // Made only after the object is placed on the camera, so the body starts in its final position.
  object->createPhysicsBody(this, true);
  object->update(0.0f);
  if (object->kind() == KXPObjectKindMirror) {
    // The list holds its own reference, which removeMirror gives back.
    object->retain();
    m_mirrors.push_back(object);
  }
  return object;
}

KXPObject* KXPScreenScene::createObjectForModel(KXModelObject* model, CCNode* destination) {
  if (m_camera == nullptr) return nullptr;
  KXPObjectAsset* object = KXPObjectAsset::create(model);
  if (object != nullptr) {
    // The model's own position is dropped, leaving its turn and scale to be combined with the
    // destination's transform. An object turned by 30 arriving at a destination turned by 90 ends
    // up at 120.
    object->setPosition(CCPointZero);
    m_camera->addChild(object, model->zDepth());
  }
  if (destination != nullptr) {
    if (object == nullptr) return nullptr;
    // The destination's turn is taken whole (any quadrant), so an arrival faces the way it does.
    takeTransform(object,
                  CCAffineTransformConcat(object->nodeToParentTransform(), destination->nodeToParentTransform()));
  }
  if (object == nullptr) return nullptr;
  object->setLayer(m_camera);
  // The body comes after the transform so that it starts at the destination.
  object->createPhysicsBody(this, false);
  object->update(0.0f);
  return object;
}

// Places an object at its spawner, however deep the spawner sits in the tree, by going through
// world space into the camera's. Without a spawner it keeps its own place and gets the high
// default z order.
void KXPScreenScene::addSpawnedObject(KXPObject* object, CCNode* spawner) {
  if (object == nullptr || m_camera == nullptr) return;
  int zOrder = kSpawnedObjectZ;
  if (spawner != nullptr) {
    const CCAffineTransform t =
        CCAffineTransformConcat(spawner->nodeToWorldTransform(), m_camera->worldToNodeTransform());
    // A NaN place would spoil the node and its body, so the object is not added at all.
    if (std::isnan(t.tx) || std::isnan(t.ty)) return;
    takeTransform(object, t);
    zOrder = object->getZOrder();
    CCNode* holder = spawner->getParent();
    // A spawner inside another object lends that holder's z order: an object of z 2 from a holder
    // at 5 goes in at 7.
    if (holder != nullptr && holder != m_camera) zOrder += holder->getZOrder();
  }
  m_camera->addChild(object, zOrder);
  object->setLayer(m_camera);
  if (auto* asset = dynamic_cast<KXPObjectAsset*>(object)) asset->createPhysicsBody(this, false);
}

// Covers the whole subtree, since attached children may have bodies of their own. Box2D drops the
// joints of each body with it.
void KXPScreenScene::destroyBodies(CCNode* node) {
  if (auto* asset = dynamic_cast<KXPObjectAsset*>(node)) asset->destroyPhysicsBody();
  for (CCObject* child : *node->getChildren()) destroyBodies(static_cast<CCNode*>(child));
}

// ---- removal behind the view

KXPScreenScene::DeletionArea KXPScreenScene::deletionArea() const {
  const KXPGameplaySettings* settings = gameplay();
  DeletionArea area;
  area.angle = settings->gameplayAngle() * kRadiansPerDegree;
  const float sides = settings->sidesDeletionThreshold();
  const float back = settings->backDeletionThreshold();
  // Exactly -1 switches an edge off. The corners are still computed from it, but removeIfBehind
  // then ignores that edge.
  area.sides = sides != -1.0f;
  area.back = back != -1.0f;
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  const CCPoint centre(window.width / 2.0f, window.height / 2.0f);
  // With a window 480 wide and a back threshold of 100 this is 340, so the back edge lies 100
  // beyond the window's border.
  const float halfLength = back + window.width / 2.0f;
  const float halfWidth = sides + window.height / 2.0f;
  // At angle 0 the corners run bottom right, bottom left, top left, top right. Neighbouring pairs
  // give the bottom, back and top edges in that order; the front has no edge, so objects still
  // ahead are kept.
  const CCPoint offsets[4] = {CCPoint(halfLength, -halfWidth), CCPoint(-halfLength, -halfWidth),
                              CCPoint(-halfLength, halfWidth), CCPoint(halfLength, halfWidth)};
  const CCPoint camera = m_camera != nullptr ? m_camera->getPosition() : CCPointZero;
  // The area is turned with the play direction about the window's centre. Subtracting the camera's
  // position then takes it from the screen into the camera's space, where the objects' bounds are
  // measured.
  for (int i = 0; i < 4; ++i) area.corners[i] = ccpRotateByAngle(centre + offsets[i], centre, -area.angle) - camera;
  for (int edge = 0; edge < 3; ++edge) {
    // The directions point out of the area, matching the edges: at angle 0 they are (0, -1), (-1,
    // 0) and (0, 1).
    const float angle = -area.angle - kPi / 2.0f - static_cast<float>(edge) * kPi / 2.0f;
    area.probes[edge] = CCPoint(std::cos(angle), std::sin(angle));
  }
  return area;
}

// For a single object outside the fixed step's walk; it computes the area anew on each call.
void KXPScreenScene::removeObjectsBehind(KXPObject* object) {
  if (object == nullptr) return;
  removeIfBehind(object, deletionArea());
}

void KXPScreenScene::removeIfBehind(KXPObject* object, const DeletionArea& area) {
  const unsigned int kind = object->kind();
  const int state = object->state();
  // These stay however far behind they are. A character goes only when it is dying, and a power-up
  // in the moving state is one that has been taken and still has its effect to run.
  if (kind == KXPObjectKindBackground || (kind == KXPObjectKindCharacter && state != KXPObjectStateDying) ||
      kind == KXPObjectKindText || (kind == KXPObjectKindPowerup && state == KXPObjectStateMoving) ||
      kind == KXPObjectKindGroup) {
    return;
  }
  if (!area.back && !area.sides) return;
  const CCRect bounds = object->boundsInLayer();
  const CCPoint middle(bounds.getMidX(), bounds.getMidY());
  // Along each probe from its near end (0) to its far end (1), the edge crossed beyond 1: the whole
  // probe lies past the edge. The three edges are tested side by side, with no test waiting on another.
  const auto pastEdge = [&](int edge) {
    // The probe reaches half the bounds' size either way from the middle. For bounds 40 wide about
    // x = -300, the back probe runs from -320 to -280. An edge at -250 is met at 70 / 40 = 1.75,
    // so the object is wholly past it; an edge at -300 is met at 0.5, so it is not.
    const CCPoint probe(area.probes[edge].x * bounds.size.width / 2.0f,
                        area.probes[edge].y * bounds.size.height / 2.0f);
    return ccpLineCrossesPastEnd(middle + probe, middle - probe, area.corners[edge], area.corners[edge + 1]);
  };
  const bool behindBottom = pastEdge(0);
  const bool behindBack = pastEdge(1);
  const bool behindTop = pastEdge(2);
  // Each threshold governs its own edges: sides for the bottom and top, back for the one behind.
  const bool behind = (area.sides && (behindBottom || behindTop)) || (area.back && behindBack);
  if (!behind) return;
  // The children only once the object is behind (few are, in a step): walking every object's children
  // in every step cost more than the test of its place.
  for (CCObject* child : *object->getChildren()) {
    auto* held = cachedDynamicCast<KXPObject>(child);
    // It carries a taken power-up, which lives on until its effect ends.
    if (held != nullptr && held->kind() == KXPObjectKindPowerup && held->state() == KXPObjectStateMoving) return;
  }
  // Only the state is set here. fixedUpdate collects marked objects and removes them after its
  // walk.
  object->setState(KXPObjectStateRemoved);
}

// ---- teleports and mirrors

void KXPScreenScene::queueTeleport(KXPObject* object, CCNode* destination) {
  if (object == nullptr || destination == nullptr) return;
  KXTeleportRecord record;
  record.object = object;
  record.destination = destination;
  // Both are held until serveTeleports has made the copy, since either may leave the field before
  // then.
  object->retain();
  destination->retain();
  // The motion is read now, as it is at the moment of the teleport. Without a body the record
  // keeps its default values.
  if (const b2Body* body = object->body()) {
    record.linearDamping = body->GetLinearDamping();
    const b2Vec2 velocity = body->GetLinearVelocity();
    record.linearVelocity = CCPoint(velocity.x, velocity.y);
  }
  m_teleportQueue.push_back(record);
}

// Looks only at direct children of the camera and compares the group numbers exactly. The returned
// pointers are not retained, so they are for use at once.
std::vector<KXPObject*> KXPScreenScene::teleportsOfGroup(float group) const {
  std::vector<KXPObject*> teleports;
  if (m_camera == nullptr) return teleports;
  for (CCObject* child : *m_camera->getChildren()) {
    auto* object = dynamic_cast<KXPObject*>(child);
    if (object == nullptr || object->kind() != KXPObjectKindTeleport) continue;
    const auto* model = dynamic_cast<const KXModelObjectAssetTeleport*>(object->model());
    if (model != nullptr && model->groupId() == group) teleports.push_back(object);
  }
  return teleports;
}

// Gives back the reference taken when the mirror was listed. Objects that are no mirror or are not
// in the list are left alone, so it can be called for any object about to go.
void KXPScreenScene::removeMirror(KXPObject* object) {
  if (object == nullptr || object->kind() != KXPObjectKindMirror) return;
  for (auto it = m_mirrors.begin(); it != m_mirrors.end(); ++it) {
    if (*it != object) continue;
    m_mirrors.erase(it);
    object->release();
    return;
  }
}
