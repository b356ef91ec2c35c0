/*
 * Checks the general settings model through its getters: the order and defaults of its attributes,
 * what a parsed entry changes and what saving writes back. Most tests build an entry as text with
 * dict and str, pass it to load, which registers a new model and reads the entry into it, and then
 * compare getters. The model also has static state: the current instance, a purge callback and a
 * source for the selected character. Results of the static calls therefore depend on which models
 * are registered and which callbacks were set before them.
 */
#include "model/core/KXModelGeneralSettings.h"

#include <gtest/gtest.h>

#include <climits>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeKey.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeSprite.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/core/ModelTestSupport.h"

using namespace cc;
using namespace model_testing;

namespace {

class GeneralSettingsTest : public ModelTest {
 protected:
  // Registers a new model on every call, so an entry without a key shows the default and not a
  // value left by an earlier load. The model is handed to the controller, and the tests don't
  // release it.
  KXModelGeneralSettings* load(const std::string& entryText) {
    KXModelGeneralSettings* settings = registered<KXModelGeneralSettings>();
    settings->loadAttributes(parse(entryText));
    return settings;
  }
};

// A character asset with the two delays the game-over countdown reads.
class Character : public KXModel {
 public:
  // The flash comes first in the parameters although its attribute is added second:
  // Character(0.5f, 2.0f) has a "Camera Flash" of 0.5 and a "Game Over Delay" of 2. Both are set
  // as defaults, so they can be read without loading an entry.
  Character(float flash, float delay) : KXModel("KXModelAssetCharacter", "Untitled") {
    addAttributeOfKind<KXPAttributeFloat>("Game Over Delay")->setDefaultValue(delay);
    addAttributeOfKind<KXPAttributeFloat>("Camera Flash")->setDefaultValue(flash);
  }
};

}  // namespace

TEST_F(GeneralSettingsTest, DeclaresItsAttributesInOrderWithTheirDefaults) {
  // Must run before the first registration, as constructing a settings model is what makes
  // current() non-null.
  EXPECT_EQ(KXModelGeneralSettings::current(), nullptr);
  KXModelGeneralSettings* settings = registered<KXModelGeneralSettings>();
  EXPECT_EQ(KXModelGeneralSettings::current(), settings);
  EXPECT_TRUE(settings->isClass("KXModelGeneralSettings"));
  EXPECT_EQ(settings->name(), "");
  // The order is part of the contract. Attributes are paired by index in copyFrom, and a stored
  // action link may name its target by index, so a name inserted in the middle shifts the meaning
  // of every later index. "Name" comes first because the base model adds it.
  const char* const names[] = {"Name",
                               "Version Number",
                               "Application Name",
                               "Comments",
                               "Reset text",
                               "Build Date",
                               "Game Speed Min",
                               "Game Speed Max",
                               "Game Speed Increase",
                               "Game Speed Current",
                               "Icon",
                               "Game Angle Direction",
                               "Game Preset",
                               "Fixed Position",
                               "Fixed Rotation",
                               "Forced Movement",
                               "Move Speed",
                               "Jump",
                               "Jump Timeout",
                               "Jump Counter",
                               "Jump Ground Threshold",
                               "Jump From Ground",
                               "Left Lean Force",
                               "Right Lean Force",
                               "Simulation Time Scale",
                               "Friction",
                               "Character Friction",
                               "Velocity Scale",
                               "Rotation Scale",
                               "Gravity",
                               "Auto Image Direction",
                               "Restitution",
                               "Score Multiplier",
                               "Platform Friction",
                               "Bounce Force",
                               "Back Deletion Threshold",
                               "Sides Deletion Threshold",
                               "Move Up Key",
                               "Move Down Key",
                               "Move Left Key",
                               "Move Right Key",
                               "Motor CW Key",
                               "Motor CCW Key",
                               "Rotate Left Key",
                               "Rotate Right Key",
                               "Shoot Key",
                               "Jump Key"};
  // A wrong count has to stop the test here: attributeAt returns null past the end, and the loop
  // below dereferences its result.
  ASSERT_EQ(settings->attributeCount(), 47);
  for (int i = 0; i < 47; ++i) EXPECT_TRUE(settings->attributeAt(i)->isNamed(names[i])) << i;

  EXPECT_EQ(settings->versionNumber(), "1.0");
  EXPECT_EQ(settings->applicationName(), "Untitled");
  EXPECT_EQ(settings->resetText(),
            "PLEASE NOTE:  You are about to reset all your game progress and start completely over.  Are you sure "
            "you want to do that?");
  EXPECT_EQ(settings->gameSpeedMin(), 3.0f);
  EXPECT_EQ(settings->gameSpeedMax(), 10.0f);
  EXPECT_EQ(settings->gameSpeedIncrease(), 0.1f);
  EXPECT_TRUE(settings->iconAttribute()->needsTexture());
  EXPECT_TRUE(settings->forcedMovement());
  EXPECT_EQ(settings->jump().y, 5.0f);
  EXPECT_EQ(settings->jumpTimeout(), 0.25f);
  EXPECT_EQ(settings->characterFriction().x, 0.8f);
  EXPECT_EQ(settings->gravity().y, -50.0f);
  EXPECT_EQ(settings->sidesDeletionThreshold(), 550.0f);
  EXPECT_EQ(settings->moveUpKey(), 16777235);
  EXPECT_EQ(settings->moveLeftKey(), 16777234);
  EXPECT_EQ(settings->motorCWKey(), 88);
  EXPECT_EQ(settings->rotateRightKey(), 46);
  EXPECT_EQ(settings->jumpKey(), 74);
  // This and the share screen aren't attributes but plain values set at construction. They hold
  // here because nothing was loaded; after loading an entry without "scoreType" the score type is
  // empty, not "Distance".
  EXPECT_EQ(settings->scoreType(), "Distance");
  EXPECT_EQ(settings->shareScreen(), "Game Field Screen");
  EXPECT_TRUE(settings->isPortrait());
  EXPECT_EQ(settings->designSize().height, 1136.0f);
  EXPECT_EQ(settings->objectFrameRect().size.width, 1.0f);
  EXPECT_NE(settings->platformSpecificValues(), nullptr);
  EXPECT_EQ(settings->soundFadeMargin(), 300.0f);
  // Floats at their defaults write nothing; points always write their value.
  EXPECT_NE(settings->saveAttributes()->objectForKey("Gravity"), nullptr);
  EXPECT_EQ(settings->saveAttributes()->objectForKey("Game Speed Min"), nullptr);

  // The instance constructed last is current; destroying it leaves none rather than a freed one.
  KXModelGeneralSettings* second = registered<KXModelGeneralSettings>();
  EXPECT_EQ(KXModelGeneralSettings::current(), second);
  // The first instance was registered too, yet current() must not fall back to it once the models
  // are gone.
  controller().clean();
  EXPECT_EQ(KXModelGeneralSettings::current(), nullptr);
}

TEST_F(GeneralSettingsTest, OrientationPicksTheDesignSize) {
  // Just the exact landscape string gives landscape. A missing key and the unknown text
  // "landscape" both end as portrait, so a misspelt value changes the layout without an error.
  const struct {
    const char* orientation;  // null: no key
    bool portrait;
  } rows[] = {{nullptr, true},
              {"KXPScreenOrientationPortrait", true},
              {"KXPScreenOrientationLandscape", false},
              {"landscape", true}};
  for (const auto& row : rows) {
    KXModelGeneralSettings* settings = load(row.orientation ? dict({{"orientation", str(row.orientation)}}) : dict({}));
    EXPECT_EQ(settings->isPortrait(), row.portrait) << (row.orientation ? row.orientation : "(none)");
    // The two sizes are the same numbers swapped: 640 by 1136 in portrait, 1136 by 640 in
    // landscape.
    EXPECT_EQ(settings->designSize().width, row.portrait ? 640.0f : 1136.0f);
    EXPECT_EQ(settings->designSize().height, row.portrait ? 1136.0f : 640.0f);
  }
}

TEST_F(GeneralSettingsTest, OlderTopLevelKeysOverrideTheAttributesWhenPresent) {
  // Where a setting appears in both forms the values differ, so the result shows which one won:
  // "Move Up Key" says 38 and "moveUpKey" says 87, and 87 is expected. "Move Down Key" and "Game
  // Speed Max" have no older key beside them, so their own 40 and 12 must survive; a missing older
  // key may not reset the attribute to zero.
  KXModelGeneralSettings* settings = load(dict({{"Move Up Key", dict({{"value", str("38")}})},
                                                {"moveUpKey", str("87")},
                                                {"Move Down Key", dict({{"value", str("40")}})},
                                                {"Game Speed Min", dict({{"value", str("4")}})},
                                                {"gameSpeedMin", str("6")},
                                                {"Game Speed Max", dict({{"value", str("12")}})},
                                                {"applicationName", str("Older")},
                                                {"resetText", str("Reset?")},
                                                {"gameplayAngleDirection", str("90")},
                                                {"jumpKey", str("32")}}));
  EXPECT_EQ(settings->moveUpKey(), 87);
  EXPECT_EQ(settings->moveDownKey(), 40);
  EXPECT_EQ(settings->gameSpeedMin(), 6.0f);
  EXPECT_EQ(settings->gameSpeedMax(), 12.0f);
  EXPECT_EQ(settings->applicationName(), "Older");
  EXPECT_EQ(settings->resetText(), "Reset?");
  EXPECT_EQ(settings->gameAngleDirection(), 90.0f);
  EXPECT_EQ(settings->jumpKey(), 32);
  // The entry has no shoot key in either form, yet the getter gives 32. The jump key reaches the
  // same number from "jumpKey", replacing its default of 74.
  EXPECT_EQ(settings->shootKey(), 32);
}

TEST_F(GeneralSettingsTest, PlainKeysAreReadAndWrittenBackAndLoadingPurgesTheGameplaySettings) {
  int purges = 0;
  // Set before the load, because the purge runs inside loadAttributes; a callback set afterwards
  // would count nothing.
  KXModelGeneralSettings::setGameplaySettingsPurge([&purges] { ++purges; });
  KXModelGeneralSettings* settings = load(dict({{"lastIdNumber", str("77")},
                                                {"_qdVersion", str("1.4.2")},
                                                {"shareScreen", str("Menu")},
                                                {"objectFrameEdgeState_2", str("2")},
                                                {"objectFrameRect", str("{{1.5000,2.0000},{3.0000,4.0000}}")},
                                                {"screenAdjustment", str("1")},
                                                {"platformSpecificValues", dict({{"ios", str("x")}})}}));
  // Checked at this point, before the later loads in this test can raise the count.
  EXPECT_EQ(purges, 1);
  EXPECT_EQ(settings->lastIdNumber(), 77u);
  // The editor version is stored under "_qdVersion", both when reading and when saving, so a
  // search for the getter's name won't find the key.
  EXPECT_EQ(settings->editorVersion(), "1.4.2");
  EXPECT_EQ(settings->scoreType(), "");  // a missing key empties it
  EXPECT_EQ(settings->shareScreen(), "Menu");
  EXPECT_EQ(settings->objectFrameEdgeState(2), 2);
  // No key exists for index 9, and the answer is 0 rather than a failure.
  EXPECT_EQ(settings->objectFrameEdgeState(9), 0);
  // The text holds the origin first and the size second, {{x,y},{width,height}}, so 1.5 is the x
  // and the last number, 4, is the height.
  EXPECT_EQ(settings->objectFrameRect().origin.x, 1.5f);
  EXPECT_EQ(settings->objectFrameRect().size.height, 4.0f);
  EXPECT_EQ(settings->screenAdjustment(), 1);
  EXPECT_STREQ(settings->platformSpecificValues()->valueForKey("ios")->getCString(), "x");

  CCDictionary* saved = settings->saveAttributes();
  EXPECT_STREQ(saved->valueForKey("lastIdNumber")->getCString(), "77");
  // Rectangles are written with four decimals. The entry above uses the same form, since this
  // compares text: "1.5" would be read as the same number but wouldn't match here.
  EXPECT_STREQ(saved->valueForKey("objectFrameRect")->getCString(), "{{1.5000,2.0000},{3.0000,4.0000}}");
  EXPECT_STREQ(saved->valueForKey("objectFrameEdgeState_2")->getCString(), "2");
  // The entry had no orientation, but saving spells out the portrait default.
  EXPECT_STREQ(saved->valueForKey("orientation")->getCString(), "KXPScreenOrientationPortrait");
  EXPECT_STREQ(saved->valueForKey("_qdVersion")->getCString(), "1.4.2");
  // Older keys are read but not written. If one were saved, it would override the "Move Up Key"
  // attribute at the next load and hide later changes to it.
  EXPECT_EQ(saved->objectForKey("moveUpKey"), nullptr);

  // What was saved reads back the same.
  KXModelGeneralSettings* reread = load(xmlOf(saved));
  EXPECT_EQ(reread->objectFrameRect().size.width, 3.0f);
  EXPECT_EQ(reread->editorVersion(), "1.4.2");
  EXPECT_EQ(reread->lastIdNumber(), 77u);

  // Without "platformSpecificValues" the dictionary is a new empty one.
  KXModelGeneralSettings* bare = load(dict({}));
  ASSERT_NE(bare->platformSpecificValues(), nullptr);
  EXPECT_EQ(bare->platformSpecificValues()->count(), 0u);
}

TEST_F(GeneralSettingsTest, GameOverDelayIsTheLargerDelayOfTheSelectedCharacter) {
  // Without any character registered the delay falls back to 1.
  EXPECT_EQ(KXModelGeneralSettings::gameOverDelay(), 1.0f);
  controller().addModel(new Character(0.5f, 2.0f), -1);
  controller().addModel(new Character(3.0f, 1.5f), -1);
  // The selected number is an index in order of registration. Index 0 gives max(0.5, 2.0) = 2,
  // where the delay wins, and index 1 gives max(3.0, 1.5) = 3, where the flash wins. Index 2 is
  // one past the end and the last two are negative, so all three give the fallback of 1; INT_MIN
  // guards the lower limit of the range check.
  const struct {
    int selected;
    float delay;
  } rows[] = {{0, 2.0f}, {1, 3.0f}, {2, 1.0f}, {-1, 1.0f}, {INT_MIN, 1.0f}};
  for (const auto& row : rows) {
    // The lambda refers to the loop's row, so it's valid for this pass alone. The next pass
    // replaces it, and the null after the loop removes the last one.
    KXModelGeneralSettings::setSelectedCharacterSource([&row] { return row.selected; });
    EXPECT_EQ(KXModelGeneralSettings::gameOverDelay(), row.delay) << row.selected;
  }
  KXModelGeneralSettings::setSelectedCharacterSource(nullptr);
  // Without a source the first character counts as selected: its larger delay is 2, which differs
  // from the fallback of 1.
  EXPECT_EQ(KXModelGeneralSettings::gameOverDelay(), 2.0f);
}
