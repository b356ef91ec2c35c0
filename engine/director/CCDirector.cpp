#include "engine/director/CCDirector.h"

#include <cmath>

#include "engine/actions/CCActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/director/CCFrameClock.h"
#include "engine/director/CCScheduler.h"
#include "engine/gl/CCGL.h"
#include "engine/gl/QuadBatch.h"
#include "engine/gl/ccGLStateCache.h"
#include "engine/gl/kmGL.h"
#include "engine/input/CCAccelerometer.h"
#include "engine/input/CCKeypadDispatcher.h"
#include "engine/input/CCTouchDispatcher.h"
#include "engine/scene/CCScene.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/text/CCLabelBMFont.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/view/CCEGLView.h"
#include "platform/DebugLog.h"

namespace cc {

CCDirector* CCDirector::sharedDirector() {
  static CCDirector* director = new CCDirector();
  return director;
}

CCDirector::CCDirector()
    : m_pScheduler(new CCScheduler()),
      m_pActionManager(new CCActionManager()),
      m_pTouchDispatcher(new CCTouchDispatcher()),
      m_pKeypadDispatcher(new CCKeypadDispatcher()),
      m_pAccelerometer(new CCAccelerometer()),
      m_pClock(CCFrameClock::steadyClock()) {
  m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
}

CCDirector::~CCDirector() {
  reset();
  m_pScheduler->unscheduleAll();
  m_pActionManager->release();
  m_pTouchDispatcher->release();
  m_pKeypadDispatcher->release();
  delete m_pAccelerometer;
  m_pScheduler->release();
}

void CCDirector::setOpenGLView(CCEGLView* view) { m_pView = view; }

void CCDirector::runWithScene(CCScene* scene) { replaceScene(scene); }

void CCDirector::replaceScene(CCScene* scene) {
  if (scene == nullptr) {
    debugLog("[CCDirector] replaceScene without a scene ignored");
    return;
  }
  scene->retain();
  CC_SAFE_RELEASE(m_pNextScene);
  m_pNextScene = scene;
}

CCSize CCDirector::getWinSize() const { return m_pView ? m_pView->getDesignResolutionSize() : CCSizeZero; }

CCSize CCDirector::getVisibleSize() const { return m_pView ? m_pView->getVisibleSize() : CCSizeZero; }

CCPoint CCDirector::getVisibleOrigin() const { return m_pView ? m_pView->getVisibleOrigin() : CCPointZero; }

void CCDirector::stopAnimation() { m_bAnimationStopped = true; }

void CCDirector::startAnimation() {
  m_bAnimationStopped = false;
  m_bHasLastTick = false;
}

void CCDirector::setAnimationInterval(double interval) {
  if (!(interval > 0.0) || !std::isfinite(interval)) {
    debugLog("[CCDirector] animation interval %f refused", interval);
    return;
  }
  m_dAnimationInterval = interval;
}

void CCDirector::setFrameClock(CCFrameClock* clock) {
  m_pClock = clock ? clock : CCFrameClock::steadyClock();
  m_bHasLastTick = false;
}

bool CCDirector::mainLoop() { return runFrame(true, 0.0f); }

bool CCDirector::stepFrame(float dt) { return runFrame(false, dt); }

bool CCDirector::runFrame(bool measureDt, float injectedDt) {
  ++m_uTotalFrames;
  swapPendingScene();

  if (m_pView != nullptr && !m_pView->pollEvents()) {
    CCPoolManager::sharedPoolManager()->pop();
    return false;
  }
  // Finish callbacks of sounds that ended since the last frame, on this thread.
  AudioEngine::processEvents();

  if (!m_bAnimationStopped) {
    float dt = injectedDt;
    if (measureDt) {
      const double now = m_pClock->now();
      dt = m_bHasLastTick ? static_cast<float>(now - m_dLastTickTime) : 0.0f;
      m_dLastTickTime = now;
      m_bHasLastTick = true;
    }
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    m_pScheduler->update(dt);
  }
  // A tick may stop the animation: this frame is then not drawn either.
  if (!m_bAnimationStopped) drawScene();

  CCPoolManager::sharedPoolManager()->pop();
  return true;
}

void CCDirector::swapPendingScene() {
  if (m_pNextScene == nullptr) return;
  CCScene* next = m_pNextScene;
  m_pNextScene = nullptr;
  CCScene* old = m_pRunningScene;
  if (old != nullptr) {
    old->onExit();
    old->cleanup();
  }
  // The new scene is the running one before the old one is released, so no destructor run by the
  // release can reach the dying scene through the director.
  m_pRunningScene = next;
  CC_SAFE_RELEASE(old);
  // The reference taken by runWithScene or replaceScene is the running scene's.
  next->onEnter();
}

void CCDirector::renderScene() {
  g_uNumberOfDraws = 0;
  kmGLResetStacks();
  CCSize win = getWinSize();
  if (!(win.width > 0.0f) || !(win.height > 0.0f)) win = CCSize(1.0f, 1.0f);
  if (ccGLContextAvailable() && m_pView != nullptr) {
    const CCRect viewport = m_pView->getViewPortRect();
    glViewport(static_cast<GLint>(std::lround(viewport.origin.x)), static_cast<GLint>(std::lround(viewport.origin.y)),
               static_cast<GLsizei>(std::lround(viewport.size.width)),
               static_cast<GLsizei>(std::lround(viewport.size.height)));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Game code draws its meshes assuming premultiplied blending is on.
    glEnable(GL_BLEND);
  }
  ccGLBlendFunc(CC_BLEND_SRC, CC_BLEND_DST);
  kmMat4 projection;
  kmMat4OrthographicProjection(&projection, 0.0f, win.width, 0.0f, win.height, -1024.0f, 1024.0f);
  kmGLMatrixMode(KM_GL_PROJECTION);
  kmGLLoadMatrix(&projection);
  kmGLMatrixMode(KM_GL_MODELVIEW);
  kmGLLoadIdentity();
  if (m_pRunningScene != nullptr) m_pRunningScene->visit();
  QuadBatch::shared().flush();
}

void CCDirector::drawScene() {
  renderScene();
  if (m_pView != nullptr) m_pView->swapBuffers();
}

void CCDirector::reset() {
  // Delegates still registered hear of the touch in progress before they go.
  m_pTouchDispatcher->cancelAllTouches();
  if (CCScene* running = m_pRunningScene) {
    running->onExit();
    running->cleanup();
    m_pRunningScene = nullptr;
    running->release();
  }
  // After the running scene's end: its onExit, cleanup or destructor may ask for the next scene, which
  // must not outlive the reset (at exit it would outlive the GL context). Releasing a pending scene can
  // ask for yet another.
  while (CCScene* pending = m_pNextScene) {
    m_pNextScene = nullptr;
    pending->release();
  }
  m_pTouchDispatcher->removeAllDelegates();
  m_pKeypadDispatcher->removeAllDelegates();
  m_pKeypadDispatcher->setEscapeKeyBound(false);
  m_pAccelerometer->setDelegate(nullptr);
  m_pActionManager->removeAllActions();
  m_pScheduler->unscheduleAll();
  // The action manager's entry went with the rest.
  m_pScheduler->scheduleUpdateForTarget(m_pActionManager, kCCPrioritySystem, false);
  CCPoolManager::sharedPoolManager()->finalize();
  m_bAnimationStopped = false;
  m_bHasLastTick = false;
}

void CCDirector::purgeCachedData() {
  CCLabelBMFont::purgeCachedData();
  CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
  CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

}  // namespace cc
