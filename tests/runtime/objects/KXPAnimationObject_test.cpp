/*
 * Builds playbacks from animation models and checks the nodes they make, their clock, the frames
 * their images show and the completion callback. A playback makes a node for an image or asset
 * child of its model; asset nodes come from KXPObjectAssetFactory, whose maker for units some
 * tests replace and TearDown puts back. Time runs on two paths that the tests drive by hand:
 * update() moves the playback's own clock, which ends passes and calls the completion, and step()
 * ticks the actions that change the images' frames. The last tests cover what a playback takes
 * from its holder, what it hands down to its children, and animations that cannot play.
 */
#include "runtime/objects/KXPAnimationObject.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/actions/CCActionManager.h"
#include "engine/base/CCArray.h"
#include "engine/director/CCDirector.h"
#include "engine/sprites/CCSprite.h"
#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelAssetObstacle.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelObjectLabel.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributeSprite.h"
#include "runtime/objects/KXPObjectAssetFactory.h"
#include "runtime/ui/KXPObjectImage.h"
#include "tests/model/catalogue/SpriteFixtures.h"
#include "tests/runtime/support/RuntimeField.h"
#include "tests/runtime/support/RuntimeTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace runtime_testing;

namespace {

constexpr float kFrame = 1.0f / 30.0f;  // seconds a container frame shows at speed 1

// A completion target outside the node tree; callfunc_selector needs a CCObject to call.
class Counter : public CCObject {
 public:
  void count() { ++calls; }
  int calls = 0;
};

class AnimationObjectTest : public RuntimeTest {
 protected:
  // The factory's table is shared by all tests, so a maker left behind would reach the next one.
  // The flag is needed because an empty m_unitMaker alone cannot tell whether a row was replaced.
  void TearDown() override {
    // Only a row this test changed: the others keep their makers.
    if (m_unitsStoodIn) KXPObjectAssetFactory::replaceMaker(KXModelObjectAssetUnit::kClassName, m_unitMaker);
    m_unitsStoodIn = false;
    RuntimeTest::TearDown();
  }
  // Units of the animation become plain asset objects (their kind is not built yet).
  void standInForUnits(KXPObjectAssetFactory::Maker maker = nullptr) {
    if (!maker) maker = [](KXModelObjectAsset* model) -> KXPObjectAsset* { return ProbeAsset::create(model); };
    m_unitsStoodIn = true;
    m_unitMaker = KXPObjectAssetFactory::replaceMaker(KXModelObjectAssetUnit::kClassName, maker);
  }
  static KXModelObjectImage* image(int frames, int zDepth, const CCPoint& position = CCPointZero) {
    KXModelObjectImage* model = made<KXModelObjectImage>();
    model->imageAttribute()->setSpriteContainer(containerWithSprites(frames));
    model->setZDepth(zDepth);
    model->setPosition(position);
    return model;
  }
  // An animation of two images of two frames each, at zDepth 3 and 1.
  static KXModelAnimation* twoImages(float duration, bool looped = true) {
    // The images are added in the order 3, 1, but the playback orders its nodes by zDepth. With no
    // other children, childNode(0) is the image at depth 1 and childNode(1) the one at depth 3,
    // placed at (10, 20).
    KXModelAnimation* animation = made<KXModelAnimation>();
    animation->addChild(image(2, 3, CCPoint(10, 20)));
    animation->addChild(image(2, 1));
    animation->setDuration(duration);
    animation->setLooped(looped);
    return animation;
  }
  // The sprite is the first child of an image node. The frame actions run on it and not on the
  // image node, so this is what the pause checks ask about.
  static CCSprite* sprite(CCNode* imageNode) {
    return dynamic_cast<CCSprite*>(imageNode->getChildren()->objectAtIndex(0));
  }
  // Compares with the frame held by the model's own container, so frame counts from 0 in that
  // container's order.
  static bool shows(CCNode* imageNode, int frame) {
    auto* node = dynamic_cast<KXPObjectImage*>(imageNode);
    return sprite(node)->isFrameDisplayed(node->model()->displaySprites()->spriteFrameAt(frame));
  }

  KXPObjectAssetFactory::Maker m_unitMaker;
  bool m_unitsStoodIn = false;
};

}  // namespace

TEST_F(AnimationObjectTest, BuildsImagesAndAssetKindsInTheAnimationsOrderAndSkipsOtherModels) {
  standInForUnits();
  // While it exists there is a running field, which gives the objects built below their layer and
  // body.
  SmallField field;
  KXModelAnimation* animation = twoImages(1.0f);
  KXModelObjectImage* front = dynamic_cast<KXModelObjectImage*>(animation->childAt(1));
  // Set to true so that the false expected later can only come from building the playback, which
  // changes the model itself.
  front->setStickToEdge(true);
  KXModelObjectAssetUnit* unit = placedUnit(boxObstacle(10, 10), CCPoint(-30, 0));
  unit->setSpawning(true);
  animation->addChild(unit);  // zDepth 0 until the playback moves a spawner behind
  animation->addChild(made<KXModelObjectLabel>());

  // In zDepth order: the unit and the label (0), then the images (1, 3).
  KXPAnimationObject* playback = KXPAnimationObject::create(animation, nullptr, true);
  // childCount() follows the model's children, label included. The label's slot stays in place and
  // holds null, so an index means the same child in the model and in the playback.
  EXPECT_EQ(playback->childCount(), 4);
  EXPECT_EQ(playback->getChildrenCount(), 3u) << "the label gets no node";
  EXPECT_EQ(playback->childNode(1), nullptr);
  EXPECT_EQ(unit->zDepth(), -1) << "a spawner at depth 0 moves behind";
  auto* object = dynamic_cast<ProbeAsset*>(playback->childNode(0));
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(object->isSpawner());
  EXPECT_EQ(object->layer(), field.camera());
  EXPECT_NE(object->body(), nullptr) << "a running field gives it its body";
  EXPECT_FALSE(object->isAttachedToParent()) << "only power-ups follow their node";
  CCNode* back = playback->childNode(2);
  ASSERT_NE(dynamic_cast<KXPObjectImage*>(back), nullptr);
  // The qualified call skips any override and reads the z-order stored in the node, since runtime
  // nodes may answer with their holder's instead.
  EXPECT_EQ(back->CCNode::getZOrder(), 1);
  EXPECT_FALSE(front->stickToEdge()) << "images inside animations are never stuck to an edge";
  EXPECT_TRUE(playback->childNode(3)->getPosition().equals(CCPoint(10, 20)));
  // The largest child centred on the node's own position, united with the origin.
  const CCRect bounds = playback->boundingRect();
  EXPECT_FLOAT_EQ(bounds.size.width, back->getContentSize().width);
  // Neither the image at (10, 20) nor the unit at -30 shifts the box: children count with their
  // size and not with their place.
  EXPECT_FLOAT_EQ(bounds.getMidX(), 0.0f);

  // Without a running field the objects get no layer and no body.
  KXPPhysicsHost::setRunningOverride(nullptr);
  // Built from the same model but with the last argument false, which is what keeps the spawner
  // flag off even though the unit's model has it set.
  KXPAnimationObject* offField = KXPAnimationObject::create(animation, nullptr, false);
  auto* loose = dynamic_cast<ProbeAsset*>(offField->childNode(0));
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->layer(), nullptr);
  EXPECT_EQ(loose->body(), nullptr);
  EXPECT_FALSE(loose->isSpawner()) << "the character selector keeps the spawner flags off";
}

TEST_F(AnimationObjectTest, TheClockWrapsAtTheDurationAndCompletesOncePerPass) {
  KXModelAnimation* animation = twoImages(1.0f);
  KXPAnimationObject* playback = KXPAnimationObject::create(animation, nullptr, true);
  Counter counter;
  playback->setCompletionCallback(callfunc_selector(Counter::count), &counter);
  // The duration of 1 s at 30 frames a second.
  EXPECT_EQ(playback->durationFrames(), 30);
  // 0.25 s a frame: the clock passes 1 s on every fifth update.
  for (int i = 0; i < 20; ++i) playback->update(0.25f);
  // After four updates the clock stands at exactly 1.0, which does not end the pass. The fifth
  // takes it to 1.25, calls the completion and sets it to 0, dropping the extra 0.25. Twenty
  // updates are thus four passes, ending at 0.
  EXPECT_EQ(counter.calls, 4);
  EXPECT_FLOAT_EQ(playback->time(), 0.0f);
  playback->update(0.25f);
  EXPECT_FLOAT_EQ(playback->time(), 0.25f);
  EXPECT_FLOAT_EQ(animation->childAt(0)->animationTime(), 0.25f) << "the child models follow the clock";

  // Hiding the playback hides its child nodes and stops its clock: the 5 s fed in below would
  // otherwise complete four more passes.
  playback->setVisible(false);
  EXPECT_FALSE(playback->childNode(0)->isVisible());
  for (int i = 0; i < 20; ++i) playback->update(0.25f);
  EXPECT_FLOAT_EQ(playback->time(), 0.25f) << "a hidden playback stands still";
  EXPECT_EQ(counter.calls, 4);

  playback->restart();
  EXPECT_FLOAT_EQ(playback->time(), 0.0f);
  // Restarting also winds back the model's clock, not just the playback's.
  EXPECT_FLOAT_EQ(animation->animationTime(), 0.0f);

  // A duration of 0 completes on every visible update.
  KXPAnimationObject* instant = KXPAnimationObject::create(twoImages(0.0f), nullptr, true);
  Counter every;
  instant->setCompletionCallback(callfunc_selector(Counter::count), &every);
  // Any positive step is already past a duration of 0, so the pass ends and the clock returns to 0
  // in the same update.
  for (int i = 0; i < 3; ++i) instant->update(kFrame);
  EXPECT_EQ(every.calls, 3);
  EXPECT_FLOAT_EQ(instant->time(), 0.0f);
}

// At the end of a pass that is not looped, the playback pauses the sprites' actions and leaves the
// last frame standing. restart() sets them going from the first frame.
TEST_F(AnimationObjectTest, ImagesPlayTheirFramesInOrderAndANonLoopedPassPausesThemUntilRestart) {
  KXPAnimationObject* playback = KXPAnimationObject::create(twoImages(2.0f * kFrame, false), nullptr, true);
  // Actions tick only for nodes in the running scene, so without this step() would change no
  // frame.
  runningScene()->addChild(playback);
  CCNode* first = playback->childNode(0);
  CCNode* second = playback->childNode(1);
  step(0.0f);  // a new action's first tick only starts it
  EXPECT_TRUE(shows(first, 0));
  // Slightly more than one frame, so that rounding cannot leave the action just short of the
  // second one.
  step(kFrame * 1.01f);
  EXPECT_TRUE(shows(first, 1));
  EXPECT_TRUE(shows(second, 1));

  playback->showFrame(0);
  EXPECT_TRUE(shows(first, 0));
  EXPECT_TRUE(shows(second, 0));

  CCActionManager* actions = CCDirector::sharedDirector()->getActionManager();
  playback->update(3.0f * kFrame);  // past the duration: the pass ends
  EXPECT_TRUE(actions->isTargetPaused(sprite(first)));
  EXPECT_TRUE(actions->isTargetPaused(sprite(second)));
  playback->restart();
  EXPECT_FALSE(actions->isTargetPaused(sprite(first)));
  // The restarted actions need their starting tick again, as at the beginning of the test.
  step(0.0f);
  step(kFrame * 1.01f);
  EXPECT_TRUE(shows(first, 1)) << "the frames run again";

  playback->pauseImages();
  EXPECT_TRUE(actions->isTargetPaused(sprite(second)));
  playback->resumeImages();
  EXPECT_FALSE(actions->isTargetPaused(sprite(second)));
}

TEST_F(AnimationObjectTest, ACompletionTargetThatDiesIsForgottenAndAPlaybackOutlivesItsOwnCompletion) {
  KXPAnimationObject* playback = KXPAnimationObject::create(twoImages(0.0f), nullptr, true);
  // Keeps the playback beyond the pool drain in step(), which is meant to destroy the target
  // alone.
  playback->retain();
  ProbeAsset* target = ProbeAsset::create(placedUnit(boxObstacle(10, 10), CCPointZero));
  playback->setCompletionCallback(callfunc_selector(ProbeAsset::completed), target);
  playback->update(kFrame);
  EXPECT_EQ(target->completions, 1);
  step(0.0f);                // the target goes with the autorelease pool
  playback->update(kFrame);  // under ASan a call into the dead target would show here

  // Other targets leave through forgetCompletionTarget.
  Counter counter;
  playback->setCompletionCallback(callfunc_selector(Counter::count), &counter);
  // A Counter does not report its own death, so its owner has to make this call before it goes.
  // The call names the target and not the playback.
  KXPAnimationObject::forgetCompletionTarget(&counter);
  playback->update(kFrame);
  EXPECT_EQ(counter.calls, 0);

  // The completion takes the playback off its only holder.
  struct Dropper : CCObject {
    // Set by the test and used in drop(), which runs in the middle of this playback's own
    // update().
    CCNode* playback = nullptr;
    void drop() { playback->removeFromParentAndCleanup(true); }
  };
  Dropper dropper;
  dropper.playback = playback;
  CCNode* holder = CCNode::create();
  holder->addChild(playback);
  playback->setCompletionCallback(callfunc_selector(Dropper::drop), &dropper);
  // Gives back the reference taken at the top. The pool's went in step(), so the holder's is the
  // last one, and drop() takes the count to 0 during update(). The playback must hold on to itself
  // until update() returns.
  playback->release();
  playback->update(kFrame);
  // Asks the holder, because the playback may be gone by now.
  EXPECT_EQ(holder->getChildrenCount(), 0u);
}

TEST_F(AnimationObjectTest, TagsAndZOrdersComeFromTheHolder) {
  SmallField field;
  ProbeAsset* outer = ProbeAsset::create(placedUnit(boxObstacle(10, 10), CCPointZero));
  field.camera()->addChild(outer, 12);
  outer->setTag(7);
  KXPAnimationObject* playback = KXPAnimationObject::create(twoImages(1.0f), nullptr, true);
  // Stored but not answered: once the playback is inside an object, getZOrder() gives the place of
  // that object.
  playback->setZOrder(3);
  outer->addChild(playback);
  EXPECT_EQ(playback->getTag(), 7);
  EXPECT_EQ(playback->childNode(0)->getTag(), 7);
  EXPECT_EQ(playback->getZOrder(), 12) << "a playback answers its holder's z-order";
  EXPECT_EQ(playback->layerZOrder(), 12);

  // An object inside a playback inside a playback inside the object on the camera.
  standInForUnits();
  KXModelAnimation* holding = made<KXModelAnimation>();
  holding->addChild(placedUnit(boxObstacle(10, 10), CCPointZero));
  KXPAnimationObject* inner = KXPAnimationObject::create(holding, nullptr, true);
  playback->addChild(inner);
  auto* held = dynamic_cast<KXPObject*>(inner->childNode(0));
  ASSERT_NE(held, nullptr);
  // The question climbs from the object through both playbacks to the outer object, which sits
  // directly on the camera at 12.
  EXPECT_EQ(held->layerZOrder(), 12);

  KXPAnimationObject* onCamera = KXPAnimationObject::create(twoImages(1.0f), nullptr, true);
  field.camera()->addChild(onCamera, 5);
  EXPECT_EQ(onCamera->layerZOrder(), 5) << "its own place, not the camera's";
  // With no parent there is nothing to climb to, and the answer is 0.
  EXPECT_EQ(KXPAnimationObject::create(twoImages(1.0f), nullptr, true)->layerZOrder(), 0);
}

TEST_F(AnimationObjectTest, FadeFactorAndLayerReachTheChildren) {
  standInForUnits();
  KXModelAnimation* animation = twoImages(1.0f);
  // The unit's zDepth of 0 puts it before the images at 1 and 3, so it is childNode(0) below.
  animation->addChild(placedUnit(boxObstacle(10, 10), CCPointZero));
  KXPAnimationObject* playback = KXPAnimationObject::create(animation, nullptr, true);
  playback->setFadeFactor(0.5f);
  auto* object = dynamic_cast<KXPObjectAsset*>(playback->childNode(0));
  ASSERT_NE(object, nullptr);
  EXPECT_FLOAT_EQ(object->fadeFactor(), 0.5f);
  EXPECT_FLOAT_EQ(dynamic_cast<KXPObjectImage*>(playback->childNode(1))->fadeFactor(), 0.5f);
  CCNode* layer = CCNode::create();
  playback->setObjectLayer(layer);
  // No field runs in this test, so the layer can only have come from the playback.
  EXPECT_EQ(object->layer(), layer);
}

// An animation that cannot play gives a usable, still node. The message comes once and not with
// every update.
TEST_F(AnimationObjectTest, BadAnimationsGiveQuietNodesWithOneLogLine) {
  testing_support::LogCapture log;
  KXPAnimationObject* empty = KXPAnimationObject::create(nullptr, nullptr, true);
  empty->update(kFrame);
  empty->restart();
  EXPECT_EQ(empty->childCount(), 0);
  EXPECT_EQ(empty->childNode(0), nullptr);
  EXPECT_EQ(empty->durationFrames(), 0);

  for (float speed : {0.0f, -2.0f}) {
    KXModelAnimation* animation = twoImages(1.0f);
    animation->setAnimationSpeed(speed);
    // Cleared before create(), so the count covers building and all ten updates for this speed.
    log.clear();
    KXPAnimationObject* held = KXPAnimationObject::create(animation, nullptr, true);
    for (int i = 0; i < 10; ++i) held->update(0.5f);
    EXPECT_FLOAT_EQ(held->time(), 0.0f) << speed;
    EXPECT_EQ(log.count("does not advance it"), 1u) << log.text();
  }

  // A unit whose own animation holds it again (as a unit builds its idle playback): the inner
  // playback stays empty instead of building for ever.
  KXModelAnimation* looping = made<KXModelAnimation>();
  looping->addChild(placedUnit(boxObstacle(10, 10), CCPointZero));
  int built = 0;
  // Stands for a unit that builds its own playback. built is captured by reference, so this maker
  // must not run after the test body; TearDown takes it out of the factory.
  standInForUnits([looping, &built](KXModelObjectAsset* model) -> KXPObjectAsset* {
    ++built;
    ProbeAsset* unit = ProbeAsset::create(model);
    unit->addChild(KXPAnimationObject::create(looping, unit, true));
    return unit;
  });
  log.clear();
  KXPAnimationObject* outer = KXPAnimationObject::create(looping, nullptr, true);
  // The outer playback builds the unit, whose maker starts a playback of the same model. That
  // inner one finds the animation already being built and makes no unit, so the count stops at 1
  // while the outer playback keeps its child.
  EXPECT_EQ(built, 1);
  EXPECT_EQ(outer->getChildrenCount(), 1u);
  EXPECT_EQ(log.count("plays this animation again"), 1u) << log.text();
}
