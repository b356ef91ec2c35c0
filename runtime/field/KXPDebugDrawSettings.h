#pragma once
// KXPDebugDrawSettings: the record the game field takes its physics debug-draw flags from.

#include <box2d/b2_draw.h>

// Seventeen four-byte values with the defaults below. The game field reads only the five draw flags
// that Box2D's debug pass knows (shapes, joints, bounding boxes, broad-phase pairs, centres of mass);
// its world step uses its own rate and iteration counts, not these.
struct KXPDebugDrawSettings {
  float frequency = 60.0f;  // steps per second
  int velocityIterations = 10;
  int positionIterations = 4;
  int drawShapes = 1;
  int drawJoints = 1;
  int drawBoundingBoxes = 0;
  int drawPairs = 0;
  int drawContactPoints = 0;
  int drawContactNormals = 0;
  int drawContactImpulses = 0;
  int drawFrictionImpulses = 0;
  int drawCentresOfMass = 0;
  int drawStatistics = 0;
  int warmStarting = 1;
  int continuousCollision = 1;
  int paused = 0;
  int singleStep = 0;

  // The b2Draw bits of the five draw flags that are set: 3 (shapes and joints) for the defaults.
  uint32 drawFlags() const {
    uint32 flags = 0;
    if (drawShapes != 0) flags |= b2Draw::e_shapeBit;
    if (drawJoints != 0) flags |= b2Draw::e_jointBit;
    if (drawBoundingBoxes != 0) flags |= b2Draw::e_aabbBit;
    if (drawPairs != 0) flags |= b2Draw::e_pairBit;
    if (drawCentresOfMass != 0) flags |= b2Draw::e_centerOfMassBit;
    return flags;
  }
};

static_assert(sizeof(KXPDebugDrawSettings) == 17 * 4, "seventeen four-byte values");
