/*
 * Keeps one textured quad up to date and queues it for batched drawing. Setters store their value
 * and at once remake just the part of the quad that depends on it: updateColor the colour bytes,
 * updateTextureCoords the texture coordinates, updatePositions the corners. draw then copies the
 * finished quad and moves its corners by the current model-view matrix. The factories end in the
 * three-argument initWithTexture, which resets flips and offset before setting texture and rect. A
 * displayed frame is remembered until the texture or rect changes by another way.
 */
#include "engine/sprites/CCSprite.h"

#include <utility>

#include "engine/gl/CCGL.h"
#include "engine/gl/CCShaderCache.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/gl/kmGL.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {

// Runs the given init on a new sprite. A failed one is deleted directly, which is right only
// because it has not yet reached the autorelease pool.
template <typename Init>
CCSprite* makeSprite(Init init) {
  CCSprite* sprite = new CCSprite();
  if (!init(sprite)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  return sprite;
}

}  // namespace

CCSprite::CCSprite() : m_sBlendFunc{CC_BLEND_SRC, CC_BLEND_DST}, m_sQuad{} {
  // Matches setTexture, which treats a missing texture as premultiplied.
  m_bOpacityModifyRGB = true;
  setAnchorPoint(CCPoint(0.5f, 0.5f));
  // The quad starts zeroed, and setOpacity skips an unchanged value, so the colour bytes have to
  // be filled here.
  updateColor();
}

CCSprite::~CCSprite() {
  CC_SAFE_RELEASE(m_pTexture);
  CC_SAFE_RELEASE(m_pDisplayedFrame);
}

CCSprite* CCSprite::create() {
  return makeSprite([](CCSprite* sprite) { return sprite->init(); });
}

CCSprite* CCSprite::create(const char* file) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
  if (texture == nullptr) return nullptr;
  return createWithTexture(texture);
}

CCSprite* CCSprite::create(const char* file, const CCRect& rect) {
  CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(file);
  if (texture == nullptr) return nullptr;
  return createWithTexture(texture, rect);
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture) {
  return makeSprite([texture](CCSprite* sprite) { return sprite->initWithTexture(texture); });
}

CCSprite* CCSprite::createWithTexture(CCTexture2D* texture, const CCRect& rect) {
  // The rect can be captured by reference because makeSprite runs the lambda before this call
  // returns.
  return makeSprite([texture, &rect](CCSprite* sprite) { return sprite->initWithTexture(texture, rect); });
}

CCSprite* CCSprite::createWithSpriteFrame(CCSpriteFrame* frame) {
  if (frame == nullptr) {
    debugLog("[CCSprite] createWithSpriteFrame without a frame");
    return nullptr;
  }
  return makeSprite([frame](CCSprite* sprite) { return sprite->initWithSpriteFrame(frame); });
}

CCSprite* CCSprite::createWithSpriteFrameName(const char* name) {
  CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
  if (frame == nullptr) return nullptr;
  return createWithSpriteFrame(frame);
}

bool CCSprite::init() { return initWithTexture(nullptr, CCRectZero, false); }

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect, bool rotated) {
  if (!CCNodeRGBA::init()) return false;
  m_bFlipX = m_bFlipY = false;
  // Cleared before setTextureRect, whose updatePositions reads the offset; a sprite initialised
  // again would otherwise keep the old frame's displacement.
  m_obUnflippedOffsetPositionFromCenter = CCPointZero;
  setTexture(texture);
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool CCSprite::initWithTexture(CCTexture2D* texture, const CCRect& rect) {
  return initWithTexture(texture, rect, false);
}

bool CCSprite::initWithTexture(CCTexture2D* texture) {
  if (texture == nullptr) {
    debugLog("[CCSprite] initWithTexture without a texture");
    return false;
  }
  const CCSize size = texture->getContentSize();
  return initWithTexture(texture, CCRect(0.0f, 0.0f, size.width, size.height), false);
}

bool CCSprite::initWithSpriteFrame(CCSpriteFrame* frame) {
  if (frame == nullptr) {
    debugLog("[CCSprite] initWithSpriteFrame without a frame");
    return false;
  }
  if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
  // initWithTexture has taken the trimmed rect's size as content size and a zero offset. This
  // second pass puts in the frame's original size and offset and remembers the frame.
  setDisplayFrame(frame);
  return true;
}

void CCSprite::setTexture(CCTexture2D* texture) {
  if (texture == m_pTexture) return;
  // A different texture means the remembered frame no longer describes the sprite. Setting the
  // same texture returns above and keeps it.
  CC_SAFE_RELEASE_NULL(m_pDisplayedFrame);
  CC_SAFE_RETAIN(texture);
  CC_SAFE_RELEASE(m_pTexture);
  m_pTexture = texture;
  // The texture decides how opacity is applied, so a value given to setOpacityModifyRGB lasts only
  // until a texture with the other kind of alpha is set.
  const bool premultiplied = texture == nullptr || texture->hasPremultipliedAlpha();
  if (premultiplied != m_bOpacityModifyRGB) {
    m_bOpacityModifyRGB = premultiplied;
    updateColor();
  }
  // The rect is in pixels and the coordinates are fractions of the texture's size, so the same
  // rect gives other coordinates on a texture of another size.
  updateTextureCoords();
}

void CCSprite::setTextureRect(const CCRect& rect) { setTextureRect(rect, false, rect.size); }

void CCSprite::setTextureRect(const CCRect& rect, bool rotated, const CCSize& untrimmedSize) {
  CC_SAFE_RELEASE_NULL(m_pDisplayedFrame);
  m_bRectRotated = rotated;
  m_obRect = rect;
  // The content size and rect must be stored before updatePositions, which centres one in the
  // other.
  setContentSize(untrimmedSize);
  updateTextureCoords();
  updatePositions();
}

void CCSprite::setDisplayFrame(CCSpriteFrame* frame) {
  if (frame == nullptr) {
    debugLog("[CCSprite] setDisplayFrame without a frame ignored");
    return;
  }
  // Retained first because the frame may be the one already displayed: the setters below release
  // that one, and could destroy it while it is still being read.
  frame->retain();
  // Set before setTextureRect, which works out the corners from this offset.
  m_obUnflippedOffsetPositionFromCenter = frame->getOffset();
  setTexture(frame->getTexture());
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
  // After the two setters, which forget the frame shown before.
  CC_SAFE_RELEASE(m_pDisplayedFrame);
  // Takes over the reference retained at the start, so no second retain is needed.
  m_pDisplayedFrame = frame;
}

CCSpriteFrame* CCSprite::displayFrame() {
  if (m_pDisplayedFrame != nullptr) return m_pDisplayedFrame;
  // The frame made here is not remembered, so each call without a displayed frame returns a new
  // object. Compare with isFrameDisplayed rather than by pointer.
  return CCSpriteFrame::createWithTexture(m_pTexture, m_obRect, m_bRectRotated, m_obUnflippedOffsetPositionFromCenter,
                                          m_obContentSize);
}

bool CCSprite::isFrameDisplayed(CCSpriteFrame* frame) const {
  if (frame == nullptr) return false;
  if (frame == m_pDisplayedFrame) return true;
  // A different frame object counts as displayed when texture and rect agree; rotation, offset and
  // original size are not compared.
  return frame->getTexture() == m_pTexture && frame->getRect().equals(m_obRect);
}

void CCSprite::setFlipX(bool flipX) {
  if (m_bFlipX == flipX) return;
  m_bFlipX = flipX;
  // A flip mirrors the image by swapping texture coordinates, and also the offset of a trimmed
  // frame, so both parts of the quad are remade.
  updateTextureCoords();
  updatePositions();
}

void CCSprite::setFlipY(bool flipY) {
  if (m_bFlipY == flipY) return;
  m_bFlipY = flipY;
  updateTextureCoords();
  updatePositions();
}

void CCSprite::setColor(const ccColor3B& color) {
  CCNodeRGBA::setColor(color);
  updateColor();
}

void CCSprite::setOpacity(unsigned char opacity) {
  // The quad's colours only change with the colour, the opacity and the premultiplication, each of
  // which makes them again: the same opacity again (images set theirs in every frame) changes nothing.
  if (opacity == m_cOpacity) return;
  CCNodeRGBA::setOpacity(opacity);
  updateColor();
}

void CCSprite::setOpacityModifyRGB(bool modify) {
  CCNodeRGBA::setOpacityModifyRGB(modify);
  updateColor();
}

// Writes one colour to the four corners. It reads the stored colour, opacity and premultiplication
// flag, so callers must store the new value first.
void CCSprite::updateColor() {
  GLubyte r = m_tColor.r;
  GLubyte g = m_tColor.g;
  GLubyte b = m_tColor.b;
  const GLubyte a = m_cOpacity;
  if (m_bOpacityModifyRGB) {
    // Adding 127 rounds to the nearest value: 101 at opacity 128 gives (12928 + 127) / 255 = 51,
    // where plain division would give 50. The product is computed as int, so it does not overflow
    // a byte.
    r = static_cast<GLubyte>((r * a + 127) / 255);
    g = static_cast<GLubyte>((g * a + 127) / 255);
    b = static_cast<GLubyte>((b * a + 127) / 255);
  }
  for (QuadVertex* vertex : {&m_sQuad.bl, &m_sQuad.br, &m_sQuad.tl, &m_sQuad.tr}) {
    vertex->r = r;
    vertex->g = g;
    vertex->b = b;
    vertex->a = a;
  }
}

void CCSprite::updateTextureCoords() {
  // Without a texture there is no size to divide by. The coordinates stay as they are until
  // setTexture calls this again.
  if (m_pTexture == nullptr) return;
  const float width = static_cast<float>(m_pTexture->getPixelsWide());
  const float height = static_cast<float>(m_pTexture->getPixelsHigh());
  const CCRect& rect = m_obRect;
  // Texture rows run from the top of the image: v grows downwards.
  if (m_bRectRotated) {
    // The region holds the image turned clockwise: its top-left texel is the image's lower left.
    float left = rect.origin.x / width;
    // The size is the upright one, so height runs along u and width along v. A 30 x 50 rect at
    // (10, 20) in a 100 x 100 texture covers u 0.1 to 0.6 and v 0.2 to 0.5; the lower left corner
    // gets (0.1, 0.2) and the upper right (0.6, 0.5).
    float right = (rect.origin.x + rect.size.height) / width;
    float top = rect.origin.y / height;
    float bottom = (rect.origin.y + rect.size.width) / height;
    // The image's horizontal axis lies along v here, so a horizontal flip swaps top and bottom,
    // the reverse of the upright case.
    if (m_bFlipX) std::swap(top, bottom);
    if (m_bFlipY) std::swap(left, right);
    m_sQuad.bl.u = left;
    m_sQuad.bl.v = top;
    m_sQuad.br.u = left;
    m_sQuad.br.v = bottom;
    m_sQuad.tl.u = right;
    m_sQuad.tl.v = top;
    m_sQuad.tr.u = right;
    m_sQuad.tr.v = bottom;
  } else {
    float left = rect.origin.x / width;
    float right = (rect.origin.x + rect.size.width) / width;
    float top = rect.origin.y / height;
    float bottom = (rect.origin.y + rect.size.height) / height;
    if (m_bFlipX) std::swap(left, right);
    if (m_bFlipY) std::swap(top, bottom);
    // The lower corners take the larger v, since v grows downwards while the quad's y grows
    // upwards.
    m_sQuad.bl.u = left;
    m_sQuad.bl.v = bottom;
    m_sQuad.br.u = right;
    m_sQuad.br.v = bottom;
    m_sQuad.tl.u = left;
    m_sQuad.tl.v = top;
    m_sQuad.tr.u = right;
    m_sQuad.tr.v = top;
  }
}

// Places the trimmed rect inside the content box. With content 100 x 80, rect 60 x 40 and offset
// (5, -10), the quad runs from (25, 10) to (85, 50). Flipped horizontally the offset is -5 and x
// runs from 15 to 75, the mirror image within the box.
void CCSprite::updatePositions() {
  CCPoint offset = m_obUnflippedOffsetPositionFromCenter;
  if (m_bFlipX) offset.x = -offset.x;
  if (m_bFlipY) offset.y = -offset.y;
  m_obOffsetPosition = CCPoint(offset.x + (m_obContentSize.width - m_obRect.size.width) / 2.0f,
                               offset.y + (m_obContentSize.height - m_obRect.size.height) / 2.0f);
  const float x1 = m_obOffsetPosition.x;
  const float y1 = m_obOffsetPosition.y;
  const float x2 = x1 + m_obRect.size.width;
  const float y2 = y1 + m_obRect.size.height;
  m_sQuad.bl.x = x1;
  m_sQuad.bl.y = y1;
  m_sQuad.br.x = x2;
  m_sQuad.br.y = y1;
  m_sQuad.tl.x = x1;
  m_sQuad.tl.y = y2;
  m_sQuad.tr.x = x2;
  m_sQuad.tr.y = y2;
}

bool CCSprite::drawsNothing() const {
  // Every corner (0, 0, 0, 0): the fragments are zero, which a destination factor of one (or one minus
  // the zero source) leaves as it was. Fully faded sprites and invisible touch areas are such.
  for (const QuadVertex* vertex : {&m_sQuad.bl, &m_sQuad.br, &m_sQuad.tl, &m_sQuad.tr}) {
    // Opacity 0 alone is not enough: without premultiplication a white sprite keeps 255 in its
    // colour bytes and is still queued.
    if ((vertex->r | vertex->g | vertex->b | vertex->a) != 0) return false;
  }
  const GLenum keeps = m_sBlendFunc.dst;
  // Other destination factors can change the target even with a zero source; GL_ZERO, for one,
  // would clear it.
  return keeps == GL_ONE || keeps == GL_ONE_MINUS_SRC_ALPHA || keeps == GL_ONE_MINUS_SRC_COLOR;
}

void CCSprite::draw() {
  if (m_pTexture == nullptr) return;
  // Not even queued: a quad that changes no pixel would still end the run of quads before it.
  if (drawsNothing()) return;
  const QuadBatchState state =
      m_pTexture->batchState(CCShaderCache::sharedShaderCache()->spriteProgram(), m_sBlendFunc);
  // Texture name 0 stops the draw only while a GL context is available; without a context the quad
  // is still queued.
  if (state.textureName == 0 && ccGLContextAvailable()) return;
  Quad* out = QuadBatch::shared().appendQuad(state);
  *out = m_sQuad;
  // Eye space: the model-view's 2D part applied to the corners of the quad.
  const float* m = kmGLTopMatrix(KM_GL_MODELVIEW).mat;
  // The quad is an axis-aligned rectangle and the transform is affine, so one corner and two edge
  // vectors give the four corners without transforming each.
  const float x1 = m_sQuad.bl.x;
  const float y1 = m_sQuad.bl.y;
  const float width = m_sQuad.tr.x - x1;
  const float height = m_sQuad.tr.y - y1;
  // The matrix is column-major, with the translation in m[12] and m[13]. At scale 2 and
  // translation 100, x1 = 5 and width 10 give baseX 110 and acrossX 20, so the right edge lands at
  // 130, which is 2 x 15 + 100.
  const float baseX = m[0] * x1 + m[4] * y1 + m[12];
  const float baseY = m[1] * x1 + m[5] * y1 + m[13];
  const float acrossX = m[0] * width;
  const float acrossY = m[1] * width;
  const float upX = m[4] * height;
  const float upY = m[5] * height;
  // Only x and y are replaced; colours and texture coordinates stay as copied from m_sQuad, which
  // itself remains in the sprite's own space.
  out->bl.x = baseX;
  out->bl.y = baseY;
  out->br.x = baseX + acrossX;
  out->br.y = baseY + acrossY;
  out->tl.x = baseX + upX;
  out->tl.y = baseY + upY;
  out->tr.x = baseX + acrossX + upX;
  out->tr.y = baseY + acrossY + upY;
}

}  // namespace cc
