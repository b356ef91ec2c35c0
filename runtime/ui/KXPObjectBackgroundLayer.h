#pragma once
// KXPObjectBackgroundLayer: the endless scrolling strip of tiles that plays a KXModelObjectBackground
// on the game field.

#include "engine/base/CCGeometry.h"
#include "runtime/objects/KXPObject.h"

class CCParallaxScrollNode;
class KXModelObjectBackground;

// The strip runs through the model's position along its rotation and reaches one tile beyond the
// design frame on the left and two on the right; its tiles (the model's sprite at its scale and
// opacity, overlapping by one point unless "Tiling Offset" says otherwise) drift left at "Speed"
// points per second and scroll against the camera, wrapping from one end of the strip to the other.
// The game field adds the layer to its camera and moves it with the camera, so that the strip stays
// on the screen while its content scrolls.
//
// It never takes part in the object update of the base (visibility by bounds, children, components):
// its update only drifts the strip. Its model getter answers null, so model lookups never find it.
class KXPObjectBackgroundLayer : public KXPObject {
 public:
  enum class Side { Left, Right };
  // A strip never holds more tiles than this.
  static constexpr int kMaxTiles = 4096;

  // A layer of kind 8 for the model, autoreleased; null for a null model. Without a sprite that can
  // be shown the layer stays empty (a log line says why).
  static KXPObjectBackgroundLayer* create(const KXModelObjectBackground* model);
  ~KXPObjectBackgroundLayer() override;

  // Drifts the strip: (-1, -1) over dt / 32 seconds.
  void update(float dt) override;
  // Back to the start position.
  void reset() override;
  KXModel* model() const override { return nullptr; }

  // The camera moved by d (its movement's x plus y) during a step of dt seconds.
  void scrollBy(float distance, float dt);

  const KXModelObjectBackground* backgroundModel() const { return m_model; }
  CCParallaxScrollNode* parallax() const { return m_parallax; }
  const cc::CCPoint& startPosition() const { return m_startPosition; }

  // Points from the position to where the strip, turned by rotation degrees (clockwise), leaves the
  // frame of that size on that side: the first edge it crosses in the order left, top, right,
  // bottom; 0 when it crosses none.
  static float distanceToFrame(const cc::CCPoint& position, float rotation, const cc::CCSize& frame, Side side);

 private:
  explicit KXPObjectBackgroundLayer(const KXModelObjectBackground* model);
  void build();

  const KXModelObjectBackground* m_model;  // not retained: the controller keeps it until clean
  CCParallaxScrollNode* m_parallax = nullptr;  // retained; the layer's only child once it has tiles
  cc::CCPoint m_startPosition;
};
