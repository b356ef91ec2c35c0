#pragma once

namespace tools {

// A small fixed-seed generator, so drawings that scatter things are the same on every run.
class Lcg {
 public:
  explicit Lcg(unsigned seed) : m_state(seed) {}
  unsigned next() {
    m_state = m_state * 1664525u + 1013904223u;
    return m_state >> 8;
  }
  // Uniform in [lo, hi).
  float range(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() % 65536u) / 65536.0f; }

 private:
  unsigned m_state;
};

}  // namespace tools
