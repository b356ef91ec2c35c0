/*
 * Lays nodes out as rows and scrolls them endlessly by wrapping the ones that leave the range.
 * addTiledRow measures a row and hands each node to addScrollChild, which stores a record and adds
 * the node as a child. On each step, scroll turns the velocity into a distance per record, and
 * scrollRecord adds it to the record's total, wraps that and derives the child's position from it.
 * The records, not the nodes' current positions, are therefore what decides where a child goes.
 */
#include "runtime/ui/CCParallaxScrollNode.h"

#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/director/CCDirector.h"
#include "platform/DebugLog.h"
#include "runtime/ui/CCParallaxScrollOffset.h"

using namespace cc;

namespace {

// A velocity of -2 at ratio 0.5 over 0.25 s gives -2 x 32 x 0.25 x 0.5 = -8 points.
constexpr double kScrollUnitsPerSecond = 32.0;

// How far a coordinate at `at` moving by `offset` wraps, in whole row lengths, so that it ends
// inside the range again: a child moving down (or left) comes back once its far end is below 0, one
// moving up (or right) once its position is beyond the limit.
double wrapDistance(double at, double extent, double offset, double rowLength, double limit) {
  // Written as a negated comparison so that NaN is refused along with zero and negative lengths;
  // such a row never wraps.
  if (!(rowLength > 0.0) || !std::isfinite(rowLength)) return 0.0;
  // With a row of 300 and an extent of 100, a child at -750 has its far end at -650, so it jumps
  // ceil(650 / 300) = 3 rows, or 900, to 150.
  if (offset < 0.0 && at + extent < 0.0) return std::ceil(-(at + extent) / rowLength) * rowLength;
  if (offset > 0.0 && at > limit) return -std::ceil((at - limit) / rowLength) * rowLength;
  return 0.0;
}

}  // namespace

CCParallaxScrollNode::~CCParallaxScrollNode() {
  if (m_offsets != nullptr) m_offsets->release();
}

CCParallaxScrollNode* CCParallaxScrollNode::create() {
  CCParallaxScrollNode* node = new CCParallaxScrollNode();
  if (!node->init()) {
    delete node;
    return nullptr;
  }
  node->autorelease();
  return node;
}

bool CCParallaxScrollNode::init() {
  if (!CCLayer::init()) return false;
  // A repeated init keeps the array it has instead of leaking it.
  if (m_offsets == nullptr) {
    m_offsets = new CCArray();
    m_offsets->init();
  }
  m_range = CCDirector::sharedDirector()->getWinSize();
  setAnchorPoint(CCPointZero);
  m_childRotation = 0.0f;
  return true;
}

void CCParallaxScrollNode::addScrollChild(CCNode* node, int z, const CCPoint& ratio, const CCPoint& position,
                                          const CCPoint& scrollOffset, const CCPoint& relativeVelocity) {
  if (node == nullptr) return;
  if (node->getParent() != nullptr) {
    debugLog("[CCParallaxScrollNode] - scroll child: it already has a parent; not added");
    return;
  }
  const CCSize size = node->getContentSize();
  // The caller gives the lower left corner: a 100 x 40 node at scale 2 placed at (10, 0) gets the
  // centre (110, 40).
  const CCPoint centre(position.x + node->getScaleX() * size.width * 0.5f,
                       position.y + node->getScaleY() * size.height * 0.5f);
  CCParallaxScrollOffset* record =
      CCParallaxScrollOffset::createFor(node, ratio, centre, scrollOffset, relativeVelocity);
  if (record == nullptr) return;
  m_offsets->addObject(record);
  // Must follow createFor, which sets the anchor point to (0, 0); the recorded position is a
  // centre.
  node->setAnchorPoint(CCPoint(0.5f, 0.5f));
  node->setRotation(m_childRotation);
  addChild(node, z);
}

void CCParallaxScrollNode::addTiledRow(const CCArray* nodes, int z, const CCPoint& ratio, const CCPoint& position,
                                       const CCPoint& direction, const CCPoint& relativeVelocity,
                                       const CCPoint& gap) {
  if (nodes == nullptr) return;
  // The first pass finds the whole row's length, which each record needs before the first node is
  // added. Three tiles 100 wide with gap -1 and direction (1, 0) give 297 and start at 0, 99 and
  // 198.
  CCPoint total;
  for (CCObject* element : *nodes) {
    const CCNode* node = dynamic_cast<const CCNode*>(element);
    if (node == nullptr) continue;
    const CCSize size = node->getContentSize();
    total.x += node->getScaleX() * size.width + gap.x * direction.x;
    total.y += node->getScaleY() * size.height + gap.y * direction.y;
  }
  CCPoint at = position;
  for (CCObject* element : *nodes) {
    CCNode* node = dynamic_cast<CCNode*>(element);
    if (node == nullptr) continue;
    // Read before adding: the node turns about its centre once it is a scroll child.
    const CCSize size = node->getContentSize();
    const CCPoint advance((node->getScaleX() * size.width + gap.x) * direction.x,
                          (node->getScaleY() * size.height + gap.y) * direction.y);
    addScrollChild(node, z, ratio, at, total, relativeVelocity);
    at = at + advance;
  }
}

void CCParallaxScrollNode::scroll(const CCPoint& velocity, float dt) {
  for (CCObject* element : *m_offsets) {
    CCParallaxScrollOffset* record = static_cast<CCParallaxScrollOffset*>(element);
    const CCPoint& own = record->relativeVelocity();
    const CCPoint& ratio = record->ratio();
    const double stepX = (static_cast<double>(velocity.x) + own.x) * kScrollUnitsPerSecond * dt;
    const double stepY = (static_cast<double>(velocity.y) + own.y) * kScrollUnitsPerSecond * dt;
    const double offsetX = stepX * ratio.x;
    const double offsetY = stepY * ratio.y;
    // A NaN or infinite step added to a record's running distance would stay there for good, so it
    // is stopped before it gets that far. The flag is not reset, so a node logs this once.
    if (!std::isfinite(offsetX) || !std::isfinite(offsetY)) {
      if (!m_reportedBadStep) {
        debugLog("[CCParallaxScrollNode] - scroll: velocity (%f, %f) over %f s is no distance; the children stay",
                 static_cast<double>(velocity.x), static_cast<double>(velocity.y), static_cast<double>(dt));
        m_reportedBadStep = true;
      }
      return;
    }
    scrollRecord(record, offsetX, offsetY);
  }
}

void CCParallaxScrollNode::scrollRecord(CCParallaxScrollOffset* record, double offsetX, double offsetY) {
  CCNode* child = record->child();
  if (child == nullptr) return;
  const CCPoint& placed = record->placedPosition();
  double movedX = record->movedX() + offsetX;
  double movedY = record->movedY() + offsetY;
  const CCSize size = child->getContentSize();
  const double width = static_cast<double>(size.width) * child->getScaleX();
  const double height = static_cast<double>(size.height) * child->getScaleY();
  // The wrap is tested on the moved position and kept in the distance, so the next step continues
  // from it. Placed at 50, 100 wide, moved by -160 in a row of 297: the far end is at -10, the
  // distance becomes 137 and the child lands at 187.
  movedX += wrapDistance(placed.x + movedX, width, offsetX, std::fabs(record->scrollOffset().x), m_range.width);
  movedY += wrapDistance(placed.y + movedY, height, offsetY, std::fabs(record->scrollOffset().y), m_range.height);
  record->setMoved(movedX, movedY);
  child->setPosition(CCPoint(static_cast<float>(placed.x + movedX), static_cast<float>(placed.y + movedY)));
}
