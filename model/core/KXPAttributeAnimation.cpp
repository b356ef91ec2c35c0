/*
 * Links an attribute to a registered animation model and can rebuild that animation from a sprite
 * container. A rebuild creates the animation if none is linked, empties it, adds one image model
 * showing the container and derives the duration from the sprite count. The looped flag lives both
 * here and on the animation: the setters push it to the animation, while loading and copying take
 * it from there. Models that do not offer the animation interface are logged and not linked.
 */
#include "model/core/KXPAttributeAnimation.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModel.h"
#include "model/core/KXModelController.h"
#include "model/core/KXModelLinkTargets.h"
#include "model/core/KXPAttributePoint.h"
#include "model/core/KXPAttributeSprite.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace {

const char* const kAnimationClass = "KXModelAnimation";
const char* const kImageClass = "KXModelObjectImage";
constexpr float kNewAnimationSeconds = 3.0f;
constexpr double kFramesPerSecond = 30.0;

// A new registered model of the class, or null (logged) when the class has no factory.
KXModel* createRegistered(const char* className, const KXPAttribute& forWhom) {
  KXModelController* controller = KXModelController::sharedInstance();
  KXModel* model = controller->makeModel(className);
  if (model == nullptr) {
    debugLog("[KXPAttributeAnimation] - %s: no class %s to build the animation with", forWhom.describe().c_str(),
             className);
    return nullptr;
  }
  // When addModel does not take the model, keepUntilClean holds it instead. Either way the
  // controller keeps it, and the caller gets a plain pointer it must not release.
  if (!controller->addModel(model, -1)) controller->keepUntilClean(model);
  return model;
}

}  // namespace

void KXPAttributeAnimation::setAnimation(KXModel* animation) {
  if (animation == nullptr) return;
  KXAnimationLinkTarget* target = animationTarget(animation);
  if (target == nullptr) {
    debugLog("[KXPAttributeAnimation] - %s: %s %u is not an animation; kept the link", describe().c_str(),
             animation->className().c_str(), animation->id());
    return;
  }
  // Linked and given its flag before the notifications, so that the owner and valueChanged see the
  // finished state.
  m_animation = animation;
  target->setLooped(m_looped);
  if (owner() != nullptr) owner()->attributeChanged(this);
  valueChanged();
}

void KXPAttributeAnimation::setLooped(bool looped) {
  m_looped = looped;
  if (KXAnimationLinkTarget* target = animationTarget(m_animation)) target->setLooped(looped);
}

KXModel* KXPAttributeAnimation::spriteContainer() const {
  const KXAnimationLinkTarget* target = animationTarget(m_animation);
  // The remembered pointer alone is not enough: once the animation has lost its children, it no
  // longer shows the container.
  return target != nullptr && target->childCount() > 0 ? m_spriteContainer : nullptr;
}

// A candidate of the wrong class is logged and then handled like null: the animation is still
// created if needed, and its children are removed.
void KXPAttributeAnimation::setSpriteContainer(KXModel* candidate) {
  KXModel* container = asSpriteContainer(candidate);
  if (candidate != nullptr && container == nullptr) {
    debugLog("[KXPAttributeAnimation] - %s: %s %u is not a sprite container; the animation is left empty",
             describe().c_str(), candidate->className().c_str(), candidate->id());
  }
  if (m_animation == nullptr) {
    KXModel* animation = createRegistered(kAnimationClass, *this);
    KXAnimationLinkTarget* target = animationTarget(animation);
    if (target == nullptr) {
      if (animation != nullptr) {
        debugLog("[KXPAttributeAnimation] - %s: the %s factory made no animation", describe().c_str(), kAnimationClass);
      }
      return;
    }
    // Stays in force when the container is null; otherwise the sprite count replaces it at the
    // end.
    target->setDuration(kNewAnimationSeconds);
    target->setLooped(m_looped);
    // Stored after the check above, so a factory that makes some other model leaves the link null.
    m_animation = animation;
  }
  KXAnimationLinkTarget* animation = animationTarget(m_animation);
  if (animation == nullptr) return;
  animation->removeAllChildren();
  if (container == nullptr) {
    m_spriteContainer = nullptr;
    return;
  }
  // Set before the image is built. If that fails, the animation has no children and
  // spriteContainer still answers null.
  m_spriteContainer = container;
  KXModel* image = createRegistered(kImageClass, *this);
  if (image == nullptr) return;
  if (KXPAttributePoint* position = dynamic_cast<KXPAttributePoint*>(image->attributeNamed("Position"))) {
    position->setValue(CCPointZero);
  }
  if (KXPAttributeSprite* picture = dynamic_cast<KXPAttributeSprite*>(image->attributeNamed("Image"))) {
    picture->setSpriteContainer(container);
  }
  animation->addChild(image);
  const KXSpriteContainerLinkTarget* sprites = spriteContainerTarget(container);
  const unsigned int spriteCount = sprites != nullptr ? sprites->spriteCount() : 0;
  // 45 sprites give 45 / 30.0 = 1.5 seconds, and a container without sprites gives 0. The divisor
  // is a double, so the fraction is kept.
  animation->setDuration(static_cast<float>(spriteCount / kFramesPerSecond));
}

void KXPAttributeAnimation::loadConnections(const CCDictionary* links) {
  if (!kx_document::isPresent(links, "value")) return;
  const unsigned int id = links->valueForKey("value")->uintValue();
  KXModel* found = KXModelController::sharedInstance()->modelById(id);
  // An id that leads to no animation clears the link, whereas a missing entry, handled above,
  // leaves it as it was.
  m_animation = asAnimation(found);
  if (const KXAnimationLinkTarget* target = animationTarget(m_animation)) {
    m_looped = target->isLooped();
    return;
  }
  debugLog("[KXPAttributeAnimation] - %s links id %u, which is %s, not an animation; unlinked", describe().c_str(), id,
           found != nullptr ? found->className().c_str() : "no registered model");
}

CCDictionary* KXPAttributeAnimation::saveConnections() const {
  CCDictionary* links = KXPAttribute::saveConnections();
  if (links != nullptr && m_animation != nullptr) {
    // Ids past the int range are written as negative numbers: 3000000000 becomes -1294967296,
    // which the unsigned reading in loadConnections turns back.
    links->setObject(CCString::createWithFormat("%d", static_cast<int>(m_animation->id())), "value");
  }
  return links;
}

void KXPAttributeAnimation::unlink() {
  if (m_animation != nullptr) m_animation->remove();
}

void KXPAttributeAnimation::copyFrom(const KXPAttribute* other) {
  KXPAttribute::copyFrom(other);
  const KXPAttributeAnimation* source = dynamic_cast<const KXPAttributeAnimation*>(other);
  if (source == nullptr || source == this || source->m_animation == nullptr) return;
  // The animation is cloned rather than shared, so this attribute gets a model of its own. A copy
  // that is not an animation leaves the present link alone.
  KXModel* copy = source->m_animation->clone();
  const KXAnimationLinkTarget* target = animationTarget(copy);
  if (target == nullptr) {
    debugLog("[KXPAttributeAnimation] - %s: the copy of %s %u is not an animation; kept the link", describe().c_str(),
             source->m_animation->className().c_str(), source->m_animation->id());
    return;
  }
  m_animation = copy;
  m_looped = target->isLooped();
}
