/*
 * Stores a path as a list of offset points plus the settings for which objects it moves and how.
 * The settings are attributes, but the points sit in a plain vector that the base class does not
 * know, so loading, saving and copying each call the base first and then deal with the points. Two
 * of the enumerations are shown or hidden according to other settings, and attributeChanged()
 * keeps that up to date.
 */
#include "model/catalogue/KXModelObjectAssetPath.h"

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXAttributeDeclarations.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeString.h"
#include "platform/DebugLog.h"

using namespace cc;
using namespace kx_attributes;

namespace {

// Loading and saving share this key, so a change to it makes earlier saved points unreadable.
const char* const kPoints = "points";
const CCSize kContentSize(30.0f, 30.0f);

}  // namespace

KXModelObjectAssetPath::KXModelObjectAssetPath(const std::string& className) : KXModelObjectAsset(className) {
  nameAttribute()->setDefaultValue("Path");
  KXPAttribute* const unusedAttributes[] = {rotationAttribute(), scaleAttribute(), opacityAttribute()};
  for (KXPAttribute* unused : unusedAttributes) {
    unused->hide();
    unused->setSaved(false);
  }
  m_properties = addAttributeOfKind<KXPAttributeGroup>("Properties");
  m_searchRadius = addFloat(this, "Search Radius", 50.0f);
  m_speed = addFloat(this, "Speed", 50.0f);
  m_attractionForce = addAttributeOfKind<KXPAttributeFloat>("Attraction Force");
  m_attractionForce->setMax(100.0f);
  m_attractionForce->setMin(0.0f);
  m_attractionForce->setDefaultValue(50.0f);
  m_keepVelocity = addBoolean(this, "Keep Velocity", true);
  m_imageDirection = addBoolean(this, "Image Direction", false);
  m_playMode = addEnum(this, "Play Mode",
                       {{"Single", kPlayModeSingle}, {"Loop", kPlayModeLoop}, {"Ping Pong", kPlayModePingPong}});
  m_affectedAsset = addEnum(this, "Affected Asset", {{"All", kAll}, {"Characters", kCharacter}, {"Assets", kAssets}});
  m_asset = addEnum(this, "Asset", {{"All", kAllAssets}});
  // attributeChanged() shows it once "Affected Asset" is kAssets.
  m_asset->hide();
  m_imageTransition = addEnum(this, "Image Transition", {{"Rotate", kRotate}, {"Flip", kFlip}});
  // Matches the rule in showImageTransitionForMode(), since "Image Direction" starts as false.
  m_imageTransition->hide();
}

float KXModelObjectAssetPath::searchRadius() const { return m_searchRadius->value(); }
float KXModelObjectAssetPath::speed() const { return m_speed->value(); }
float KXModelObjectAssetPath::attractionForce() const { return m_attractionForce->value(); }
bool KXModelObjectAssetPath::keepVelocity() const { return m_keepVelocity->value(); }
bool KXModelObjectAssetPath::imageDirection() const { return m_imageDirection->value(); }
std::string KXModelObjectAssetPath::playMode() const { return m_playMode->value(); }
std::string KXModelObjectAssetPath::affectedAsset() const { return m_affectedAsset->value(); }
// Hides the inherited asset(): a call on this class gets the key, while a call through the base
// class gets the linked model.
std::string KXModelObjectAssetPath::asset() const { return m_asset->value(); }
std::string KXModelObjectAssetPath::imageTransition() const { return m_imageTransition->value(); }

CCSize KXModelObjectAssetPath::contentSize() const { return kContentSize; }

void KXModelObjectAssetPath::update(float dt) {
  (void)dt;
  // Offering the items of every obstacle after "All" could only select one when nothing is selected,
  // and "All" comes first.
  if (m_asset->value().empty()) m_asset->addItem("All", kAllAssets);
}

void KXModelObjectAssetPath::loadAttributes(const CCDictionary* entry) {
  KXModelObjectAsset::loadAttributes(entry);
  if (const CCArray* texts = kx_document::arrayOf(entry, kPoints)) {
    for (const CCObject* element : *texts) {
      CCPoint point;
      // A bad element is dropped and the later ones move up, so "{0,0}", "abc", "{10,0}" adds two
      // points and the path runs straight from the first to the last.
      if (kx_document::finitePointOf(kx_document::textOf(element), point)) {
        m_points.push_back(point);
      } else {
        debugLog("[KXModelObjectAssetPath] - %s: a point of \"points\" is not a pair of finite numbers; skipped",
                 kx_document::describe(*this).c_str());
      }
    }
  }
  // Applies the rule to the loaded direction and mode without relying on a change notice.
  showImageTransitionForMode();
}

CCDictionary* KXModelObjectAssetPath::saveAttributes() const {
  CCDictionary* entry = KXModelObjectAsset::saveAttributes();
  CCArray* texts = CCArray::createWithCapacity(static_cast<unsigned int>(m_points.size()));
  for (const CCPoint& point : m_points) {
    // Rounds to three decimals, so 12.3456 is saved as 12.346 and a point can shift by up to about
    // 0.0005 when it is loaded again.
    texts->addObject(
        CCString::createWithFormat("{%.3f,%.3f}", static_cast<double>(point.x), static_cast<double>(point.y)));
  }
  // Set even when there are no points, so a saved path has the key with an empty array.
  entry->setObject(texts, kPoints);
  return entry;
}

void KXModelObjectAssetPath::attributeChanged(KXPAttribute* attribute) {
  KXModelObjectAsset::attributeChanged(attribute);
  // Both rules are worked out again whichever attribute changed, because they depend on current
  // values and not on the argument.
  showImageTransitionForMode();
  setShown(m_asset, m_affectedAsset->value() == kAssets);
}

void KXModelObjectAssetPath::copyFrom(const KXModel* other) {
  KXModelObjectAsset::copyFrom(other);
  const KXModelObjectAssetPath* source = dynamic_cast<const KXModelObjectAssetPath*>(other);
  // Replaces the points, where loading appends them. A source of another class leaves this path's
  // points alone.
  if (source != nullptr && source != this) m_points = source->m_points;
}

KXModel* KXModelObjectAssetPath::clone() const { return registerCopy(new KXModelObjectAssetPath()); }

void KXModelObjectAssetPath::showImageTransitionForMode() {
  // Both conditions are needed: an image-directed path in loop mode keeps the attribute hidden.
  setShown(m_imageTransition, m_imageDirection->value() && m_playMode->value() == kPlayModePingPong);
}
