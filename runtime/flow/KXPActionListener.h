#pragma once
// KXPActionListener: an object whose spawn trigger follows an input action, pressed (true) and
// released (false). Asset objects with a spawner implement it.

class KXPActionListener {
 public:
  virtual ~KXPActionListener() = default;
  virtual void setSpawnTriggered(bool triggered) = 0;
};
