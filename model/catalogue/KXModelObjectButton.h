#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXScreenFlowButton.h"

class KXModelSound;
class KXNodeScene;
class KXPAttributeBoolean;
class KXPAttributeEnum;
class KXPAttributeGroup;
class KXPAttributeKey;
class KXPAttributeSound;

// An on-screen button: a picture with a second picture for the pressed state, an action key that
// tells the screen what the button does, the targets of a "back to" jump, press and release sounds,
// touch blocking, a keyboard key and an animatable touch emulation. The base of every button kind.
//
// Besides its attributes it keeps the back-to table, built from the screen-flow graph once the
// document is loaded: for each UI screen key upstream of the button's screen, the game-field scene
// nodes it was reached from (or no node when it was reached from a menu or the start).
class KXModelObjectButton : public KXModelObjectImage, public KXScreenFlowButton {
 public:
  static constexpr const char* kClassName = "KXModelObjectButton";
  // "Action" keys.
  static constexpr const char* kNoAction = "kNoAction";
  static constexpr const char* kPauseButton = "kPauseButton";
  static constexpr const char* kBackButton = "kBackButton";
  static constexpr const char* kBackToButton = "kBackToButton";
  static constexpr const char* kRestartButton = "kRestartButton";
  static constexpr const char* kStartCheckpointButton = "kStartCheckpointButton";
  // No item of the list, but documents may hold it.
  static constexpr const char* kStartButton = "kStartButton";

  // Kinds pass their own class name; the model is named "Navigation Button".
  explicit KXModelObjectButton(const std::string& className = kClassName);

  // The "Action" key; in the power-up and purchase buttons the chosen power-up asset's id.
  std::string action() const;
  // The linked container, or null.
  KXModelSpriteContainer* imageSelected() const;
  KXModelSound* clickSound() const;
  KXModelSound* releaseSound() const;
  bool blockTouch() const;
  // -1 when none.
  int keyboardKey() const;
  // "Touch Emulation" plus its animated part at (time, track) is at least 0.5.
  bool isTouchEmulated(float time, int track) const;

  // The UI screen to go back to: the "Back To" key when the table has entries for it, else empty.
  std::string backTo() const;
  // The game screen to go back to: the "Back To" key itself when the table has no entry for it (it
  // then names a game screen), the screen of the one entry's node, or the "Back To World" key when
  // there are several entries.
  std::string backToWorld() const;
  // Entries for the key, in table order (a null node for an entry without one).
  std::vector<KXNodeScene*> backToEntries(const std::string& key) const;
  unsigned int backToEntryCount() const { return static_cast<unsigned int>(m_backToTable.size()); }

  // True for the actions that follow the button's screen-flow output: "kStartButton",
  // "kStartCheckpointButton", "kPauseButton" and "kNoAction".
  bool hasScreenLink() const override;
  // Rebuilds the table by walking the screen flow backwards from the node that shows the button's
  // screen, then the "Back To World" list. "Back To" keeps its key.
  void rebuildBackToLists(KXNode* node) override;
  // Shows "Back To World" with one item per entry when "Back To" is shown and has several entries;
  // hides it otherwise. Its key is kept.
  void refreshBackToWorld();

  KXModel* clone() const override;
  // The object copy; from a plain button also the back-to table.
  void copyFrom(const KXModel* other) override;
  // "Action" shows "Back To" for "kBackToButton"; "Action" and "Back To" refresh "Back To World".
  void attributeChanged(KXPAttribute* attribute) override;

 protected:
  KXPAttributeEnum* actionAttribute() const { return m_action; }
  KXPAttributeGroup* actionGroup() const { return m_actionGroup; }
  KXPAttributeSprite* imageSelectedAttribute() const { return m_imageSelected; }
  KXPAttributeEnum* backToAttribute() const { return m_backTo; }
  // The last attribute the button declares.
  KXPAttributeFloat* touchEmulationAttribute() const { return m_touchEmulation; }

 private:
  using VisitedMap = std::unordered_map<const KXNode*, std::vector<KXNodeScene*>>;

  void collectSceneNode(KXNodeScene* scene, VisitedMap& visited);
  std::vector<KXNodeScene*> collectUiNode(KXNode* ui, VisitedMap& visited);
  void collectPredecessor(KXModel* predecessor, VisitedMap& visited);
  void addBackToWorldItems(const std::string& key);
  unsigned int entryCount(const std::string& key) const;

  KXPAttributeSprite* m_imageSelected;
  KXPAttributeGroup* m_actionGroup;
  KXPAttributeEnum* m_action;
  KXPAttributeEnum* m_backTo;
  KXPAttributeEnum* m_backToWorld;
  KXPAttributeGroup* m_soundGroup;
  KXPAttributeSound* m_clickSound;
  KXPAttributeSound* m_releaseSound;
  KXPAttributeGroup* m_properties;
  KXPAttributeBoolean* m_blockTouch;
  KXPAttributeKey* m_keyboardKey;
  KXPAttributeFloat* m_touchEmulation;
  // UI screen key -> scene node (null: none), in insertion order; keys repeat. Not stored in files.
  std::vector<std::pair<std::string, KXNodeScene*>> m_backToTable;  // nodes not retained: the registry keeps them
};
