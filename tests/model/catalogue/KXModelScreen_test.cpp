/*
 * Builds screens from small catalogue texts or through screenForKey, then checks how they read
 * keys, collect children, decide on a banner, choose unique keys, clone themselves and pass a
 * rebuild to their buttons. Texts go to load as two lists: the first gives each model's class and
 * plain keys, the second its children and linked attributes, and entries of the two are matched by
 * id. Models are then fetched from the shared controller by id. Screens already registered there
 * influence the keys given to new ones, so the order of creation within a test matters.
 */
#include "model/catalogue/KXModelScreen.h"

#include <gtest/gtest.h>

#include "engine/base/CCArray.h"
#include "model/catalogue/KXModelObject.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/catalogue/KXModelSound.h"
#include "model/catalogue/KXNode.h"
#include "model/catalogue/KXScreenFlowButton.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "tests/model/catalogue/CatalogueTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using namespace catalogue_testing;
using namespace model_testing;

namespace {

class ScreenTest : public CatalogueTest {
 protected:
  // The text from dict is already closed, so its last "</dict>" is cut off, the extra keys are
  // appended as string values and the tag is put back. This depends on dict ending its text with
  // exactly that tag and nothing after it.
  static std::string screen(unsigned int id, std::initializer_list<std::pair<std::string, std::string>> keys = {}) {
    std::string entry = dict({{"className", str("KXModelScreen")}, {"id", str(std::to_string(id))}});
    entry.resize(entry.size() - std::string("</dict>").size());
    for (const auto& [key, value] : keys) entry += "<key>" + key + "</key>" + str(value);
    return entry + "</dict>";
  }
};

// A button as the second part of the catalogue builds it, counting its rebuilds.
class CountingButton : public KXModelObjectImage, public KXScreenFlowButton {
 public:
  // The class name passed here is what sets two of these buttons apart, since their C++ type is
  // the same.
  explicit CountingButton(const char* className = "KXModelObjectButton") : KXModelObjectImage(className) {}
  bool hasScreenLink() const override { return true; }
  // The node is kept as a plain pointer that is compared but not followed, so the button takes no
  // ownership of it.
  void rebuildBackToLists(KXNode* node) override {
    ++m_rebuilds;
    m_node = node;
  }
  int m_rebuilds = 0;
  KXNode* m_node = nullptr;
};

}  // namespace

TEST_F(ScreenTest, ReadsTheKeyAndFrameCountsAsTheFilesHoldThem) {
  // Screen 1 has an empty openFrames and no idleFrames, and both read as 40, while its missing
  // closeFrames reads as 0. Its key "KXPScreenLoading" comes back as "KXPScreenStart".
  load({screen(1, {{"key", "KXPScreenLoading"}, {"openFrames", ""}, {"loopIdleAnimation", "0"}}),
        screen(2, {{"key", "Menu"}, {"openFrames", "12"}, {"idleFrames", "0"}, {"closeFrames", "9"}}), screen(3)},
       {dict({{"id", str("1")}, {"children", array({})}}), dict({{"id", str("2")}, {"children", array({})}}),
        dict({{"id", str("3")}, {"children", array({})}})});
  const KXModelScreen* start = model<KXModelScreen>(1);
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->key(), "KXPScreenStart");
  EXPECT_EQ(start->openFrames(), 40);
  EXPECT_EQ(start->idleFrames(), 40);
  EXPECT_EQ(start->closeFrames(), 0);
  EXPECT_TRUE(start->loopIdleAnimation());  // any text sets it
  const KXModelScreen* menu = model<KXModelScreen>(2);
  EXPECT_EQ(menu->key(), "Menu");
  EXPECT_EQ(menu->openFrames(), 12);
  // The text "0" counts as a value, so it does not fall back to the 40 used for a missing or empty
  // one.
  EXPECT_EQ(menu->idleFrames(), 0);
  EXPECT_EQ(menu->closeFrames(), 9);
  EXPECT_FALSE(menu->loopIdleAnimation());
  EXPECT_EQ(model<KXModelScreen>(3)->key(), "");
  EXPECT_EQ(start->adBanner(), "kNoAds");
  EXPECT_EQ(start->adInterstitial(), "kNoAds");
  EXPECT_TRUE(start->loopMusic());
  EXPECT_FALSE(start->attributeNamed("Background Scene")->isVisible());
  expectRoundTrip();
}

TEST_F(ScreenTest, ChildrenAreObjectModelsInFileOrder) {
  testing_support::LogCapture log;
  // Screen 1 lists 11, 99, 12 and 10. Id 99 has no model and 12 is a sound, so both are dropped
  // with a log line and the children are 11, then 10. Screen 2 has no children key at all, which
  // gives the warning and an empty list.
  load({screen(1), screen(2), dict({{"className", str("KXModelObjectImage")}, {"id", str("10")}}),
        dict({{"className", str("KXModelObject")}, {"id", str("11")}}),
        dict({{"className", str("KXModelSound")}, {"id", str("12")}})},
       {dict({{"id", str("1")}, {"children", array({str("11"), str("99"), str("12"), str("10")})}}),
        dict({{"id", str("2")}})});
  const KXModelScreen* screen = model<KXModelScreen>(1);
  ASSERT_EQ(screen->childCount(), 2u);
  EXPECT_EQ(screen->children()->objectAtIndex(0), controller().modelById(11));
  EXPECT_EQ(screen->children()->objectAtIndex(1), controller().modelById(10));
  EXPECT_EQ(log.count("\"children\" names id 99"), 1u);
  EXPECT_EQ(log.count("\"children\" names id 12, which is KXModelSound"), 1u);
  EXPECT_EQ(log.count("[KXModelScreen] warning no children for restore connection"), 1u);
  EXPECT_EQ(model<KXModelScreen>(2)->childCount(), 0u);

  CCArray* images = screen->childrenOfClass("KXModelObjectImage");
  ASSERT_EQ(images->count(), 1u);
  EXPECT_EQ(images->retainCount(), 1u);  // autoreleased
  // A class that no child has gives an empty array, not null, so the count can be read directly.
  EXPECT_EQ(screen->childrenOfClass("KXModelObjectImageButton")->count(), 0u);
  EXPECT_EQ(KXModelScreen::screenContaining(controller().modelById(10)), screen);
  // Sound 12 was named in the screen's list but dropped on loading, so no screen contains it.
  EXPECT_EQ(KXModelScreen::screenContaining(controller().modelById(12)), nullptr);
}

TEST_F(ScreenTest, TheBannerShowsOnlyWhenItsTurnHasComeAndAdsAreOn) {
  KXModelScreen* made = KXModelScreen::screenForKey("Menu");
  bool adsRemoved = false;
  // The lambda reads the local flag by reference, so each case below changes the answer without
  // installing a new source.
  KXModelScreen::setAdsRemovedSource([&adsRemoved] { return adsRemoved; });
  auto* banner = dynamic_cast<KXPAttributeEnum*>(made->attributeNamed("Ad Banner"));
  auto* frequency = dynamic_cast<KXPAttributeFloat*>(made->attributeNamed("Ad Banner Freq."));
  struct Case {
    float frequency;
    int counter;
    bool removed;
    const char* banner;
    bool shows;
  };
  // With a frequency of 3 the banner is held back at counter 0 and shows at counter 2, the third
  // turn counting from zero. A frequency of 0 shows it at once, and 3.9 with counter 1 is still
  // too early. The last counter is the largest int, where adding one in int arithmetic would
  // overflow.
  const Case cases[] = {
      {3.0f, 0, false, "kAdMob", false},         {3.0f, 2, false, "kAdMob", true}, {3.0f, 2, true, "kAdMob", false},
      {3.0f, 2, false, "kNoAds", false},         {0.0f, 0, false, "kAdMob", true}, {3.9f, 1, false, "kAdMob", false},
      {1.0f, 2147483647, false, "kAdMob", true},
  };
  testing_support::LogCapture log;
  for (const Case& test : cases) {
    frequency->setValue(test.frequency);
    made->setBannerCounter(test.counter);
    adsRemoved = test.removed;
    banner->setValue(test.banner);
    EXPECT_EQ(made->shouldShowBanner(), test.shows) << test.frequency << " " << test.counter;
  }
  // Three of the seven cases show the banner, and the refused ones must not log this line.
  EXPECT_EQ(log.count("[KXPScreen] banner will show for: Menu"), 3u);
}

TEST_F(ScreenTest, ScreensByKeyAreFoundOrMadeWithAKeyNoScreenHas) {
  KXModelScreen* first = KXModelScreen::screenForKey("");
  KXModelScreen* third = KXModelScreen::screenForKey("");
  EXPECT_EQ(first->key(), "KXPScreenUi 1");
  EXPECT_EQ(third->key(), "KXPScreenUi 2");
  // Moving this screen from number 2 to number 3 leaves a gap between the keys in use.
  third->setKey("KXPScreenUi 3");
  // Game fields' keys do not count.
  KXModelScreenScene::sceneForKey("KXPScreenUi 2");
  // Numbers 1 and 3 are taken, so the lowest free one is 2; counting the screens would give 3, and
  // going past the highest would give 4.
  EXPECT_EQ(KXModelScreen::uniqueKey(), "KXPScreenUi 2");
  EXPECT_TRUE(controller().isRegistered(first));
  EXPECT_EQ(first->name(), "Untitled");

  KXModelScreen* named = KXModelScreen::screenForKey("Shop");
  EXPECT_EQ(named->key(), "Shop");
  EXPECT_EQ(KXModelScreen::screenForKey("Shop"), named);
  // An empty key is never looked up as a key: each call makes another screen.
  EXPECT_NE(KXModelScreen::screenForKey(""), KXModelScreen::screenForKey(""));
}

TEST_F(ScreenTest, ACopyClonesTheChildrenUnderANewKey) {
  load({screen(1, {{"key", "Menu"}, {"openFrames", "5"}, {"loopIdleAnimation", "1"}}),
        dict({{"className", str("KXModelObjectImage")}, {"id", str("10")}}),
        dict({{"className", str("KXModelSound")}, {"id", str("11")}})},
       {dict({{"id", str("1")}, {"children", array({str("10")})}, {"Music", dict({{"value", str("11")}})}})});
  KXModelScreen* source = model<KXModelScreen>(1);
  EXPECT_EQ(source->music(), controller().modelById(11));
  KXModelScreen* copy = dynamic_cast<KXModelScreen*>(source->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isClass("KXModelScreen"));
  // The source is called "Menu", so number 1 is still free for the copy.
  EXPECT_EQ(copy->key(), "KXPScreenUi 1");
  EXPECT_EQ(copy->openFrames(), 5);
  EXPECT_TRUE(copy->loopIdleAnimation());
  // The sound is shared between source and copy, whereas the children below are cloned.
  EXPECT_EQ(copy->music(), source->music());
  ASSERT_EQ(copy->childCount(), 1u);
  EXPECT_NE(copy->children()->objectAtIndex(0), source->children()->objectAtIndex(0));
  EXPECT_NE(dynamic_cast<KXModelObjectImage*>(copy->children()->objectAtIndex(0)), nullptr);
}

TEST_F(ScreenTest, ButtonsRebuildTheirBackToListsOnlyWhileTheRefreshIsOn) {
  KXModelScreen* menu = KXModelScreen::screenForKey("Menu");
  CountingButton* button = new CountingButton();
  // Same C++ type as the first button but another class name, so the choice of buttons must go by
  // the name and not by a cast.
  CountingButton* kind = new CountingButton("KXModelObjectButtonSwitch");
  controller().addModel(button, -1);
  controller().addModel(kind, -1);
  menu->addChild(button);
  menu->addChild(kind);
  KXNodeUI node(KXNodeUI::kClassName, "Menu node");
  // The first flag is the one that differs between the two calls; the second stays false in both.
  controller().setAutoRefresh(false, false);
  menu->rebuildButtonBackToLists(&node);
  EXPECT_EQ(button->m_rebuilds, 0);
  controller().setAutoRefresh(true, false);
  menu->rebuildButtonBackToLists(&node);
  EXPECT_EQ(button->m_rebuilds, 1);
  EXPECT_EQ(button->m_node, &node);
  EXPECT_EQ(kind->m_rebuilds, 0);  // only the plain button class
}
