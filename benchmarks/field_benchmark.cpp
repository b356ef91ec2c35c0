// field_benchmark [--frames=1200] [--density=10] [--script=0|1] [--trace=N] [--frames-file=PATH]
//                 [benchmark flags]
// Needs a display with OpenGL 2.1 (Xvfb with Mesa's llvmpipe will do). Runs the example game's field
// (examples/lantern-run, read as the player reads it) for a number of frames, and the same field made
// denser: each of its level sections holds, besides its own objects, density - 1 copies of them
// stacked above the runner's lane and shifted along it (the runner itself and the mirrors, each of
// which draws the whole field once more, are not copied; copied portals pair among themselves). Each
// copy is a lane of its own: its fixtures collide only with one another (a filter category of the
// copy's), since the copies, 30 points apart, overlap: one copy's glooms and crates would otherwise
// lie inside the ground of the copies above, squeezed between two bodies that do not move, which
// Box2D's continuous collision sub-steps every step without end (5 to 7 ms a step, the floor's
// world alone, in the sections where it happens). The runner jumps by a script of places in each
// section (--script=0 leaves it alone; --trace=N writes where it is every N frames, for whoever
// changes the script). A run that ends in game over (the script does not carry the runner over the
// bridge's river and its moths) starts again at once from the start section, as a player would
// press restart. Kinds of objects the runtime does not build yet are stood in for, as the program says when
// it starts (StandIn below).
//
// Each frame is the director's fixed frame of 1/60 s (the field's update, its one physics step, the
// creation queue, drawing and the buffer swap) ended by glFinish. Side by side, frame by frame, runs
// the floor: Box2D stepping alone a world that holds what the field's world holds at that frame
// (benchmarks/support/WorldMirror.h: the same bodies, shapes, body types, states and joints, copied
// outside the timing), then the sprite benchmark's hand-written GL loop drawing as many quads as the
// field drew in that frame (benchmarks/support/HandWrittenQuads.h), the same swap and glFinish. The
// floor's world steps in the frames in which the field's does, not while the field is paused or over.
// --frames-file=PATH appends one line a frame with the figures behind the summary.
//
// Prints per field the CPU time per frame (main thread) of both sides: median, 99th percentile and
// the longest frame, the field's median against the floor's, the longest frame that created objects
// from the queue, and the frames that removed objects behind the view with the number of nodes they
// removed. At the end of each run the whole field leaves in one frame through the field's own removal
// (thousands of nodes in the dense field): its time per removed node stays flat while the count grows
// tenfold when removal is linear. Each run is one repetition; the figures are medians over the
// repetitions with their range.

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "benchmarks/support/FrameTimes.h"
#include "benchmarks/support/HandWrittenQuads.h"
#include "benchmarks/support/MedianReporter.h"
#include "benchmarks/support/Options.h"
#include "benchmarks/support/Window.h"
#include "benchmarks/support/WorldMirror.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/CCGL.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/view/CCEGLView.h"
#include "model/catalogue/KXModelAssetPowerup.h"
#include "model/catalogue/KXModelAtlas.h"
#include "model/catalogue/KXModelComponentHealth.h"
#include "model/catalogue/KXModelLevelSection.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetMirror.h"
#include "model/catalogue/KXModelObjectAssetPowerup.h"
#include "model/catalogue/KXModelObjectAssetTeleport.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelPolygon.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXModelLinker.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"
#include "platform/DebugLog.h"
#include "platform/KXRandom.h"
#include "runtime/field/KXPGameFieldCamera.h"
#include "runtime/field/KXPScreenScene.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/flow/KXPScreenNavigator.h"
#include "runtime/objects/KXPAnimationObject.h"
#include "runtime/objects/KXPObject.h"
#include "runtime/objects/KXPObjectAsset.h"
#include "runtime/objects/KXPObjectAssetFactory.h"
#include "runtime/objects/KXPSwitchStates.h"
#include "runtime/screens/KXPScreenHost.h"
#include "services/progress/KXPSettingsController.h"
#include "services/progress/KXScoreTables.h"

// ---- quads drawn: counted where every quad of the engine goes, the indexed draw of its batch

namespace {
bool g_countQuads = false;
long g_quads = 0;
}  // namespace

// The engine draws its quads (sprites, labels, particles) as indexed triangles, six indices a quad;
// this definition stands before libGL's, counts them while asked to and hands the call on.
extern "C" void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
  using Entry = void (*)(GLenum, GLsizei, GLenum, const void*);
  static const Entry next = reinterpret_cast<Entry>(dlsym(RTLD_NEXT, "glDrawElements"));
  if (g_countQuads && mode == GL_TRIANGLES) g_quads += count / 6;
  next(mode, count, type, indices);
}

namespace {

constexpr float kFrame = 1.0f / 60.0f;  // seconds: the director's fixed frame
constexpr int kVelocityIterations = 6;  // as the field steps its world
constexpr int kPositionIterations = 6;
constexpr unsigned int kSeed = 20240611u;  // the game's generator, the same on every run

long g_frames = 1200;
long g_density = 10;
bool g_script = true;
long g_trace = 0;  // frames between the lines of the runner's trace; 0 for none
std::string g_framesFile;  // where each frame's figures go, one line each; empty for nowhere

// ---- the document

// Where the copies of a section's objects go: above the runner's lane (the highest jump on the bridge
// takes the runner's head to about 430 points) and along it by a tenth of the section each, so that a
// copy's objects do not sit on the original's. The highest copies reach above the window, inside the
// field's sides deletion threshold.
constexpr float kFirstCopyHeight = 450.0f;  // points
constexpr float kCopySpacing = 30.0f;       // points between the copies' heights
constexpr float kTeleportGroupStep = 1000.0f;

struct Document {
  std::string fieldKey;
  int sections = 0;
  int placed = 0;  // object models in the field's sections
};

// The copy each copied object model belongs to (1 .. density - 1); the originals are not in it.
std::map<const KXModel*, int> g_copyOf;

// A copy's filter category: a bit of its own from the third on (the first is Box2D's default, which
// the originals keep; the second is the characters'), the same bit again for copies 14 apart.
uint16 copyCategory(int copy) { return static_cast<uint16>(1u << (2 + (copy - 1) % 14)); }

// Gives the fixtures of every copied object's body its copy's category and mask, so that copies
// collide only within themselves. Run between frames, outside the timing: a body made in a frame
// steps once with the default filter.
void separateCopies(b2World& world) {
  for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext()) {
    const auto* owner = reinterpret_cast<const KXPObjectAsset*>(body->GetUserData().pointer);
    if (owner == nullptr) continue;
    const auto found = g_copyOf.find(owner->model());
    if (found == g_copyOf.end()) continue;
    const uint16 category = copyCategory(found->second);
    for (b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext()) {
      b2Filter filter = fixture->GetFilterData();
      if (filter.categoryBits == category && filter.maskBits == category) continue;
      filter.categoryBits = category;
      filter.maskBits = category;
      fixture->SetFilterData(filter);
    }
  }
}

// Each section of the field gets density - 1 copies of its objects and linkers. A copy is made as the
// editor copies a section (the section's clone: groups hold the copies, linkers join them), then its
// objects move into the original section, offset, and the copied section goes.
void densify(KXModelScreenScene* field, long density) {
  KXModelController* controller = KXModelController::sharedInstance();
  std::vector<KXModelLevelSection*> sections;
  for (KXModel* model : controller->modelsOfClass(KXModelLevelSection::kClassName)) {
    auto* section = dynamic_cast<KXModelLevelSection*>(model);
    if (section != nullptr && section->parentScreenId() == static_cast<int>(field->id())) sections.push_back(section);
  }
  for (KXModelLevelSection* section : sections) {
    // Every copy is made before any joins the section, so each holds only the section's own objects.
    std::vector<KXModelLevelSection*> copies;
    for (long copyIndex = 1; copyIndex < density; ++copyIndex) {
      copies.push_back(dynamic_cast<KXModelLevelSection*>(section->clone()));
    }
    for (long copyIndex = 1; copyIndex < density; ++copyIndex) {
      KXModelLevelSection* copy = copies[static_cast<size_t>(copyIndex - 1)];
      if (copy == nullptr) continue;
      const cc::CCPoint offset(section->width() * static_cast<float>(copyIndex) / static_cast<float>(density),
                               kFirstCopyHeight + kCopySpacing * static_cast<float>(copyIndex - 1));
      std::vector<KXModelObject*> children;
      for (cc::CCObject* child : *const_cast<cc::CCArray*>(copy->children())) {
        if (auto* object = dynamic_cast<KXModelObject*>(child)) children.push_back(object);
      }
      for (KXModelObject* object : children) {
        if (object->isClass(KXModelObjectAssetCharacter::kClassName) ||
            object->isClass(KXModelObjectAssetMirror::kClassName)) {
          object->remove();
          continue;
        }
        object->setPosition(object->positionAttribute()->value() + offset);
        if (object->isClass(KXModelObjectAssetTeleport::kClassName)) {
          for (int i = 0; i < object->attributeCount(); ++i) {
            auto* group = dynamic_cast<KXPAttributeFloat*>(object->attributeAt(i));
            if (group != nullptr && group->isNamed("Group ID")) {
              group->setValue(group->value() + kTeleportGroupStep * static_cast<float>(copyIndex));
            }
          }
        }
        section->addChild(object);
        g_copyOf[object] = static_cast<int>(copyIndex);
      }
      for (cc::CCObject* linker : *const_cast<cc::CCArray*>(copy->childLinkers())) {
        if (auto* link = dynamic_cast<KXModelLinker*>(linker)) section->addChildLinker(link);
      }
      copy->remove();
    }
  }
}

// Reads the example's document as the player's loader does (the model files, the option lists once,
// the atlases' frames, every character's lives), then makes its field denser.
bool loadDocument(long density, Document& document) {
  KXModelController* controller = KXModelController::sharedInstance();
  controller->clean();
  g_copyOf.clear();
  controller->setAutoRefresh(false, true);
  while (!controller->loadNext("data")) {
  }
  controller->setAutoRefresh(true, true);
  static bool atlasesRead = false;
  if (!atlasesRead) {
    for (const KXModel* atlas : controller->modelsOfClass(KXModelAtlas::kClassName)) {
      const std::string path = "data/atlases/atlas_ID" + std::to_string(atlas->id()) + ".plist";
      cc::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(path.c_str());
    }
    atlasesRead = true;
  }
  for (KXModel* model : controller->modelsOfClass(KXModelComponentHealth::kClassName)) {
    if (auto* health = dynamic_cast<KXModelComponentHealth*>(model)) health->setRemainingLives(health->lives());
  }
  KXModelScreenScene* field = nullptr;
  for (KXModel* model : controller->modelsOfClass(KXModelScreenScene::kClassName)) {
    if ((field = dynamic_cast<KXModelScreenScene*>(model)) != nullptr) break;
  }
  if (field == nullptr) return false;
  if (density > 1) densify(field, density);
  document.fieldKey = field->key();
  for (cc::CCObject* object : *KXModelLevelSection::sectionsOfScreen(static_cast<int>(field->id()))) {
    auto* section = static_cast<KXModelLevelSection*>(object);
    ++document.sections;
    document.placed += static_cast<int>(section->children()->count());
  }
  return true;
}

// Progress as on a first start: nothing stored, nothing scored, no checkpoint, no switch pressed.
void freshProgress(const std::string& storePath) {
  KXPSettingsController::purgeSharedInstance();
  cc::CCUserDefault::purgeSharedUserDefault();
  std::error_code ignored;
  std::filesystem::remove(storePath, ignored);
  resetScores();
  resetCheckpoints();
  resetLockStates();
  clearSwitchStates();
  KXPGameplaySettings::purgeSharedInstance();
  KXPSettingsController::sharedInstance()->load();
}

// ---- kinds the runtime does not build yet

// Until the runtime builds units and power-ups, the benchmark stands in for them with what a frame
// needs of them: the asset's idle animation as a child (the sprites drawn), the body the asset object
// makes from the asset's shape (static; solid for a unit of "kCharacterCollision" that is no creature
// or shot, a sensor otherwise) and a unit's one-way rule (the runner jumps up through the bridge's planks and lands on
// them). No wake-up, movement, damage or collection: a stand-in neither hurts nor is taken. A kind
// that the factory builds is never stood in for.
class StandIn : public KXPObjectAsset {
 public:
  static KXPObjectAsset* create(KXModelObjectAsset* model, unsigned int kind, KXModelAnimation* idle, bool solid) {
    auto* made = new StandIn(model, kind, idle, solid);
    made->autorelease();
    return made;
  }

  // As a unit: without an idle animation there is nothing to collide with.
  void createPhysicsBody(KXPPhysicsHost* field, bool allowBodiless) override {
    if (m_idle != nullptr) KXPObjectAsset::createPhysicsBody(field, allowBodiless);
  }

  // A contact whose normal, from this object towards the other in this body's frame, lies more than
  // 90 degrees from the shape's one-way vector lets the other pass until it ends.
  void beginContact(KXPObjectAsset* other, b2Contact* contact, bool fromPhysics) override {
    KXPObjectAsset::beginContact(other, contact, fromPhysics);
    const KXModelPolygon* shape = assetModel() != nullptr ? assetModel()->collisionShape() : nullptr;
    if (!fromPhysics || contact == nullptr || body() == nullptr || shape == nullptr) return;
    const cc::CCPoint oneWay = shape->oneWayCollisionVector();
    if (!(oneWay.getLength() > 0.0f)) return;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    b2Vec2 normal = contact->GetFixtureB()->GetBody() == body() ? -manifold.normal : manifold.normal;
    normal = b2MulT(body()->GetTransform().q, normal);
    const float allowed = std::atan2(oneWay.y, oneWay.x);
    const float angle = std::atan2(normal.y, normal.x);
    if (angle > allowed + 1.5707963f || angle < allowed - 1.5707963f) {
      contact->SetEnabled(false);
      m_passing.push_back(other);
    }
  }
  void endContact(KXPObjectAsset* other, b2Contact* contact) override {
    if (contact != nullptr) contact->SetEnabled(true);
    const auto found = std::find(m_passing.begin(), m_passing.end(), other);
    if (found != m_passing.end()) m_passing.erase(found);
  }
  void preSolve(KXPObjectAsset* other, b2Contact* contact, const b2Manifold* oldManifold) override {
    (void)oldManifold;
    if (std::find(m_passing.begin(), m_passing.end(), other) != m_passing.end()) contact->SetEnabled(false);
  }

 private:
  StandIn(KXModelObjectAsset* model, unsigned int kind, KXModelAnimation* idle, bool solid) : KXPObjectAsset(model) {
    setKind(kind);
    setCollisionType(solid ? KXPCollisionTypeCharacter : KXPCollisionTypeNone);
    if (idle != nullptr) {
      m_idle = KXPAnimationObject::create(idle, this, true);
      addChild(m_idle);
    }
  }

  KXPAnimationObject* m_idle = nullptr;    // a child
  std::vector<KXPObjectAsset*> m_passing;  // compared, never dereferenced
};

KXPObjectAsset* standInUnit(KXModelObjectAsset* model) {
  auto* unit = dynamic_cast<KXModelObjectAssetUnit*>(model);
  if (unit == nullptr) return nullptr;
  // Creatures and their shots pass through the runner instead of hurting it.
  const std::string type = unit->objectType();
  const bool creature = type == KXModelObjectAssetUnit::kEnemyObjectType ||
                        type == KXModelObjectAssetUnit::kBulletObjectType ||
                        type == KXModelObjectAssetUnit::kBulletCharacterObjectType;
  return StandIn::create(model, KXPObjectKindUnit, unit->idleAnimation(),
                         !creature && unit->collisionType() == KXModelObjectAssetUnit::kCharacterCollision);
}

KXPObjectAsset* standInPowerup(KXModelObjectAsset* model) {
  auto* powerup = dynamic_cast<KXModelAssetPowerup*>(model->asset());
  return StandIn::create(model, KXPObjectKindPowerup, powerup != nullptr ? powerup->idleAnimation() : nullptr, false);
}

// The classes stood in for.
std::vector<std::string> installStandIns() {
  std::vector<std::string> stoodIn;
  const std::pair<const char*, KXPObjectAssetFactory::Maker> kinds[] = {
      {KXModelObjectAssetUnit::kClassName, standInUnit},
      {KXModelObjectAssetPowerup::kClassName, standInPowerup},
  };
  for (const auto& [modelClass, maker] : kinds) {
    KXPObjectAssetFactory::Maker built = KXPObjectAssetFactory::replaceMaker(modelClass, maker);
    if (built) {
      KXPObjectAssetFactory::replaceMaker(modelClass, built);
    } else {
      stoodIn.push_back(modelClass);
    }
  }
  return stoodIn;
}

// ---- the runner's script

// Where the runner jumps in each section of the example, in the art pixels its document is drawn in
// (0.8875 points each) from the section's start, and for how many frames it holds the jump. The
// copies of the dense field lie above the runner's lane, so one script serves both fields; it plays
// whichever sections the streaming picks, in the order it picks them.
constexpr float kPointsPerArtPixel = 1136.0f / 1280.0f;

struct Jump {
  float at;  // art pixels from the section's start, where the runner's centre passes
  int held;  // frames
};

const std::map<std::string, std::vector<Jump>>& script() {
  static const std::map<std::string, std::vector<Jump>> jumps = {
      {"Lamplight Meadow", {{2080, 15}}},
      {"Gloom Hollow", {{560, 6}, {960, 15}, {1620, 6}, {2070, 6}}},
      {"Moth Bridge", {{-40, 3}, {350, 15}, {565, 7}, {800, 8}, {1045, 15}, {1510, 6}, {2250, 15}}},
  };
  return jumps;
}

// Follows the sections as the field queues them and presses and releases jump where the script says.
class Runner {
 public:
  void play(KXPScreenScene* field) {
    KXPInputController* input = field->inputController();
    if (input == nullptr) return;
    queueNewSections(field);
    if (m_releaseIn > 0 && --m_releaseIn == 0) input->actionReleased(KXInputActionJump, nullptr);
    const float x = input->charactersCenter().x;
    while (!m_pending.empty() && m_pending.front().first <= x) {
      if (m_releaseIn == 0) {
        input->actionPressed(KXInputActionJump, nullptr);
        m_releaseIn = m_pending.front().second;
        ++m_jumps;
      }
      m_pending.erase(m_pending.begin());
    }
  }
  int jumps() const { return m_jumps; }

  // A restarted run begins again with the start section: its script is queued anew.
  void restart(KXPScreenScene* field) {
    KXPInputController* input = field->inputController();
    if (m_releaseIn > 0 && input != nullptr) input->actionReleased(KXInputActionJump, nullptr);
    m_pending.clear();
    m_lastStart = 0.0f;
    m_startQueued = false;
    m_releaseIn = 0;
  }

 private:
  void queueNewSections(KXPScreenScene* field) {
    const cc::CCArray* sections = field->levelSections();
    if (sections == nullptr) return;
    for (cc::CCObject* object : *const_cast<cc::CCArray*>(sections)) {
      auto* section = static_cast<KXModelLevelSection*>(object);
      const float start = field->sectionStartDistance(section);
      // A section is queued where the last one ended; the first (the start section) at 0.
      const bool queued = start > m_lastStart || (start == 0.0f && !m_startQueued && section->isInitSection());
      if (!queued) continue;
      if (start == 0.0f) m_startQueued = true;
      m_lastStart = std::max(m_lastStart, start);
      const auto found = script().find(section->name());
      if (found == script().end()) continue;
      for (const Jump& jump : found->second) m_pending.emplace_back(start + jump.at * kPointsPerArtPixel, jump.held);
      std::sort(m_pending.begin(), m_pending.end());
    }
  }

  std::vector<std::pair<float, int>> m_pending;  // field x (points), frames held
  float m_lastStart = 0.0f;
  bool m_startQueued = false;
  int m_releaseIn = 0;
  int m_jumps = 0;
};

// ---- one run

struct FrameRecord {
  double field = 0;         // ms
  double floorPhysics = 0;  // ms
  double floorDraw = 0;     // ms
  long quads = 0;
  int bodies = 0;
  int awake = 0;     // bodies awake after the frame, static ones aside
  int contacts = 0;  // touching, after the frame
  int pairs = 0;
  b2Profile profile{};
  double fieldStep = 0;  // ms, the field's own world step as Box2D timed it (wall clock)
  int objects = 0;       // the camera's children after the frame
  bool created = false;  // the creation queue had work at the start of the frame
  int removedObjects = 0;
  int removedNodes = 0;  // with everything under them
};

struct RunFigures {
  double fieldMedian = 0, fieldP99 = 0, fieldMax = 0;
  double floorMedian = 0, floorP99 = 0, floorPhysicsMedian = 0, floorDrawMedian = 0;
  double creationMax = 0;
  int creationFrames = 0;
  int bodiesMax = 0;
  double quadsMean = 0;
  long quadsMax = 0;
  int objectsMax = 0;
  int removalFrames = 0;
  long removedNodes = 0;
  int removedNodesMax = 0;         // in one frame
  double mostRemovingFrameMs = 0;  // that frame
  double removalFramesMedian = 0;  // ms, the field's frames that removed nodes
  double otherFramesMedian = 0;    // ms, the others
  int placed = 0;
  int frames = 0;
  int diedAt = -1;  // the frame the first run ended in game over, or -1
  int restarts = 0;  // runs ended in game over and started again at once
  int floorIdle = 0;  // frames in which the field's world did not step (paused, game over), nor the floor's
  int paused = 0;   // frames after which the field was paused (resumed by the script)
  int unmirroredJoints = 0;
  int mirrorFaults = 0;    // frames after which the floor's world did not hold what the field's held
  int clearedObjects = 0;  // on the camera when the field was cleared at the end
  int clearedNodes = 0;    // nodes that left in that frame
  double clearMs = 0;      // that frame
  long objects = 0;        // objects on the camera at some time of the run, each counted once
  long bodies = 0;         // bodies in the world at some time of the run, each counted once
};

std::map<std::string, std::vector<RunFigures>> g_runs;

int countNodes(cc::CCNode* node) {
  int count = 1;
  if (cc::CCArray* children = node->getChildren()) {
    for (cc::CCObject* child : *children) count += countNodes(static_cast<cc::CCNode*>(child));
  }
  return count;
}

// The camera's objects with what hangs under them, to tell which left in a frame. An address reused
// within the frame is told apart by the tag (the model's id).
struct Census {
  std::map<std::pair<const cc::CCNode*, int>, int> nodes;

  void take(cc::CCNode* camera) {
    nodes.clear();
    for (cc::CCObject* child : *camera->getChildren()) {
      auto* node = static_cast<cc::CCNode*>(child);
      nodes[{node, node->getTag()}] = countNodes(node);
    }
  }
};

std::string g_storePath;

RunFigures runField(long density, const std::string& name) {
  RunFigures figures;
  Document document;
  if (!loadDocument(density, document)) return figures;
  figures.placed = document.placed;
  freshProgress(g_storePath);
  kxSrand(kSeed);

  cc::CCDirector* director = cc::CCDirector::sharedDirector();
  KXPScreenNavigator::sharedInstance()->setScene(document.fieldKey);
  cc::CCScene* scene = KXPScreenScene::scene();
  if (scene == nullptr) return figures;
  director->replaceScene(scene);
  // The level starts when the field enters the stage, in this first frame.
  director->stepFrame(kFrame);
  auto* field = dynamic_cast<KXPScreenScene*>(scene->getChildByTag(0));
  if (field == nullptr || field->world() == nullptr || field->gameFieldCamera() == nullptr) return figures;
  cc::CCNode* camera = field->gameFieldCamera();

  hand_written_quads::Loop quads(200000);
  WorldMirror floor;
  Runner runner;
  Census before;
  Census after;
  std::vector<FrameRecord> records;
  records.reserve(static_cast<size_t>(g_frames));
  cc::CCEGLView* view = cc::CCEGLView::sharedOpenGLView();
  for (int frame = 0; frame < g_frames; ++frame) {
    FrameRecord record;
    if (g_script) runner.play(field);
    before.take(camera);
    if (frame == 0) figures.objects = static_cast<long>(before.nodes.size());
    record.created = field->creationQueueLength() > 0;
    // The field steps its world in every frame but those it spends paused or over; so does the floor.
    const bool stepping = !field->isPaused() && !field->isGameOver();
    if (!stepping) ++figures.floorIdle;

    separateCopies(*field->world());
    g_quads = 0;
    g_countQuads = true;
    const std::int64_t start = threadCpuNanoseconds();
    director->stepFrame(kFrame);
    glFinish();
    const std::int64_t fieldEnd = threadCpuNanoseconds();
    g_countQuads = false;
    record.field = static_cast<double>(fieldEnd - start) / 1e6;
    record.fieldStep = stepping ? field->world()->GetProfile().step : 0.0;
    record.quads = g_quads;

    floor.follow(*field->world());
    b2World& source = *field->world();
    if (floor.world().GetBodyCount() != source.GetBodyCount() ||
        floor.world().GetProxyCount() != source.GetProxyCount() ||
        floor.world().GetJointCount() + floor.unmirroredJoints() != source.GetJointCount()) {
      ++figures.mirrorFaults;
    }
    const float dt = KXPGameplaySettings::sharedInstance()->simulationTimeScale() * kFrame;
    const std::int64_t floorStart = threadCpuNanoseconds();
    if (stepping) floor.step(dt, kVelocityIterations, kPositionIterations);
    record.profile = floor.world().GetProfile();
    const std::int64_t physicsEnd = threadCpuNanoseconds();
    quads.draw(static_cast<int>(record.quads));
    view->swapBuffers();
    glFinish();
    const std::int64_t floorEnd = threadCpuNanoseconds();
    hand_written_quads::Loop::end();
    record.floorPhysics = static_cast<double>(physicsEnd - floorStart) / 1e6;
    record.floorDraw = static_cast<double>(floorEnd - physicsEnd) / 1e6;

    record.bodies = field->world()->GetBodyCount();
    for (b2Body* body = field->world()->GetBodyList(); body != nullptr; body = body->GetNext()) {
      if (body->GetType() != b2_staticBody && body->IsAwake()) ++record.awake;
    }
    for (b2Contact* contact = field->world()->GetContactList(); contact != nullptr; contact = contact->GetNext()) {
      if (contact->IsTouching()) ++record.contacts;
      ++record.pairs;
    }
    after.take(camera);
    record.objects = static_cast<int>(after.nodes.size());
    for (const auto& [key, count] : before.nodes) {
      if (after.nodes.count(key) != 0) continue;
      ++record.removedObjects;
      record.removedNodes += count;
    }
    for (const auto& entry : after.nodes) {
      if (before.nodes.count(entry.first) == 0) ++figures.objects;
    }
    records.push_back(record);

    if (g_trace > 0 && frame % g_trace == 0) {
      const cc::CCPoint c = field->inputController()->charactersCenter();
      std::fprintf(
          stderr,
          "%s %d: travelled %.0f next %.0f camera %.0f,%.0f runner %.0f,%.0f alive %d over %d paused %d objects %d\n",
          name.c_str(), frame, field->travelled(), field->nextSectionStart(), camera->getPositionX(),
          camera->getPositionY(), c.x, c.y, field->inputController()->isAnyCharacterAlive(), field->isGameOver(),
          field->isPaused(), record.objects);
    }
    if (field->isGameOver()) {
      // The game-over overlay: the player starts again at once, from the start section.
      if (figures.diedAt < 0) figures.diedAt = frame;
      ++figures.restarts;
      field->restartLevel(true);
      runner.restart(field);
    }
    if (field->isPaused()) {
      // The rest stop's overlay: the player goes on at once.
      ++figures.paused;
      field->backToSceneUi();
    }
  }
  // Then the whole field leaves in one frame through the field's own removal: every object but the
  // runner and the backgrounds is marked removed, and the fixed step takes it off with its body.
  before.take(camera);
  figures.clearedObjects = static_cast<int>(before.nodes.size());
  for (cc::CCObject* child : *camera->getChildren()) {
    auto* object = dynamic_cast<KXPObject*>(child);
    if (object == nullptr || object->kind() == KXPObjectKindBackground || object->kind() == KXPObjectKindCharacter) {
      continue;
    }
    object->setState(KXPObjectStateRemoved);
  }
  const std::int64_t clearStart = threadCpuNanoseconds();
  director->stepFrame(kFrame);
  glFinish();
  figures.clearMs = static_cast<double>(threadCpuNanoseconds() - clearStart) / 1e6;
  after.take(camera);
  for (const auto& [key, count] : before.nodes) {
    if (after.nodes.count(key) == 0) figures.clearedNodes += count;
  }

  if (!g_framesFile.empty()) {
    if (FILE* out = std::fopen(g_framesFile.c_str(), "a")) {
      for (size_t i = 0; i < records.size(); ++i) {
        const FrameRecord& r = records[i];
        std::fprintf(out, "%s %zu field %.3f physics %.3f quads %.3f drawn %ld bodies %d awake %d touching %d objects %d "
                     "created %d removed %d pairs %d collide %.2f solve %.2f toi %.2f broad %.2f fieldstep %.3f\n",
                     name.c_str(), i, r.field, r.floorPhysics, r.floorDraw, r.quads, r.bodies, r.awake, r.contacts,
                     r.objects,
                     r.created ? 1 : 0, r.removedNodes, r.pairs, r.profile.collide, r.profile.solve,
                     r.profile.solveTOI, r.profile.broadphase, r.fieldStep);
      }
      std::fclose(out);
    }
  }
  figures.unmirroredJoints = floor.unmirroredJoints();
  figures.bodies = floor.bodiesMade();

  std::vector<double> fieldTimes, floorTimes, physicsTimes, drawTimes, creationTimes, removalTimes, otherTimes;
  double quadSum = 0;
  for (const FrameRecord& record : records) {
    fieldTimes.push_back(record.field);
    floorTimes.push_back(record.floorPhysics + record.floorDraw);
    physicsTimes.push_back(record.floorPhysics);
    drawTimes.push_back(record.floorDraw);
    if (record.created) creationTimes.push_back(record.field);
    (record.removedNodes > 0 ? removalTimes : otherTimes).push_back(record.field);
    figures.bodiesMax = std::max(figures.bodiesMax, record.bodies);
    figures.quadsMax = std::max(figures.quadsMax, record.quads);
    figures.objectsMax = std::max(figures.objectsMax, record.objects);
    quadSum += static_cast<double>(record.quads);
    if (record.removedNodes > 0) {
      ++figures.removalFrames;
      figures.removedNodes += record.removedNodes;
      if (record.removedNodes > figures.removedNodesMax) {
        figures.removedNodesMax = record.removedNodes;
        figures.mostRemovingFrameMs = record.field;
      }
    }
  }
  const double n = static_cast<double>(records.size());
  figures.frames = static_cast<int>(records.size());
  figures.fieldMedian = median(fieldTimes);
  figures.fieldP99 = percentile(fieldTimes, 99);
  figures.fieldMax = percentile(fieldTimes, 100);
  figures.floorMedian = median(floorTimes);
  figures.floorP99 = percentile(floorTimes, 99);
  figures.floorPhysicsMedian = median(physicsTimes);
  figures.floorDrawMedian = median(drawTimes);
  figures.creationFrames = static_cast<int>(creationTimes.size());
  figures.creationMax = percentile(creationTimes, 100);
  figures.quadsMean = n > 0 ? quadSum / n : 0;
  figures.removalFramesMedian = median(removalTimes);
  figures.otherFramesMedian = median(otherTimes);

  director->reset();
  cc::CCPoolManager::sharedPoolManager()->finalize();
  KXModelController::sharedInstance()->clean();
  g_copyOf.clear();
  (void)name;
  return figures;
}

void BM_Field(benchmark::State& state) {
  const long density = state.range(0);
  const std::string name = density == 1 ? "example" : "dense";
  for (auto _ : state) {
    const RunFigures figures = runField(density, name);
    if (figures.frames == 0) {
      state.SkipWithError("the field was not built");
      break;
    }
    if (figures.mirrorFaults > 0) state.SkipWithError("the floor's world did not follow the field's");
    g_runs[name].push_back(figures);
    state.counters["field_median_ms"] = figures.fieldMedian;
    state.counters["field_p99_ms"] = figures.fieldP99;
    state.counters["floor_median_ms"] = figures.floorMedian;
    state.counters["bodies"] = figures.bodiesMax;
    state.counters["quads"] = figures.quadsMean;
  }
}

// ---- the summary

struct Spread {
  double median, low, high;
};

template <class Value>
Spread spreadOf(const std::vector<RunFigures>& runs, Value value) {
  std::vector<double> values;
  for (const RunFigures& run : runs) values.push_back(static_cast<double>(value(run)));
  return Spread{::median(values), *std::min_element(values.begin(), values.end()),
                *std::max_element(values.begin(), values.end())};
}

void printSpread(const char* label, const Spread& spread, const char* unit) {
  std::printf("  %-44s %9.3f %s  [%.3f - %.3f]\n", label, spread.median, unit, spread.low, spread.high);
}

void printSummary() {
  for (const char* name : {"example", "dense"}) {
    const auto found = g_runs.find(name);
    if (found == g_runs.end() || found->second.empty()) continue;
    const std::vector<RunFigures>& runs = found->second;
    const RunFigures& first = runs.front();
    std::printf("\n%s field: %d object models in its sections, %d frames, %zu runs (medians [range])\n", name,
                first.placed, first.frames, runs.size());
    const Spread fieldMedian = spreadOf(runs, [](const RunFigures& r) { return r.fieldMedian; });
    const Spread floorMedian = spreadOf(runs, [](const RunFigures& r) { return r.floorMedian; });
    const Spread ratio = spreadOf(runs, [](const RunFigures& r) { return r.fieldMedian / r.floorMedian; });
    const Spread p99 = spreadOf(runs, [](const RunFigures& r) { return r.fieldP99; });
    const Spread creation = spreadOf(runs, [](const RunFigures& r) { return r.creationMax; });
    printSpread("field frame, median", fieldMedian, "ms");
    printSpread("field frame, 99th percentile", p99, "ms");
    printSpread("field frame, longest", spreadOf(runs, [](const RunFigures& r) { return r.fieldMax; }), "ms");
    printSpread("floor frame, median (physics + quads)", floorMedian, "ms");
    printSpread("  floor physics alone, median",
                spreadOf(runs, [](const RunFigures& r) { return r.floorPhysicsMedian; }), "ms");
    printSpread("  floor quads alone, median", spreadOf(runs, [](const RunFigures& r) { return r.floorDrawMedian; }),
                "ms");
    printSpread("floor frame, 99th percentile", spreadOf(runs, [](const RunFigures& r) { return r.floorP99; }), "ms");
    printSpread("field median / floor median", ratio, " ");
    printSpread("longest frame creating from the queue", creation, "ms");
    printSpread("frames creating from the queue", spreadOf(runs, [](const RunFigures& r) { return r.creationFrames; }),
                " ");
    printSpread("bodies in the world, most", spreadOf(runs, [](const RunFigures& r) { return r.bodiesMax; }), " ");
    printSpread("quads drawn a frame, mean", spreadOf(runs, [](const RunFigures& r) { return r.quadsMean; }), " ");
    printSpread("quads drawn a frame, most", spreadOf(runs, [](const RunFigures& r) { return r.quadsMax; }), " ");
    printSpread("objects over the run", spreadOf(runs, [](const RunFigures& r) { return r.objects; }), " ");
    printSpread("bodies over the run", spreadOf(runs, [](const RunFigures& r) { return r.bodies; }), " ");
    printSpread("objects on the camera, most", spreadOf(runs, [](const RunFigures& r) { return r.objectsMax; }), " ");
    printSpread("frames removing objects", spreadOf(runs, [](const RunFigures& r) { return r.removalFrames; }), " ");
    printSpread("nodes removed in all", spreadOf(runs, [](const RunFigures& r) { return r.removedNodes; }), " ");
    printSpread("nodes removed in one frame, most",
                spreadOf(runs, [](const RunFigures& r) { return r.removedNodesMax; }), " ");
    printSpread("  that frame", spreadOf(runs, [](const RunFigures& r) { return r.mostRemovingFrameMs; }), "ms");
    printSpread("frames removing, median", spreadOf(runs, [](const RunFigures& r) { return r.removalFramesMedian; }),
                "ms");
    printSpread("frames not removing, median", spreadOf(runs, [](const RunFigures& r) { return r.otherFramesMedian; }),
                "ms");
    printSpread("field cleared in one frame: objects",
                spreadOf(runs, [](const RunFigures& r) { return r.clearedObjects; }), " ");
    printSpread("  nodes removed", spreadOf(runs, [](const RunFigures& r) { return r.clearedNodes; }), " ");
    printSpread("  that frame", spreadOf(runs, [](const RunFigures& r) { return r.clearMs; }), "ms");
    printSpread("  per removed node, the whole frame",
                spreadOf(runs, [](const RunFigures& r) { return r.clearMs * 1000.0 / std::max(1, r.clearedNodes); }),
                "us");
    for (const RunFigures& run : runs) {
      if (run.diedAt >= 0) {
        std::printf("  a run ended in game over at frame %d; %d restarts in all (at once, from the start)\n", run.diedAt,
                    run.restarts);
      }
      if (run.floorIdle > 0) std::printf("  %d frames without a step of the world (field and floor)\n", run.floorIdle);
      if (run.paused > 0) std::printf("  a run paused %d times (resumed at once)\n", run.paused);
      if (run.unmirroredJoints > 0) std::printf("  the floor lacked %d joints\n", run.unmirroredJoints);
      if (run.mirrorFaults > 0)
        std::printf("  the floor's world differed from the field's after %d frames\n", run.mirrorFaults);
    }
    std::printf(
        "  targets: median at most 1.5 x floor: %s; 99th percentile under 8 ms: %s; creation frames under "
        "16.7 ms: %s\n",
        ratio.median <= 1.5 ? "met" : "missed", p99.median < 8.0 ? "met" : "missed",
        creation.high < 16.7 ? "met" : "missed");
  }
}

void printLoad(const char* when) {
  double load[3] = {0, 0, 0};
  if (getloadavg(load, 3) == 3) std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

}  // namespace

int main(int argc, char** argv) {
  // No sound device is needed (nor probed): the audio engine's null backend mixes nothing.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  g_frames = takeSize(argc, argv, "frames", 1200);
  g_density = takeSize(argc, argv, "density", 10);
  std::string text;
  if (takeFlag(argc, argv, "script", text)) g_script = text != "0";
  if (takeFlag(argc, argv, "trace", text)) g_trace = std::max(0L, std::strtol(text.c_str(), nullptr, 10));
  takeFlag(argc, argv, "frames-file", g_framesFile);
  initializeWithRepeatedMedians(argc, argv, 5);
  benchmark::RegisterBenchmark("BM_Field", BM_Field)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
  if (g_density > 1) {
    benchmark::RegisterBenchmark("BM_Field", BM_Field)->Arg(g_density)->Iterations(1)->Unit(benchmark::kMillisecond);
  }

  // The field logs its streaming every frame.
  setDebugOutputSink([](const char*) {});
  if (openBenchmarkWindow("field_benchmark", hand_written_quads::kWidth, hand_written_quads::kHeight) == nullptr) {
    return 1;
  }
  // Sounds are loaded and played as usual, never mixed: nothing depends on a sound device.
  cc::AudioEngine::useNullBackend(true);

  if (::chdir(GP_BENCHMARK_GAME) != 0) {
    std::fprintf(stderr, "field_benchmark: no game folder at %s\n", GP_BENCHMARK_GAME);
    return 1;
  }
  char folder[] = "/tmp/field_benchmark.XXXXXX";
  if (::mkdtemp(folder) == nullptr) {
    std::fprintf(stderr, "field_benchmark: cannot make a folder for the progress store\n");
    return 1;
  }
  g_storePath = std::string(folder) + "/UserDefault.xml";
  cc::CCUserDefault::setStorePath(g_storePath);
  installGameplaySettings();
  installNavigatorSources();
  installScreenHost();
  KXModelGeneralSettings::setSelectedCharacterSource(
      [] { return KXPSettingsController::sharedInstance()->selectedCharacter(); });
  KXModelSound::setMuteSources([] { return false; }, [] { return false; });

  for (const std::string& modelClass : installStandIns()) {
    std::printf("stood in for (not built yet): %s\n", modelClass.c_str());
  }
  printLoad("before");
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  printLoad("after");
  printSummary();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  return reporter.anyFailed() ? 1 : 0;
}
