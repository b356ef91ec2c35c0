/*
 * Shows a container's picture as the sprite child of a node that is placed anew from its model on
 * every update. build makes the child and takes a reference to its frame action; update then adds
 * to m_time, and m_time together with m_track picks the placement and opacity read from the model.
 * The playback calls work on the sprite children directly and leave that clock alone, except
 * restart, which sets it back to 0. m_faded decides who writes the opacity: the keyframes before
 * the fade, the fade action afterwards.
 */
#include "runtime/ui/KXPObjectImage.h"

#include <algorithm>

#include "engine/actions/CCAction.h"
#include "engine/actions/CCActionManager.h"
#include "engine/actions/CCFadeOut.h"
#include "engine/actions/CCRepeat.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCCachedCast.h"
#include "engine/scene/CCRGBAProtocol.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "model/catalogue/KXModelObjectImage.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "platform/DebugLog.h"
#include "runtime/objects/KXPModelPlacement.h"
#include "runtime/objects/KXPObject.h"

using namespace cc;

namespace {

constexpr float kAutohideFadeSeconds = 2.0f;

// Opacity 0 to 1 as a byte.
unsigned char opacityByte(float opacity) {
  // Clamping comes first because a value outside 0 to 255 would not fit the byte; the fraction is
  // then cut off, so 0.5 gives 127 and 1.2 gives 255.
  return static_cast<unsigned char>(static_cast<int>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f));
}

template <class Visit>
void forEachSpriteChild(CCNode* node, Visit visit) {
  // The child array is being walked, so visit must not add or remove children of the node.
  for (CCObject* child : *node->getChildren()) {
    if (CCSprite* sprite = cachedDynamicCast<CCSprite>(child)) visit(sprite);
  }
}

}  // namespace

KXPObjectImage* KXPObjectImage::create(KXModelObjectImage* model, float speed, bool loop) {
  if (model == nullptr) return nullptr;
  KXPObjectImage* image = new KXPObjectImage(model);
  image->build(speed, loop);
  image->autorelease();
  return image;
}

KXPObjectImage::KXPObjectImage(KXModelObjectImage* model) : m_model(model) {}

KXPObjectImage::~KXPObjectImage() {
  // Balances the retain in build.
  if (m_frameAction != nullptr) m_frameAction->release();
}

void KXPObjectImage::build(float speed, bool loop) {
  CCNode::init();
  if (const KXModelSpriteContainer* container = m_model->displaySprites()) {
    if (CCSprite* sprite = container->createNode(speed, loop)) {
      addChild(sprite);
      m_frameAction = sprite->getActionByTag(KXModelSpriteContainer::kFrameAnimationTag);
      // The sprite drops its own reference when its actions are stopped; this one keeps the action
      // alive so that restart can run it again after stopFrames.
      if (m_frameAction != nullptr) m_frameAction->retain();
    }
  } else {
    debugLog("[KXPObjectImage] - image \"%s\" (id %u): no sprite container; it shows nothing", m_model->name().c_str(),
             m_model->id());
  }
  placeAtModel(*this, *m_model, 0.0f, 0, m_model->stickToEdge());
  setUserData(m_model);
  setContentSize(m_model->contentSize());
  // A step of 0 applies the opacity of time 0 before the first frame; it cannot start the fade,
  // which needs a positive autohide time to have passed.
  update(0.0f);
}

void KXPObjectImage::restart() {
  if (m_model == nullptr) return;
  m_time = 0.0f;
  m_model->setAnimationTime(0.0f);
  forEachSpriteChild(this, [this](CCSprite* sprite) {
    if (!m_faded) sprite->setOpacity(255);
    if (CCAction* running = sprite->getActionByTag(KXModelSpriteContainer::kFrameAnimationTag)) {
      // Stopping releases the action: hold it until it runs again.
      running->retain();
      sprite->stopAllActions();
      sprite->runAction(running);
      running->release();
    } else if (m_frameAction != nullptr) {
      sprite->runAction(m_frameAction);
    }
  });
}

void KXPObjectImage::update(float dt) {
  if (m_model == nullptr) return;
  // The sprite is read last, for its opacity: its memory loads while the placement is worked out.
  if (getChildrenCount() > 0) prefetchForUpdate(static_cast<const CCNode*>(getChildren()->objectAtIndex(0)), 6);
  m_time += dt;
  const float autohide = m_model->autohide();
  // With an autohide of 3 the fade starts on the first update at 3 seconds or later and ends about
  // 2 seconds after that. A hidden image keeps counting, so an overdue fade starts on the first
  // update that finds it visible.
  if (autohide > 0.0f && isVisible() && !m_faded && m_time >= autohide) {
    for (CCObject* child : *getChildren()) {
      static_cast<CCNode*>(child)->runAction(CCRepeat::create(CCFadeOut::create(kAutohideFadeSeconds), 1));
    }
    m_faded = true;
  }
  applyTransform();
  // Writing the keyframed opacity during the fade would overwrite the fade's value on every
  // update.
  if (!m_faded) {
    // A keyframed 0.5 with a fade factor of 0.5 gives 0.25, written as 63.
    const unsigned char opacity = opacityByte(m_model->opacity(m_time, m_track) * m_fadeFactor);
    for (CCObject* child : *getChildren()) {
      if (CCRGBAProtocol* rgba = cachedDynamicCast<CCRGBAProtocol>(child)) rgba->setOpacity(opacity);
    }
  }
}

void KXPObjectImage::applyTransform() {
  placeAtModel(*this, *m_model, m_time, m_track, m_model->stickToEdge());
}

void KXPObjectImage::pause() {
  // Pausing the target holds every action of the sprite, a running fade included, while m_time
  // goes on with each update.
  forEachSpriteChild(this, [](CCSprite* sprite) { sprite->getActionManager()->pauseTarget(sprite); });
}

void KXPObjectImage::resume() {
  forEachSpriteChild(this, [](CCSprite* sprite) { sprite->getActionManager()->resumeTarget(sprite); });
}

void KXPObjectImage::showFrame(int index) {
  const KXModelSpriteContainer* container = m_model != nullptr ? m_model->displaySprites() : nullptr;
  if (container == nullptr) return;
  CCSpriteFrame* frame = container->spriteFrameAt(index);
  if (frame == nullptr) return;
  forEachSpriteChild(this, [frame](CCSprite* sprite) { sprite->setDisplayFrame(frame); });
}

void KXPObjectImage::stopFrames() {
  forEachSpriteChild(this, [](CCSprite* sprite) {
    if (sprite->getActionByTag(KXModelSpriteContainer::kFrameAnimationTag) != nullptr) sprite->stopAllActions();
  });
}
