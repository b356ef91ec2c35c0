#include "runtime/ui/KXPObjectBackgroundLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/CCArray.h"
#include "engine/director/CCDirector.h"
#include "engine/sprites/CCSprite.h"
#include "model/catalogue/KXModelObjectBackground.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelGeneralSettings.h"
#include "platform/DebugLog.h"
#include "runtime/ui/CCParallaxScrollNode.h"

using namespace cc;

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
// The ends of the probe from the position to each side, before it is turned: far enough to leave a
// design frame of either orientation.
constexpr float kLeftProbeX = -1000.0f;
constexpr float kRightProbeX = 2136.0f;
constexpr float kScrollUnitsPerSecond = 32.0f;

float cross(const CCPoint& a, const CCPoint& b) { return a.x * b.y - a.y * b.x; }

// The fraction of the way from a to b at which segment ab crosses segment cd; negative when the
// segments do not meet, or run along one line.
float segmentHit(const CCPoint& a, const CCPoint& b, const CCPoint& c, const CCPoint& d) {
  const CCPoint r = b - a;
  const CCPoint s = d - c;
  const float denominator = cross(r, s);
  if (denominator == 0.0f) return -1.0f;
  const float along = cross(c - a, s) / denominator;
  const float across = cross(c - a, r) / denominator;
  if (along < 0.0f || along > 1.0f || across < 0.0f || across > 1.0f) return -1.0f;
  return along;
}

unsigned char opacityByte(float opacity) {
  if (!(opacity > 0.0f)) return 0;
  return static_cast<unsigned char>(static_cast<int>(std::min(opacity, 1.0f) * 255.0f));
}

CCSize designSize() {
  if (const KXModelGeneralSettings* settings = KXModelGeneralSettings::current()) return settings->designSize();
  // Only before a document is read (tests): the window stands in for the design frame.
  return CCDirector::sharedDirector()->getWinSize();
}

}  // namespace

KXPObjectBackgroundLayer* KXPObjectBackgroundLayer::create(const KXModelObjectBackground* model) {
  if (model == nullptr) return nullptr;
  KXPObjectBackgroundLayer* layer = new KXPObjectBackgroundLayer(model);
  layer->build();
  layer->autorelease();
  return layer;
}

KXPObjectBackgroundLayer::KXPObjectBackgroundLayer(const KXModelObjectBackground* model) : m_model(model) {}

KXPObjectBackgroundLayer::~KXPObjectBackgroundLayer() {
  if (m_parallax != nullptr) m_parallax->release();
}

float KXPObjectBackgroundLayer::distanceToFrame(const CCPoint& position, float rotation, const CCSize& frame,
                                                 Side side) {
  const CCPoint end(side == Side::Left ? kLeftProbeX : kRightProbeX, position.y);
  const CCPoint probe = ccpRotateByAngle(end, position, rotation * -kRadiansPerDegree);
  const float w = frame.width;
  const float h = frame.height;
  const CCPoint edges[4][2] = {{CCPoint(0, 0), CCPoint(0, h)},
                               {CCPoint(0, h), CCPoint(w, h)},
                               {CCPoint(w, h), CCPoint(w, 0)},
                               {CCPoint(w, 0), CCPoint(0, 0)}};
  for (const auto& edge : edges) {
    const float along = segmentHit(position, probe, edge[0], edge[1]);
    if (along >= 0.0f) return along * ccpDistance(position, probe);
  }
  return 0.0f;
}

void KXPObjectBackgroundLayer::build() {
  init();
  setKind(KXPObjectKindBackground);
  m_parallax = CCParallaxScrollNode::create();
  m_parallax->retain();
  m_parallax->setAnchorPoint(CCPoint(0.5f, 0.5f));

  const KXModelSpriteContainer* sprites = m_model->image();
  if (sprites == nullptr) {
    debugLog("[KXPObjectBackgroundLayer] - %s: no sprite container; it shows nothing",
             kx_document::describe(*m_model).c_str());
    return;
  }
  const CCPoint position = m_model->position(0.0f, 0);
  const float rotation = m_model->rotation(0.0f, 0);
  const CCPoint scale = m_model->scale(0.0f, 0);
  const CCSize frame = designSize();
  const float left = distanceToFrame(position, rotation, frame, Side::Left);
  const float right = distanceToFrame(position, rotation, frame, Side::Right);
  const CCSize source = sprites->currentFrameSourceSize();
  const float tileWidth = source.width * scale.x;

  m_startPosition =
      ccpRotateByAngle(CCPoint(position.x - (tileWidth + left), position.y), position, rotation * -kRadiansPerDegree);
  setPosition(m_startPosition);
  setRotation(rotation);

  // One tile before the frame and two after it, so that a tile can leave either end unseen.
  const float coverage = 3.0f * tileWidth + left + right;
  const float tilingOffset = m_model->tilingOffset();
  // Tiles are counted at the spacing the row really gives them (the offset scaled, one point of
  // overlap), and one spacing beyond the coverage: counted at the unscaled offset without the
  // overlap, a row of narrow tiles ends short of the window's far side and shows a gap there.
  const float pitch = tileWidth + tilingOffset * scale.x - 1.0f;
  // An offset that takes back a whole tile or more would never cover the strip: such tiles are
  // counted one tile width apart.
  const float advance = pitch > 0.0f ? pitch : std::fabs(tileWidth);
  if (!(advance > 0.0f)) {
    debugLog("[KXPObjectBackgroundLayer] - %s: its tiles are %f points wide; it shows nothing",
             kx_document::describe(*m_model).c_str(), static_cast<double>(tileWidth));
    return;
  }
  const unsigned char opacity = opacityByte(m_model->opacity(0.0f, 0));
  CCArray* tiles = CCArray::create();
  for (float covered = 0.0f; covered < coverage + advance; covered += advance) {
    CCSprite* tile = sprites->createNode(1.0f, true);
    if (tile == nullptr) return;
    if (tile->getContentSize().width == 0.0f) {
      debugLog("[KXPObjectBackgroundLayer] - %s: its sprite has no width; it shows nothing",
               kx_document::describe(*m_model).c_str());
      return;
    }
    if (tiles->count() == static_cast<unsigned int>(kMaxTiles)) {
      debugLog("[KXPObjectBackgroundLayer] - %s: %f points of strip take more than %d tiles; it stops at %f",
               kx_document::describe(*m_model).c_str(), static_cast<double>(coverage), kMaxTiles,
               static_cast<double>(covered));
      break;
    }
    tile->setAnchorPoint(CCPoint(0.5f, 0.5f));
    tile->setScaleX(scale.x);
    tile->setScaleY(scale.y);
    tile->setContentSize(source);
    tile->setOpacity(opacity);
    tiles->addObject(tile);
  }

  if (m_model->fixedRotation()) m_parallax->setChildRotation(-getRotation());
  m_parallax->addTiledRow(tiles, 0, CCPoint(m_model->speed(), 0.0f), CCPoint(0.0f, -source.height * 0.5f * scale.y),
                          CCPoint(1.0f, 0.0f), CCPointZero, CCPoint(tilingOffset * scale.x - 1.0f, 0.0f));
  m_parallax->setRange(CCSize(coverage, 0.0f));
  addChild(m_parallax);
}

void KXPObjectBackgroundLayer::update(float dt) {
  if (m_parallax->getChildrenCount() > 0) m_parallax->scroll(CCPoint(-1.0f, -1.0f), dt / kScrollUnitsPerSecond);
}

void KXPObjectBackgroundLayer::reset() { setPosition(m_startPosition); }

void KXPObjectBackgroundLayer::scrollBy(float distance, float dt) {
  if (m_parallax->getChildrenCount() > 0) m_parallax->scroll(CCPoint(-distance, -distance), dt);
}
