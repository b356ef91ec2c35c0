#pragma once
// Internal to model/core: the keyframe maps of the Float, Point and Boolean attributes and their
// entries ("animations", "animationsX", "animationsY") in value dictionaries.

#include "model/core/KXAnimationCurve.h"

namespace cc {
class CCDictionary;
class CCObject;
}  // namespace cc

namespace kx_detail {

using CurveMap = KXAnimationCurveMap;

// Replaces the map with the one stored under key; an absent key (or one that is not an array) keeps
// it, an empty array empties it.
void readKeyframes(const cc::CCDictionary* value, const char* key, CurveMap& curves);
// The same for the value found under the key.
void readKeyframeEntries(const cc::CCObject* stored, CurveMap& curves);
// Adds key to value when the map has curves.
void writeKeyframes(cc::CCDictionary* value, const char* key, const CurveMap& curves);
// A copy of every curve of source replaces target's map, unless source is empty.
void copyKeyframes(CurveMap& target, const CurveMap& source);

// The state's curve, created empty when missing.
KXAnimationCurve& curveFor(CurveMap& curves, int state);
// Null when the state has none.
KXAnimationCurve* findCurve(const CurveMap& curves, int state);

}  // namespace kx_detail
