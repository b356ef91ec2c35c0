#pragma once
// KXPEmitterControl: what an animation playback asks of the particles objects it holds.

class KXPEmitterControl {
 public:
  virtual ~KXPEmitterControl() = default;
  // Every emitter starts over, its live particles dropped.
  virtual void resetEmitters() = 0;
  // Every emitter stops emitting; live particles die out.
  virtual void stopEmitters() = 0;
};
