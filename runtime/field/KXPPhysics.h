#pragma once
// Physics helpers of the game field: the scale between points and metres, and the one place where
// Box2D user data becomes the asset object it names.

#include <box2d/box2d.h>

#include <cstdint>

#include "engine/base/CCGeometry.h"

class KXPObjectAsset;

// The screen is in points, the world in metres: 20 points per metre, y up in both. Node rotation is
// in degrees clockwise, body angles in radians counter-clockwise.
constexpr float kPointsPerMetre = 20.0f;
constexpr float kMetresPerPoint = 0.05f;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;

inline b2Vec2 toPhysics(const cc::CCPoint& points) {
  return b2Vec2(points.x * kMetresPerPoint, points.y * kMetresPerPoint);
}
inline cc::CCPoint toPoints(const b2Vec2& metres) {
  return cc::CCPoint(metres.x / kMetresPerPoint, metres.y / kMetresPerPoint);
}
inline float toBodyAngle(float nodeRotation) { return -nodeRotation * kRadiansPerDegree; }
inline float toNodeRotation(float bodyAngle) { return -(bodyAngle * kDegreesPerRadian); }

// Bodies and fixtures of game objects carry their KXPObjectAsset (the asset-object pointer itself,
// never a pointer to another base of it); anything else carries 0 and belongs to no object.
inline std::uintptr_t ownerData(KXPObjectAsset* owner) { return reinterpret_cast<std::uintptr_t>(owner); }
// (Box2D offers the user data only through non-const accessors; reading it changes nothing.)
inline KXPObjectAsset* bodyOwner(const b2Body* body) {
  return body == nullptr ? nullptr
                         : reinterpret_cast<KXPObjectAsset*>(const_cast<b2Body*>(body)->GetUserData().pointer);
}
inline KXPObjectAsset* fixtureOwner(const b2Fixture* fixture) {
  return fixture == nullptr ? nullptr
                            : reinterpret_cast<KXPObjectAsset*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}
