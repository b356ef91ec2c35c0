// The six fixed-job button kinds: character unlock, control, web link, social page, sound and switch.

#include <gtest/gtest.h>

#include "model/catalogue/KXModelObjectButtonCharacterUnlock.h"
#include "model/catalogue/KXModelObjectButtonControl.h"
#include "model/catalogue/KXModelObjectButtonFacebook.h"
#include "model/catalogue/KXModelObjectButtonSoundControl.h"
#include "model/catalogue/KXModelObjectButtonSwitch.h"
#include "model/catalogue/KXModelObjectButtonUrl.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeString.h"
#include "tests/model/catalogue/ButtonTestSupport.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

// The helpers return null rather than fail when a class name or attribute kind does not match. A
// test that dereferences a result without an assertion would crash instead of reporting the row.
class ButtonKindsTest : public CatalogueTest {
 protected:
  // Goes through the controller's creation by class name, the way a document names its classes,
  // and then narrows the result. Asking for the base button as the kind lets one loop handle six
  // different classes.
  template <class Kind>
  static Kind* made(const char* className) {
    return dynamic_cast<Kind*>(controller().createModel(className));
  }
  // A button carries two attributes called "Action", a group and an enum, so the name alone is
  // ambiguous. Asking by kind picks the enum that holds the value.
  static KXPAttributeEnum* action(const KXModel* model) { return attributeOfKind<KXPAttributeEnum>(model, "Action"); }
};

}  // namespace

// Runs the same checks over all six classes, then looks at the two attributes that only the social
// page button is asked for.
TEST_F(ButtonKindsTest, EachKindHasItsNameActionAndVisibleParts) {
  struct Row {
    const char* className;
    const char* name;
    const char* action;
    // The enum and the group that share the name "Action" are hidden separately. The switch button
    // shows the enum while its group stays hidden, so one flag could not describe both.
    bool actionShown;
    bool groupShown;
    bool screenLink;
  };
  const Row rows[] = {
      {"KXModelObjectButtonCharacterUnlock", "Single Unlock", "kNoAction", true, true, true},
      {"KXModelObjectButtonControl", "Character Button", "kNoAction", true, true, true},
      {"KXModelObjectButtonUrl", "Url Button", "kNoAction", false, false, true},
      {"KXModelObjectButtonFacebook", "Facebook Button", "kNoAction", false, false, true},
      {"KXModelObjectButtonSoundControl", "Audio Button", "kMuteAllSound", true, true, false},
      {"KXModelObjectButtonSwitch", "Switch Button", "kInputControllerActionButton", true, false, false},
  };
  for (const Row& row : rows) {
    auto* button = made<KXModelObjectButton>(row.className);
    // Stops the test here, because the following checks dereference the button.
    ASSERT_NE(button, nullptr) << row.className;
    EXPECT_TRUE(button->isClass(row.className));
    EXPECT_EQ(button->name(), row.name) << row.className;
    EXPECT_EQ(button->action(), row.action) << row.className;
    EXPECT_EQ(action(button)->isVisible(), row.actionShown) << row.className;
    EXPECT_EQ(attributeOfKind<KXPAttributeGroup>(button, "Action")->isVisible(), row.groupShown) << row.className;
    EXPECT_EQ(button->hasScreenLink(), row.screenLink) << row.className;
    // Each clone keeps its class and its values.
    button->nameAttribute()->setValue("Copied");
    // The name is changed before cloning, so the copy can only match by taking the current value
    // and not the default of a freshly made button.
    KXModel* copy = button->clone();
    EXPECT_TRUE(copy->isClass(row.className));
    EXPECT_EQ(copy->name(), "Copied");
    // The copy arrives as a plain model and has to be narrowed again. The cast also shows that the
    // clone is still a button.
    EXPECT_EQ(dynamic_cast<KXModelObjectButton*>(copy)->action(), row.action) << row.className;
  }
  auto* facebook = made<KXModelObjectButtonFacebook>("KXModelObjectButtonFacebook");
  const std::vector<std::string> names = attributeNames(*facebook);
  // Compares only the last two names, which needs a list of at least two entries. The attributes
  // before them belong to the common button part.
  EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
            (std::vector<std::string>{"Facebook URL", "Facebook ID"}));
  // The address is stored as "Facebook URL" in place of "URL", not next to it, so a lookup by the
  // shorter name must find nothing.
  EXPECT_EQ(facebook->attributeNamed("URL"), nullptr);
}

TEST_F(ButtonKindsTest, RenamedAttributesAreReadUnderTheirNewNames) {
  // The first list holds the objects with their plain values. The second list is matched by id and
  // holds the values that point to other models, here the two pictures.
  load({dict({{"className", str("KXModelObjectButtonSoundControl")},
              {"id", str("1")},
              {"Action", dict({{"selectedStringValue", str("kMuteBackgroundMusic")}})}}),
        dict({{"className", str("KXModelObjectButtonFacebook")},
              {"id", str("2")},
              {"URL", dict({{"value", str("http://wrong.example")}})},
              {"Facebook URL", dict({{"value", str("http://page.example")}})},
              {"Facebook ID", dict({{"value", str("1234")}})}}),
        dict({{"className", str("KXModelObjectButtonUrl")},
              {"id", str("3")},
              {"URL", dict({{"value", str("http://site.example/?a=1&b=2")}})}}),
        dict({{"className", str("KXModelObjectButtonControl")},
              {"id", str("4")},
              {"Action", dict({{"selectedStringValue", str("kCharacterJumpButton")}})}}),
        dict({{"className", str("KXModelSpriteContainer")}, {"id", str("5")}}),
        dict({{"className", str("KXModelSpriteContainer")}, {"id", str("6")}})},
       {dict({{"id", str("1")},
              {"Sound is ON", dict({{"value", str("5")}})},
              {"Sound is OFF", dict({{"value", str("6")}})},
              {"Image", dict({{"value", str("6")}})}})});
  const auto* sound = model<KXModelObjectButtonSoundControl>(1);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->action(), "kMuteBackgroundMusic");
  // "Sound is ON" fills the ordinary image and "Sound is OFF" the selected one. The document also
  // has an "Image" key pointing to 6, so this would give model 6 instead of 5 if that name were
  // still read.
  EXPECT_EQ(sound->image(), controller().modelById(5));
  EXPECT_EQ(sound->imageSelected(), controller().modelById(6));
  const auto* facebook = model<KXModelObjectButtonFacebook>(2);
  // The document offers two addresses. The one under "URL" must be ignored for this kind, while
  // the web link button below reads exactly that key.
  EXPECT_EQ(facebook->url(), "http://page.example");
  EXPECT_EQ(facebook->facebookId(), "1234");
  // The query string has an equals sign and an ampersand, which must come through unchanged.
  EXPECT_EQ(model<KXModelObjectButtonUrl>(3)->url(), "http://site.example/?a=1&b=2");
  EXPECT_EQ(model<KXModelObjectButtonControl>(4)->action(), "kCharacterJumpButton");
  expectRoundTrip();
}

// Contrasts two copy rules. The sound button accepts an action only from its own kind, while the
// control button also takes one from a plain button.
TEST_F(ButtonKindsTest, ASoundButtonCopiesAnActionOnlyFromAnotherSoundButton) {
  auto* sound = made<KXModelObjectButtonSoundControl>("KXModelObjectButtonSoundControl");
  auto* other = made<KXModelObjectButtonSoundControl>("KXModelObjectButtonSoundControl");
  // Differs from the default kMuteAllSound, so the check after the copy cannot pass by accident.
  action(other)->setValue("kMuteSoundEffects");
  sound->copyFrom(other);
  EXPECT_EQ(sound->action(), "kMuteSoundEffects");
  auto* plain = made<KXModelObjectButton>("KXModelObjectButton");
  action(plain)->setValue("kBackButton");
  sound->copyFrom(plain);
  // The plain button's kBackButton is refused, and the earlier kMuteSoundEffects is not kept
  // either: the action falls back to the default of the kind.
  EXPECT_EQ(sound->action(), "kMuteAllSound");

  // A control button copied from a button without an action takes the first control item.
  auto* control = made<KXModelObjectButtonControl>("KXModelObjectButtonControl");
  action(plain)->setValue("");
  control->copyFrom(plain);
  EXPECT_EQ(control->action(), "kNoAction");
  action(plain)->setValue("kCharacterShootButton");
  control->copyFrom(plain);
  // A plain button's action is taken over when there is one, even though the source is not a
  // control button.
  EXPECT_EQ(control->action(), "kCharacterShootButton");
}

// A refresh rebuilds the choices of the "Character" enum from the characters known to the
// controller. The stored key must survive that, even when the list does not contain it.
TEST_F(ButtonKindsTest, TheCharacterListNeverChangesTheStoredCharacter) {
  // Character assets are listed by class name: plain models stand in for them.
  auto* first = new KXModel("KXModelAssetCharacter", "Hero");
  controller().addModel(first, -1);
  auto* second = new KXModel("KXModelAssetCharacter", "Sidekick");
  controller().addModel(second, -1);
  auto* button = made<KXModelObjectButtonCharacterUnlock>("KXModelObjectButtonCharacterUnlock");
  auto* character = attributeOfKind<KXPAttributeEnum>(button, "Character");
  // Three kinds of stored key: none, a listed character, and an id meant to match no character in
  // the list. A refresh that corrected the value to a listed one would break the first and the
  // last case.
  for (const std::string& kept : {std::string(), std::to_string(second->id()), std::string("999")}) {
    character->setValue(kept);
    // Declared inside the loop so that each pass counts only its own messages.
    testing_support::LogCapture log;
    KXModelObjectButtonCharacterUnlock::refreshAll();
    button->update(0.1f);
    EXPECT_EQ(button->character(), kept);
    // One line comes from the shared refresh and one from the button's own update. The count of 2
    // therefore also shows that both calls rebuild the list.
    EXPECT_EQ(log.count("update: Sidekick." + std::to_string(second->id())), 2u);
  }
  // While the automatic refresh is off the shared refresh does nothing.
  controller().setAutoRefresh(false, false);
  testing_support::LogCapture log;
  KXModelObjectButtonCharacterUnlock::refreshAll();
  // Not even the heading line "update" is written, so the refresh stops before it reaches the
  // button.
  EXPECT_EQ(log.count("update"), 0u);
}

// Compares the complete log text, so the order of the characters, their line format and any
// additional message all matter.
TEST_F(ButtonKindsTest, RefreshingEveryCharacterButtonLogsEachButtonsWholeList) {
  auto* first = new KXModel("KXModelAssetCharacter", "Hero");
  controller().addModel(first, -1);
  auto* second = new KXModel("KXModelAssetCharacter", "Sidekick");
  controller().addModel(second, -1);
  auto* one = made<KXModelObjectButtonCharacterUnlock>("KXModelObjectButtonCharacterUnlock");
  auto* other = made<KXModelObjectButtonCharacterUnlock>("KXModelObjectButtonCharacterUnlock");
  attributeOfKind<KXPAttributeEnum>(other, "Character")->setValue(std::to_string(second->id()));
  // One heading line, then a line for each character with its name, a dot and its id, in the order
  // in which the characters were added.
  const std::string list = "update\nupdate: Hero." + std::to_string(first->id()) + "\nupdate: Sidekick." +
                           std::to_string(second->id()) + "\n";
  // Starts after the buttons exist and the selection is set, so messages from the setup are not
  // part of the compared text.
  testing_support::LogCapture log;
  KXModelObjectButtonCharacterUnlock::refreshAll();
  // Two buttons give the same list twice. The selected character of the second button does not
  // alter its list.
  EXPECT_EQ(log.text(), list + list);
  // The button without a choice stays without one, although the list now offers two characters.
  EXPECT_EQ(one->character(), "");
  EXPECT_EQ(other->character(), std::to_string(second->id()));
}
