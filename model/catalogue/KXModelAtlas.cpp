#include "model/catalogue/KXModelAtlas.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "model/catalogue/KXModelSprite.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXMath.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeFloat.h"

using namespace cc;

namespace {

// A free rectangle of the packing tree; a split node has exactly two children. Nodes are never merged
// or removed: every pack builds a new tree.
class AtlasPackNode {
 public:
  AtlasPackNode(float x1, float y1, float x2, float y2) : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2) {}

  // The place of a w x h rectangle, or false when it fits nowhere below this node.
  bool insert(float w, float h, CCPoint& place) {
    if (m_first != nullptr) return m_first->insert(w, h, place) || m_second->insert(w, h, place);
    if (m_x2 - m_x1 < w || m_y2 - m_y1 < h) return false;
    // The strip right of the placed rectangle (as high as it), and everything below it (full width);
    // exact fits still split, into empty children.
    m_first = std::make_unique<AtlasPackNode>(m_x1 + w, m_y1, m_x2, m_y1 + h);
    m_second = std::make_unique<AtlasPackNode>(m_x1, m_y1 + h, m_x2, m_y2);
    place = CCPoint(m_x1, m_y1);
    return true;
  }

 private:
  float m_x1, m_y1, m_x2, m_y2;
  std::unique_ptr<AtlasPackNode> m_first;
  std::unique_ptr<AtlasPackNode> m_second;
};

}  // namespace

KXModelAtlas::KXModelAtlas(const std::string& name) : KXModel(kClassName, name), m_sprites(new CCArray()) {
  m_width = addAttributeOfKind<KXPAttributeFloat>("width");
  m_width->setDefaultValue(0.0f);
  m_height = addAttributeOfKind<KXPAttributeFloat>("height");
  m_height->setDefaultValue(0.0f);
  m_padding = addAttributeOfKind<KXPAttributeFloat>("padding");
  m_padding->setDefaultValue(0.0f);
  // After the defaults: a new atlas holds 0 until a size is set or read.
  m_width->setMin(128.0f);
  m_width->setMax(4096.0f);
  m_height->setMin(128.0f);
  m_height->setMax(4096.0f);
}

KXModelAtlas::~KXModelAtlas() { m_sprites->release(); }

std::string KXModelAtlas::framesFile() const {
  return "data/atlases/atlas_ID" + std::to_string(static_cast<int>(id())) + ".plist";
}

void KXModelAtlas::addSprite(KXModelSprite* sprite) {
  if (sprite != nullptr) m_sprites->addObject(sprite);
}

bool KXModelAtlas::containsSprite(const KXModelSprite* sprite) const {
  return sprite != nullptr && m_sprites->containsObject(sprite);
}

void KXModelAtlas::removeSprite(KXModelSprite* sprite) {
  if (sprite == nullptr) return;
  for (KXModel* model : KXModelController::sharedInstance()->modelsOfClass(kClassName)) {
    KXModelAtlas* atlas = dynamic_cast<KXModelAtlas*>(model);
    if (atlas == nullptr || !atlas->containsSprite(sprite)) continue;
    atlas->m_sprites->removeObject(sprite);
    atlas->pack();
  }
}

void KXModelAtlas::pack() {
  std::vector<KXModelSprite*> order;
  order.reserve(m_sprites->count());
  for (CCObject* object : *m_sprites) {
    KXModelSprite* sprite = static_cast<KXModelSprite*>(object);
    sprite->setPos(CCPointZero);
    order.push_back(sprite);
  }
  // Tallest first; among equal heights the higher id first (a stable sort keeps the first order).
  std::sort(order.begin(), order.end(),
            [](const KXModelSprite* a, const KXModelSprite* b) { return a->id() > b->id(); });
  std::stable_sort(order.begin(), order.end(),
                   [](const KXModelSprite* a, const KXModelSprite* b) { return a->size().height > b->size().height; });
  const int width = saturatingToInt(m_width->value());
  const int height = saturatingToInt(m_height->value());
  const float padding = static_cast<float>(saturatingToInt(m_padding->value()));
  AtlasPackNode root(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  for (KXModelSprite* sprite : order) {
    CCPoint place;
    if (root.insert(sprite->size().width + padding, sprite->size().height + padding, place)) sprite->setPos(place);
  }
}

void KXModelAtlas::loadConnections(const CCDictionary* entry) {
  for (const unsigned int id : kx_document::idsOf(entry, "sprites")) {
    if (KXModelSprite* sprite = kx_catalogue::resolveId<KXModelSprite>(*this, "sprites", id, "a sprite")) {
      m_sprites->addObject(sprite);
    }
  }
}

CCDictionary* KXModelAtlas::saveConnections() const {
  CCDictionary* entry = KXModel::saveConnections();
  entry->setObject(kx_catalogue::idArray(m_sprites), "sprites");
  return entry;
}
