/*
 * Holds the game-wide settings as named attributes with defaults, next to a few plain fields for
 * the editor version, frame, orientation and similar values. Construction declares the attributes
 * and makes the new object the current one. Loading lets the base class read the entry first, then
 * lets older top-level keys override the result, and finally calls the purge hook. Saving adds the
 * plain fields to the entry built by the base class. Two replaceable callbacks connect the
 * settings to the rest of the game, and gameOverDelay also reads the character models from the
 * shared controller.
 */
#include "model/core/KXModelGeneralSettings.h"

#include <algorithm>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeKey.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeSprite.h"
#include "model/core/KXPAttributeString.h"

using namespace cc;
using namespace kx_attributes;

namespace {

// Holds no reference. The settings object constructed last is the current one, until its
// destructor clears the pointer.
KXModelGeneralSettings* g_current = nullptr;

// A static inside a function is built on first use, so the hook can be set even while other files'
// globals are still being initialised.
std::function<void()>& gameplaySettingsPurge() {
  static std::function<void()> purge;
  return purge;
}

std::function<int()>& selectedCharacterSource() {
  static std::function<int()> source;
  return source;
}

// One row per key: the attribute's name, the older top-level key that can override it, and the
// default code.
struct KeyBinding {
  const char* attribute;
  const char* olderKey;
  int defaultCode;  // the game document's key codes: arrows are 2^24 + 18 .. 21, others their character
};

// The row order is fixed by the getters at the end of the file, which use plain indexes into
// m_keys. The arrows are 16777216 plus 19 for up, 21 for down, 18 for left and 20 for right; 88 is
// X, 90 is Z, 44 a comma, 46 a full stop, 32 the space and 74 is J.
const KeyBinding kKeyBindings[10] = {
    {"Move Up Key", "moveUpKey", 16777235},
    {"Move Down Key", "moveDownKey", 16777237},
    {"Move Left Key", "moveLeftKey", 16777234},
    {"Move Right Key", "moveRightKey", 16777236},
    {"Motor CW Key", "motorCWKey", 88},
    {"Motor CCW Key", "motorCCWKey", 90},
    {"Rotate Left Key", "rotateLeftKey", 44},
    {"Rotate Right Key", "rotateRightKey", 46},
    {"Shoot Key", "shootKey", 32},
    {"Jump Key", "jumpKey", 74},
};

// The only orientation text that loading compares with. The portrait text is just written, as
// whatever is not landscape reads as portrait.
const char* const kLandscape = "KXPScreenOrientationLandscape";
const char* const kPortrait = "KXPScreenOrientationPortrait";

// An older top-level key that, when present, overrides the attribute's own value dictionary.
void overrideFloat(const CCDictionary* entry, const char* key, KXPAttributeFloat* attribute) {
  // The 0 is no default: it is not used unless readFloat reports success, so a missing key leaves
  // the attribute's value alone.
  float value = 0.0f;
  if (kx_document::readFloat(entry, key, value, *attribute->owner())) attribute->setValue(value);
}

void overrideString(const CCDictionary* entry, const char* key, KXPAttributeString* attribute) {
  const CCString* text = entry->valueForKey(key);
  // An empty text counts as missing, so an older key can replace a value but cannot clear it.
  if (text->length() > 0) attribute->setValue(text->m_sString);
}

}  // namespace

// The dictionary starts out empty rather than null, with one reference held by this object, so
// saving needs no check even if nothing was loaded.
KXModelGeneralSettings::KXModelGeneralSettings()
    : KXModel(kClassName, ""), m_platformSpecificValues(new CCDictionary()) {
  // The members are shortcuts to attributes attached to this model; the destructor does not
  // release them one by one. The values given here stay in force where a document supplies none.
  m_versionNumber = addString(this, "Version Number", "1.0");
  m_applicationName = addString(this, "Application Name", "Untitled");
  m_comments = addString(this, "Comments", "add comments here");
  m_resetText = addString(this, "Reset text",
                          "PLEASE NOTE:  You are about to reset all your game progress and start completely over.  "
                          "Are you sure you want to do that?");
  m_buildDate = addString(this, "Build Date", "");
  m_gameSpeedMin = addFloat(this, "Game Speed Min", 3.0f);
  m_gameSpeedMax = addFloat(this, "Game Speed Max", 10.0f);
  m_gameSpeedIncrease = addFloat(this, "Game Speed Increase", 0.1f);
  // Starts at the same 3.0 as the minimum. Unlike the minimum, maximum and increase, it has no
  // older key in loadAttributes.
  m_gameSpeedCurrent = addFloat(this, "Game Speed Current", 3.0f);
  m_icon = addAttributeOfKind<KXPAttributeSprite>("Icon");
  m_icon->setNeedsTexture(true);
  m_gameAngleDirection = addFloat(this, "Game Angle Direction", 0.0f);
  m_gamePreset = addString(this, "Game Preset", "Default");
  m_fixedPosition = addBoolean(this, "Fixed Position", false);
  m_fixedRotation = addBoolean(this, "Fixed Rotation", false);
  m_forcedMovement = addBoolean(this, "Forced Movement", true);
  m_moveSpeed = addPoint(this, "Move Speed", CCPoint(0.0f, 0.0f));
  m_jump = addPoint(this, "Jump", CCPoint(0.0f, 5.0f));
  m_jumpTimeout = addFloat(this, "Jump Timeout", 0.25f);
  m_jumpCounter = addFloat(this, "Jump Counter", 0.0f);
  m_jumpGroundThreshold = addFloat(this, "Jump Ground Threshold", 0.01f);
  m_jumpFromGround = addBoolean(this, "Jump From Ground", false);
  m_leftLeanForce = addFloat(this, "Left Lean Force", 0.0f);
  m_rightLeanForce = addFloat(this, "Right Lean Force", 0.0f);
  m_simulationTimeScale = addFloat(this, "Simulation Time Scale", 1.0f);
  m_friction = addFloat(this, "Friction", 0.0f);
  m_characterFriction = addPoint(this, "Character Friction", CCPoint(0.8f, 1.0f));
  m_velocityScale = addFloat(this, "Velocity Scale", 1.0f);
  m_rotationScale = addFloat(this, "Rotation Scale", 1.0f);
  m_gravity = addPoint(this, "Gravity", CCPoint(0.0f, -50.0f));
  m_autoImageDirection = addBoolean(this, "Auto Image Direction", false);
  m_restitution = addFloat(this, "Restitution", 0.0f);
  m_scoreMultiplier = addFloat(this, "Score Multiplier", 1.0f);
  m_platformFriction = addFloat(this, "Platform Friction", 0.0f);
  m_bounceForce = addPoint(this, "Bounce Force", CCPoint(0.0f, 0.0f));
  m_backDeletionThreshold = addFloat(this, "Back Deletion Threshold", 300.0f);
  m_sidesDeletionThreshold = addFloat(this, "Sides Deletion Threshold", 550.0f);
  // The 10 here, in loadAttributes and in the table must change together, as i picks both the
  // table row and the slot in m_keys.
  for (int i = 0; i < 10; ++i) {
    m_keys[i] = addAttributeOfKind<KXPAttributeKey>(kKeyBindings[i].attribute);
    m_keys[i]->setDefaultValue(kKeyBindings[i].defaultCode);
  }
  // Set last, so current() does not hand out a half-built object. Until loadAttributes runs, its
  // readers see the defaults.
  g_current = this;
}

// The test matters when a newer settings object has already taken over: destroying the older one
// then leaves the pointer to the newer in place.
KXModelGeneralSettings::~KXModelGeneralSettings() {
  // Readers between a clean and the next read of the settings find none, not a freed one.
  if (g_current == this) g_current = nullptr;
  m_platformSpecificValues->release();
}

// Null before the first settings object is made and after the current one is destroyed, so callers
// have to check.
KXModelGeneralSettings* KXModelGeneralSettings::current() { return g_current; }

// Replaces the earlier hook; an empty function switches it off. It runs at the end of each load
// that has an entry.
void KXModelGeneralSettings::setGameplaySettingsPurge(std::function<void()> purge) {
  gameplaySettingsPurge() = std::move(purge);
}

// Asked anew on every gameOverDelay call, so a changed selection takes effect without being set
// here again.
void KXModelGeneralSettings::setSelectedCharacterSource(std::function<int()> source) {
  selectedCharacterSource() = std::move(source);
}

// Gives the longer of two times of the selected character: a flash of 0.5 and a delay of 2.0 give
// 2.0. Without characters, or with a selection outside the list, the answer is 1.0.
float KXModelGeneralSettings::gameOverDelay() {
  const std::vector<KXModel*> characters = KXModelController::sharedInstance()->modelsOfClass("KXModelAssetCharacter");
  if (characters.empty()) return 1.0f;
  // With no source set, the first character in the class list is used.
  const int selected = selectedCharacterSource() ? selectedCharacterSource()() : 0;
  // The selection comes from saved progress: a negative one is as far out of range as a large one.
  if (selected < 0 || static_cast<size_t>(selected) >= characters.size()) return 1.0f;
  const KXModel* character = characters[static_cast<size_t>(selected)];
  // A missing attribute and one of another kind both end as null and count as 0. A character with
  // neither therefore gives 0, not the 1.0 used when no character is found.
  const auto* flash = dynamic_cast<const KXPAttributeFloat*>(character->attributeNamed("Camera Flash"));
  const auto* delay = dynamic_cast<const KXPAttributeFloat*>(character->attributeNamed("Game Over Delay"));
  return std::max(flash != nullptr ? flash->value() : 0.0f, delay != nullptr ? delay->value() : 0.0f);
}

void KXModelGeneralSettings::loadAttributes(const CCDictionary* entry) {
  // Has to run first: the older keys below win only because they are applied after the attributes
  // have been read.
  KXModel::loadAttributes(entry);
  if (entry == nullptr) return;
  // These plain fields are overwritten by every load. A key the entry lacks gives zero or an empty
  // text, not the value from an earlier load.
  m_lastIdNumber = entry->valueForKey("lastIdNumber")->uintValue();
  m_editorVersion = entry->valueForKey("_qdVersion")->m_sString;
  m_scoreType = entry->valueForKey("scoreType")->m_sString;
  m_shareScreen = entry->valueForKey("shareScreen")->m_sString;

  CCDictionary* platform = dynamic_cast<CCDictionary*>(entry->objectForKey("platformSpecificValues"));
  // Also taken when the key holds something other than a dictionary, which keeps the member from
  // becoming null.
  if (platform == nullptr) platform = CCDictionary::create();
  // Retained before the old one is released, because both can be the same object when an entry is
  // loaded again. The dictionary is shared with the entry, not copied.
  platform->retain();
  m_platformSpecificValues->release();
  m_platformSpecificValues = platform;

  // The older keys for speeds and texts apply only where present. This class does not write them
  // back itself when saving.
  overrideFloat(entry, "gameSpeedMin", m_gameSpeedMin);
  overrideFloat(entry, "gameSpeedMax", m_gameSpeedMax);
  overrideFloat(entry, "gameSpeedIncrease", m_gameSpeedIncrease);
  overrideString(entry, "versionNumber", m_versionNumber);
  overrideString(entry, "applicationName", m_applicationName);
  overrideString(entry, "comments", m_comments);
  overrideString(entry, "resetText", m_resetText);

  // The suffixes 0 to 3 are the edge numbers taken by objectFrameEdgeState, and saving builds the
  // same four keys.
  m_objectFrameEdgeState[0] = entry->valueForKey("objectFrameEdgeState_0")->intValue();
  m_objectFrameEdgeState[1] = entry->valueForKey("objectFrameEdgeState_1")->intValue();
  m_objectFrameEdgeState[2] = entry->valueForKey("objectFrameEdgeState_2")->intValue();
  m_objectFrameEdgeState[3] = entry->valueForKey("objectFrameEdgeState_3")->intValue();
  // A missing frame reads as the empty rectangle, as every other key of this entry reads as zero.
  if (!kx_document::readRect(entry, "objectFrameRect", m_objectFrameRect, *this) &&
      !kx_document::isPresent(entry, "objectFrameRect")) {
    // Reached only when the key is absent. A rectangle that is present but cannot be read is not
    // reset here.
    m_objectFrameRect = CCRectZero;
  }

  // An exact match is needed for landscape; a missing or unknown orientation gives portrait with a
  // design size of 640 by 1136.
  if (entry->valueForKey("orientation")->compare(kLandscape) == 0) {
    m_isPortrait = false;
    m_designSize = CCSize(1136.0f, 640.0f);
  } else {
    m_isPortrait = true;
    m_designSize = CCSize(640.0f, 1136.0f);
  }
  m_screenAdjustment = entry->valueForKey("screenAdjustment")->intValue();

  // The older key says gameplay where the attribute's name says Game; both feed the same value.
  overrideFloat(entry, "gameplayAngleDirection", m_gameAngleDirection);
  for (int i = 0; i < 10; ++i) {
    const CCString* code = entry->valueForKey(kKeyBindings[i].olderKey);
    // The length test keeps a missing key from storing code 0. A jumpKey of 75 sets slot 9 to 75,
    // while without it the slot keeps what the attribute had, 74 by default.
    if (code->length() > 0) m_keys[i]->setValue(code->intValue());
  }

  // Runs last, so that whatever the hook reads from here is already the new state. The test is
  // needed because calling an empty std::function throws.
  if (gameplaySettingsPurge()) gameplaySettingsPurge()();
}

// The base class builds the entry; only the plain fields are added here, under the keys that
// loadAttributes reads. Game speeds, texts and key codes are attributes and are not repeated.
CCDictionary* KXModelGeneralSettings::saveAttributes() const {
  CCDictionary* entry = KXModel::saveAttributes();
  entry->setObject(CCString::createWithFormat("%u", m_lastIdNumber), "lastIdNumber");
  // Puts in the member itself, not a copy, so later changes to the dictionary show up in the saved
  // entry too.
  entry->setObject(m_platformSpecificValues, "platformSpecificValues");
  entry->setObject(CCString::create(m_scoreType), "scoreType");
  entry->setObject(CCString::create(m_shareScreen), "shareScreen");
  for (int i = 0; i < 4; ++i) {
    entry->setObject(CCString::createWithFormat("%d", m_objectFrameEdgeState[i]),
                     "objectFrameEdgeState_" + std::to_string(i));
  }
  entry->setObject(
      CCString::createWithFormat("{{%.4f,%.4f},{%.4f,%.4f}}", static_cast<double>(m_objectFrameRect.origin.x),
                                 static_cast<double>(m_objectFrameRect.origin.y),
                                 static_cast<double>(m_objectFrameRect.size.width),
                                 static_cast<double>(m_objectFrameRect.size.height)),
      "objectFrameRect");
  entry->setObject(CCString::create(m_editorVersion), "_qdVersion");
  // The design size is not stored, since loading derives it from this text.
  entry->setObject(CCString::create(m_isPortrait ? kPortrait : kLandscape), "orientation");
  entry->setObject(CCString::createWithFormat("%d", m_screenAdjustment), "screenAdjustment");
  return entry;
}

// A number outside 0 to 3 gives 0, the same answer as an edge missing from the document.
int KXModelGeneralSettings::objectFrameEdgeState(int edge) const {
  return edge >= 0 && edge < 4 ? m_objectFrameEdgeState[edge] : 0;
}

// The text getters return references, so a caller that needs the text beyond the life of these
// settings must copy it.
const std::string& KXModelGeneralSettings::versionNumber() const { return m_versionNumber->value(); }
const std::string& KXModelGeneralSettings::applicationName() const { return m_applicationName->value(); }
const std::string& KXModelGeneralSettings::comments() const { return m_comments->value(); }
const std::string& KXModelGeneralSettings::resetText() const { return m_resetText->value(); }
const std::string& KXModelGeneralSettings::buildDate() const { return m_buildDate->value(); }
// The getters read the attribute at each call and cache nothing, so a value set on the attribute
// later is seen at once.
float KXModelGeneralSettings::gameSpeedMin() const { return m_gameSpeedMin->value(); }
float KXModelGeneralSettings::gameSpeedMax() const { return m_gameSpeedMax->value(); }
float KXModelGeneralSettings::gameSpeedIncrease() const { return m_gameSpeedIncrease->value(); }
float KXModelGeneralSettings::gameSpeedCurrent() const { return m_gameSpeedCurrent->value(); }
float KXModelGeneralSettings::gameAngleDirection() const { return m_gameAngleDirection->value(); }
const std::string& KXModelGeneralSettings::gamePreset() const { return m_gamePreset->value(); }
bool KXModelGeneralSettings::fixedPosition() const { return m_fixedPosition->value(); }
bool KXModelGeneralSettings::fixedRotation() const { return m_fixedRotation->value(); }
bool KXModelGeneralSettings::forcedMovement() const { return m_forcedMovement->value(); }
CCPoint KXModelGeneralSettings::moveSpeed() const { return m_moveSpeed->value(); }
CCPoint KXModelGeneralSettings::jump() const { return m_jump->value(); }
float KXModelGeneralSettings::jumpTimeout() const { return m_jumpTimeout->value(); }
float KXModelGeneralSettings::jumpCounter() const { return m_jumpCounter->value(); }
float KXModelGeneralSettings::jumpGroundThreshold() const { return m_jumpGroundThreshold->value(); }
bool KXModelGeneralSettings::jumpFromGround() const { return m_jumpFromGround->value(); }
float KXModelGeneralSettings::leftLeanForce() const { return m_leftLeanForce->value(); }
float KXModelGeneralSettings::rightLeanForce() const { return m_rightLeanForce->value(); }
float KXModelGeneralSettings::simulationTimeScale() const { return m_simulationTimeScale->value(); }
float KXModelGeneralSettings::friction() const { return m_friction->value(); }
CCPoint KXModelGeneralSettings::characterFriction() const { return m_characterFriction->value(); }
float KXModelGeneralSettings::velocityScale() const { return m_velocityScale->value(); }
float KXModelGeneralSettings::rotationScale() const { return m_rotationScale->value(); }
CCPoint KXModelGeneralSettings::gravity() const { return m_gravity->value(); }
bool KXModelGeneralSettings::autoImageDirection() const { return m_autoImageDirection->value(); }
float KXModelGeneralSettings::restitution() const { return m_restitution->value(); }
float KXModelGeneralSettings::scoreMultiplier() const { return m_scoreMultiplier->value(); }
float KXModelGeneralSettings::platformFriction() const { return m_platformFriction->value(); }
CCPoint KXModelGeneralSettings::bounceForce() const { return m_bounceForce->value(); }
float KXModelGeneralSettings::backDeletionThreshold() const { return m_backDeletionThreshold->value(); }
float KXModelGeneralSettings::sidesDeletionThreshold() const { return m_sidesDeletionThreshold->value(); }
// From here on the index is the row in kKeyBindings: 0 to 3 are up, down, left and right. Moving a
// row without changing these numbers would swap keys without any error.
int KXModelGeneralSettings::moveUpKey() const { return m_keys[0]->value(); }
int KXModelGeneralSettings::moveDownKey() const { return m_keys[1]->value(); }
int KXModelGeneralSettings::moveLeftKey() const { return m_keys[2]->value(); }
int KXModelGeneralSettings::moveRightKey() const { return m_keys[3]->value(); }
int KXModelGeneralSettings::motorCWKey() const { return m_keys[4]->value(); }
int KXModelGeneralSettings::motorCCWKey() const { return m_keys[5]->value(); }
int KXModelGeneralSettings::rotateLeftKey() const { return m_keys[6]->value(); }
int KXModelGeneralSettings::rotateRightKey() const { return m_keys[7]->value(); }
int KXModelGeneralSettings::shootKey() const { return m_keys[8]->value(); }
// Slot 9 is the last one; a further key needs a new table row, a larger m_keys and higher loop
// limits.
int KXModelGeneralSettings::jumpKey() const { return m_keys[9]->value(); }
