/*
 * Checks that the sound attribute links real sound objects only, and when a link is kept or
 * cleared. An empty text counts as no value and keeps the link, while the id of another kind of
 * model clears it.
 */
#include "model/core/KXPAttributeSound.h"

#include <gtest/gtest.h>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "tests/model/core/ModelTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace model_testing;

using SoundAttributeTest = ModelTest;

TEST_F(SoundAttributeTest, LinksSoundsOnlyAndKeepsTheLinkWithoutAValue) {
  KXModel* owner = registered<FakeCompound>();
  KXPAttributeSound* click = owner->addAttributeOfKind<KXPAttributeSound>("Click Sound");
  FakeSound* sound = registered<FakeSound>();
  FakeSpriteContainer* notASound = registered<FakeSpriteContainer>();

  click->loadConnections(parse(dict({{"value", str(std::to_string(sound->id()))}})));
  EXPECT_EQ(click->sound(), sound);
  EXPECT_STREQ(click->saveConnections()->valueForKey("value")->getCString(), std::to_string(sound->id()).c_str());
  click->loadConnections(parse(dict({{"value", str("")}})));
  EXPECT_EQ(click->sound(), sound);

  testing_support::LogCapture log;
  click->loadConnections(parse(dict({{"value", str(std::to_string(notASound->id()))}})));
  EXPECT_EQ(click->sound(), nullptr);
  click->setSound(notASound);
  EXPECT_EQ(click->sound(), nullptr);
  // One line comes from loading the wrong id and one from setSound(), so both ways in make the
  // same check.
  EXPECT_EQ(log.count("[KXPAttributeSound]"), 2u);

  // A plain model of the sound's class name (the copy a class without its own clone makes) is no sound.
  KXModel* plainCopy = sound->clone();
  click->setSound(plainCopy);
  // The class name alone is not enough; the object itself has to be of the sound type.
  EXPECT_EQ(click->sound(), nullptr);

  KXPAttributeSound* copy = owner->addAttributeOfKind<KXPAttributeSound>("Copy");
  click->setSound(sound);
  copy->copyFrom(click);
  // The copy links the very same sound, whereas copying an animation attribute makes a clone.
  EXPECT_EQ(copy->sound(), sound);
}
