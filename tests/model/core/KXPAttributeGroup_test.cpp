/*
 * Checks how a group shares its visibility and values with the attributes added under it. Hiding
 * goes down from the group to its children, while showing a child affects neither the group nor
 * its siblings.
 */
#include "model/core/KXPAttributeGroup.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXModel.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/core/ModelTestSupport.h"

using namespace cc;
using namespace model_testing;

using GroupAttributeTest = ModelTest;

TEST_F(GroupAttributeTest, ShowAndHideReachTheChildrenAndTheGroupReadsNothing) {
  KXModel* owner = new KXModel("KXModelTest", "owner");
  KXPAttributeGroup* group = owner->addAttributeOfKind<KXPAttributeGroup>("Transform");
  KXPAttributeFloat* rotation = owner->addAttributeOfKind<KXPAttributeFloat>("Rotation", 0, group);
  KXPAttributeString* label = owner->addAttributeOfKind<KXPAttributeString>("Label", 0, group);
  // A group refuses itself as a child, so the count below stays at 2. As its own child it could
  // make hide() call itself without end.
  group->addChild(group);
  ASSERT_EQ(group->children()->count(), 2u);
  EXPECT_EQ(owner->attributeCount(), 4);

  group->hide();
  EXPECT_FALSE(group->isVisible());
  EXPECT_FALSE(rotation->isVisible());
  EXPECT_FALSE(label->isVisible());
  rotation->show();
  EXPECT_TRUE(rotation->isVisible());
  EXPECT_FALSE(group->isVisible());
  EXPECT_FALSE(label->isVisible());

  group->loadValue(parse(dict({{"visible", str("1")}})));
  EXPECT_FALSE(group->isVisible());
  // Visibility is written but not read back: the loaded "1" was ignored, and the group still saves
  // "0".
  EXPECT_STREQ(group->saveValue()->valueForKey("visible")->getCString(), "0");

  // Copies pair the children by index.
  KXModel* other = new KXModel("KXModelTest", "other");
  KXPAttributeGroup* otherGroup = other->addAttributeOfKind<KXPAttributeGroup>("Transform");
  KXPAttributeFloat* otherRotation = other->addAttributeOfKind<KXPAttributeFloat>("Rotation", 0, otherGroup);
  otherRotation->setValue(90.0f);
  // The source has one child, so rotation at index 0 takes its 90, while label at index 1 has no
  // partner. The group also takes over the source's visibility.
  group->copyFrom(otherGroup);
  EXPECT_EQ(rotation->value(), 90.0f);
  EXPECT_TRUE(group->isVisible());
  other->release();
  owner->release();
}
