// The power-up and purchase buttons: their power-up lists, attribute order, truncations and the
// purchase button's every-n-th-build rule.

#include "model/catalogue/KXModelObjectButtonPurchase.h"

#include <gtest/gtest.h>

#include <climits>

#include "model/catalogue/KXModelObjectButtonPowerup.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "tests/model/catalogue/ButtonTestSupport.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

// Creates both button kinds through the controller by class name. The casts give null on a
// mismatch, and most tests use the result directly.
class PowerupButtonTest : public CatalogueTest {
 protected:
  static KXModelObjectButtonPurchase* purchase() {
    return dynamic_cast<KXModelObjectButtonPurchase*>(controller().createModel("KXModelObjectButtonPurchase"));
  }
  static KXModelObjectButtonPowerup* powerup() {
    return dynamic_cast<KXModelObjectButtonPowerup*>(controller().createModel("KXModelObjectButtonPowerup"));
  }
  // Changes the value only and does not report the change to the model, so a test that depends on
  // the visibility rules must call attributeChanged itself.
  static void setFloat(KXModel* model, const char* name, float value) {
    attributeOfKind<KXPAttributeFloat>(model, name)->setValue(value);
  }
};

// Ends with a single "Action". The plain button has a second attribute of that name next, and
// these two kinds have "Powerup Selection" in its place.
const std::vector<std::string> kObjectAndImage = {"Name",     "Transform",     "Position", "Rotation", "Scale",
                                                  "Hidden",   "Locked",        "Opacity",  "Image",    "Image Selected",
                                                  "Autohide", "Stick To Edge", "Action"};
// The part both kinds share after their own middle section. Each kind appends further attributes
// behind it.
const std::vector<std::string> kButtonTail = {"Back To",     "Back To World", "Sound",
                                              "Click Sound", "Release Sound", "Properties",
                                              "Block Touch", "Keyboard Key",  "Touch Emulation"};

// Builds one expected list from shared and individual pieces, in the order given, so a change to a
// common attribute needs an edit in one place.
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

}  // namespace

// Compares the full attribute order of both kinds, then their defaults.
TEST_F(PowerupButtonTest, BothKindsPlaceTheirAttributesAroundThePowerupSelection) {
  KXModelObjectButtonPowerup* action = powerup();
  EXPECT_EQ(action->name(), "Action Button");
  EXPECT_EQ(attributeNames(*action),
            joined({kObjectAndImage,
                    {"Powerup Selection", "Force Action on Press", "Layering", "Visibility Threshold"},
                    kButtonTail,
                    {"Labels", "Label Offset", "Label Scale", "Refill", "Unlimited Use", "Max Refill", "Refill Timeout",
                     "Refill At Start"}}));
  KXModelObjectButtonPurchase* buy = purchase();
  EXPECT_EQ(buy->name(), "Purchase Button");
  EXPECT_EQ(attributeNames(*buy),
            joined({kObjectAndImage,
                    {"Powerup Selection", "Type", "Visibility Threshold", "Interval"},
                    kButtonTail,
                    {"Monetization", "Buy And Use", "Quantity", "Purchase Complete", "Purchase Method", "Price",
                     "One Time Purchase", "Store Identifier", "Ad Network"}}));
  // The action is the power-up selection, which names no asset until the document says so.
  EXPECT_EQ(action->action(), "kNoAction");
  EXPECT_EQ(buy->action(), "kNoAction");
  // Follows from the default of "Layering". The document test sets kUnderCharacter and gets the
  // opposite answer.
  EXPECT_TRUE(action->isAboveCharacter());
  EXPECT_EQ(action->maxRefill(), 3);
  EXPECT_EQ(buy->purchaseType(), "kPurchasePowerup");
  EXPECT_EQ(buy->purchaseMethod(), "kInGameCurrency");
  // The network has a value although its attribute is hidden, as checked below: hiding affects
  // what is shown, not what is stored.
  EXPECT_EQ(buy->adNetwork(), "kHeyzap");
  EXPECT_EQ(buy->quantity(), 1);
  // With the default method kInGameCurrency neither the store identifier nor the ad network is
  // needed, so both start hidden.
  EXPECT_FALSE(buy->attributeNamed("Store Identifier")->isVisible());
  EXPECT_FALSE(buy->attributeNamed("Ad Network")->isVisible());
}

TEST_F(PowerupButtonTest, DocumentValuesAndTheOlderStorePurchaseKeyAreRead) {
  // Entries differ only in id, purchase method and the older key, so a difference between two
  // loaded buttons must come from those.
  const auto entry = [](const char* id, const char* method, const char* legacy) {
    return dict({{"className", str("KXModelObjectButtonPurchase")},
                 {"id", str(id)},
                 {"Powerup Selection", dict({{"selectedStringValue", str("42")}})},
                 {"Purchase Method", dict({{"selectedStringValue", str(method)}})},
                 {"In App Purchase", dict({{"value", str(legacy)}})},
                 {"Quantity", dict({{"value", str("2.9")}})},
                 {"Interval", dict({{"value", str("1e30")}})}});
  };
  // The first two entries both ask for kRewardedVideos and differ only in the older key, "1"
  // against "0".
  load({entry("1", "kRewardedVideos", "1"), entry("2", "kRewardedVideos", "0"),
        dict({{"className", str("KXModelObjectButtonPowerup")},
              {"id", str("3")},
              {"Powerup Selection", dict({{"selectedStringValue", str("42")}})},
              {"Layering", dict({{"selectedStringValue", str("kUnderCharacter")}})},
              {"Max Refill", dict({{"value", str("2.9")}})},
              {"Refill Timeout", dict({{"value", str("-1e30")}})},
              {"Unlimited Use", dict({{"value", str("1")}})}})});
  const auto* legacy = model<KXModelObjectButtonPurchase>(1);
  ASSERT_NE(legacy, nullptr);
  // The older key comes after the attributes.
  EXPECT_TRUE(legacy->isInAppPurchase());
  // The older key "1" replaces the method kRewardedVideos that the same entry names. That works
  // because it is applied last; in the other order the named method would win.
  EXPECT_FALSE(legacy->isRewardedVideos());
  // An older key of "0" leaves the named method alone. It does not mean that a method has to be
  // cleared.
  EXPECT_TRUE(model<KXModelObjectButtonPurchase>(2)->isRewardedVideos());
  EXPECT_EQ(legacy->action(), "42");
  // The fraction is cut off, not rounded: 2.9 becomes 2.
  EXPECT_EQ(legacy->quantity(), 2);
  // 1e30 does not fit an int, and converting it directly would be undefined in C++. The result is
  // held at the largest int instead.
  EXPECT_EQ(legacy->interval(), INT_MAX);
  // After loading, the counter stands at the full interval, ready for the first build.
  EXPECT_EQ(legacy->intervalCounter(), INT_MAX);
  const auto* action = model<KXModelObjectButtonPowerup>(3);
  EXPECT_EQ(action->action(), "42");
  EXPECT_FALSE(action->isAboveCharacter());
  EXPECT_EQ(action->maxRefill(), 2);
  // The same limit at the lower end: -1e30 becomes the smallest int.
  EXPECT_EQ(action->refillTimeout(), INT_MIN);
  EXPECT_TRUE(action->unlimitedUse());
  expectRoundTrip();
}

// One build is one countDown followed by a question to isVisibleNow. The answers are compared with
// a table for eight builds in a row.
TEST_F(PowerupButtonTest, APurchaseButtonShowsOnEveryNthBuild) {
  KXModelObjectButtonPurchase* button = purchase();
  struct Case {
    float interval;
    std::vector<bool> shown;  // builds 1 to 8 after a reset
  };
  // For an interval n of 2 or 3 the first showing is build n - 1, and every n-th build after it.
  // Interval 2 gives builds 1, 3, 5 and 7; interval 3 gives 2, 5 and 8. Intervals 0 and 1 show the
  // button each time, and 3.7 is cut to 3.
  const Case cases[] = {
      {0.0f, {true, true, true, true, true, true, true, true}},
      {1.0f, {true, true, true, true, true, true, true, true}},
      {2.0f, {true, false, true, false, true, false, true, false}},
      {3.0f, {false, true, false, false, true, false, false, true}},
      {3.7f, {false, true, false, false, true, false, false, true}},
      // A negative interval: the remainder takes the count's sign, so the builds are those of 3.
      {-3.0f, {false, true, false, false, true, false, false, true}},
  };
  for (const Case& test : cases) {
    setFloat(button, "Interval", test.interval);
    // The count carries over from the previous case, and a new interval value does not restart it.
    // Without the reset the pattern would begin at a shifted build.
    button->resetInterval();
    std::vector<bool> shown;
    for (int build = 0; build < 8; ++build) {
      // Must come before the visibility question, since the table describes the state after each
      // count.
      button->countDown();
      shown.push_back(button->isVisibleNow());
    }
    EXPECT_EQ(shown, test.shown) << test.interval;
  }
  // Marked as shown: hidden until the next build.
  setFloat(button, "Interval", 0.0f);
  // Interval 0 shows the button on every build, so only the mark can be what hides it here. The
  // count left over from the last case does not matter for the same reason.
  button->markShown();
  EXPECT_FALSE(button->isVisibleNow());
  button->countDown();
  EXPECT_TRUE(button->isVisibleNow());
  // Counts at the ends of the range neither wrap nor overflow.
  for (const float extreme : {1e30f, -1e30f}) {
    setFloat(button, "Interval", extreme);
    button->resetInterval();
    for (int build = 0; build < 3; ++build) {
      button->countDown();
      // The answer is not checked. The call is there so that the remainder is also worked out with
      // counts at the edge of the int range.
      button->isVisibleNow();
    }
    // Three builds take INT_MAX down to INT_MAX - 3. At INT_MIN another step down would overflow a
    // signed int, so the count stays where it is.
    EXPECT_EQ(button->intervalCounter(), extreme > 0 ? INT_MAX - 3 : INT_MIN) << extreme;
  }
}

TEST_F(PowerupButtonTest, InspectorRulesShowWhatTheChoicesNeed) {
  KXModelObjectButtonPurchase* buy = purchase();
  // Sets the key and then reports the change, because the visibility rules are run from
  // attributeChanged.
  const auto choose = [buy](const char* name, const char* key) {
    KXPAttributeEnum* choice = attributeOfKind<KXPAttributeEnum>(buy, name);
    choice->setValue(key);
    buy->attributeChanged(choice);
  };
  // Paying through the store replaces the price with a store identifier; the next choice swaps
  // that for the ad network.
  choose("Purchase Method", "kInAppPurchase");
  EXPECT_FALSE(buy->attributeNamed("Price")->isVisible());
  EXPECT_TRUE(buy->attributeNamed("Store Identifier")->isVisible());
  choose("Purchase Method", "kRewardedVideos");
  EXPECT_TRUE(buy->attributeNamed("Ad Network")->isVisible());
  EXPECT_FALSE(buy->attributeNamed("Store Identifier")->isVisible());
  choose("Purchase Method", "kUnknown");
  // A key that matches no known method leaves the visibility as the previous choice set it, so the
  // ad network from kRewardedVideos is still shown.
  EXPECT_TRUE(buy->attributeNamed("Ad Network")->isVisible());
  choose("Type", "kPurchaseRemoveAds");
  // Removing ads involves no power-up, so the selection is hidden. Switching the type back must
  // bring it out again.
  EXPECT_FALSE(buy->attributeNamed("Powerup Selection")->isVisible());
  choose("Type", "kPurchasePowerup");
  EXPECT_TRUE(buy->attributeNamed("Powerup Selection")->isVisible());
  attributeOfKind<KXPAttributeBoolean>(buy, "Buy And Use")->setValue(true);
  buy->attributeChanged(buy->attributeNamed("Buy And Use"));
  // A power-up that is used at once needs no amount.
  EXPECT_FALSE(buy->attributeNamed("Quantity")->isVisible());

  KXModelObjectButtonPowerup* action = powerup();
  attributeOfKind<KXPAttributeBoolean>(action, "Unlimited Use")->setValue(true);
  action->attributeChanged(action->attributeNamed("Unlimited Use"));
  // Unlimited use makes all three refill settings pointless, so they are hidden together.
  for (const char* refill : {"Max Refill", "Refill Timeout", "Refill At Start"}) {
    EXPECT_FALSE(action->attributeNamed(refill)->isVisible()) << refill;
  }
}

// The asset is created first but added only after both buttons exist, so the refresh meets lists
// that are already in use.
TEST_F(PowerupButtonTest, ThePowerupListsKeepTheSelection) {
  // Power-up assets are listed by class name: plain models stand in for them.
  KXModel* asset = new KXModel("KXModelAssetPowerup", "Magnet");
  KXModelObjectButtonPowerup* action = powerup();
  KXModelObjectButtonPurchase* buy = purchase();
  // One button keeps the default kNoAction and the other holds an empty key. Both must survive, so
  // a refresh may neither pick the new asset nor replace an empty key by the default.
  attributeOfKind<KXPAttributeEnum>(buy, "Powerup Selection")->setValue("");
  // Adding an asset runs both lists' refreshes.
  controller().addModel(asset, -1);
  EXPECT_EQ(action->action(), "kNoAction");
  EXPECT_EQ(buy->action(), "");
  KXModel* copy = buy->clone();
  // A clone must be made by the concrete class; copying as the base button would lose the
  // additional attributes.
  EXPECT_TRUE(copy->isClass("KXModelObjectButtonPurchase"));
  EXPECT_TRUE(powerup()->clone()->isClass("KXModelObjectButtonPowerup"));
}
