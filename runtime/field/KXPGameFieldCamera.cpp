/*
 * Scrolls the node by the game speed, then corrects its position by a smoothed share of the
 * distance the stored target lies outside the object frame. The frame is kept in window points and
 * shifted into the node's own coordinates at every update, so the target has to be given in those
 * coordinates. Setting a screen model rebuilds the frame through reset, and update asks the same
 * model what an overstepped edge does. The input controller carries out the pushes and kills that
 * result. Four flags stop a lasting bad value from filling the log frame after frame.
 */
#include "runtime/field/KXPGameFieldCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/director/CCDirector.h"
#include "model/catalogue/KXModelScreenScene.h"
#include "model/core/KXDocumentValues.h"
#include "platform/DebugLog.h"
#include "runtime/flow/KXPGameplaySettings.h"
#include "runtime/flow/KXPInputController.h"
#include "services/platform/KXAdController.h"

using namespace cc;

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kFramesPerSecond = 60.0f;  // the game speed is in points per frame at this rate

// The index handed to edgeState, clockwise from the top. reportEdgeStates walks 0 to 3, so the
// values have to stay contiguous.
enum Edge { kTop = 0, kRight = 1, kBottom = 2, kLeft = 3 };

bool isFinite(const CCPoint& point) { return std::isfinite(point.x) && std::isfinite(point.y); }

bool isFinite(const CCRect& rect) {
  return isFinite(rect.origin) && std::isfinite(rect.size.width) && std::isfinite(rect.size.height);
}

// The same area with a positive width and height.
CCRect standardized(CCRect rect) {
  // The origin moves before the sign flips, because it needs the still negative width: x 100 with
  // width -30 becomes x 70 with width 30.
  if (rect.size.width < 0.0f) {
    rect.origin.x += rect.size.width;
    rect.size.width = -rect.size.width;
  }
  if (rect.size.height < 0.0f) {
    rect.origin.y += rect.size.height;
    rect.size.height = -rect.size.height;
  }
  return rect;
}

}  // namespace

// The node comes back autoreleased, so the caller has to add it to a parent or retain it to keep
// it.
KXPGameFieldCamera* KXPGameFieldCamera::create() {
  KXPGameFieldCamera* camera = new KXPGameFieldCamera();
  if (!camera->init()) {
    delete camera;
    return nullptr;
  }
  camera->autorelease();
  return camera;
}

// No model is set yet, so this reset returns at once; the frame is first worked out in
// setScreenModel.
KXPGameFieldCamera::KXPGameFieldCamera() { reset(); }

void KXPGameFieldCamera::setScreenModel(const KXModelScreenScene* model) {
  // Stored first, since reset reads the frame and the edge states from it. With null, reset
  // returns early and the previous frame and target stay.
  m_screenModel = model;
  reset();
}

void KXPGameFieldCamera::reset() {
  if (m_screenModel == nullptr) return;
  m_frameRect = frameFromModel();
  reportEdgeStates();
  m_lastMovement = CCPointZero;
  // Written directly, because setTarget would ignore exactly (0, 0).
  m_target = CCPointZero;
}

CCRect KXPGameFieldCamera::frameFromModel() const {
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  const CCRect fractions = m_screenModel->objectFrameRect();
  const CCRect whole(0.0f, 0.0f, window.width, window.height);
  const CCRect frame(fractions.origin.x * window.width, fractions.origin.y * window.height,
                     fractions.size.width * window.width, fractions.size.height * window.height);
  // Tested before the sign, so standardized gets finite, non-zero extents. A width fraction of
  // 0.25 in a 480-point window gives 120 points.
  if (!isFinite(frame) || frame.size.width == 0.0f || frame.size.height == 0.0f) {
    debugLog("[KXPGameFieldCamera] - object frame of %s: {{%f, %f}, {%f, %f}} has no area; the whole window is used",
             kx_document::describe(*m_screenModel).c_str(), static_cast<double>(fractions.origin.x),
             static_cast<double>(fractions.origin.y), static_cast<double>(fractions.size.width),
             static_cast<double>(fractions.size.height));
    return whole;
  }
  if (frame.size.width < 0.0f || frame.size.height < 0.0f) {
    debugLog("[KXPGameFieldCamera] - object frame of %s: {{%f, %f}, {%f, %f}} is inverted; it is turned round",
             kx_document::describe(*m_screenModel).c_str(), static_cast<double>(fractions.origin.x),
             static_cast<double>(fractions.origin.y), static_cast<double>(fractions.size.width),
             static_cast<double>(fractions.size.height));
    return standardized(frame);
  }
  return frame;
}

void KXPGameFieldCamera::reportEdgeStates() const {
  for (int edge = 0; edge < 4; ++edge) {
    const int state = m_screenModel->edgeState(edge);
    if (state != KXEdgeStateFollow && state != KXEdgeStateBlock && state != KXEdgeStateKill) {
      debugLog("[KXPGameFieldCamera] - edge %d of %s: state %d is no edge state; the camera follows there", edge,
               kx_document::describe(*m_screenModel).c_str(), state);
    }
  }
}

void KXPGameFieldCamera::setTarget(const CCPoint& target) {
  if (target.x == 0.0f && target.y == 0.0f) return;
  if (!isFinite(target)) {
    // The flag is shared with the out-of-reach message in update, so a camera logs just one of the
    // two.
    if (!m_reportedTarget) {
      debugLog("[KXPGameFieldCamera] - target: (%f, %f) is no point; the camera keeps (%f, %f)",
               static_cast<double>(target.x), static_cast<double>(target.y), static_cast<double>(m_target.x),
               static_cast<double>(m_target.y));
      m_reportedTarget = true;
    }
    return;
  }
  m_target = target;
}

void KXPGameFieldCamera::setSmoothing(float factor) {
  // NaN is sorted out first, since clamp's comparisons cannot order it. It also differs from the
  // value kept, so the test below logs it: NaN gives 1, 1.5 gives 1 and -0.2 gives 0.
  const float kept = std::isnan(factor) ? 1.0f : std::clamp(factor, 0.0f, 1.0f);
  if (kept != factor) {
    // Beyond 1 the camera overshoots its target every update (and runs away past 2); below 0 it flees.
    debugLog("[KXPGameFieldCamera] - smoothing: %f is outside 0 to 1; %f is used", static_cast<double>(factor),
             static_cast<double>(kept));
  }
  m_smoothing = kept;
}

CCPoint KXPGameFieldCamera::clampToRect(const CCPoint& point, const CCRect& rect) {
  CCPoint clamped = point;
  // With the minimum tested last, it wins wherever a rectangle's minimum lies above its maximum. A
  // NaN coordinate fails the comparisons and passes through unchanged.
  if (clamped.x > rect.getMaxX()) clamped.x = rect.getMaxX();
  if (clamped.x < rect.getMinX()) clamped.x = rect.getMinX();
  if (clamped.y > rect.getMaxY()) clamped.y = rect.getMaxY();
  if (clamped.y < rect.getMinY()) clamped.y = rect.getMinY();
  return clamped;
}

float KXPGameFieldCamera::scrollStep(float dt) {
  const float speed = KXPGameplaySettings::sharedInstance()->gameSpeed();
  // At dt 1/60 the two factors cancel, so a speed of 5 moves 5 points; dt 0 moves nothing.
  const float step = speed * dt * kFramesPerSecond;
  if (!std::isfinite(step) || dt < 0.0f) {
    if (!m_reportedNoSpeed) {
      debugLog("[KXPGameFieldCamera] - game speed: %f over %f s is no distance; the camera does not scroll",
               static_cast<double>(speed), static_cast<double>(dt));
      m_reportedNoSpeed = true;
    }
    return 0.0f;
  }
  if (speed < 0.0f && !m_reportedBackwards) {
    debugLog("[KXPGameFieldCamera] - game speed: %f is negative; the field scrolls backwards",
             static_cast<double>(speed));
    m_reportedBackwards = true;
  }
  // A longer step would jump over whole screens of the level, which then streams in unseen.
  const CCSize window = CCDirector::sharedDirector()->getWinSize();
  const float longest = std::max(window.width, window.height);
  // In a window of 480 by 320 a step of 700 becomes 480 and one of -700 becomes -480, so a
  // backward scroll keeps its sign.
  if (std::fabs(step) > longest) {
    if (!m_reportedLongStep) {
      debugLog("[KXPGameFieldCamera] - game speed: %f scrolls %f points at once; cut to the window's %f",
               static_cast<double>(speed), static_cast<double>(step), static_cast<double>(longest));
      m_reportedLongStep = true;
    }
    return std::copysign(longest, step);
  }
  return step;
}

void KXPGameFieldCamera::update(float dt) {
  const CCPoint start = getPosition();
  const float angle = KXPGameplaySettings::sharedInstance()->gameplayAngle() * kRadiansPerDegree;
  const CCPoint direction = CCPoint::forAngle(-angle);
  // Subtracted because the world moves against the view: at angle 0 the direction is (1, 0), and a
  // step of 5 lowers x by 5.
  const CCPoint scrolled = start - direction * scrollStep(dt);

  const float margin = KXAdController::sharedInstance()->isBannerShown() ? 0.0f : kHiddenBannerMargin;
  const CCPoint offset = CCDirector::sharedDirector()->getContentOffset();
  // Taking off the scrolled position and the content offset brings the window frame into node
  // coordinates. A margin of -40 lowers the bottom but not the top: y 100 with height 200 becomes
  // y 60 with height 240, both ending at 300.
  const CCRect follow(m_frameRect.origin.x - scrolled.x - offset.x, m_frameRect.origin.y - scrolled.y + margin - offset.y,
                      m_frameRect.size.width, m_frameRect.size.height - margin);
  CCPoint overshoot = m_target - clampToRect(m_target, follow);
  CCPoint push;

  if (m_screenModel != nullptr) {
    // May be null; a blocking or killing edge then still holds the camera, but nobody is moved or
    // killed.
    KXPInputController* controller = KXPInputController::existingInstance();
    bool killed = false;
    // One edge: block takes the overshoot on that axis back from the characters, kill stops all.
    auto edge = [&](int index, float& along, float CCPoint::*axis) {
      switch (m_screenModel->edgeState(index)) {
        case KXEdgeStateBlock:
          // An overshoot of 50 past the right edge becomes a push of -50, and the camera's share
          // on that axis drops to 0.
          push.*axis -= along;
          along = 0.0f;
          break;
        case KXEdgeStateKill:
          killed = true;
          // Clears both axes, so the edge tests that follow no longer fire. A push collected from
          // an earlier blocking edge is still applied.
          overshoot = CCPointZero;
          break;
        default:
          break;
      }
    };
    if (overshoot.y < 0.0f) edge(kBottom, overshoot.y, &CCPoint::y);
    if (overshoot.x > 0.0f) edge(kRight, overshoot.x, &CCPoint::x);
    if (overshoot.y > 0.0f) edge(kTop, overshoot.y, &CCPoint::y);
    if (overshoot.x < 0.0f) edge(kLeft, overshoot.x, &CCPoint::x);
    // Dying characters are not killed again on every update they stay outside.
    if (killed && controller != nullptr && controller->isAnyCharacterAlive()) controller->killCharacters();
    if ((push.x != 0.0f || push.y != 0.0f) && controller != nullptr) controller->shiftCharacters(push.x, push.y);
  }

  const CCPoint end = scrolled - overshoot * m_smoothing;
  if (isFinite(end)) {
    setPosition(end);
  } else if (!m_reportedTarget) {
    // Only a target out at the end of the float range gets here.
    debugLog("[KXPGameFieldCamera] - target: (%f, %f) is out of reach; the camera stays", static_cast<double>(m_target.x),
             static_cast<double>(m_target.y));
    m_reportedTarget = true;
  }
  // Read back from the node, so a refused position counts as no movement; scrolling x from 0 to -5
  // gives +5.
  m_lastMovement = start - getPosition();
}
