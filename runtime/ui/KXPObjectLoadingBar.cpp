/*
 * Draws a progress bar straight into the parent's space, with its position taken from the model's
 * keyframes and its filled part from the controller's percentage. update moves the clock and
 * places the node; draw repeats the placement, and visit paints the outline and the fill once the
 * node's own visit is done.
 */
#include "runtime/ui/KXPObjectLoadingBar.h"

#include <algorithm>

#include "engine/base/CCArray.h"
#include "engine/gl/CCDrawingPrimitives.h"
#include "engine/scene/CCRGBAProtocol.h"
#include "model/catalogue/KXModelObjectLoadingBar.h"
#include "model/core/KXModelController.h"
#include "runtime/objects/KXPModelPlacement.h"

using namespace cc;

namespace {

// Grey, three-quarters opaque.
constexpr ccColor4F kBarColour{0.75f, 0.75f, 0.75f, 0.75f};

float loadedFraction() {
  const KXModelController* controller = KXModelController::existingInstance();
  // A progress of 50 gives 0.5; without a controller the bar is empty.
  return controller != nullptr ? static_cast<float>(controller->loadingProgress()) / 100.0f : 0.0f;
}

}  // namespace

KXPObjectLoadingBar* KXPObjectLoadingBar::create(KXModelObjectLoadingBar* model) {
  if (model == nullptr) return nullptr;
  KXPObjectLoadingBar* bar = new KXPObjectLoadingBar(model);
  bar->build();
  bar->autorelease();
  return bar;
}

KXPObjectLoadingBar::~KXPObjectLoadingBar() = default;

void KXPObjectLoadingBar::build() {
  CCNode::init();
  placeAtModel(*this, *m_model, 0.0f, 0);
  setUserData(m_model);
  setContentSize(m_model->contentSize());
}

void KXPObjectLoadingBar::update(float dt) {
  if (m_model == nullptr) return;
  m_time += dt;
  placeAtModel(*this, *m_model, m_time, m_track);
  const float opacity = std::clamp(m_model->opacity(m_time, m_track), 0.0f, 1.0f);
  const auto byte = static_cast<unsigned char>(static_cast<int>(opacity * 255.0f));
  for (CCObject* child : *getChildren()) {
    if (CCRGBAProtocol* rgba = dynamic_cast<CCRGBAProtocol*>(child)) rgba->setOpacity(byte);
  }
}

// A step of 0 places the node for the current m_time without advancing it.
void KXPObjectLoadingBar::draw() { update(0.0f); }

void KXPObjectLoadingBar::visit() {
  if (!isVisible()) return;
  // This runs draw, and so the placement, before the position is read below.
  CCNode::visit();
  // The node's visit has popped its own transform: what follows is in the parent's space.
  const CCPoint p = getPosition();
  const float fraction = loadedFraction();
  ccDrawColor4F(kBarColour.r, kBarColour.g, kBarColour.b, kBarColour.a);
  ccDrawRect(CCPoint(p.x - kHalfWidth, p.y - kHalfHeight), CCPoint(p.x + kHalfWidth, p.y + kHalfHeight));
  // The fill grows from the left edge: at 0.25 it runs from x - 200 to x - 100.
  ccDrawSolidRect(CCPoint(p.x - kHalfWidth, p.y - kHalfHeight),
                  CCPoint(p.x - kHalfWidth + 2.0f * kHalfWidth * fraction, p.y + kHalfHeight), kBarColour);
}
