#pragma once

#include <string>

#include "engine/base/CCGeometry.h"
#include "model/catalogue/KXModelScreen.h"

class KXModelComponent;
class KXPAttributeGroup;
class KXPAttributePoint;

// A game field: a screen that also carries the world settings of its physics game, the object frame
// the camera keeps the characters in (fractions of the window size) and the states of its four edges
// (0 top, 1 right, 2 bottom, 3 left). Its objects are its own children and those of its level
// sections, which name it by id.
class KXModelScreenScene : public KXModelScreen {
 public:
  static constexpr const char* kClassName = "KXModelScreenScene";
  static constexpr const char* kDeletionThresholdClass = "KXModelComponentDeletionThreshold";
  static constexpr const char* kForcedMovementClass = "KXModelComponentForcedMovement";

  explicit KXModelScreenScene(const std::string& name);

  cc::CCPoint gravity() const;
  float timeWarp() const;
  float friction() const;
  float velocityDrag() const;
  float bounce() const;
  float scoreMultiplier() const;
  float gameDirection() const;  // degrees
  float cameraSmooth() const;
  // From the forced-movement component when the scene has one, else the scene's own hidden values.
  float gameSpeedMin() const;
  float gameSpeedMax() const;
  float speedIncrease() const;
  // From the deletion-threshold component when the scene has one (points).
  float backDeletionThreshold() const;
  float sidesDeletionThreshold() const;
  cc::CCRect objectFrameRect() const { return m_objectFrameRect; }
  // 0 for an index outside 0 .. 3.
  int edgeState(int index) const;
  KXModelComponent* deletionThresholdComponent() const { return m_deletionThreshold; }
  KXModelComponent* forcedMovementComponent() const { return m_forcedMovement; }

  // "KXPScreenScene <n>" with the first n that no game field has as its key.
  static std::string uniqueKey();
  // The game field with the key; otherwise (also for an empty key) a new registered one carrying the
  // key, or a new unique key.
  static KXModelScreenScene* sceneForKey(const std::string& key);

  // The children of that class of every enabled level section of this field (sections in their
  // order), then the field's own. Autoreleased.
  cc::CCArray* childrenOfClass(const std::string& className) const override;
  // The compound's, and a deletion-threshold or forced-movement component becomes the kept one.
  void addComponent(KXModelComponent* component) override;
  void removeComponent(KXModelComponent* component) override;

  // The screen's entry, then the four edge states and the frame rectangle when present.
  void loadAttributes(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveAttributes() const override;
  // The screen's links; then older documents' thresholds and speeds move into components.
  void loadConnections(const cc::CCDictionary* entry) override;
  KXModel* clone() const override;
  // The screen copy, then the frame, the edge states, a unique field key and a copy of every level
  // section (disabled ones too), pointed at this field.
  void copyFrom(const KXModel* other) override;

 private:
  float componentValue(const KXModelComponent* component, const char* attribute,
                       const KXPAttributeFloat* fallback) const;
  // Adds a new registered component of the class holding the values (attribute name, value); logs
  // and adds nothing when the class cannot be made.
  void migrateIntoComponent(const char* className, std::initializer_list<std::pair<const char*, float>> values);

  KXPAttributeGroup* m_world;
  KXPAttributePoint* m_gravity;
  KXPAttributeFloat* m_timeWarp;
  KXPAttributeFloat* m_gameSpeedMin;
  KXPAttributeFloat* m_gameSpeedMax;
  KXPAttributeFloat* m_speedIncrease;
  KXPAttributeFloat* m_friction;
  KXPAttributeFloat* m_velocityDrag;
  KXPAttributeFloat* m_bounce;
  KXPAttributeFloat* m_scoreMultiplier;
  KXPAttributeFloat* m_gameDirection;
  KXPAttributeFloat* m_cameraSmooth;
  KXPAttributeFloat* m_backDeletionThreshold;
  KXPAttributeFloat* m_sidesDeletionThreshold;
  cc::CCRect m_objectFrameRect;
  int m_edgeStates[4] = {0, 0, 0, 0};
  KXModelComponent* m_deletionThreshold = nullptr;  // also in the component list
  KXModelComponent* m_forcedMovement = nullptr;     // also in the component list
};
