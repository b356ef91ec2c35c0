/*
 * Maintains a tree of retained nodes and, for each, a cached transform, a drawing order and the
 * link to timers and actions. Adding, removing and reordering children or setting a property
 * mostly leaves marks; visit acts on them, sorting children and rebuilding transforms before it
 * draws. onEnter and onExit carry the running flag down the tree, and that flag decides whether
 * newly started timers and actions begin paused. Callbacks may change the tree at almost any
 * point, so passes over children hold references and check the parent again before acting.
 */
#include "engine/scene/CCNode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/actions/CCAction.h"
#include "engine/actions/CCActionManager.h"
#include "engine/base/CCArray.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCScheduler.h"
#include "engine/gl/kmGL.h"
#include "engine/input/CCTouch.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

// Both counters are shared by all nodes and start at 1, so 0 in a node means it was never added,
// or never had a child. They are plain integers without a lock: change trees from one thread.
unsigned long long s_nextOrderOfArrival = 1;
unsigned long long s_nextChildrenStamp = 1;

constexpr float kRadiansPerDegree = 3.14159265358979323846f / 180.0f;

// Differs from == in two cases: 0.0f and -0.0f count as different, so the new sign is stored, and
// a NaN equals the same NaN, so setting it again changes nothing.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The children as they stand, retained, for passes whose callbacks may change the array.
class ChildSnapshot {
 public:
  // Needs a non-null array, so callers test for one first. Children added after this point are not
  // part of the pass.
  explicit ChildSnapshot(const CCArray* children) {
    m_nodes.reserve(children->count());
    for (CCObject* child : *children) {
      child->retain();
      m_nodes.push_back(static_cast<CCNode*>(child));
    }
  }
  // A node removed during the pass may be destroyed here, once its callbacks have returned, rather
  // than in the middle of one.
  ~ChildSnapshot() {
    for (CCNode* node : m_nodes) node->release();
  }
  // A copy would release nodes it had never retained.
  ChildSnapshot(const ChildSnapshot&) = delete;
  ChildSnapshot& operator=(const ChildSnapshot&) = delete;

  const std::vector<CCNode*>& nodes() const { return m_nodes; }

 private:
  std::vector<CCNode*> m_nodes;
};

}  // namespace

// The identities are only placeholders: the first two are recomputed on first use because their
// dirty flags start true, and the third is ignored until setAdditionalTransform sets its flag.
CCNode::CCNode()
    : m_sTransform(CCAffineTransformMakeIdentity()),
      m_sInverse(CCAffineTransformMakeIdentity()),
      m_sAdditionalTransform(CCAffineTransformMakeIdentity()) {}

CCNode::~CCNode() {
  // The action manager does not own its targets: it must not step this node after it is gone.
  getActionManager()->removeAllActionsFromTarget(this);
  CC_SAFE_RELEASE(m_pUserObject);
  // The children outlive this node only if someone else holds them: they must not point back.
  if (m_pChildren == nullptr) return;
  for (CCObject* child : *m_pChildren) static_cast<CCNode*>(child)->m_pParent = nullptr;
  // Must follow the loop: releasing the array can destroy children, and their parent pointers
  // could not be written after that.
  m_pChildren->release();
}

CCNode* CCNode::create() {
  CCNode* node = new CCNode();
  // On failure nothing else holds the node yet, so it is deleted directly. On success the caller
  // does not own the result and must retain it or add it to a parent to keep it.
  if (!node->init()) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

bool CCNode::init() { return true; }

// ---- Tree

void CCNode::addChild(CCNode* child) {
  // The child's z and tag cannot be read from null, so the three-argument overload gets the call
  // and does the logging.
  if (child == nullptr) {
    addChild(child, 0, kCCNodeTagInvalid);
    return;
  }
  addChild(child, child->m_nZOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child, int zOrder) {
  if (child == nullptr) {
    addChild(child, zOrder, kCCNodeTagInvalid);
    return;
  }
  addChild(child, zOrder, child->m_nTag);
}

void CCNode::addChild(CCNode* child, int zOrder, int tag) {
  if (child == nullptr) {
    debugLog("[CCNode] addChild without a child ignored");
    return;
  }
  if (child->m_pParent != nullptr) {
    debugLog("[CCNode] addChild refused: the child (tag %d) already has a parent", child->m_nTag);
    return;
  }
  // Starts at this node, so adding a node to itself is caught too. A cycle would make the walk up
  // in nodeToWorldTransform and the walk down in visit endless.
  for (const CCNode* ancestor = this; ancestor != nullptr; ancestor = ancestor->m_pParent) {
    if (ancestor == child) {
      debugLog("[CCNode] addChild refused: the child (tag %d) is this node or one of its ancestors", child->m_nTag);
      return;
    }
  }
  CCArray* children = getChildren();
  // Notes the end of the storage before the append: with slots 0 to 2 taken, the child notes 3. It
  // is only a hint, which slotOfChild checks before use.
  child->m_uSlotInParent = children->slotCount();
  children->addObject(child);
  m_uChildrenStamp = s_nextChildrenStamp++;
  child->m_nZOrder = zOrder;
  child->m_uOrderOfArrival = s_nextOrderOfArrival++;
  child->setTag(tag);
  child->setParent(this);
  m_bReorderChildDirty = true;
  // Comes last so that the child's onEnter finds its parent, tag and z in place.
  if (m_bRunning) child->onEnter();
}

void CCNode::removeChild(CCNode* child) { removeChild(child, true); }

void CCNode::removeChild(CCNode* child, bool cleanup) {
  // slotOfChild reads m_pChildren, so the null test has to come before it.
  if (child == nullptr || m_pChildren == nullptr || slotOfChild(child) == CC_INVALID_INDEX) return;
  // Kept alive through its own onExit and cleanup, which may remove it themselves.
  child->retain();
  // Exit and cleanup run while the parent pointer is still set, so the child can still reach its
  // parent from both.
  if (m_bRunning) child->onExit();
  if (cleanup) child->cleanup();
  // False when one of those callbacks already took the child out; the storage and the stamp were
  // then updated by that nested call.
  if (child->m_pParent == this) {
    child->setParent(nullptr);
    // Leaves a gap rather than closing it, so that removing thousands in a row stays linear; the
    // array closes its gaps before anyone reads it.
    const unsigned int slot = slotOfChild(child);
    if (slot != CC_INVALID_INDEX) m_pChildren->removeObjectInSlot(slot);
    m_uChildrenStamp = s_nextChildrenStamp++;
  }
  // May destroy the child: a caller that wants to go on using it needs its own reference.
  child->release();
}

unsigned int CCNode::slotOfChild(const CCNode* child) {
  // Comparing the slot's content with the child is what makes a stale number harmless, including
  // one noted under an earlier parent.
  if (m_pChildren->objectInSlot(child->m_uSlotInParent) == child) return child->m_uSlotInParent;
  // The slots moved since they were noted (gaps closed, children sorted): note them all afresh,
  // once for all the removals that follow.
  noteChildSlots();
  if (m_pChildren->objectInSlot(child->m_uSlotInParent) == child) return child->m_uSlotInParent;
  return CC_INVALID_INDEX;
}

// Gaps are skipped but still counted: with a child, a gap and a child, the noted slots are 0 and
// 2.
void CCNode::noteChildSlots() {
  const unsigned int slots = m_pChildren->slotCount();
  for (unsigned int slot = 0; slot < slots; ++slot) {
    if (CCObject* child = m_pChildren->objectInSlot(slot)) static_cast<CCNode*>(child)->m_uSlotInParent = slot;
  }
}

void CCNode::removeChildByTag(int tag, bool cleanup) {
  CCNode* child = getChildByTag(tag);
  if (child == nullptr) {
    debugLog("[CCNode] removeChildByTag: no child with tag %d", tag);
    return;
  }
  // Only the first match goes; other children with the same tag stay.
  removeChild(child, cleanup);
}

void CCNode::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void CCNode::removeAllChildrenWithCleanup(bool cleanup) {
  if (m_pChildren == nullptr) return;
  ChildSnapshot children(m_pChildren);
  for (CCNode* child : children.nodes()) {
    // Skips a child that a sibling's exit or cleanup has already removed. Children added by such
    // callbacks are not in the snapshot and stay.
    if (child->m_pParent == this) removeChild(child, cleanup);
  }
}

void CCNode::removeFromParent() { removeFromParentAndCleanup(true); }

void CCNode::removeFromParentAndCleanup(bool cleanup) {
  // The parent may hold the last reference, so this node may be gone when the call returns; touch
  // no member after it.
  if (m_pParent != nullptr) m_pParent->removeChild(this, cleanup);
}

void CCNode::reorderChild(CCNode* child, int zOrder) {
  if (child == nullptr || child->m_pParent != this) {
    debugLog("[CCNode] reorderChild of a node that is not a child ignored");
    return;
  }
  // The arrival number stays. A child with arrival 5 moved to z 2 is therefore drawn before one
  // already at z 2 with arrival 9.
  child->m_nZOrder = zOrder;
  m_bReorderChildDirty = true;
}

void CCNode::sortAllChildren() {
  if (!m_bReorderChildDirty || m_pChildren == nullptr) return;
  m_bReorderChildDirty = false;
  // Arrival numbers are unique, so this order is total and the sort is stable by construction.
  std::sort(m_pChildren->begin(), m_pChildren->end(), [](const CCObject* a, const CCObject* b) {
    const CCNode* left = static_cast<const CCNode*>(a);
    const CCNode* right = static_cast<const CCNode*>(b);
    // Lower z first, then earlier arrival: (z 1, arrival 7), (z 0, arrival 9), (z 0, arrival 8)
    // end up as arrivals 8, 9, 7.
    if (left->m_nZOrder != right->m_nZOrder) return left->m_nZOrder < right->m_nZOrder;
    return left->m_uOrderOfArrival < right->m_uOrderOfArrival;
  });
  m_uChildrenStamp = s_nextChildrenStamp++;
  // The sort moved children between slots; noting them here spares the next removal a scan.
  noteChildSlots();
}

CCArray* CCNode::makeChildren() const {
  // Possible in a const method because the member is mutable. The node owns the reference from
  // new, and the destructor releases it.
  m_pChildren = new CCArray();
  return m_pChildren;
}

CCNode* CCNode::getChildByTag(int tag) const {
  if (m_pChildren == nullptr) return nullptr;
  // Looks at direct children only, in array order, so with duplicate tags a sort can change which
  // one is found.
  for (CCObject* child : *m_pChildren) {
    CCNode* node = static_cast<CCNode*>(child);
    if (node->m_nTag == tag) return node;
  }
  return nullptr;
}

void CCNode::setZOrder(int zOrder) {
  if (m_pParent != nullptr) {
    // Goes through the parent so that it gets marked for sorting. Without a parent the stored z
    // waits for the addChild overload that takes the child's own.
    m_pParent->reorderChild(this, zOrder);
  } else {
    m_nZOrder = zOrder;
  }
}

void CCNode::setUserObject(CCObject* userObject) {
  // Retained before the old one is released, so that setting the same object again cannot destroy
  // it in between.
  CC_SAFE_RETAIN(userObject);
  CC_SAFE_RELEASE(m_pUserObject);
  m_pUserObject = userObject;
}

// ---- Properties

// Objects place their nodes from their models in every frame, mostly at the place they already hold:
// a value the node already has (to the bit, so that -0 and NaN stay what they were) keeps the
// transform the node computed, instead of having it made again at the next visit.
void CCNode::setPosition(const CCPoint& position) {
  if (sameBits(m_obPosition.x, position.x) && sameBits(m_obPosition.y, position.y)) return;
  m_obPosition = position;
  setTransformDirty();
}

void CCNode::setRotation(float rotation) {
  if (sameBits(m_fRotation, rotation)) return;
  m_fRotation = rotation;
  setTransformDirty();
}

void CCNode::setScale(float scale) {
  // Both axes must match: a node scaled 2 by 1 still changes when set to 2.
  if (sameBits(m_fScaleX, scale) && sameBits(m_fScaleY, scale)) return;
  m_fScaleX = m_fScaleY = scale;
  setTransformDirty();
}

void CCNode::setScaleX(float scaleX) {
  if (sameBits(m_fScaleX, scaleX)) return;
  m_fScaleX = scaleX;
  setTransformDirty();
}

void CCNode::setScaleY(float scaleY) {
  if (sameBits(m_fScaleY, scaleY)) return;
  m_fScaleY = scaleY;
  setTransformDirty();
}

void CCNode::setAnchorPoint(const CCPoint& anchorPoint) {
  m_obAnchorPoint = anchorPoint;
  // Anchor (0.5, 0.5) with size 200 x 100 gives (100, 50). setContentSize repeats the product, so
  // the two stay in step whichever is set last.
  m_obAnchorPointInPoints = CCPoint(m_obContentSize.width * anchorPoint.x, m_obContentSize.height * anchorPoint.y);
  setTransformDirty();
}

void CCNode::setContentSize(const CCSize& contentSize) {
  m_obContentSize = contentSize;
  m_obAnchorPointInPoints = CCPoint(contentSize.width * m_obAnchorPoint.x, contentSize.height * m_obAnchorPoint.y);
  setTransformDirty();
}

void CCNode::ignoreAnchorPointForPosition(bool ignore) {
  m_bIgnoreAnchorPointForPosition = ignore;
  setTransformDirty();
}

// ---- Transforms

CCAffineTransform CCNode::nodeToParentTransform() {
  if (m_bTransformDirty) {
    const float radians = m_fRotation * kRadiansPerDegree;
    // An unrotated node skips the trigonometry and gets exactly 1 and 0.
    const float cosine = m_fRotation == 0.0f ? 1.0f : std::cos(radians);
    const float sine = m_fRotation == 0.0f ? 0.0f : std::sin(radians);
    const CCPoint& anchor = m_obAnchorPointInPoints;
    float x = m_obPosition.x;
    float y = m_obPosition.y;
    if (m_bIgnoreAnchorPointForPosition) {
      // Offsets the anchor subtracted below, so an unscaled, unrotated node has its lower left
      // corner exactly at the position.
      x += anchor.x;
      y += anchor.y;
    }
    // The signs make positive angles clockwise with y up: at 90 degrees and scale 1, a = 0, b =
    // -1, c = 1, d = 0, and the point (1, 0) goes to (0, -1).
    const float a = cosine * m_fScaleX;
    const float b = -sine * m_fScaleX;
    const float c = sine * m_fScaleY;
    const float d = cosine * m_fScaleY;
    // The translation puts the anchor on the position. Position (100, 50), anchor (10, 20) and
    // scale 2 give the translation (80, 10), and the anchor maps to (20 + 80, 40 + 10) = (100,
    // 50).
    m_sTransform =
        CCAffineTransformMake(a, b, c, d, x - (a * anchor.x + c * anchor.y), y - (b * anchor.x + d * anchor.y));
    if (m_bHasAdditionalTransform) m_sTransform = CCAffineTransformConcat(m_sTransform, m_sAdditionalTransform);
    m_bTransformDirty = false;
  }
  return m_sTransform;
}

CCAffineTransform CCNode::parentToNodeTransform() {
  // Has its own flag, so that a visit, which needs only the forward transform, never pays for an
  // inversion.
  if (m_bInverseDirty) {
    m_sInverse = CCAffineTransformInvert(nodeToParentTransform());
    m_bInverseDirty = false;
  }
  return m_sInverse;
}

CCAffineTransform CCNode::nodeToWorldTransform() {
  CCAffineTransform transform = nodeToParentTransform();
  // Works outward from this node to the root. The product is not cached, so a moved ancestor shows
  // at once, at a cost that grows with depth.
  for (CCNode* parent = m_pParent; parent != nullptr; parent = parent->m_pParent) {
    transform = CCAffineTransformConcat(transform, parent->nodeToParentTransform());
  }
  return transform;
}

CCAffineTransform CCNode::worldToNodeTransform() { return CCAffineTransformInvert(nodeToWorldTransform()); }

CCPoint CCNode::convertToWorldSpace(const CCPoint& nodePoint) {
  return CCPointApplyAffineTransform(nodePoint, nodeToWorldTransform());
}

CCPoint CCNode::convertToNodeSpace(const CCPoint& worldPoint) {
  return CCPointApplyAffineTransform(worldPoint, worldToNodeTransform());
}

CCPoint CCNode::convertToWorldSpaceAR(const CCPoint& nodePoint) {
  // The anchor offset is in node space, so it is added before the conversion here and subtracted
  // after it in convertToNodeSpaceAR. Point (0, 0) gives the anchor's place in the world.
  return convertToWorldSpace(nodePoint + m_obAnchorPointInPoints);
}

CCPoint CCNode::convertToNodeSpaceAR(const CCPoint& worldPoint) {
  return convertToNodeSpace(worldPoint) - m_obAnchorPointInPoints;
}

CCPoint CCNode::convertTouchToNodeSpace(CCTouch* touch) {
  if (touch == nullptr) return CCPointZero;
  return convertToNodeSpace(touch->getLocation());
}

CCPoint CCNode::convertTouchToNodeSpaceAR(CCTouch* touch) {
  if (touch == nullptr) return CCPointZero;
  return convertToNodeSpaceAR(touch->getLocation());
}

void CCNode::setAdditionalTransform(const CCAffineTransform& additionalTransform) {
  m_sAdditionalTransform = additionalTransform;
  // Nothing clears this flag again; to undo the effect, set an identity transform.
  m_bHasAdditionalTransform = true;
  setTransformDirty();
}

CCRect CCNode::boundingBox() {
  // Covers this node's content size only; children reaching beyond it do not count.
  const CCRect local(0.0f, 0.0f, m_obContentSize.width, m_obContentSize.height);
  return CCRectApplyAffineTransform(local, nodeToParentTransform());
}

// ---- Drawing

void CCNode::transform() { kmGLMultAffine(nodeToParentTransform()); }

void CCNode::visit() {
  // Returns before the push, so there is no matrix to pop.
  if (!m_bVisible) return;
  kmGLPushMatrixMultAffine(nodeToParentTransform());
  if (m_pChildren == nullptr || m_pChildren->count() == 0) {
    draw();
    kmGLPopMatrix();
    return;
  }
  // Must precede the loops: the first one stops at the first z of 0 or more, which works only on
  // sorted children.
  sortAllChildren();
  // By index with the count read afresh, each child retained through its visit: a draw may remove
  // nodes (its own included).
  unsigned int index = 0;
  for (; index < m_pChildren->count(); ++index) {
    CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(index));
    // The second loop goes on from this index. With z values -2, -1, 0, 3 it stops at index 2, the
    // node draws, and indices 2 and 3 follow.
    if (child->m_nZOrder >= 0) break;
    prefetchSibling(index + kVisitPrefetchDistance);
    child->retain();
    child->visit();
    child->release();
  }
  draw();
  for (; index < m_pChildren->count(); ++index) {
    CCNode* child = static_cast<CCNode*>(m_pChildren->objectAtIndex(index));
    prefetchSibling(index + kVisitPrefetchDistance);
    child->retain();
    child->visit();
    child->release();
  }
  kmGLPopMatrix();
}

// ---- Lifecycle

void CCNode::onEnter() {
  // Running before the children enter, so that a child added meanwhile enters through addChild.
  m_bRunning = true;
  if (getChildrenCount() > 0) {
    ChildSnapshot children(m_pChildren);
    for (CCNode* child : children.nodes()) {
      // Skips children that an earlier sibling's onEnter removed, or that have already entered, so
      // none enters twice.
      if (child->m_pParent == this && !child->m_bRunning) child->onEnter();
    }
  }
  resumeSchedulerAndActions();
}

void CCNode::onExit() {
  pauseSchedulerAndActions();
  // Cleared before the children exit, so that a child added during this pass does not enter a node
  // that is leaving.
  m_bRunning = false;
  if (getChildrenCount() > 0) {
    ChildSnapshot children(m_pChildren);
    for (CCNode* child : children.nodes()) {
      if (child->m_pParent == this && child->m_bRunning) child->onExit();
    }
  }
}

void CCNode::cleanup() {
  // Stops work but leaves the tree alone: children stay attached and the user object stays held.
  stopAllActions();
  unscheduleAllSelectors();
  if (getChildrenCount() > 0) {
    ChildSnapshot children(m_pChildren);
    for (CCNode* child : children.nodes()) child->cleanup();
  }
}

// ---- Timers

CCScheduler* CCNode::getScheduler() const { return CCDirector::sharedDirector()->getScheduler(); }

void CCNode::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kCCRepeatForever, 0.0f); }

void CCNode::schedule(SEL_SCHEDULE selector, float interval) { schedule(selector, interval, kCCRepeatForever, 0.0f); }

void CCNode::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
  // The last argument starts the timer paused when the node is not running; onEnter then resumes
  // it. Scheduling before the node is in a running tree is therefore fine.
  getScheduler()->scheduleSelector(selector, this, interval, repeat, delay, !m_bRunning);
}

// A repeat of 0 means no calls after the first.
void CCNode::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void CCNode::unschedule(SEL_SCHEDULE selector) { getScheduler()->unscheduleSelector(selector, this); }

void CCNode::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void CCNode::scheduleUpdateWithPriority(int priority) {
  getScheduler()->scheduleUpdateForTarget(this, priority, !m_bRunning);
}

void CCNode::unscheduleUpdate() { getScheduler()->unscheduleUpdateForTarget(this); }

void CCNode::unscheduleAllSelectors() { getScheduler()->unscheduleAllForTarget(this); }

void CCNode::resumeSchedulerAndActions() {
  // Resumes everything on this target, so a node paused by hand starts again at its next onEnter.
  getScheduler()->resumeTarget(this);
  getActionManager()->resumeTarget(this);
}

void CCNode::pauseSchedulerAndActions() {
  getScheduler()->pauseTarget(this);
  getActionManager()->pauseTarget(this);
}

// ---- Actions

CCActionManager* CCNode::getActionManager() const { return CCDirector::sharedDirector()->getActionManager(); }

CCAction* CCNode::runAction(CCAction* action) {
  if (action == nullptr) {
    debugLog("[CCNode] runAction without an action ignored");
    return nullptr;
  }
  // Paused like the timers while the node is not running, so the action begins only once the node
  // has entered.
  getActionManager()->addAction(action, this, !m_bRunning);
  return action;
}

void CCNode::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void CCNode::stopAction(CCAction* action) { getActionManager()->removeAction(action); }

void CCNode::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

CCAction* CCNode::getActionByTag(int tag) { return getActionManager()->getActionByTag(tag, this); }

unsigned int CCNode::numberOfRunningActions() { return getActionManager()->numberOfRunningActionsInTarget(this); }

}  // namespace cc
