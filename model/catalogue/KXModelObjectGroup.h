#pragma once

#include <string>

#include "model/catalogue/KXModelObject.h"

namespace cc {
class CCArray;
}

class KXPAttributeEnum;

// Object models gathered so that the game field sorts them by depth together. The group's own
// position, rotation, scale and opacity are hidden in the inspector.
class KXModelObjectGroup : public KXModelObject {
 public:
  static constexpr const char* kClassName = "KXModelObjectGroup";
  static constexpr const char* kCharacterClass = "KXModelObjectAssetCharacter";

  explicit KXModelObjectGroup(const std::string& className = kClassName);
  ~KXModelObjectGroup() override;

  // The members in file order; the array is the group's, the models the registry's.
  const cc::CCArray* objects() const { return m_objects; }
  bool containsObject(const KXModel* model) const;
  // Appends a member (not the group itself); a character member sets hasCharacter.
  void addObject(KXModelObject* object);
  bool hasMultipleObjects() const;
  bool hasCharacter() const { return m_hasCharacter; }
  bool autoDepthSorting() const;
  const std::string& sortDirection() const;  // "gAxisX" or "gAxisY"
  const std::string& sortOrder() const;      // "gSortAsc" or "gSortDesc"

  // The model's links, then "objects" (no "components").
  cc::CCDictionary* saveConnections() const override;
  // The object's entry; a sort direction or order that is none of its choices is reported.
  void loadAttributes(const cc::CCDictionary* entry) override;
  // Only "objects": ids of registered object models (others are skipped, as is the group itself).
  void loadConnections(const cc::CCDictionary* entry) override;
  // A registered group with the same values and no members (a level-section copy fills them).
  KXModel* clone() const override;

 private:
  KXPAttributeBoolean* m_autoDepthSorting;
  KXPAttributeEnum* m_sortDirection;
  KXPAttributeEnum* m_sortOrder;
  KXPAttributeBoolean* m_isGroupExpanded;
  cc::CCArray* m_objects;  // retained
  bool m_hasCharacter = false;
};
