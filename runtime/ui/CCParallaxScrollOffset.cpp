/*
 * Creates and fills the record that carries one child's scroll values and running distance,
 * holding a reference to the child until another replaces it or the record is destroyed.
 */
#include "runtime/ui/CCParallaxScrollOffset.h"

using namespace cc;

CCParallaxScrollOffset::~CCParallaxScrollOffset() {
  if (m_child != nullptr) m_child->release();
}

CCParallaxScrollOffset* CCParallaxScrollOffset::create() {
  CCParallaxScrollOffset* record = new CCParallaxScrollOffset();
  if (!record->init()) {
    delete record;
    return nullptr;
  }
  record->autorelease();
  return record;
}

CCParallaxScrollOffset* CCParallaxScrollOffset::createFor(CCNode* child, const CCPoint& ratio, const CCPoint& position,
                                                          const CCPoint& scrollOffset,
                                                          const CCPoint& relativeVelocity) {
  if (child == nullptr) return nullptr;
  CCParallaxScrollOffset* record = create();
  if (record == nullptr) return nullptr;
  record->setRatio(ratio);
  record->setScrollOffset(scrollOffset);
  record->setRelativeVelocity(relativeVelocity);
  record->setPlacedPosition(position);
  child->setPosition(position);
  // Temporary for a child of the scroll node: addScrollChild sets the centre as anchor point once
  // this returns.
  child->setAnchorPoint(CCPointZero);
  record->setChild(child);
  return record;
}

bool CCParallaxScrollOffset::init() {
  if (!CCLayer::init()) return false;
  m_scrollOffset = CCPointZero;
  m_relativeVelocity = CCPointZero;
  m_ratio = CCPointZero;
  setPosition(CCPointZero);
  return true;
}

void CCParallaxScrollOffset::setPlacedPosition(const CCPoint& position) {
  m_placedPosition = position;
  // A distance left from the old place would shift the child away from the new one at the next
  // scroll step.
  setMoved(0.0, 0.0);
}

void CCParallaxScrollOffset::setChild(CCNode* child) {
  if (child == m_child) return;
  // The new child is retained before the old one is released, in case the old one held the last
  // reference to it.
  if (child != nullptr) child->retain();
  if (m_child != nullptr) m_child->release();
  m_child = child;
}
