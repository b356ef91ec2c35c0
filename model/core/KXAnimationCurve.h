#pragma once

#include <map>
#include <memory>
#include <vector>

namespace cc {
class CCDictionary;
}

// One key of a curve: a time, a value and the two value handles of the cubic segments on either side.
struct KXAnimationCurveKey {
  float in;    // value handle of the segment that ends here
  float time;  // seconds
  float value;
  float out;  // value handle of the segment that starts here
};

// The keyframed curve of one animatable value for one state. The handles are values, not points:
// time runs linearly through a segment, the value follows a cubic Bezier in its handles. A plain
// object, owned by the attribute map that holds it.
class KXAnimationCurve {
 public:
  static constexpr int kModeLinear = 1;
  static constexpr int kModeCubic = 2;

  KXAnimationCurve() = default;
  virtual ~KXAnimationCurve() = default;
  KXAnimationCurve(const KXAnimationCurve&) = delete;
  KXAnimationCurve& operator=(const KXAnimationCurve&) = delete;

  // Keys and preset from their dictionary form, as stored (no sorting, no handle computation). A key
  // whose numbers are not finite is skipped with a log line.
  virtual void load(const cc::CCDictionary* dictionary);
  // Autoreleased.
  virtual cc::CCDictionary* save() const;

  // An empty cubic curve with preset 4.
  static KXAnimationCurve* defaultCurve();
  // Rebuilt key by key through addPoint: the same times and values, computed handles, preset 4.
  KXAnimationCurve* clone() const;

  // Replaces the key at exactly this time, or inserts one in time order and recomputes the handles
  // of every interior key.
  void addPoint(float value, float time);
  float valueAt(float time) const;
  // Each key's time in frames at 30 per second, rounded half away from zero.
  std::vector<int> keyFrameNumbers() const;

  const std::vector<KXAnimationCurveKey>& keys() const { return m_keys; }
  unsigned int keyCount() const { return static_cast<unsigned int>(m_keys.size()); }
  int mode() const { return m_mode; }
  void setMode(int mode) { m_mode = mode; }
  // Kept and written back; evaluation ignores it.
  int preset() const { return m_preset; }
  void setPreset(int preset) { m_preset = preset; }

 private:
  int m_mode = kModeCubic;  // never loaded or saved
  std::vector<KXAnimationCurveKey> m_keys;
  int m_preset = 4;
};

// State number to that state's curve, as the keyframed attributes hold them; ascending states are the
// order of writing.
using KXAnimationCurveMap = std::map<int, std::unique_ptr<KXAnimationCurve>>;
