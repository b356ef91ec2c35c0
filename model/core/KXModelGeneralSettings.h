#pragma once

#include <functional>
#include <string>

#include "engine/base/CCGeometry.h"
#include "model/core/KXModel.h"

class KXPAttributeBoolean;
class KXPAttributeFloat;
class KXPAttributeKey;
class KXPAttributePoint;
class KXPAttributeSprite;
class KXPAttributeString;

// The document-wide settings: the application's name and texts, game speeds, physics and movement
// defaults, deletion thresholds, key bindings, orientation and screen adjustment. The instance
// constructed last is the current one.
class KXModelGeneralSettings : public KXModel {
 public:
  static constexpr const char* kClassName = "KXModelGeneralSettings";

  KXModelGeneralSettings();
  ~KXModelGeneralSettings() override;

  // The instance constructed last; null before the first and once that instance is destroyed.
  static KXModelGeneralSettings* current();

  // Loading the settings discards the gameplay settings derived from them; the application shell
  // installs the function that does it. Nothing by default.
  static void setGameplaySettingsPurge(std::function<void()> purge);
  // The index of the selected character in the registry's character assets; the progress store
  // installs its reader. 0 by default (the selection of a fresh store).
  static void setSelectedCharacterSource(std::function<int()> source);

  // The larger of "Camera Flash" and "Game Over Delay" of the selected character asset, in seconds;
  // 1.0 without character assets or when the selection is not an index of them.
  static float gameOverDelay();

  void loadAttributes(const cc::CCDictionary* entry) override;
  cc::CCDictionary* saveAttributes() const override;

  const std::string& versionNumber() const;
  const std::string& applicationName() const;
  const std::string& comments() const;
  const std::string& resetText() const;
  const std::string& buildDate() const;
  float gameSpeedMin() const;
  float gameSpeedMax() const;
  float gameSpeedIncrease() const;
  float gameSpeedCurrent() const;
  KXPAttributeSprite* iconAttribute() const { return m_icon; }
  float gameAngleDirection() const;  // degrees
  const std::string& gamePreset() const;
  bool fixedPosition() const;
  bool fixedRotation() const;
  bool forcedMovement() const;
  cc::CCPoint moveSpeed() const;
  cc::CCPoint jump() const;
  float jumpTimeout() const;  // seconds
  float jumpCounter() const;
  float jumpGroundThreshold() const;
  bool jumpFromGround() const;
  float leftLeanForce() const;
  float rightLeanForce() const;
  float simulationTimeScale() const;
  float friction() const;
  cc::CCPoint characterFriction() const;
  float velocityScale() const;
  float rotationScale() const;
  cc::CCPoint gravity() const;
  bool autoImageDirection() const;
  float restitution() const;
  float scoreMultiplier() const;
  float platformFriction() const;
  cc::CCPoint bounceForce() const;
  float backDeletionThreshold() const;   // points
  float sidesDeletionThreshold() const;  // points
  int moveUpKey() const;
  int moveDownKey() const;
  int moveLeftKey() const;
  int moveRightKey() const;
  int motorCWKey() const;
  int motorCCWKey() const;
  int rotateLeftKey() const;
  int rotateRightKey() const;
  int shootKey() const;
  int jumpKey() const;

  // Distance beyond half the window width at which an object's sound is silent, in points.
  float soundFadeMargin() const { return 300.0f; }

  const std::string& scoreType() const { return m_scoreType; }
  const std::string& shareScreen() const { return m_shareScreen; }
  unsigned int lastIdNumber() const { return m_lastIdNumber; }
  const std::string& editorVersion() const { return m_editorVersion; }
  bool isPortrait() const { return m_isPortrait; }
  int screenAdjustment() const { return m_screenAdjustment; }
  const cc::CCSize& designSize() const { return m_designSize; }  // points
  const cc::CCRect& objectFrameRect() const { return m_objectFrameRect; }
  // Edge 0 top, 1 right, 2 bottom, 3 left; 0 outside them.
  int objectFrameEdgeState(int edge) const;
  // Retained by the settings.
  cc::CCDictionary* platformSpecificValues() const { return m_platformSpecificValues; }

 private:
  KXPAttributeString* m_versionNumber;
  KXPAttributeString* m_applicationName;
  KXPAttributeString* m_comments;
  KXPAttributeString* m_resetText;
  KXPAttributeString* m_buildDate;
  KXPAttributeFloat* m_gameSpeedMin;
  KXPAttributeFloat* m_gameSpeedMax;
  KXPAttributeFloat* m_gameSpeedIncrease;
  KXPAttributeFloat* m_gameSpeedCurrent;
  KXPAttributeSprite* m_icon;
  KXPAttributeFloat* m_gameAngleDirection;
  KXPAttributeString* m_gamePreset;
  KXPAttributeBoolean* m_fixedPosition;
  KXPAttributeBoolean* m_fixedRotation;
  KXPAttributeBoolean* m_forcedMovement;
  KXPAttributePoint* m_moveSpeed;
  KXPAttributePoint* m_jump;
  KXPAttributeFloat* m_jumpTimeout;
  KXPAttributeFloat* m_jumpCounter;
  KXPAttributeFloat* m_jumpGroundThreshold;
  KXPAttributeBoolean* m_jumpFromGround;
  KXPAttributeFloat* m_leftLeanForce;
  KXPAttributeFloat* m_rightLeanForce;
  KXPAttributeFloat* m_simulationTimeScale;
  KXPAttributeFloat* m_friction;
  KXPAttributePoint* m_characterFriction;
  KXPAttributeFloat* m_velocityScale;
  KXPAttributeFloat* m_rotationScale;
  KXPAttributePoint* m_gravity;
  KXPAttributeBoolean* m_autoImageDirection;
  KXPAttributeFloat* m_restitution;
  KXPAttributeFloat* m_scoreMultiplier;
  KXPAttributeFloat* m_platformFriction;
  KXPAttributePoint* m_bounceForce;
  KXPAttributeFloat* m_backDeletionThreshold;
  KXPAttributeFloat* m_sidesDeletionThreshold;
  KXPAttributeKey* m_keys[10];  // move up, down, left, right, motor CW, CCW, rotate left, right, shoot, jump

  std::string m_scoreType = "Distance";
  std::string m_shareScreen = "Game Field Screen";
  unsigned int m_lastIdNumber = 0;
  std::string m_editorVersion;
  bool m_isPortrait = true;
  int m_screenAdjustment = 0;
  cc::CCSize m_designSize = cc::CCSize(640.0f, 1136.0f);
  cc::CCRect m_objectFrameRect = cc::CCRect(0.0f, 0.0f, 1.0f, 1.0f);
  int m_objectFrameEdgeState[4] = {0, 0, 0, 0};
  cc::CCDictionary* m_platformSpecificValues;  // retained
};
