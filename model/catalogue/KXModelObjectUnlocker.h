#pragma once

#include <string>

#include "model/catalogue/KXModelObject.h"

class KXPAttributeEnum;
class KXPAttributeGroup;

// An invisible object that, each time the screen holding it is built, unlocks a character (by the
// character asset's Name) or lock buttons (by Name, or those that lead to the current or the next
// level section). The screen builder makes no node for it.
class KXModelObjectUnlocker : public KXModelObject {
 public:
  static constexpr const char* kClassName = "KXModelObjectUnlocker";
  // "Unlock Type" keys.
  static constexpr const char* kCharacterUnlock = "kCharacterUnlock";
  static constexpr const char* kButtonUnlock = "kButtonUnlock";
  // "Object" keys besides lock-button Names.
  static constexpr const char* kUnlockCurrent = "kUnlockCurrent";
  static constexpr const char* kUnlockNext = "kUnlockNext";

  // What unlocking reaches beyond the document: the lock-state table, the navigator's level sections
  // and the saved progress. Without one, nothing is unlocked or saved and no section is selected.
  class Host {
   public:
    virtual ~Host() = default;
    // The lock state of the name becomes unlocked (a name not yet in the table enters it).
    virtual void unlockName(const std::string& name) = 0;
    // The selected level section's id, 0 when none.
    virtual int selectedLevelSectionId() const = 0;
    // The id of the section that follows that one.
    virtual int nextLevelSectionId(int sectionId) const = 0;
    // The character at that index among the character assets.
    virtual void unlockCharacter(int index) = 0;
    virtual void saveProgress() = 0;
  };
  // Not owned; null restores the neutral default.
  static void setHost(Host* host);

  KXModelObjectUnlocker();

  std::string unlockType() const;
  // A character asset's Name, a lock button's Name, "kUnlockCurrent" or "kUnlockNext".
  std::string object() const;

  // For "kButtonUnlock": the lock state of the Name in "Object", or of every scene lock button whose
  // "Scene" is the selected section ("kUnlockCurrent") or the one after it ("kUnlockNext"), becomes
  // unlocked. Progress is not saved here.
  void unlockButton();
  // For "kCharacterUnlock": every character asset named "Object" is unlocked by its index in the
  // class list; progress is saved, also when none matched.
  void unlockCharacter();

  // Only while the controller's automatic refresh is on and "Unlock Type" matches: the items of
  // "Object" are offered with its key set aside, which then comes back. The stored object never
  // changes.
  void refreshButtonList();
  void refreshCharacterList();
  // The same for every unlocker, only while the automatic refresh is on.
  static void refreshAllButtonLists();
  static void refreshAllCharacterLists();

  // Shows nothing.
  cc::CCSize contentSize() const override;
  // The object's entry; an "Unlock Type" that is neither choice is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  // The compound's links, then both list refreshes.
  void loadConnections(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;
  // "Unlock Type" refreshes both lists.
  void attributeChanged(KXPAttribute* attribute) override;

 private:
  KXPAttributeGroup* m_properties;
  KXPAttributeEnum* m_unlockType;
  KXPAttributeEnum* m_object;
};
