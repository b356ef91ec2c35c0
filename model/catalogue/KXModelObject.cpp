/*
 * Implements the transform shared by placed models: a static value for each attribute plus an
 * animated part looked up by time and track, summed on reading. Setters change the static value
 * and the key methods feed the curves. A layout helper shifts the summed position towards the real
 * screen edges, and loading, saving and copying extend the compound's steps with the drawing
 * depth. Clones go through registerCopy, so a derived kind has to supply only the new object.
 */
#include "model/catalogue/KXModelObject.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/director/CCDirector.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelGeneralSettings.h"
#include "model/core/KXPAttributeBoolean.h"
#include "model/core/KXPAttributeFloat.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributePoint.h"

using namespace cc;

namespace {

const CCSize kNoContainerSize(100.0f, 100.0f);

// Keeps value at its distance from the nearer edge of the visible span [origin, origin + visible]
// when it lies in the outer 30 % of the design span.
float anchoredCoordinate(float value, float design, float visible, float origin) {
  // With a design width of 1136, a visible width of 1000 and an origin of 68, x = 1000 lies beyond
  // 795.2 and 136 short of the design edge, so it becomes 1000 + 68 - 136 = 932.
  if (value > 0.7 * design) return visible + origin - (design - value);
  // In the same setting x = 100 lies below 340.8 and becomes 168, still 100 from the visible left
  // edge.
  if (value < 0.3 * design) return value + origin;
  // The middle band stays in design coordinates, without the origin added.
  return value;
}

}  // namespace

KXModelObject::KXModelObject(const std::string& className, const std::string& name) : KXModelCompound(className, name) {
  // Copying goes by attribute index, so the order of these declarations matters: they come before
  // those of derived constructors, which lets a plain object take the transform of a derived one.
  m_transform = addAttributeOfKind<KXPAttributeGroup>("Transform");
  m_position = addAttributeOfKind<KXPAttributePoint>("Position", 0, m_transform);
  m_position->setDefaultValue(CCPointZero);
  m_rotation = addAttributeOfKind<KXPAttributeFloat>("Rotation", 0, m_transform);
  m_rotation->setDefaultValue(0.0f);
  m_scale = addAttributeOfKind<KXPAttributePoint>("Scale", 0, m_transform);
  m_scale->setDefaultValue(CCPoint(1.0f, 1.0f));
  m_hidden = addAttributeOfKind<KXPAttributeBoolean>("Hidden", 0, m_transform);
  m_hidden->setDefaultValue(false);
  // Hiding concerns the attribute, not the model: its value remains readable through isHidden().
  m_hidden->hide();
  m_locked = addAttributeOfKind<KXPAttributeBoolean>("Locked", 0, m_transform);
  m_locked->setDefaultValue(false);
  m_locked->hide();
  m_opacity = addAttributeOfKind<KXPAttributeFloat>("Opacity", 0, m_transform);
  m_opacity->setDefaultValue(1.0f);
}

void KXModelObject::setPosition(const CCPoint& position) { m_position->setValue(position); }

void KXModelObject::addPositionKey(const CCPoint& position, float time, int track) {
  m_position->addKeyframe(position, time, track);
}

CCPoint KXModelObject::position(float time, int track) const {
  // Keys act as offsets from the static value: 100 with an animated part of 20 gives 120, and
  // moving the static value shifts the whole animation.
  return m_position->value() + m_position->animatedValue(time, track);
}

CCPoint KXModelObject::positionAnimation(float time, int track) const { return m_position->animatedValue(time, track); }

void KXModelObject::setScale(const CCPoint& scale) { m_scale->setValue(scale); }

void KXModelObject::addScaleKey(const CCPoint& scale, float time, int track) {
  m_scale->addKeyframe(scale, time, track);
}

CCPoint KXModelObject::scale(float time, int track) const {
  // The animated part is added, not multiplied: a static scale of 1 with a part of 0.5 gives 1.5,
  // and a part of 0 leaves the static scale alone.
  return m_scale->value() + m_scale->animatedValue(time, track);
}

CCPoint KXModelObject::scaleAnimation(float time, int track) const { return m_scale->animatedValue(time, track); }

void KXModelObject::setRotation(float degrees) { m_rotation->setValue(degrees); }

void KXModelObject::addRotationKey(float degrees, float time, int track) {
  m_rotation->addKeyframe(degrees, time, track);
}

float KXModelObject::rotation(float time, int track) const {
  return m_rotation->value() + m_rotation->animatedValue(time, track);
}

float KXModelObject::rotationAnimation(float time, int track) const { return m_rotation->animatedValue(time, track); }

float KXModelObject::opacity(float time, int track) const {
  return m_opacity->value() + m_opacity->animatedValue(time, track);
}

float KXModelObject::opacityAnimation(float time, int track) const { return m_opacity->animatedValue(time, track); }

CCSize KXModelObject::contentSize() const {
  // The virtual call lets a derived kind get its size just by naming its sprites.
  const KXModelSpriteContainer* sprites = displaySprites();
  return sprites != nullptr ? sprites->currentFrameSourceSize() : kNoContainerSize;
}

CCPoint KXModelObject::anchoredPosition(float time, int track) const {
  // The virtual position() is used, so a kind that overrides it is anchored from its own result.
  CCPoint p = position(time, track);
  const KXModelGeneralSettings* settings = KXModelGeneralSettings::current();
  // Without current settings the landscape design size applies.
  const bool portrait = settings != nullptr && settings->isPortrait();
  const CCSize design = portrait ? CCSize(640.0f, 1136.0f) : CCSize(1136.0f, 640.0f);
  const CCDirector* director = CCDirector::sharedDirector();
  const CCSize visible = director->getVisibleSize();
  const CCPoint origin = director->getVisibleOrigin();
  p.x = anchoredCoordinate(p.x, design.width, visible.width, origin.x);
  p.y = anchoredCoordinate(p.y, design.height, visible.height, origin.y);
  return p;
}

CCPoint KXModelObject::randomPosition() const { return m_position->randomValue(); }

float KXModelObject::randomRotation() const { return m_rotation->randomValue(); }

void KXModelObject::setOpacity(float opacity) { m_opacity->setValue(opacity); }

bool KXModelObject::isHidden() const { return m_hidden->value(); }

void KXModelObject::loadAttributes(const CCDictionary* entry) {
  KXModelCompound::loadAttributes(entry);
  // A null entry leaves the present depth untouched, whereas an entry without the key sets it.
  if (entry == nullptr) return;
  m_zDepth = entry->valueForKey("zDepth")->intValue();
}

CCDictionary* KXModelObject::saveAttributes() const {
  CCDictionary* entry = KXModelCompound::saveAttributes();
  kx_catalogue::setInt(entry, "zDepth", m_zDepth);
  return entry;
}

KXModel* KXModelObject::registerCopy(KXModel* copy) const {
  KXModelController* controller = KXModelController::sharedInstance();
  // Registration comes before the values are copied, and a refused copy is handed to the
  // controller so that the returned pointer stays usable for the caller.
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  // The call is virtual, so a derived copy also takes over what its own copyFrom adds.
  copy->copyFrom(this);
  return copy;
}

KXModel* KXModelObject::clone() const { return registerCopy(new KXModelObject(kClassName, "Untitled")); }

void KXModelObject::copyFrom(const KXModel* other) {
  KXModelCompound::copyFrom(other);
  // A source that is not a placed object leaves the depth as it was.
  if (const KXModelObject* source = dynamic_cast<const KXModelObject*>(other)) m_zDepth = source->m_zDepth;
}

bool compareByZDepth(const KXModel* a, const KXModel* b) {
  const KXModelObject* first = dynamic_cast<const KXModelObject*>(a);
  const KXModelObject* second = dynamic_cast<const KXModelObject*>(b);
  // Equal depths compare false both ways, as standard sorting requires; models of equal depth keep
  // their mutual order only under a stable sort.
  return (first != nullptr ? first->zDepth() : 0) < (second != nullptr ? second->zDepth() : 0);
}
