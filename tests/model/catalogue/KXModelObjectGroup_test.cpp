/*
 * Checks a group's default attributes and how it gathers its members when a document is read. One
 * test makes a lone group through the controller. The other registers a character object, loads
 * groups, an image and a sprite from one list and their links from a second one, and then looks at
 * the members that were resolved. The character has to be in the controller before the load,
 * because the links name it by the id it holds there.
 */
#include "model/catalogue/KXModelObjectGroup.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "model/core/KXPAttribute.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class GroupTest : public CatalogueTest {};

// An object of the character class, which the second part of the catalogue defines.
class CharacterObject : public KXModelObject {
 public:
  // The group cannot know this local type, so the class name handed to the base is all that marks
  // the object as a character.
  CharacterObject() : KXModelObject(KXModelObjectGroup::kCharacterClass, "Hero") {}
};

}  // namespace

TEST_F(GroupTest, HidesTheTransformAndSortsAlongXAscendingByDefault) {
  KXModelObjectGroup* group = dynamic_cast<KXModelObjectGroup*>(controller().createModel("KXModelObjectGroup"));
  ASSERT_NE(group, nullptr);
  for (const char* hidden : {"Position", "Rotation", "Scale", "Opacity", "Is Group Expanded"}) {
    EXPECT_FALSE(group->attributeNamed(hidden)->isVisible()) << hidden;
  }
  EXPECT_EQ(group->sortDirection(), "gAxisX");
  EXPECT_EQ(group->sortOrder(), "gSortAsc");
  EXPECT_FALSE(group->autoDepthSorting());
}

TEST_F(GroupTest, ReadsOnlyObjectModelsAndNotesACharacter) {
  CharacterObject* hero = new CharacterObject();
  controller().addModel(hero, -1);
  load({dict({{"className", str("KXModelObjectGroup")}, {"id", str("40")}}),
        dict({{"className", str("KXModelObjectGroup")}, {"id", str("41")}}),
        dict({{"className", str("KXModelObjectImage")}, {"id", str("42")}}),
        dict({{"className", str("KXModelSprite")}, {"id", str("43")}})},
       {dict({{"id", str("40")},
              {"objects", array({str("42"), str("43"), str("404"), str("40"), str(std::to_string(hero->id()))})},
              {"components", array({str("42")})}}),
        dict({{"id", str("41")}, {"objects", array({str("42")})}})});
  const KXModelObjectGroup* group = model<KXModelObjectGroup>(40);
  ASSERT_NE(group, nullptr);
  // The sprite, the unknown id and the group itself are left out.
  ASSERT_EQ(group->objects()->count(), 2u);
  // Of the five linked ids two are left: image 42, looked up here, and the hero, which
  // hasCharacter() vouches for.
  EXPECT_TRUE(group->containsObject(controller().modelById(42)));
  EXPECT_TRUE(group->hasCharacter());
  EXPECT_TRUE(group->hasMultipleObjects());
  // Image 42 counts as an object but not as a component, so the same id is dropped from this list.
  EXPECT_TRUE(group->components().empty());
  EXPECT_FALSE(model<KXModelObjectGroup>(41)->hasMultipleObjects());
  EXPECT_FALSE(model<KXModelObjectGroup>(41)->hasCharacter());

  const KXModelObjectGroup* copy = dynamic_cast<KXModelObjectGroup*>(group->clone());
  ASSERT_NE(copy, nullptr);
  // A copy starts without members, although the original holds two.
  EXPECT_EQ(copy->objects()->count(), 0u);
}
