/*
 * Exercises level sections loaded from small documents built as text: their flags and distances,
 * their order within a screen, their children and linkers, and deep copying. A load takes a list
 * of entries that create models and a second list that ties them together by id, so an id must
 * belong to an existing model by the time the second list is resolved. The tests share the
 * controller behind the fixture, and list order matters in them, because a section's index and the
 * place of its copy both come from it.
 */
#include "model/catalogue/KXModelLevelSection.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelObjectGroup.h"
#include "model/core/KXModelLinker.h"
#include "model/core/KXPAttributeFloat.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class LevelSectionTest : public CatalogueTest {
 protected:
  // Builds the entry of one section with its keys as plain strings. A null screen leaves
  // parentScreenId out altogether, which is how the tests get a section whose screen is missing.
  // Attributes that need a nested dictionary, such as Play Cooldown, cannot be passed through
  // keys.
  static std::string section(unsigned int id, const char* screen,
                             std::initializer_list<std::pair<std::string, std::string>> keys = {}) {
    std::string entry = dict({{"className", str("KXModelLevelSection")}, {"id", str(std::to_string(id))}});
    // Cuts the closing tag so that more keys can be appended, then the return puts it back. This
    // relies on dict() ending its text with exactly that tag and nothing after it, not even a line
    // break.
    entry.resize(entry.size() - std::string("</dict>").size());
    if (screen != nullptr) entry += "<key>parentScreenId</key>" + str(screen);
    for (const auto& [key, value] : keys) entry += "<key>" + key + "</key>" + str(value);
    return entry + "</dict>";
  }
  static std::string object(const char* className, unsigned int id) {
    return dict({{"className", str(className)}, {"id", str(std::to_string(id))}});
  }
};

// A character object, of the class the second part of the catalogue defines.
class CharacterObject : public KXModelObject {
 public:
  // The class constant given here marks the object as a character. The deep copy test depends on
  // it: this object is what makes hasCharacter() true for the copied group.
  CharacterObject() : KXModelObject(KXModelObjectGroup::kCharacterClass, "Hero") {}
  KXModel* clone() const override { return registerCopy(new CharacterObject()); }
};

}  // namespace

TEST_F(LevelSectionTest, ReadsItsFlagsScreenAndPlaceAmongTheScreensSections) {
  // Sections 1, 3 and 5 are on screen 7, section 2 is on screen 8 and section 4 names no screen.
  // Flags are stored both as digits and as words, and the two forms must read alike. Section 6 is
  // written out by hand because its attributes are nested dictionaries.
  load({section(1, "7", {{"muted", "1"}, {"solo", "true"}, {"initSection", "0"}}),
        section(2, "8", {{"muted", "false"}}), section(3, "7"), section(4, nullptr), section(5, "7"),
        dict({{"className", str("KXModelLevelSection")},
              {"id", str("6")},
              {"Play Cooldown", dict({{"value", str("2.9")}})},
              {"End Distance", dict({{"value", str("500")}})}})},
       {dict({{"id", str("1")}}), dict({{"id", str("2")}}), dict({{"id", str("3")}}), dict({{"id", str("4")}}),
        dict({{"id", str("5")}}), dict({{"id", str("6")}})});
  const KXModelLevelSection* first = model<KXModelLevelSection>(1);
  EXPECT_TRUE(first->isMuted());
  EXPECT_TRUE(first->isSolo());
  EXPECT_FALSE(first->isInitSection());
  EXPECT_FALSE(model<KXModelLevelSection>(2)->isMuted());
  EXPECT_EQ(first->parentScreenId(), 7);
  EXPECT_EQ(model<KXModelLevelSection>(4)->parentScreenId(), 0);  // missing reads as 0, not -1
  EXPECT_EQ(KXModelLevelSection("new").parentScreenId(), -1);
  EXPECT_EQ(first->indexInScreen(), 0);
  // The index counts sections of the same screen. Section 2 stands between 1 and 3 in the document
  // but is on screen 8, so 3 gets index 1 and not 2, while section 2 has index 0 on its own
  // screen.
  EXPECT_EQ(model<KXModelLevelSection>(3)->indexInScreen(), 1);
  EXPECT_EQ(model<KXModelLevelSection>(5)->indexInScreen(), 2);
  EXPECT_EQ(model<KXModelLevelSection>(2)->indexInScreen(), 0);
  // The cooldown is an integer cut from 2.9, while the end distance keeps its float type and reads
  // -1 when the entry lacks it.
  EXPECT_EQ(model<KXModelLevelSection>(6)->playCooldown(), 2);
  EXPECT_EQ(model<KXModelLevelSection>(6)->endDistance(), 500.0f);
  EXPECT_EQ(model<KXModelLevelSection>(4)->endDistance(), -1.0f);
  expectRoundTrip();

  // Disabling section 3 takes it out of the screen's list, leaving 1 and 5 in their old order.
  model<KXModelLevelSection>(3)->setDisabled(true);
  CCArray* sections = KXModelLevelSection::sectionsOfScreen(7);
  ASSERT_EQ(sections->count(), 2u);
  EXPECT_EQ(sections->objectAtIndex(0), controller().modelById(1));
  EXPECT_EQ(sections->objectAtIndex(1), controller().modelById(5));
  // The single reference belongs to the autorelease pool. A caller must not release the array, and
  // has to retain it to keep it beyond the pool's next drain.
  EXPECT_EQ(sections->retainCount(), 1u);  // autoreleased
}

TEST_F(LevelSectionTest, ChildrenAndLinkersSkipWhatTheyCannotUseAndDisablingReachesChildren) {
  load({section(1, "7"), object("KXModelObject", 10), object("KXModelObjectImage", 11), object("KXModelLinker", 12),
        object("KXModelLinker", 13)},
       {dict({{"id", str("1")},
              {"children", array({str("11"), str("404"), str("12"), str("10")})},
              {"childLinkers", array({str("13"), str("405"), str("10"), str("12")})}})});
  KXModelLevelSection* loaded = model<KXModelLevelSection>(1);
  // Of the listed ids 11, 404, 12 and 10, the unknown 404 and the linker 12 are dropped. The rest
  // keep the listed order, not the order of their ids. The linker list works the other way round:
  // it drops the unknown 405 and the plain object 10.
  ASSERT_EQ(loaded->children()->count(), 2u);
  EXPECT_EQ(loaded->children()->objectAtIndex(0), controller().modelById(11));
  EXPECT_EQ(loaded->children()->objectAtIndex(1), controller().modelById(10));
  ASSERT_EQ(loaded->childLinkers()->count(), 2u);
  EXPECT_EQ(loaded->childLinkers()->objectAtIndex(0), controller().modelById(13));
  EXPECT_EQ(loaded->childLinkers()->objectAtIndex(1), controller().modelById(12));
  loaded->setDisabled(true);
  EXPECT_TRUE(controller().modelById(10)->isDisabled());
  EXPECT_TRUE(controller().modelById(11)->isDisabled());
  loaded->setDisabled(false);
  EXPECT_FALSE(controller().modelById(11)->isDisabled());
}

TEST_F(LevelSectionTest, ADeepCopyRemapsGroupsAndLinkersAndSitsRightAfterItsSource) {
  load({section(1, "7", {{"muted", "1"}}), section(2, "7"), object("KXModelObject", 10), object("KXModelObject", 11),
        object("KXModelObject", 12), object("KXModelObjectGroup", 13), object("KXModelLinker", 14),
        object("KXModelLinker", 15)});
  // A character outside the section, made after the document so that its id is a new one.
  CharacterObject* hero = new CharacterObject();
  // The hero has to be registered before the second load, because the group entry refers to it by
  // the id it receives here.
  controller().addModel(hero, -1);
  const std::string heroId = std::to_string(hero->id());
  // Objects 10 and 11 and group 13 are inside the section, while 12 and the hero are outside.
  // Linker 14 joins 10 and 11, so both its ends are inside; linker 15 reaches out to 12.
  load({}, {dict({{"id", str("1")},
                  {"children", array({str("10"), str("11"), str("13")})},
                  {"childLinkers", array({str("14"), str("15")})}}),
            dict({{"id", str("13")}, {"objects", array({str("10"), str("12"), str(heroId)})}}),
            dict({{"id", str("14")}, {"objectA", str("10")}, {"objectB", str("11")}}),
            dict({{"id", str("15")}, {"objectA", str("10")}, {"objectB", str("12")}})});
  KXModelLevelSection* source = model<KXModelLevelSection>(1);
  dynamic_cast<KXPAttributeFloat*>(source->attributeNamed("Width"))->setValue(640.0f);
  KXModelLevelSection* copy = dynamic_cast<KXModelLevelSection*>(source->clone());
  ASSERT_NE(copy, nullptr);
  // The copy keeps the width and the screen but not everything: its name is reset, and the
  // source's muted flag is not carried over.
  EXPECT_EQ(copy->name(), "Untitled");
  EXPECT_EQ(copy->width(), 640.0f);
  EXPECT_EQ(copy->parentScreenId(), 7);
  EXPECT_FALSE(copy->isMuted());
  // The source has index 0 and section 2 followed it, so the copy takes index 1 and pushes section
  // 2 back. Order within the screen follows from this.
  EXPECT_EQ(controller().indexInClass(copy), 1);
  CCArray* sections = KXModelLevelSection::sectionsOfScreen(7);
  EXPECT_EQ(sections->objectAtIndex(0), source);
  EXPECT_EQ(sections->objectAtIndex(1), copy);

  ASSERT_EQ(copy->children()->count(), 3u);
  // Copies stand in the order of the source's children, so a is the copy of 10, b the copy of 11,
  // and the group comes third. The checks on group members and linker ends below rest on this.
  KXModel* a = static_cast<KXModel*>(copy->children()->objectAtIndex(0));
  KXModel* b = static_cast<KXModel*>(copy->children()->objectAtIndex(1));
  const KXModelObjectGroup* group = dynamic_cast<KXModelObjectGroup*>(copy->children()->objectAtIndex(2));
  EXPECT_NE(a, controller().modelById(10));
  ASSERT_NE(group, nullptr);
  // The member inside the section is its copy, the outside character stays, the outside object goes.
  ASSERT_EQ(group->objects()->count(), 2u);
  EXPECT_EQ(group->objects()->objectAtIndex(0), a);
  EXPECT_EQ(group->objects()->objectAtIndex(1), hero);
  EXPECT_TRUE(group->hasCharacter());
  // Only the linker with both ends in the section is copied, with its ends on the copies.
  ASSERT_EQ(copy->childLinkers()->count(), 1u);
  const KXModelLinker* linker = dynamic_cast<KXModelLinker*>(copy->childLinkers()->objectAtIndex(0));
  ASSERT_NE(linker, nullptr);
  EXPECT_NE(linker, controller().modelById(14));
  EXPECT_EQ(linker->objectA(), a);
  EXPECT_EQ(linker->objectB(), b);

  // A section outside the registry puts its copy at the front of the list.
  KXModelLevelSection loose("Loose");
  KXModel* looseCopy = loose.clone();
  EXPECT_EQ(controller().indexInClass(looseCopy), 0);
}
