// The input and menu objects: manipulator, accelerometer, character selector, event observer and
// swipe control.

#include <gtest/gtest.h>

#include "model/catalogue/KXModelAnimation.h"
#include "model/catalogue/KXModelObjectAccelerometer.h"
#include "model/catalogue/KXModelObjectCharacterSelector.h"
#include "model/catalogue/KXModelObjectEventObserver.h"
#include "model/catalogue/KXModelObjectManipulator.h"
#include "model/catalogue/KXModelObjectSwipeControl.h"
#include "model/catalogue/KXModelSound.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributePoint.h"
#include "tests/model/catalogue/ButtonTestSupport.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

// The five classes have little in common beyond the object base, so the fixture only offers
// helpers that find an attribute by name.
class ControlObjectTest : public CatalogueTest {
 protected:
  // Reports the new value through attributeChanged, where the visibility rules are applied.
  // Setting the key alone would leave the old visibility in place.
  static void choose(KXModel* model, const char* name, const std::string& key) {
    KXPAttributeEnum* choice = attributeOfKind<KXPAttributeEnum>(model, name);
    choice->setValue(key);
    model->attributeChanged(choice);
  }
  // Expects that the attribute exists. A misspelt name gives a null pointer here and not a failed
  // check.
  static bool shown(const KXModel* model, const char* name) { return model->attributeNamed(name)->isVisible(); }
};

}  // namespace

// Walks through all five classes first, then checks the defaults of the accelerometer and the
// event observer in detail.
TEST_F(ControlObjectTest, EachObjectHasItsNameDefaultsAndOwnClone) {
  struct Row {
    const char* className;
    const char* name;
    bool marker;  // 60 x 60 without a picture
  };
  const Row rows[] = {
      {"KXModelObjectManipulator", "Untitled", false},       {"KXModelObjectAccelerometer", "Untitled", true},
      {"KXModelObjectCharacterSelector", "Untitled", false}, {"KXModelObjectEventObserver", "Event Observer", true},
      {"KXModelObjectSwipeControl", "Untitled", false},
  };
  for (const Row& row : rows) {
    auto* object = dynamic_cast<KXModelObject*>(controller().createModel(row.className));
    ASSERT_NE(object, nullptr) << row.className;
    EXPECT_EQ(object->name(), row.name) << row.className;
    const CCSize size = object->contentSize();
    // No picture is set, so the size is a fallback: 60 x 60 for the two objects shown as markers
    // and 100 x 100 for the other three.
    EXPECT_TRUE(size.equals(row.marker ? CCSize(60.0f, 60.0f) : CCSize(100.0f, 100.0f))) << row.className;
    // Guards against a class that inherits the clone of its base and would lose its own
    // attributes.
    EXPECT_TRUE(object->clone()->isClass(row.className)) << row.className;
  }
  auto* accelerometer =
      dynamic_cast<KXModelObjectAccelerometer*>(controller().createModel("KXModelObjectAccelerometer"));
  EXPECT_FLOAT_EQ(accelerometer->sensitivity(), 1.0f);
  EXPECT_EQ(accelerometer->controlStyle(), "kControlStyleAbsolute");
  EXPECT_EQ(accelerometer->controlType(), "kControlTypeMove");
  EXPECT_EQ(accelerometer->activeAxes(), "kActiveAxeX");
  // Rotation and scale are not stored; opacity is hidden but still stored.
  EXPECT_FALSE(accelerometer->rotationAttribute()->isSaved());
  EXPECT_FALSE(accelerometer->scaleAttribute()->isSaved());
  // Being saved and being visible are independent settings, so both are checked. Dropping the
  // stored opacity would change the written document.
  EXPECT_TRUE(accelerometer->opacityAttribute()->isSaved());
  EXPECT_FALSE(accelerometer->opacityAttribute()->isVisible());
  auto* observer = dynamic_cast<KXModelObjectEventObserver*>(controller().createModel("KXModelObjectEventObserver"));
  EXPECT_EQ(observer->eventType(), "kGameOver");
  EXPECT_EQ(observer->function(), "kNoAction");
  EXPECT_TRUE(observer->pauseCurrentWorld());
  EXPECT_FLOAT_EQ(observer->limit(), 1000.0f);
  EXPECT_EQ(observer->playsBeforeRedirect(), 1);
  // Unlike the accelerometer, the observer does not store its opacity.
  EXPECT_FALSE(observer->opacityAttribute()->isSaved());
  // The limit already has its value of 1000, but the default event kGameOver has no use for it.
  EXPECT_FALSE(shown(observer, "Limit Number"));
}

// First changes values by hand, then loads a document, because the observer does not apply the
// same rules in both situations.
TEST_F(ControlObjectTest, VisibilityRulesRunOnChangeAndOnLoad) {
  auto* accelerometer =
      dynamic_cast<KXModelObjectAccelerometer*>(controller().createModel("KXModelObjectAccelerometer"));
  choose(accelerometer, "Control Type", "kControlTypeRotate");
  EXPECT_FALSE(shown(accelerometer, "Control Style"));
  EXPECT_FALSE(shown(accelerometer, "Active Axes"));
  // Switches back to moving, since a rule that only hides would pass the checks above.
  choose(accelerometer, "Control Type", "kControlTypeMove");
  EXPECT_TRUE(shown(accelerometer, "Control Style"));

  auto* observer = dynamic_cast<KXModelObjectEventObserver*>(controller().createModel("KXModelObjectEventObserver"));
  // The order matters a little: the same observer goes through all rows, so the limit is shown,
  // hidden and shown again. A rule that forgets to reset either attribute fails in a later row.
  const struct {
    const char* type;
    bool limit, plays;
  } cases[] = {{"kScoreBestCoins", true, false},
               {"kGameOver", false, false},
               {"kLastScene", false, false},
               {"kSecondPlay", false, true},
               {"kScoreSessionDistance", true, false}};
  for (const auto& test : cases) {
    choose(observer, "Event Type", test.type);
    EXPECT_EQ(shown(observer, "Limit Number"), test.limit) << test.type;
    EXPECT_EQ(shown(observer, "Plays Before Redirect"), test.plays) << test.type;
  }

  auto* selector =
      dynamic_cast<KXModelObjectCharacterSelector*>(controller().createModel("KXModelObjectCharacterSelector"));
  attributeOfKind<KXPAttributeBoolean>(selector, "Label Visibility")->setValue(false);
  // The boolean is reported like an enum choice; without this call the label's font would stay
  // visible.
  selector->attributeChanged(selector->attributeNamed("Label Visibility"));
  EXPECT_FALSE(shown(selector, "Label Name"));

  // Loading: the accelerometer's rule runs in full; the observer's only for its plays count, and its
  // limit keeps what the document says.
  controller().clean();
  // The second entry stores "Plays Before Redirect" as hidden although its event type needs it, so
  // the load has to correct the stored flag.
  load({dict({{"className", str("KXModelObjectAccelerometer")},
              {"id", str("1")},
              {"Control Type", dict({{"selectedStringValue", str("kControlTypeRotate")}})}}),
        dict({{"className", str("KXModelObjectEventObserver")},
              {"id", str("2")},
              {"Event Type", dict({{"selectedStringValue", str("kSecondPlay")}})},
              {"Limit Number", dict({{"value", str("50")}})},
              {"Plays Before Redirect", dict({{"value", str("3.9")}, {"visible", str("0")}})}}),
        dict({{"className", str("KXModelObjectEventObserver")},
              {"id", str("3")},
              {"Event Type", dict({{"selectedStringValue", str("kScoreTotalPoints")}})},
              {"Function", dict({{"selectedStringValue", str("kStartCheckpointEvent")}})}})});
  const auto* rotating = model<KXModelObjectAccelerometer>(1);
  ASSERT_NE(rotating, nullptr);
  // The document says nothing about visibility here. The result comes from the control type alone,
  // without a call to attributeChanged in the test.
  EXPECT_FALSE(shown(rotating, "Control Style"));
  EXPECT_FALSE(shown(rotating, "Active Axes"));
  const auto* redirect = model<KXModelObjectEventObserver>(2);
  EXPECT_TRUE(shown(redirect, "Plays Before Redirect"));
  // Choosing kSecondPlay by hand hides the limit, as the table above shows. After loading it is
  // still visible, because that part of the rule is not run.
  EXPECT_TRUE(shown(redirect, "Limit Number"));
  // Whole numbers are read by cutting off the fraction, so 3.9 gives 3.
  EXPECT_EQ(redirect->playsBeforeRedirect(), 3);
  EXPECT_FLOAT_EQ(redirect->limit(), 50.0f);
  const auto* points = model<KXModelObjectEventObserver>(3);
  // A score event does not count plays, so the load hides this attribute.
  EXPECT_FALSE(shown(points, "Plays Before Redirect"));
  EXPECT_EQ(points->function(), "kStartCheckpointEvent");
  expectRoundTrip();
}

// The default font is picked once, when the selector is created, so the order of creation decides
// the result.
TEST_F(ControlObjectTest, ASelectorTakesTheFirstFontKnownAtItsConstructionUnlessTheDocumentNamesOne) {
  auto* early =
      dynamic_cast<KXModelObjectCharacterSelector*>(controller().createModel("KXModelObjectCharacterSelector"));
  EXPECT_EQ(attributeOfKind<KXPAttributeEnum>(early, "Label Name")->value(), "");
  // No font existed yet, so the key is empty and the id reads as 0. Fonts created later are not
  // filled in afterwards.
  EXPECT_EQ(early->labelFontId(), 0);
  KXModel* font = controller().createModel("KXModelFont");
  controller().createModel("KXModelFont");
  auto* late =
      dynamic_cast<KXModelObjectCharacterSelector*>(controller().createModel("KXModelObjectCharacterSelector"));
  // Two fonts exist by now, and the one created first is taken.
  EXPECT_EQ(late->labelFontId(), static_cast<int>(font->id()));

  // The links use three cases: an animation, a sound where a sound is expected, and a sound where
  // an animation is expected.
  load({dict({{"className", str("KXModelObjectCharacterSelector")},
              {"id", str("40")},
              {"Label Name", dict({{"selectedStringValue", str("77")}})},
              {"Label Vertical Spacing", dict({{"value", str("100.9")}})},
              {"Spread", dict({{"value", str("250")}})}}),
        dict({{"className", str("KXModelAnimation")}, {"id", str("41")}}),
        dict({{"className", str("KXModelSound")}, {"id", str("42")}})},
       {dict({{"id", str("40")},
              {"Unlock Button", dict({{"value", str("41")}})},
              {"Unlock Yes", dict({{"value", str("42")}})},
              {"Unlock Suggestion", dict({{"value", str("42")}})}})});
  const auto* selector = model<KXModelObjectCharacterSelector>(40);
  ASSERT_NE(selector, nullptr);
  // The key read from the document names the font, whether or not such a font exists.
  EXPECT_EQ(selector->labelFontId(), 77);
  // Spacing is a whole number, so 100.9 is cut to 100, while the spread below stays a float.
  EXPECT_EQ(selector->labelVerticalSpacing(), 100);
  EXPECT_FLOAT_EQ(selector->spread(), 250.0f);
  EXPECT_TRUE(selector->labelVisibility());
  EXPECT_EQ(selector->unlockButton(), controller().modelById(41));
  EXPECT_EQ(selector->unlockYes(), controller().modelById(42));
  // The document has no such link, so nothing is set. The null for the suggestion has another
  // cause: its link is there but leads to the wrong kind of model.
  EXPECT_EQ(selector->unlockNo(), nullptr);
  // A sound is no animation.
  EXPECT_EQ(selector->unlockSuggestion(), nullptr);
}
