#pragma once

#include <functional>
#include <string>

#include "model/core/KXModelCompound.h"

namespace cc {
class CCArray;
}

class KXModelObject;
class KXModelSound;
class KXNode;
class KXPAttributeBoolean;
class KXPAttributeEnum;
class KXPAttributeFloat;
class KXPAttributeSound;

// One screen of the game: a menu, an overlay or the loading screen (a game field is the subclass
// KXModelScreenScene). It holds the object models placed on it, its key (the name screens and the
// screen flow use), the lengths of its open, idle and close animations in frames at 30 per second,
// its music and its ad settings.
class KXModelScreen : public KXModelCompound {
 public:
  static constexpr const char* kClassName = "KXModelScreen";

  KXModelScreen(const std::string& className, const std::string& name);
  ~KXModelScreen() override;

  // Where "ads were removed" comes from (saved progress); false until set.
  static void setAdsRemovedSource(std::function<bool()> source);

  // Retained by the screen, in file order.
  const cc::CCArray* children() const { return m_children; }
  unsigned int childCount() const;
  // Appends an object model (for copies and document editing).
  void addChild(KXModelObject* child);
  const std::string& key() const { return m_key; }
  void setKey(const std::string& key) { m_key = key; }
  int openFrames() const { return m_openFrames; }
  int idleFrames() const { return m_idleFrames; }
  int closeFrames() const { return m_closeFrames; }
  bool loopIdleAnimation() const { return m_loopIdleAnimation; }
  std::string adBanner() const;
  std::string adInterstitial() const;
  int bannerFrequency() const;
  int interstitialFrequency() const;
  KXModelSound* music() const;
  void setMusic(KXModelSound* sound);
  bool loopMusic() const;

  // An autoreleased array of the children whose class name is exactly className, in order. A game
  // field adds its level sections' children.
  virtual cc::CCArray* childrenOfClass(const std::string& className) const;
  // Whether the banner shows now; logs the screen when it does.
  bool shouldShowBanner() const;
  // Only while the controller's automatic refresh is on: every child of class exactly
  // "KXModelObjectButton" rebuilds its back-to lists from the node.
  void rebuildButtonBackToLists(KXNode* node);

  // The first plain screen (not a game field), in registration order, whose children hold the model.
  static KXModelScreen* screenContaining(const KXModel* model);
  // "KXPScreenUi <n>" with the first n that no plain screen has as its key.
  static std::string uniqueKey();
  // The plain screen with the key; otherwise (also for an empty key) a new registered one carrying
  // the key, or a new unique key.
  static KXModelScreen* screenForKey(const std::string& key);

  // Shows counted since the last ad; the screen layer counts and resets them. Not saved.
  int interstitialCounter() const { return m_interstitialCounter; }
  void setInterstitialCounter(int count) { m_interstitialCounter = count; }
  int bannerCounter() const { return m_bannerCounter; }
  void setBannerCounter(int count) { m_bannerCounter = count; }

  // The model's entry, then "key" ("KXPScreenLoading" reads as "KXPScreenStart") and the frame counts
  // and loop flag when present. An ad network that is none of its choices is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveAttributes() const override;
  // The compound's links, then "children": ids of object models (others are skipped).
  void loadConnections(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveConnections() const override;
  KXModel* clone() const override;
  // Attribute values; from a screen also the frame counts, the loop flag and a copy of every child,
  // under a new unique key. Components are not copied.
  void copyFrom(const KXModel* other) override;

 protected:
  // Registers a new screen at the end of its class list (a refused id keeps it alive until clean).
  static void registerNew(KXModel* model);
  KXPAttributeEnum* backgroundSceneAttribute() const { return m_backgroundScene; }
  // The attributes a game field does not store.
  void clearSavedMarksOfAdsAndMusic();

 private:
  KXPAttributeEnum* m_adInterstitial;
  KXPAttributeEnum* m_adBanner;
  KXPAttributeFloat* m_interstitialFrequency;
  KXPAttributeFloat* m_bannerFrequency;
  KXPAttributeSound* m_music;
  KXPAttributeBoolean* m_loopMusic;
  KXPAttributeEnum* m_backgroundScene;
  int m_interstitialCounter = 0;
  int m_bannerCounter = 0;
  cc::CCArray* m_children;  // retained
  std::string m_key;
  bool m_loopIdleAnimation = false;
  int m_openFrames = 40;  // at 30 per second
  int m_idleFrames = 40;
  int m_closeFrames = 0;
};
