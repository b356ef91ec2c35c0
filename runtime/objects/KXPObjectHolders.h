#pragma once
// What KXPObject::layerZOrder asks of the nodes that hold runtime objects: the animation playback
// passes on the z-order of its own holder, and the game-field camera marks the field's layer.

// Implemented by the animation playback node: the z-order its outermost holder has on the layer.
class KXPLayerZOrderSource {
 public:
  virtual ~KXPLayerZOrderSource() = default;
  virtual int layerZOrder() const = 0;
};

// Implemented by the game-field camera node: objects placed directly on it are on the field's layer.
class KXPFieldLayer {
 public:
  virtual ~KXPFieldLayer() = default;
};
