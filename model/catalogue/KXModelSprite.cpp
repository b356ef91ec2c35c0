/*
 * Describes one image by its position, offset, sizes and source rectangle, and stores these as
 * brace-delimited text. The picture itself is not held here: it is fetched from the shared sprite
 * frame cache under a name built from the model's id, so the frame has to be cached before a
 * sprite can be created. The link to a container is not stored either and is searched for on
 * demand.
 */
#include "model/catalogue/KXModelSprite.h"

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "model/catalogue/KXModelAtlas.h"
#include "model/catalogue/KXModelSpriteContainer.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelController.h"

using namespace cc;

namespace {

// Sizes use this form too. (12.5, 3) becomes "{12.50,3.00}", and anything finer than a hundredth
// is lost on saving.
CCString* pointText(float x, float y) {
  return CCString::createWithFormat("{%.2f,%.2f}", static_cast<double>(x), static_cast<double>(y));
}

}  // namespace

KXModelSprite::KXModelSprite(const std::string& name) : KXModel(kClassName, name) {}

std::string KXModelSprite::frameName() const { return "KXModelSprite_ID" + std::to_string(static_cast<int>(id())); }

CCSpriteFrame* KXModelSprite::spriteFrame() const {
  return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName().c_str());
}

CCSprite* KXModelSprite::createSprite() const {
  CCSpriteFrame* frame = spriteFrame();
  // Callers have to expect null, which is the answer while the frame is not in the cache.
  if (frame == nullptr) return nullptr;
  CCSprite* sprite = CCSprite::createWithSpriteFrame(frame);
  if (sprite != nullptr) sprite->setAnchorPoint(CCPoint(0.5f, 0.5f));
  return sprite;
}

KXModelSpriteContainer* KXModelSprite::containerOf(const KXModelSprite* sprite) {
  if (sprite == nullptr) return nullptr;
  // Walks the registered containers on each call, and the first one holding the sprite wins.
  for (KXModel* model : KXModelController::sharedInstance()->modelsOfClass(KXModelSpriteContainer::kClassName)) {
    KXModelSpriteContainer* container = dynamic_cast<KXModelSpriteContainer*>(model);
    if (container != nullptr && container->containsSprite(sprite)) return container;
  }
  return nullptr;
}

void KXModelSprite::loadAttributes(const CCDictionary* entry) {
  KXModel::loadAttributes(entry);
  // Returning before the reset below means a null entry leaves the geometry as it was.
  if (entry == nullptr) return;
  // Every key is written for every sprite, so a missing one reads as zero; text that is not finite
  // keeps zero too.
  m_pos = CCPointZero;
  m_offset = CCPointZero;
  m_size = CCSizeZero;
  m_sourceSize = CCSizeZero;
  m_sourceRect = CCRectZero;
  kx_document::readPoint(entry, "pos", m_pos, *this);
  kx_document::readPoint(entry, "offset", m_offset, *this);
  kx_document::readSize(entry, "size", m_size, *this);
  kx_document::readSize(entry, "sourceSize", m_sourceSize, *this);
  kx_document::readRect(entry, "sourceRect", m_sourceRect, *this);
}

// These keys must match those in loadAttributes, where a key that is not written comes back as
// zero.
CCDictionary* KXModelSprite::saveAttributes() const {
  CCDictionary* entry = KXModel::saveAttributes();
  entry->setObject(pointText(m_pos.x, m_pos.y), "pos");
  entry->setObject(pointText(m_offset.x, m_offset.y), "offset");
  entry->setObject(pointText(m_size.width, m_size.height), "size");
  entry->setObject(pointText(m_sourceSize.width, m_sourceSize.height), "sourceSize");
  entry->setObject(CCString::createWithFormat("{{%.2f,%.2f},{%.2f,%.2f}}", static_cast<double>(m_sourceRect.origin.x),
                                              static_cast<double>(m_sourceRect.origin.y),
                                              static_cast<double>(m_sourceRect.size.width),
                                              static_cast<double>(m_sourceRect.size.height)),
                   "sourceRect");
  return entry;
}

void KXModelSprite::remove() {
  // The atlas drops the sprite while the model is still in place; the base removal comes last and
  // nothing touches the object after it.
  KXModelAtlas::removeSprite(this);
  KXModel::remove();
}

KXModel* KXModelSprite::clone() const {
  KXModelSprite* copy = new KXModelSprite("");
  KXModelController* controller = KXModelController::sharedInstance();
  // A copy the controller refuses is handed to it for keeping, so it still has an owner.
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  // Only the geometry is copied. The name stays empty, and frameName follows the copy's own id: a
  // copy with id 12 of sprite 7 looks for "KXModelSprite_ID12", not for the original's frame.
  copy->m_pos = m_pos;
  copy->m_offset = m_offset;
  copy->m_size = m_size;
  copy->m_sourceSize = m_sourceSize;
  copy->m_sourceRect = m_sourceRect;
  return copy;
}
