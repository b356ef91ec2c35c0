/*
 * Holds an ordered list of sprites and gives it out as an animated node, as the frame due at a
 * given time, or as a texture. Loading takes two passes: loadAttributes reads duration and speed,
 * then loadConnections fills the list and derives a duration that is still 0 from the count. The
 * getters for the current frame follow the model's clock through currentFrameIndex, while
 * createNode hands the timing to an engine action and does not read the clock. Removing or cloning
 * a container does the same to the sprites it lists.
 */
#include "model/catalogue/KXModelSpriteContainer.h"

#include <cmath>

#include "engine/actions/CCAnimate.h"
#include "engine/actions/CCRepeat.h"
#include "engine/actions/CCRepeatForever.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCAnimation.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/textures/CCTextureCache.h"
#include "model/catalogue/KXModelSprite.h"
#include "model/catalogue/detail/KXCatalogueEntries.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXMath.h"
#include "model/core/KXModelController.h"
#include "model/core/KXPAttributeFloat.h"
#include "platform/DebugLog.h"

using namespace cc;

namespace {

constexpr double kFramesPerSecond = 30.0;

// Index modulo count in 0 .. count - 1, also for negative indexes.
int wrapped(int index, int count) {
  // The remainder takes the sign of index: -1 % 4 is -1 and becomes 3, while -4 % 4 is 0 and stays
  // 0. A count of 0 would divide by zero, so the caller has to rule it out first.
  const int rest = index % count;
  return rest < 0 ? rest + count : rest;
}

// The folder is joined as it stands, so it must end in a slash.
std::string spriteFile(const char* folder, const KXModelSprite* sprite) {
  return std::string(folder) + "KXModelSprite_ID" + std::to_string(static_cast<int>(sprite->id())) + ".png";
}

}  // namespace

KXModelSpriteContainer::KXModelSpriteContainer(const std::string& name)
    : KXModel(kClassName, name), m_sprites(new CCArray()) {
  for (const char* filter : {"Brightness", "Contrast", "Hue", "Saturation"}) {
    addAttributeOfKind<KXPAttributeFloat>(filter)->setDefaultValue(0.0f);
  }
}

// Gives back the one reference that the constructor's new created.
KXModelSpriteContainer::~KXModelSpriteContainer() { m_sprites->release(); }

unsigned int KXModelSpriteContainer::spriteCount() const { return m_sprites->count(); }

KXModelSprite* KXModelSpriteContainer::spriteAt(int index) const {
  if (index < 0 || static_cast<unsigned int>(index) >= m_sprites->count()) return nullptr;
  return static_cast<KXModelSprite*>(m_sprites->objectAtIndex(static_cast<unsigned int>(index)));
}

bool KXModelSpriteContainer::containsSprite(const KXModelSprite* sprite) const {
  return sprite != nullptr && m_sprites->containsObject(sprite);
}

void KXModelSpriteContainer::addSprite(KXModelSprite* sprite) {
  if (sprite != nullptr) m_sprites->addObject(sprite);
}

// Negative indexes differ from currentFrameIndex: with 4 sprites, index -1 gives sprite 0 here,
// while frame -1 of the clock gives sprite 3. Index 5 gives sprite 1 in both.
CCSpriteFrame* KXModelSpriteContainer::spriteFrameAt(int index) const {
  const int count = static_cast<int>(m_sprites->count());
  if (count == 0) return nullptr;
  return spriteAt(index < 0 ? 0 : index % count)->spriteFrame();
}

int KXModelSpriteContainer::currentFrameIndex() const {
  const int count = static_cast<int>(m_sprites->count());
  if (count == 0) return -1;
  // With 10 sprites, a clock of 0.5 s is frame 15 and shows sprite 5; a clock of -0.05 s is frame
  // -1.5, cut to -1, and shows sprite 9.
  return wrapped(saturatingToInt(static_cast<double>(animationTime()) * kFramesPerSecond), count);
}

// An empty list yields index -1, which spriteAt turns into null, and so the zero size is returned.
CCSize KXModelSpriteContainer::currentFrameSize() const {
  const KXModelSprite* sprite = spriteAt(currentFrameIndex());
  return sprite != nullptr ? sprite->size() : CCSizeZero;
}

CCSize KXModelSpriteContainer::currentFrameSourceSize() const {
  const KXModelSprite* sprite = spriteAt(currentFrameIndex());
  return sprite != nullptr ? sprite->sourceSize() : CCSizeZero;
}

// At speed 2, 1.5 seconds set the clock to 3 s, which currentFrameIndex reads as frame 90 before
// wrapping.
void KXModelSpriteContainer::setAnimationTimeScaled(float seconds) { setAnimationTime(seconds * m_animationSpeed); }

CCSprite* KXModelSpriteContainer::createNode(float speedFactor, bool loop) const {
  if (m_sprites->count() == 0) {
    debugLog("null sprite or sprites count");
    return nullptr;
  }
  CCSprite* node = spriteAt(0)->createSprite();
  if (node == nullptr) {
    debugLog("null sprite model");
    return nullptr;
  }
  // A still picture needs no action, so its speeds are not checked at all.
  if (m_sprites->count() == 1) return node;
  // A speedFactor of 2 at animationSpeed 1 gives 1/60 s per frame. A zero speed makes the result
  // infinite or not a number, which the check below catches along with negative delays.
  const double delay = (1.0 / kFramesPerSecond) / speedFactor / m_animationSpeed;  // seconds per frame
  if (!std::isfinite(delay) || delay <= 0.0) {
    // A speed of 0 would hold the first frame for ever; a negative one has no meaning for a delay.
    debugLog("[KXModelSpriteContainer] - %s: speed %f x %f gives no frame delay; it shows its first frame",
             kx_document::describe(*this).c_str(), static_cast<double>(speedFactor),
             static_cast<double>(m_animationSpeed));
    return node;
  }
  // Every frame has the same delay, so each frame left out below shortens one run of the animation
  // by that delay.
  CCArray* frames = CCArray::createWithCapacity(m_sprites->count());
  for (CCObject* object : *m_sprites) {
    // A missing frame is left out (the frame cache logs it).
    if (CCSpriteFrame* frame = static_cast<KXModelSprite*>(object)->spriteFrame()) frames->addObject(frame);
  }
  CCAnimate* animate = CCAnimate::create(CCAnimation::createWithSpriteFrames(frames, static_cast<float>(delay)));
  // The two branches have unrelated pointer types as far as the conditional is concerned, hence
  // the casts to their common base. The tag lets other code find or stop this action on the node.
  CCAction* action = loop ? static_cast<CCAction*>(CCRepeatForever::create(animate))
                          : static_cast<CCAction*>(CCRepeat::create(animate, 1));
  action->setTag(kFrameAnimationTag);
  node->runAction(action);
  return node;
}

CCTexture2D* KXModelSpriteContainer::effectTexture() const {
  if (!m_effectsEnabled || m_sprites->count() == 0) return nullptr;
  const KXModelSprite* first = spriteAt(0);
  CCTextureCache* cache = CCTextureCache::sharedTextureCache();
  const CCFileUtils* files = CCFileUtils::sharedFileUtils();
  const std::string effect = spriteFile("data/effects/", first);
  // The cache is asked before the disk, so a texture already held under the effect's key is used
  // without looking for its file. An effect file that exists but does not load falls through to
  // the image; the image's result is returned as it is, so a failure there does not reach the log
  // line.
  if (CCTexture2D* cached = cache->textureForKey(effect.c_str())) return cached;
  if (files->isFileExist(effect)) {
    if (CCTexture2D* loaded = cache->addImage(effect.c_str())) return loaded;
  }
  const std::string image = spriteFile("data/images/", first);
  if (files->isFileExist(image)) return cache->addImage(image.c_str());
  debugLog("[KXModelSpriteContainer] - %s: neither %s nor %s holds a texture", kx_document::describe(*this).c_str(),
           effect.c_str(), image.c_str());
  return nullptr;
}

void KXModelSpriteContainer::loadAttributes(const CCDictionary* entry) {
  KXModel::loadAttributes(entry);
  if (entry == nullptr) return;
  // Both are cleared first so that values of an earlier load cannot linger when a key is missing.
  // A duration left at 0 tells loadConnections to derive it.
  m_duration = 0.0f;
  m_animationSpeed = 0.0f;
  kx_document::readFloat(entry, "duration", m_duration, *this);
  kx_document::readFloat(entry, "animationSpeed", m_animationSpeed, *this);
  // A speed of 0 would pin the clock to 0 in setAnimationTimeScaled and leave createNode without a
  // usable delay.
  if (m_animationSpeed == 0.0f) m_animationSpeed = 1.0f;
}

CCDictionary* KXModelSpriteContainer::saveAttributes() const {
  CCDictionary* entry = KXModel::saveAttributes();
  kx_catalogue::setFloat(entry, "duration", m_duration);
  kx_catalogue::setFloat(entry, "animationSpeed", m_animationSpeed);
  return entry;
}

void KXModelSpriteContainer::loadConnections(const CCDictionary* entry) {
  // Sprites are appended without clearing the list, so it has to be empty beforehand.
  for (const unsigned int id : kx_document::idsOf(entry, "sprites")) {
    if (KXModelSprite* sprite = kx_catalogue::resolveId<KXModelSprite>(*this, "sprites", id, "a sprite")) {
      m_sprites->addObject(sprite);
    }
  }
  // Relies on loadAttributes having run before, as that resets the duration. 45 sprites give 1.5
  // s; an empty list stays at 0.
  if (m_duration == 0.0f) m_duration = static_cast<float>(m_sprites->count() / kFramesPerSecond);
}

CCDictionary* KXModelSpriteContainer::saveConnections() const {
  CCDictionary* entry = KXModel::saveConnections();
  entry->setObject(kx_catalogue::idArray(m_sprites), "sprites");
  return entry;
}

void KXModelSpriteContainer::remove() {
  // A copy: a sprite's removal may change the lists it is in.
  const std::vector<KXModelSprite*> sprites = [this] {
    std::vector<KXModelSprite*> list;
    for (CCObject* object : *m_sprites) list.push_back(static_cast<KXModelSprite*>(object));
    return list;
  }();
  for (KXModelSprite* sprite : sprites) sprite->remove();
  KXModel::remove();
}

KXModel* KXModelSpriteContainer::clone() const {
  KXModelSpriteContainer* copy = new KXModelSpriteContainer("");
  KXModelController* controller = KXModelController::sharedInstance();
  if (!controller->addModel(copy, -1)) controller->keepUntilClean(copy);
  // The qualified call copies just the base model's part; the sprites and the texture flag follow
  // by hand.
  copy->KXModel::copyFrom(this);
  copy->m_effectsEnabled = m_effectsEnabled;
  for (CCObject* object : *m_sprites) {
    KXModelSprite* sprite = dynamic_cast<KXModelSprite*>(static_cast<KXModelSprite*>(object)->clone());
    if (sprite == nullptr) continue;
    copy->m_sprites->addObject(sprite);
    // Set anew after each sprite, so it ends at the copy's own count: 3 sprites give 0.1 s,
    // whatever duration the source had.
    copy->m_duration = static_cast<float>(copy->m_sprites->count() / kFramesPerSecond);
  }
  return copy;
}
