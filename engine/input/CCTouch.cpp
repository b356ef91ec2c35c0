/*
 * Converts stored view-space points to GL space on request, with the window height of that moment.
 */
#include "engine/input/CCTouch.h"

#include "engine/director/CCDirector.h"

namespace cc {

namespace {

CCPoint toGL(const CCPoint& viewPoint) {
  return CCPoint(viewPoint.x, CCDirector::sharedDirector()->getWinSize().height - viewPoint.y);
}

}  // namespace

CCPoint CCTouch::getLocation() const { return toGL(m_point); }

CCPoint CCTouch::getPreviousLocation() const { return toGL(m_prevPoint); }

CCPoint CCTouch::getStartLocation() const { return toGL(m_startPoint); }

// The height cancels out: view y going from 100 to 90 gives +10.
CCPoint CCTouch::getDelta() const { return getLocation() - getPreviousLocation(); }

void CCTouch::setTouchInfo(int id, float x, float y) {
  m_nId = id;
  m_prevPoint = m_point;
  m_point = CCPoint(x, y);
  // Without this the first delta would run from the default point to the press.
  if (!m_bStartPointCaptured) {
    m_startPoint = m_point;
    m_prevPoint = m_point;
    m_bStartPointCaptured = true;
  }
}

}  // namespace cc
