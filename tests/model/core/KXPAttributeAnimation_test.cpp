/*
 * Exercises the animation attribute against fake models: building an animation from a sprite
 * container, linking an existing one by id, refusing other models, unlinking and copying. The
 * fixture hangs one attribute on a registered compound, and the controller's registry is the state
 * the tests watch. A model taken out of the registry stays allocated until the controller's
 * clean(), so the tests can go on using pointers to it.
 */
#include "model/core/KXPAttributeAnimation.h"

#include <gtest/gtest.h>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeSprite.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

namespace {

// The fake factories have to be registered before a container is set, because the attribute has
// its animation created by class name.
class AnimationAttributeTest : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    registerFakeFactories();
    m_owner = registered<FakeCompound>();
    m_animation = m_owner->addAttributeOfKind<KXPAttributeAnimation>("Animation");
  }
  KXModel* m_owner = nullptr;
  KXPAttributeAnimation* m_animation = nullptr;
};

}  // namespace

TEST_F(AnimationAttributeTest, ASpriteContainerBecomesARegisteredAnimationOfOneImage) {
  FakeSpriteContainer* container = registered<FakeSpriteContainer>();
  container->m_sprites = 12;
  // The flag is set while there is no animation yet; the one built by the next call takes it over.
  m_animation->setLooped(false);
  m_animation->setSpriteContainer(container);

  FakeAnimation* animation = dynamic_cast<FakeAnimation*>(m_animation->animation());
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(controller().isRegistered(animation));
  EXPECT_FALSE(animation->m_looped);
  EXPECT_FLOAT_EQ(animation->m_duration, 0.4f);
  // A container of 12 sprites still gives a single image, which refers to the container as a
  // whole.
  ASSERT_EQ(animation->m_children.size(), 1u);
  FakeImage* image = dynamic_cast<FakeImage*>(animation->m_children[0]);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(controller().isRegistered(image));
  EXPECT_EQ(image->m_position->value().x, 0.0f);
  EXPECT_EQ(image->m_image->spriteContainer(), container);
  EXPECT_EQ(m_animation->spriteContainer(), container);

  // Rebuilding takes the old image out of the registry; a null container leaves the animation empty.
  m_animation->setSpriteContainer(container);
  EXPECT_FALSE(controller().isRegistered(image));
  // The rebuild keeps the animation object and replaces its image, so links to the animation stay
  // valid.
  EXPECT_EQ(m_animation->animation(), animation);
  m_animation->setSpriteContainer(nullptr);
  EXPECT_TRUE(animation->m_children.empty());
  EXPECT_EQ(m_animation->spriteContainer(), nullptr);

  // The images taken out live until the controller is cleaned, and then every model goes.
  const int imagesBefore = destroyed("KXModelObjectImage");
  controller().clean();
  // Two images were built, one by each call with a container, and both have left the registry by
  // now, hence + 2.
  EXPECT_EQ(destroyed("KXModelObjectImage"), imagesBefore + 2);
}

TEST_F(AnimationAttributeTest, WithoutTheAnimationClassNothingIsBuilt) {
  controller().removeFactory("KXModelAnimation");
  testing_support::LogCapture log;
  m_animation->setSpriteContainer(registered<FakeSpriteContainer>());
  EXPECT_EQ(m_animation->animation(), nullptr);
  EXPECT_EQ(log.count("no class KXModelAnimation"), 1u);
}

TEST_F(AnimationAttributeTest, LinksTakeTheAnimationsLoopedFlagAndUnlinkRemovesIt) {
  FakeAnimation* animation = registered<FakeAnimation>();
  animation->m_looped = false;
  // Loading a link copies the looped flag from the animation to the attribute. setAnimation()
  // hands it over the other way round.
  m_animation->loadConnections(parse(dict({{"value", str(std::to_string(animation->id()))}})));
  EXPECT_EQ(m_animation->animation(), animation);
  EXPECT_FALSE(m_animation->isLooped());
  m_animation->setLooped(true);
  EXPECT_TRUE(animation->m_looped);
  EXPECT_EQ(m_animation->saveConnections()->valueForKey("value")->uintValue(), animation->id());

  testing_support::LogCapture log;
  // The owner's id is registered but belongs to a compound, so the link is cleared and the
  // previous animation is not kept.
  m_animation->loadConnections(parse(dict({{"value", str(std::to_string(m_owner->id()))}})));
  EXPECT_EQ(m_animation->animation(), nullptr);
  EXPECT_EQ(log.count("not an animation"), 1u);
  m_animation->setAnimation(m_owner);
  EXPECT_EQ(m_animation->animation(), nullptr);

  m_animation->setAnimation(animation);
  m_animation->unlink();
  EXPECT_FALSE(controller().isRegistered(animation));
}

TEST_F(AnimationAttributeTest, ACopyLinksARegisteredCloneOfTheAnimation) {
  FakeAnimation* animation = registered<FakeAnimation>();
  m_animation->setAnimation(animation);  // hands the attribute's flag to the animation
  EXPECT_TRUE(animation->m_looped);
  m_animation->setLooped(false);
  KXPAttributeAnimation* copy = m_owner->addAttributeOfKind<KXPAttributeAnimation>("Copy");
  // Copying clones the linked animation, so the two attributes do not end up changing the same
  // object.
  copy->copyFrom(m_animation);
  ASSERT_NE(copy->animation(), nullptr);
  EXPECT_NE(copy->animation(), animation);
  EXPECT_TRUE(controller().isRegistered(copy->animation()));
  EXPECT_FALSE(copy->isLooped());
}
