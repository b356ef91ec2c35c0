/*
 * Checks how a menu turns touches into item callbacks. A press selects the item under it, a move
 * carries the selection along, and a release over an item unselects and then activates it. Items
 * write to a shared log, and a control at priority 0 behind the menu shows whether a touch was let
 * through. The later tests remove the menu while a touch is in progress, where the order of
 * callbacks and the lifetime of menu and item matter.
 */
#include "engine/menus/CCMenu.h"

#include <gtest/gtest.h>

#include "engine/input/CCTouchDelegate.h"
#include "tests/engine/menus/MenuTestSupport.h"

using namespace cc;
using testing_support::LoggedItem;

namespace {

class CCMenuTest : public testing_support::MenuTest {
 protected:
  // A menu at the origin with an item centred on (100, 100), covering 80..120 x 90..110.
  CCMenu* menuWith(LoggedItem* item, bool blockTouch = true, CCNode* parent = nullptr) {
    CCMenu* menu = CCMenu::create(blockTouch);
    // With anchor and position at zero the menu's space matches its parent's, so item positions
    // can be read as touch coordinates.
    menu->setAnchorPoint(CCPointZero);
    menu->setPosition(CCPointZero);
    item->setPosition(100, 100);
    menu->addChild(item, 0);
    (parent != nullptr ? parent : scene())->addChild(menu);
    return menu;
  }
};

// A touch control behind the menus, at priority 0.
class Control : public CCObject, public CCTouchDelegate {
 public:
  bool ccTouchBegan(CCTouch*, CCEvent*) override {
    // Claims whatever it is offered, so the count tells how many touches got past the menus.
    ++began;
    return true;
  }
  int began = 0;
};

}  // namespace

TEST_F(CCMenuTest, ATapOnAnItemSelectsUnselectsThenActivatesIt) {
  menuWith(LoggedItem::make(&log, "play"));
  tap(30, 30);  // beside it: nothing
  // Just inside the corner of the item's box, which ends at x = 120 and starts at y = 90.
  tap(119, 91);
  EXPECT_EQ(log, (std::vector<std::string>{"play.selected", "play.unselected", "play.activated"}));
}

TEST_F(CCMenuTest, TheSelectionFollowsTheTouchAndACancelOnlyUnselects) {
  CCMenu* menu = menuWith(LoggedItem::make(&log, "a"));
  LoggedItem* b = LoggedItem::make(&log, "b");
  b->setPosition(200, 100);
  menu->addChild(b);
  press(100, 100);
  move(105, 100);  // same item: nothing new
  move(200, 100);
  move(300, 300);
  move(100, 100);
  // The touch is over a at this point, so a release would have activated it; the cancel must only
  // unselect it.
  director()->getTouchDispatcher()->handleTouchCancelled(0);
  EXPECT_EQ(log, (std::vector<std::string>{"a.selected", "a.unselected", "b.selected", "b.unselected", "a.selected",
                                           "a.unselected"}));
  // Released away from every item: nothing is activated.
  log.clear();
  press(100, 100);
  move(300, 300);
  release(300, 300);
  EXPECT_EQ(log, (std::vector<std::string>{"a.selected", "a.unselected"}));
}

TEST_F(CCMenuTest, OnlyVisibleEnabledItemsOfAVisibleEnabledMenuUnderVisibleAncestorsTakeTouches) {
  struct Case {
    const char* name;
    std::function<void(CCNode* overlay, CCMenu* menu, LoggedItem* item)> change;
    bool claimed;
  };
  // Each change breaks one condition and leaves the others as built, so a failing case names the
  // check that went wrong.
  const Case cases[] = {
      {"as built", [](CCNode*, CCMenu*, LoggedItem*) {}, true},
      {"hidden item", [](CCNode*, CCMenu*, LoggedItem* item) { item->setVisible(false); }, false},
      {"disabled item", [](CCNode*, CCMenu*, LoggedItem* item) { item->setEnabled(false); }, false},
      {"hidden menu", [](CCNode*, CCMenu* menu, LoggedItem*) { menu->setVisible(false); }, false},
      {"disabled menu", [](CCNode*, CCMenu* menu, LoggedItem*) { menu->setEnabled(false); }, false},
      {"hidden ancestor", [](CCNode* overlay, CCMenu*, LoggedItem*) { overlay->setVisible(false); }, false},
      // The box is in the item's own space: scale and rotation move it.
      {"scaled item off the touch", [](CCNode*, CCMenu*, LoggedItem* item) { item->setScale(0.1f); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    CCNode* overlay = CCNode::create();
    scene()->addChild(overlay);
    LoggedItem* item = LoggedItem::make(&log, "item");
    CCMenu* menu = menuWith(item, true, overlay);
    Control* control = new Control();
    director()->getTouchDispatcher()->addTargetedDelegate(control, 0, true);
    c.change(overlay, menu, item);
    // The point is 16 right of and 6 above the item's centre, inside the full box. At scale 0.1
    // the box shrinks to 98..102 x 99..101 and the same tap misses.
    tap(116, 106);
    EXPECT_EQ(!log.empty(), c.claimed);
    // A claimed touch is swallowed by the blocking menu; a refused one goes on to the control.
    EXPECT_EQ(control->began, c.claimed ? 0 : 1);
    director()->getTouchDispatcher()->removeDelegate(control);
    control->release();
    // Takes this case's menu out of the scene, so it cannot answer the next case's tap.
    overlay->removeFromParentAndCleanup(true);
  }
}

TEST_F(CCMenuTest, TheFirstItemInChildOrderWinsWhereItemsOverlap) {
  CCMenu* menu = menuWith(LoggedItem::make(&log, "first"));
  LoggedItem* second = LoggedItem::make(&log, "second");
  second->setPosition(110, 100);
  menu->addChild(second, -5);  // z does not matter before a visit sorts the children
  // The boxes span 80..120 and 90..130 in x, so 115 lies in both and only the child order decides.
  tap(115, 100);
  EXPECT_EQ(log.front(), "first.selected");
}

TEST_F(CCMenuTest, AMenuThatDoesNotBlockTouchesLetsTheControlsBehindSeeThem) {
  for (bool block : {true, false}) {
    SCOPED_TRACE(block ? "blocking" : "not blocking");
    CCMenu* menu = menuWith(LoggedItem::make(&log, "item"), block);
    EXPECT_EQ(menu->isBlockingTouch(), block);
    Control* control = new Control();
    director()->getTouchDispatcher()->addTargetedDelegate(control, 0, true);
    tap(100, 100);
    // The item takes the tap either way; blocking decides only whether the control hears of it
    // too.
    EXPECT_EQ(control->began, block ? 0 : 1);
    director()->getTouchDispatcher()->removeDelegate(control);
    control->release();
    menu->removeFromParentAndCleanup(true);
  }
}

TEST_F(CCMenuTest, TheMenuAndItsItemOutliveAnActivationThatTearsDownTheirScreen) {
  bool itemGone = false;
  CCNode* overlay = new CCNode();  // held by the scene only, once added
  scene()->addChild(overlay);
  overlay->release();
  LoggedItem* item = LoggedItem::make(&log, "rebuild");
  // The flag outlives the item, so it can be read both inside the activation and after the item
  // has gone.
  item->destroyed = &itemGone;
  menuWith(item, true, overlay);
  director()->stepFrame(0.0f);  // nothing autoreleased left: only the tree holds them
  item->onActivate = [overlay, &itemGone] {
    // This drops the tree's references to overlay, menu and item while the item's own activation
    // is still running. Something further up the call must hold the item until it returns, which
    // the check on the next line relies on.
    overlay->removeFromParentAndCleanup(true);
    EXPECT_FALSE(itemGone);
  };
  tap(100, 100);
  EXPECT_TRUE(itemGone);
  EXPECT_EQ(log.back(), "rebuild.activated");
}

TEST_F(CCMenuTest, ALeavingMenuUnselectsItsTrackedItemOnce) {
  CCMenu* menu = menuWith(LoggedItem::make(&log, "item"));
  // Keeps the menu alive past its removal, so the release of the touch is tested against a menu
  // that still exists.
  menu->retain();
  press(100, 100);
  menu->removeFromParentAndCleanup(true);
  // The selection ended when the menu left the scene, so this release must add neither a second
  // unselect nor an activation.
  release(100, 100);
  EXPECT_EQ(log, (std::vector<std::string>{"item.selected", "item.unselected"}));
  menu->release();
}
