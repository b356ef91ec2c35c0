/*
 * Checks a menu item that shows one of up to three image children depending on whether it is
 * enabled and selected. The tests drive the state calls and read back which image is visible, who
 * the parents are, and whom an activation reached. Images are ordinary child nodes, so their slots
 * have to stay in step with the child list when the item is initialised again or a child is
 * removed. Activation needs an enabled item, a target and a selector together.
 */
#include "engine/menus/CCMenuItemSprite.h"

#include <gtest/gtest.h>

#include "engine/actions/CCFadeOut.h"
#include "tests/engine/menus/MenuTestSupport.h"
#include "tests/support/LogCapture.h"

using namespace cc;
using testing_support::box;

namespace {

class CCMenuItemSpriteTest : public testing_support::MenuTest {};

class Handler : public CCObject {
 public:
  // Keeps bare pointers without retaining them; they serve for comparison and counting only.
  void pressed(CCObject* sender) { senders.push_back(sender); }
  std::vector<CCObject*> senders;
};

// Which of the three images shows: 'n', 's', 'd', or '-' for none.
char shown(CCMenuItemSprite* item) {
  // Asked from disabled to normal, so if two images were visible the answer would be 'd' before
  // 's' before 'n'.
  if (item->getDisabledImage() && item->getDisabledImage()->isVisible()) return 'd';
  if (item->getSelectedImage() && item->getSelectedImage()->isVisible()) return 's';
  if (item->getNormalImage() && item->getNormalImage()->isVisible()) return 'n';
  return '-';
}

}  // namespace

TEST_F(CCMenuItemSpriteTest, OneImageShowsForEachStateFallingBackToTheNormalOne) {
  struct Case {
    bool hasSelected, hasDisabled;
    char normal, selected, disabled, disabledAndSelected;
  };
  // A missing image falls back to the normal one, not to another state's: without a disabled
  // image, a disabled and selected item shows 'n' even if it has a selected image.
  const Case cases[] = {
      {true, true, 'n', 's', 'd', 'd'},
      {false, true, 'n', 'n', 'd', 'd'},
      {true, false, 'n', 's', 'n', 'n'},
      {false, false, 'n', 'n', 'n', 'n'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "selected image " << c.hasSelected << ", disabled image " << c.hasDisabled);
    CCMenuItemSprite* item = CCMenuItemSprite::create(box(40, 20), c.hasSelected ? box(40, 20) : nullptr,
                                                      c.hasDisabled ? box(40, 20) : nullptr);
    EXPECT_EQ(shown(item), c.normal);
    item->selected();
    EXPECT_EQ(shown(item), c.selected);
    item->unselected();
    // The item is unselected first, so this step shows the disabled state alone; the select that
    // follows shows that disabled outranks selected.
    item->setEnabled(false);
    EXPECT_EQ(shown(item), c.disabled);
    item->selected();
    EXPECT_EQ(shown(item), c.disabledAndSelected);
  }
}

TEST_F(CCMenuItemSpriteTest, ImagesAreChildrenAtTheOriginAndTheNormalOneSizesTheItem) {
  CCSprite* normal = box(60, 30);
  // An offset that is not zero, so the check below proves that the item moves its image to the
  // origin.
  normal->setPosition(7, 8);
  CCMenuItemSprite* item = CCMenuItemSprite::create(normal, box(10, 10));
  EXPECT_EQ(item->getChildrenCount(), 2u);
  EXPECT_EQ(normal->getParent(), item);
  EXPECT_TRUE(normal->getPosition().equals(CCPointZero));
  EXPECT_TRUE(normal->getAnchorPoint().equals(CCPointZero));
  EXPECT_TRUE(item->getContentSize().equals(CCSize(60, 30)));
  EXPECT_TRUE(item->getAnchorPoint().equals(CCPoint(0.5f, 0.5f)));
  item->setPosition(100, 50);
  // With the anchor in the middle the corner is (100 - 30, 50 - 15) = (70, 35).
  EXPECT_TRUE(item->rect().equals(CCRect(70, 35, 60, 30)));

  item->setOpacity(100);
  item->setColor(ccc3(1, 2, 3));
  EXPECT_EQ(normal->getOpacity(), 100);
  EXPECT_TRUE(ccc3BEqual(static_cast<CCSprite*>(item->getSelectedImage())->getColor(), ccc3(1, 2, 3)));
}

TEST_F(CCMenuItemSpriteTest, InitialisingALiveItemAgainSwapsItsImagesAndKeepsWhatStays) {
  Handler* handler = new Handler();
  CCSprite* kept = box(40, 20);
  CCSprite* dropped = box(40, 20);
  CCMenuItemSprite* item = CCMenuItemSprite::create(kept, dropped, handler, menu_selector(Handler::pressed));
  scene()->addChild(item);
  // The action works as a probe: removing the image with cleanup would stop it, so a count of 1
  // later shows that the image stayed in place.
  kept->runAction(CCFadeOut::create(10.0f));
  // The item gives up this image below, and the extra reference keeps its parent readable
  // afterwards.
  dropped->retain();
  // Puts the item in the opposite of its starting state, so the checks below can tell that
  // initialising resets both flags.
  item->setEnabled(false);
  item->selected();

  // The kept image moves to the disabled slot; a new normal image arrives.
  CCSprite* fresh = box(80, 40);
  // Target and selector are read from the item and handed straight back, so the activation below
  // must still reach the same handler.
  item->initWithNormalSprite(fresh, nullptr, kept, item->getTarget(), item->getSelector());
  EXPECT_EQ(dropped->getParent(), nullptr);
  EXPECT_EQ(kept->getParent(), item);
  EXPECT_EQ(kept->numberOfRunningActions(), 1u);  // not cleaned up: it never left
  EXPECT_EQ(fresh->getParent(), item);
  // The new image and the kept one; the dropped image has left the child list as well as its slot.
  EXPECT_EQ(item->getChildrenCount(), 2u);
  EXPECT_TRUE(item->getContentSize().equals(CCSize(80, 40)));
  EXPECT_TRUE(item->isEnabled());
  EXPECT_FALSE(item->isSelected());
  EXPECT_EQ(shown(item), 'n');
  item->activate();
  EXPECT_EQ(handler->senders, (std::vector<CCObject*>{item}));
  dropped->release();
  handler->release();
}

TEST_F(CCMenuItemSpriteTest, ActivateCallsOnlyWhenEnabledWithATargetAndASelector) {
  Handler* handler = new Handler();
  CCMenuItemSprite* item = CCMenuItemSprite::create(box(1, 1), nullptr, handler, menu_selector(Handler::pressed));
  // Each of the three attempts lacks just one condition, in turn the enabled state, the target and
  // the selector, so a call that slipped through would point to one missing check.
  item->setEnabled(false);
  item->activate();
  item->setEnabled(true);
  item->setTarget(nullptr, menu_selector(Handler::pressed));
  item->activate();
  item->setTarget(handler, nullptr);
  item->activate();
  EXPECT_TRUE(handler->senders.empty());
  item->setTarget(handler, menu_selector(Handler::pressed));
  item->activate();
  EXPECT_EQ(handler->senders.size(), 1u);
  handler->release();
}

TEST_F(CCMenuItemSpriteTest, AnImageOfAnotherNodeIsRefusedAndARemovedImageIsForgotten) {
  CCNode* elsewhere = CCNode::create();
  CCSprite* taken = box(5, 5);
  elsewhere->addChild(taken);
  testing_support::LogCapture capture;
  // The refused image stays with its own parent and the normal slot stays empty; the item itself
  // is still created.
  CCMenuItemSprite* item = CCMenuItemSprite::create(taken, nullptr);
  EXPECT_EQ(capture.count("[CCMenuItemSprite]"), 1u);
  EXPECT_EQ(item->getNormalImage(), nullptr);
  EXPECT_EQ(taken->getParent(), elsewhere);

  CCSprite* image = box(5, 5);
  item->setSelectedImage(image);
  // Removal goes through the general child call, not a setter, and must clear the slot too.
  // Otherwise selected() would work on an image the item no longer holds.
  item->removeChild(image, true);
  EXPECT_EQ(item->getSelectedImage(), nullptr);
  item->selected();  // no stale image to show
  // The normal slot is empty as well, since its image was refused above, so there is nothing to
  // fall back to.
  EXPECT_EQ(shown(item), '-');
}
