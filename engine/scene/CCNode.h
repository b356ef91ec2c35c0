#pragma once

#include "engine/base/CCAffineTransform.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCGeometry.h"
#include "engine/base/CCObject.h"

namespace cc {

class CCAction;
class CCActionManager;
class CCScheduler;
class CCTouch;

constexpr int kCCNodeTagInvalid = -1;

// A hint for loops over many objects: starts loading the first cache lines of one that is to be read
// a little later. The nodes of large scenes (and their models) are scattered over the heap, and such
// a loop is bound by the first read of each; asking ahead lets those reads overlap.
inline void ccPrefetchLines(const void* object, int lines) {
  constexpr int kLine = 64;
  const char* bytes = static_cast<const char*>(object);
  for (int line = 0; line < lines; ++line) __builtin_prefetch(bytes + line * kLine);
}

// A node of the scene tree: transform, children ordered by z, visibility, timers, and the enter,
// exit and cleanup passes.
//
// Children: addChild stores the z and an arrival number, sets the tag, then calls the virtual
// setParent(this); a running parent sends onEnter. Changing a child's z (setZOrder, reorderChild)
// stores it and marks the parent; the children are sorted at the parent's next visit, by (stored z,
// arrival), never during a tick, so code walking them by index meanwhile sees a stable order.
// The destructor runs after the subclass destructors: it clears each child's parent pointer (no
// virtual call) and releases the children.
//
// Defaults: tag -1, anchor (0, 0), content size 0, visible, z 0, scale 1, rotation 0 (degrees,
// clockwise).
class CCNode : public CCObject {
 public:
  CCNode();
  ~CCNode() override;

  static CCNode* create();
  virtual bool init();

  // ---- Tree
  // The child's own z and tag.
  virtual void addChild(CCNode* child);
  // The child's own tag.
  virtual void addChild(CCNode* child, int zOrder);
  // A child that already has a parent, or an ancestor of this node, is refused with a log line.
  virtual void addChild(CCNode* child, int zOrder, int tag);
  // With cleanup.
  virtual void removeChild(CCNode* child);
  // onExit when running, cleanup if asked, setParent(null), release. Not a child: nothing happens.
  virtual void removeChild(CCNode* child, bool cleanup);
  virtual void removeChildByTag(int tag, bool cleanup = true);
  virtual void removeAllChildren();
  virtual void removeAllChildrenWithCleanup(bool cleanup);
  // With cleanup.
  virtual void removeFromParent();
  virtual void removeFromParentAndCleanup(bool cleanup);
  // Stores the z and marks the children for sorting at the next visit.
  virtual void reorderChild(CCNode* child, int zOrder);
  // Sorts the children now when they are marked; visit calls it.
  virtual void sortAllChildren();

  // The children in their current order; an empty array when there are none.
  // Inline, as is the count: every node's update and visit asks for them.
  CCArray* getChildren() const { return m_pChildren != nullptr ? m_pChildren : makeChildren(); }
  unsigned int getChildrenCount() const { return m_pChildren != nullptr ? m_pChildren->count() : 0; }
  // The first child with the tag, or null.
  CCNode* getChildByTag(int tag) const;
  CCNode* getParent() const { return m_pParent; }
  // Called by addChild (after the tag is set) and with null by removal; not retained.
  virtual void setParent(CCNode* parent) { m_pParent = parent; }

  // In a parent: reorderChild there; else only stored.
  virtual void setZOrder(int zOrder);
  virtual int getZOrder() const { return m_nZOrder; }
  // Engine addition: the number that orders children of equal z.
  unsigned long long getOrderOfArrival() const { return m_uOrderOfArrival; }
  // Changes whenever a child comes or goes or the children are sorted anew, to a number no node had
  // before (0 while the node has had no child): whoever keeps something made from the children knows
  // by one comparison that it still holds, where comparing the children one by one touches each.
  unsigned long long childrenStamp() const { return m_uChildrenStamp; }

  void setTag(int tag) { m_nTag = tag; }
  int getTag() const { return m_nTag; }

  // Retains the new object and releases the old one.
  virtual void setUserObject(CCObject* userObject);
  CCObject* getUserObject() const { return m_pUserObject; }
  // Not retained.
  void setUserData(void* userData) { m_pUserData = userData; }
  void* getUserData() const { return m_pUserData; }

  // ---- Properties
  // A hidden node draws nothing and visits no children.
  virtual void setVisible(bool visible) { m_bVisible = visible; }
  virtual bool isVisible() const { return m_bVisible; }

  virtual void setPosition(const CCPoint& position);
  void setPosition(float x, float y) { setPosition(CCPoint(x, y)); }
  const CCPoint& getPosition() const { return m_obPosition; }
  float getPositionX() const { return m_obPosition.x; }
  float getPositionY() const { return m_obPosition.y; }
  void setPositionX(float x) { setPosition(CCPoint(x, m_obPosition.y)); }
  void setPositionY(float y) { setPosition(CCPoint(m_obPosition.x, y)); }

  // Degrees, clockwise.
  virtual void setRotation(float rotation);
  float getRotation() const { return m_fRotation; }

  virtual void setScale(float scale);
  // The x scale (the two are normally equal when this is asked).
  float getScale() const { return m_fScaleX; }
  virtual void setScaleX(float scaleX);
  float getScaleX() const { return m_fScaleX; }
  virtual void setScaleY(float scaleY);
  float getScaleY() const { return m_fScaleY; }

  // In units of the content size: (0, 0) lower left, (1, 1) upper right.
  virtual void setAnchorPoint(const CCPoint& anchorPoint);
  const CCPoint& getAnchorPoint() const { return m_obAnchorPoint; }
  const CCPoint& getAnchorPointInPoints() const { return m_obAnchorPointInPoints; }
  virtual void setContentSize(const CCSize& contentSize);
  const CCSize& getContentSize() const { return m_obContentSize; }
  // When ignored, the position places the lower left corner, whatever the anchor.
  virtual void ignoreAnchorPointForPosition(bool ignore);
  bool isIgnoreAnchorPointForPosition() const { return m_bIgnoreAnchorPointForPosition; }

  // Between onEnter and onExit.
  bool isRunning() const { return m_bRunning; }

  // ---- Transforms
  // Scale and rotation about the anchor, then the position; then the additional transform.
  virtual CCAffineTransform nodeToParentTransform();
  virtual CCAffineTransform parentToNodeTransform();
  virtual CCAffineTransform nodeToWorldTransform();
  virtual CCAffineTransform worldToNodeTransform();
  CCPoint convertToWorldSpace(const CCPoint& nodePoint);
  CCPoint convertToNodeSpace(const CCPoint& worldPoint);
  // The same, with points relative to the anchor.
  CCPoint convertToWorldSpaceAR(const CCPoint& nodePoint);
  CCPoint convertToNodeSpaceAR(const CCPoint& worldPoint);
  // The touch's location (y up, CCTouch::getLocation) in the node's space; relative to the anchor.
  CCPoint convertTouchToNodeSpace(CCTouch* touch);
  CCPoint convertTouchToNodeSpaceAR(CCTouch* touch);
  // Applied after the node's own transform, in the parent's space.
  void setAdditionalTransform(const CCAffineTransform& additionalTransform);
  // (0, 0, content size) in the parent's space.
  CCRect boundingBox();

  // ---- Drawing
  // Hidden: nothing. Otherwise pushes the model-view matrix, multiplies the node-to-parent transform,
  // sorts marked children, visits the children with z < 0, draws, visits the rest, pops.
  virtual void visit();
  // Nothing here; called by visit under the node's transform.
  virtual void draw() {}
  // Multiplies the model-view matrix by the node-to-parent transform.
  void transform();

  // ---- Lifecycle
  // Children first, then the node's own timers resume.
  virtual void onEnter();
  // The node's own timers pause, then the children.
  virtual void onExit();
  // Stops the node's actions and unschedules its timers, then the children's, depth first.
  virtual void cleanup();

  // ---- Actions (on the director's action manager; paused while the node is not running)
  CCActionManager* getActionManager() const;
  // Starts the action on this node and answers it; null (with a log line) for none.
  CCAction* runAction(CCAction* action);
  void stopAllActions();
  void stopAction(CCAction* action);
  void stopActionByTag(int tag);
  // The first running action with the tag, or null.
  CCAction* getActionByTag(int tag);
  unsigned int numberOfRunningActions();

  // ---- Timers (on the director's scheduler; paused while the node is not running)
  CCScheduler* getScheduler() const;
  void schedule(SEL_SCHEDULE selector);
  void schedule(SEL_SCHEDULE selector, float interval);
  void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
  void scheduleOnce(SEL_SCHEDULE selector, float delay);
  void unschedule(SEL_SCHEDULE selector);
  void scheduleUpdate();
  void scheduleUpdateWithPriority(int priority);
  void unscheduleUpdate();
  // Safe from inside one of the node's own timers.
  void unscheduleAllSelectors();
  // Timers, update entry and actions together.
  void resumeSchedulerAndActions();
  void pauseSchedulerAndActions();

 protected:
  // Marks the cached transforms stale.
  void setTransformDirty() { m_bTransformDirty = m_bInverseDirty = true; }
  // Children of large scenes are spread over memory: a visit asks for the ones ahead of it early.
  static constexpr unsigned int kVisitPrefetchDistance = 2;
  void prefetchSibling(unsigned int index) const {
    // The members a visit reads lie in the node's first two cache lines.
    if (index < m_pChildren->count()) ccPrefetchLines(m_pChildren->objectAtIndex(index), 2);
    // The one before it was asked for a step ago: its children's array can be asked for now.
    if (index - 1 < m_pChildren->count()) {
      const CCArray* children = static_cast<const CCNode*>(m_pChildren->objectAtIndex(index - 1))->m_pChildren;
      if (children != nullptr) __builtin_prefetch(children);
    }
  }

  CCPoint m_obPosition;
  float m_fRotation = 0.0f;  // degrees, clockwise
  float m_fScaleX = 1.0f;
  float m_fScaleY = 1.0f;
  CCPoint m_obAnchorPoint;
  CCPoint m_obAnchorPointInPoints;
  CCSize m_obContentSize;
  bool m_bIgnoreAnchorPointForPosition = false;
  bool m_bVisible = true;
  bool m_bRunning = false;
  int m_nZOrder = 0;
  int m_nTag = kCCNodeTagInvalid;
  CCNode* m_pParent = nullptr;             // not retained
  mutable CCArray* m_pChildren = nullptr;  // made on first use; null while the node never had any

 private:
  // Every visit reads the visibility, z, children, the cached transform and these flags of each node:
  // declared together so that they share as few cache lines as they can.
  CCAffineTransform m_sTransform;
  bool m_bTransformDirty = true;
  bool m_bInverseDirty = true;
  bool m_bHasAdditionalTransform = false;
  bool m_bReorderChildDirty = false;

 protected:
  CCObject* m_pUserObject = nullptr;
  void* m_pUserData = nullptr;

 private:
  CCAffineTransform m_sInverse;
  CCAffineTransform m_sAdditionalTransform;
  unsigned long long m_uOrderOfArrival = 0;
  unsigned long long m_uChildrenStamp = 0;
  // Where this node was last seen in its parent's child storage (a CCArray slot); checked before use.
  unsigned int m_uSlotInParent = 0;

  // The empty array getChildren hands out for a node that never had a child.
  CCArray* makeChildren() const;
  // The child's slot in m_pChildren, or CC_INVALID_INDEX when it is not there.
  unsigned int slotOfChild(const CCNode* child);
  void noteChildSlots();
};

}  // namespace cc
