#pragma once

#include <string>

#include "model/catalogue/KXModelObjectButton.h"

class KXPAttributeString;

// A navigation button that starts locked: while locked it shows its own pictures and can be bought
// with coins or a store purchase; once unlocked it follows its screen-flow link, and it can pick a
// level section of a world first (a level-select button). Its lock state is not an attribute: it
// lives in the lock-state table under the button's Name, shared by every lock button of that Name.
class KXModelObjectLockButton : public KXModelObjectButton {
 public:
  static constexpr const char* kClassName = "KXModelObjectLockButton";
  // "Unlock" keys.
  static constexpr const char* kDefaultUnlock = "kDefaultUnlock";
  static constexpr const char* kInGameCurrency = "kInGameCurrency";
  static constexpr const char* kInAppPurchase = "kInAppPurchase";
  // "Destination" keys.
  static constexpr const char* kNodesDestination = "kNodesDestination";
  static constexpr const char* kSceneDestination = "kSceneDestination";
  static constexpr const char* kNextSceneDestination = "kNextSceneDestination";

  KXModelObjectLockButton();

  KXModelSpriteContainer* lockedImage() const;
  KXModelSpriteContainer* lockedImageSelected() const;
  // The "Unlock" key.
  std::string unlockMethod() const;
  std::string destination() const;
  // The game-field screen's id in decimal, or empty.
  std::string world() const;
  // The level section's id in decimal, or empty.
  std::string scene() const;
  std::string storeIdentifier() const;
  // Coins, truncated.
  int price() const;
  bool autoFollow() const;
  bool autoLock() const;

  // Every lock button has an output of its Name in the screen flow, whatever its action.
  bool hasScreenLink() const override { return true; }
  // Offers the sections of the game field with that id (none for 0) to "Scene"; they change only an
  // empty selection.
  void refreshSceneList(int worldId);

  // Replaces the image's update: offers each scene node's game field to "World" and that world's
  // sections to "Scene" (filling empty ones), then refreshes the unlockers' button lists.
  void update(float dt) override;
  // The object's entry; an "Unlock" or "Destination" that is none of its choices is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;
  // The button's rule; "Name" refreshes the unlockers' lists, "Destination", "World" and "Unlock" set
  // what is shown ("kNextSceneDestination" also makes the action "kRestartButton").
  void attributeChanged(KXPAttribute* attribute) override;

 private:
  KXPAttributeSprite* m_lockedImage;
  KXPAttributeSprite* m_lockedImageSelected;
  KXPAttributeEnum* m_unlock;
  KXPAttributeFloat* m_price;  // coins
  KXPAttributeString* m_storeIdentifier;
  KXPAttributeGroup* m_unlockGroup;
  KXPAttributeEnum* m_destination;
  KXPAttributeEnum* m_world;
  KXPAttributeEnum* m_scene;
  KXPAttributeBoolean* m_autoFollow;
  KXPAttributeBoolean* m_autoLock;
};
