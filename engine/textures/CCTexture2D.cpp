/*
 * Keeps a picture's size and bytes until a GL context exists, then turns them into a GL texture of
 * its own or a block in a shared page. Each init path ends in init, which records the data and
 * marks an upload as pending; upload runs there at once or later from getName. After that the
 * bytes are dropped and the texture is reached through m_uName or m_pPage. Callers must therefore
 * ask for the name before reading the holder or region.
 */
#include "engine/textures/CCTexture2D.h"

#include <cstring>

#include "engine/gl/CCGL.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/detail/TexturePages.h"
#include "platform/DebugLog.h"

namespace cc {

namespace {
// Also the fallback when GL reports no usable limit.
constexpr unsigned int kHeadlessMaxSide = 16384;
}  // namespace

CCTexture2D::~CCTexture2D() {
  // Queued quads may still use this texture: draw them while it exists.
  QuadBatch::shared().flush();
  detail::leavePage(*this);
  releaseName();
}

// Deletes the name only in the context that made it; in a later one the same number could be
// another texture's.
void CCTexture2D::releaseName() {
  if (m_uName != 0 && ccGLContextAvailable() && m_uContextGeneration == ccGLContextGeneration()) {
    ccGLDeleteTexture(m_uName);
  }
  m_uName = 0;
}

unsigned int CCTexture2D::maxSide() {
  if (!ccGLContextAvailable()) return kHeadlessMaxSide;
  GLint limit = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
  return limit > 0 ? static_cast<unsigned int>(limit) : kHeadlessMaxSide;
}

bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize) {
  (void)pixelFormat;
  return init(data, pixelsWide, pixelsHigh, contentSize, false);
}

bool CCTexture2D::init(const void* data, unsigned int pixelsWide, unsigned int pixelsHigh, const CCSize& contentSize,
                       bool mayShare) {
  const unsigned int limit = maxSide();
  // Refused sizes return before any member changes, so a failed second init leaves the earlier
  // texture as it was.
  if (pixelsWide == 0 || pixelsHigh == 0 || pixelsWide > limit || pixelsHigh > limit) {
    debugLog("[CCTexture2D] cannot make a %u x %u texture: sides must be 1 to %u pixels", pixelsWide, pixelsHigh,
             limit);
    return false;
  }
  releaseName();
  detail::leavePage(*this);
  m_bMayShare = mayShare;
  m_uPixelsWide = pixelsWide;
  m_uPixelsHigh = pixelsHigh;
  m_tContentSize = contentSize;
  m_pixels.clear();
  if (data != nullptr) {
    // Widened before multiplying: 32768 x 32768 pixels take 4294967296 bytes, one more than an
    // unsigned 32-bit value can hold.
    const size_t bytes = static_cast<size_t>(pixelsWide) * pixelsHigh * 4;
    m_pixels.resize(bytes);
    std::memcpy(m_pixels.data(), data, bytes);
  }
  m_bUploadPending = true;
  if (ccGLContextAvailable()) upload();
  return true;
}

bool CCTexture2D::initWithImage(CCImage* image) { return initFromImage(image, false); }

bool CCTexture2D::initWithImageInPage(CCImage* image) { return initFromImage(image, true); }

bool CCTexture2D::initFromImage(CCImage* image, bool mayShare) {
  // A width of 0 marks an image that has not been decoded.
  if (image == nullptr || image->getWidth() == 0) {
    debugLog("[CCTexture2D] no image to make a texture from");
    return false;
  }
  return init(image->getData(), image->getWidth(), image->getHeight(),
              CCSize(static_cast<float>(image->getWidth()), static_cast<float>(image->getHeight())), mayShare);
}

unsigned int CCTexture2D::getName() {
  if (!ccGLContextAvailable()) return 0;
  // Comes first because the upload decides whether the texture lies in a page or has its own name.
  if (m_bUploadPending) upload();
  if (m_pPage != nullptr) return m_pPage->getName();
  // A name from an earlier context reads as 0; its bytes were freed at upload, so it is not made
  // again here.
  return m_uContextGeneration == ccGLContextGeneration() ? m_uName : 0;
}

void CCTexture2D::upload() {
  m_bUploadPending = false;
  // Textures without bytes, such as render targets, stay out of pages. When no page takes the
  // picture, the code below gives it its own GL texture.
  if (m_bMayShare && !m_pixels.empty() && detail::placeInPage(*this)) {
    // Swapping with an empty vector frees the memory, whereas clear would keep the capacity.
    std::vector<unsigned char>().swap(m_pixels);
    return;
  }
  GLuint name = 0;
  glGenTextures(1, &name);
  ccGLBindTexture2D(name);
  // GL's default minifying filter expects mipmaps, and with level 0 alone the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(m_uPixelsWide), static_cast<GLsizei>(m_uPixelsHigh), 0,
               GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.empty() ? nullptr : m_pixels.data());
  m_uName = name;
  m_uContextGeneration = ccGLContextGeneration();
  // The GL copy is the texture now.
  std::vector<unsigned char>().swap(m_pixels);
}

}  // namespace cc
