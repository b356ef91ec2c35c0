/*
 * Sends drawing into a texture through a framebuffer object and shows the result as a vertically
 * flipped sprite. Init builds texture, framebuffer and sprite in that order; begin saves the
 * current target, viewport and matrices in members and on the matrix stacks, and end puts them
 * back, so the two must come in pairs. The batch queue is flushed at both switches, which keeps
 * quads on the side of the capture where they were queued. GL target calls in begin and end depend
 * on hasFramebuffer, while the matrix work does not.
 */
#include "engine/textures/CCRenderTexture.h"

#include "engine/gl/CCGL.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/gl/kmGL.h"
#include "engine/sprites/CCSprite.h"
#include "platform/DebugLog.h"

namespace cc {

CCRenderTexture::~CCRenderTexture() {
  if (hasFramebuffer()) {
    QuadBatch::shared().flush();
    glDeleteFramebuffers(1, &m_uFBO);
  }
  CC_SAFE_RELEASE(m_pSprite);
  CC_SAFE_RELEASE(m_pTexture);
}

CCRenderTexture* CCRenderTexture::create(int width, int height) {
  return create(width, height, kCCTexture2DPixelFormat_RGBA8888);
}

CCRenderTexture* CCRenderTexture::create(int width, int height, CCTexture2DPixelFormat format) {
  CCRenderTexture* renderTexture = new CCRenderTexture();
  if (!renderTexture->initWithWidthAndHeight(width, height, format)) {
    // Nobody else has seen the object yet, so it is deleted outright; the destructor frees
    // whatever init had already made.
    delete renderTexture;
    return nullptr;
  }
  renderTexture->autorelease();
  return renderTexture;
}

bool CCRenderTexture::initWithWidthAndHeight(int width, int height, CCTexture2DPixelFormat format) {
  // Checked while still signed: cast to unsigned, a side of -1 would become 4294967295.
  if (width <= 0 || height <= 0) {
    debugLog("[CCRenderTexture] cannot make a %d x %d render texture: sides must be above 0", width, height);
    return false;
  }
  CCTexture2D* texture = new CCTexture2D();
  if (!texture->initWithData(nullptr, format, static_cast<unsigned int>(width), static_cast<unsigned int>(height),
                             CCSize(static_cast<float>(width), static_cast<float>(height)))) {
    texture->release();
    return false;
  }
  // Takes over the reference from new, which the destructor gives back.
  m_pTexture = texture;
  if (ccGLContextAvailable()) {
    if (!GLEW_VERSION_3_0 && !GLEW_ARB_framebuffer_object) {
      debugLog("[CCRenderTexture] no framebuffer objects here: the %d x %d capture stays empty", width, height);
    } else {
      // The binding in force is put back afterwards, since a texture may be made while another
      // target is being drawn to.
      GLint previous = 0;
      glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
      glGenFramebuffers(1, &m_uFBO);
      glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
      // initWithData never places a texture in a shared page, so this name covers the capture
      // alone and drawing cannot spill onto other pictures.
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_pTexture->getName(), 0);
      const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
      if (status == GL_FRAMEBUFFER_COMPLETE) {
        // The texture starts with undefined contents.
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
      } else {
        debugLog("[CCRenderTexture] the %d x %d framebuffer is incomplete (0x%x): the capture stays empty", width,
                 height, status);
      }
      glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
      if (status != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &m_uFBO);
        // A zero name makes hasFramebuffer false, so later captures leave the current target
        // alone.
        m_uFBO = 0;
      }
      m_uContextGeneration = ccGLContextGeneration();
    }
  }
  m_pSprite = new CCSprite();
  if (!m_pSprite->initWithTexture(m_pTexture)) return false;
  // Framebuffer rows run from the bottom, image rows from the top.
  m_pSprite->setFlipY(true);
  return true;
}

// The generation must match because framebuffer names die with their context, and a new context
// may give the same number to another object.
bool CCRenderTexture::hasFramebuffer() const {
  return m_uFBO != 0 && ccGLContextAvailable() && m_uContextGeneration == ccGLContextGeneration();
}

unsigned int CCRenderTexture::getPixelsWide() const { return m_pTexture ? m_pTexture->getPixelsWide() : 0; }

unsigned int CCRenderTexture::getPixelsHigh() const { return m_pTexture ? m_pTexture->getPixelsHigh() : 0; }

void CCRenderTexture::begin() {
  if (m_bCapturing) {
    debugLog("[CCRenderTexture] begin while already capturing ignored");
    return;
  }
  // Quads queued so far belong to the old target and must reach it before the binding changes.
  QuadBatch::shared().flush();
  const float width = static_cast<float>(m_pTexture->getPixelsWide());
  const float height = static_cast<float>(m_pTexture->getPixelsHigh());
  kmMat4 projection;
  // One unit is one texel: at width 256, x = 64 becomes -0.5 in clip space, which the 256-wide
  // viewport puts back at 64.
  kmMat4OrthographicProjection(&projection, 0.0f, width, 0.0f, height, -1024.0f, 1024.0f);
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLPushMatrix();
  kmGLLoadMatrix(&projection);
  // The model-view stack stays selected, so transforms made during the capture do not land on the
  // projection.
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLPushMatrix();
  if (hasFramebuffer()) {
    // The old target is read rather than taken to be 0, so a capture into one render texture can
    // run inside a capture into another.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_nOldFBO);
    glGetIntegerv(GL_VIEWPORT, m_aOldViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, m_uFBO);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
  }
  m_bCapturing = true;
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a) {
  begin();
  if (m_bCapturing && hasFramebuffer()) {
    // glClear acts at once, outside the batch queue; begin has flushed, so no earlier quad can be
    // drawn over the cleared colour.
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
  }
}

void CCRenderTexture::end() {
  if (!m_bCapturing) {
    debugLog("[CCRenderTexture] end without begin ignored");
    return;
  }
  // Must come before the target is restored, or the last captured quads would be drawn to the old
  // one.
  QuadBatch::shared().flush();
  if (hasFramebuffer()) {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_nOldFBO));
    glViewport(m_aOldViewport[0], m_aOldViewport[1], m_aOldViewport[2], m_aOldViewport[3]);
  }
  // Popped with or without a framebuffer, because begin pushed in both cases.
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLPopMatrix();
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLPopMatrix();
  m_bCapturing = false;
}

void CCRenderTexture::clear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a);
  end();
}

void CCRenderTexture::draw() {
  if (m_bCapturing) return;
  m_pSprite->visit();
}

}  // namespace cc
