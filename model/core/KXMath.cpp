#include "model/core/KXMath.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/KXRandom.h"

namespace {

constexpr int kNoiseSize = 256;          // B of the reference noise
constexpr double kNoiseOffset = 4096.0;  // N of the reference noise

bool g_noiseNeedsSetup = true;
int g_permutation[kNoiseSize + kNoiseSize + 2];
double g_gradient1[kNoiseSize + kNoiseSize + 2];

void setUpNoise() {
  for (int i = 0; i < kNoiseSize; ++i) {
    g_permutation[i] = i;
    g_gradient1[i] = static_cast<double>((kxRand() % (kNoiseSize + kNoiseSize)) - kNoiseSize) / kNoiseSize;
    // The reference also draws a 2D and a 3D gradient per entry. The 1D noise never reads them, but the
    // draws are kept so that every later draw of the game sees the same sequence.
    for (int draw = 0; draw < 2 + 3; ++draw) kxRand();
  }
  for (int i = kNoiseSize - 1; i > 0; --i) {
    const int j = kxRand() % kNoiseSize;
    const int kept = g_permutation[i];
    g_permutation[i] = g_permutation[j];
    g_permutation[j] = kept;
  }
  for (int i = 0; i < kNoiseSize + 2; ++i) {
    g_permutation[kNoiseSize + i] = g_permutation[i];
    g_gradient1[kNoiseSize + i] = g_gradient1[i];
  }
}

}  // namespace

void resetPerlinNoiseTables() { g_noiseNeedsSetup = true; }

double perlinNoise1D(double x) {
  if (g_noiseNeedsSetup) {
    g_noiseNeedsSetup = false;
    setUpNoise();
  }
  const double t = x + kNoiseOffset;
  if (!std::isfinite(t)) return 0.0;
  // (int)t & 255 and t - (int)t, written so that they stay defined far outside the int range.
  const double whole = std::trunc(t);
  double cell = std::fmod(whole, static_cast<double>(kNoiseSize));
  if (cell < 0.0) cell += kNoiseSize;
  const int b0 = static_cast<int>(cell);
  const int b1 = (b0 + 1) & (kNoiseSize - 1);
  const double r0 = t - whole;
  const double r1 = r0 - 1.0;

  const double s = r0 * r0 * (3.0 - 2.0 * r0);
  const double u = r0 * g_gradient1[g_permutation[b0]];
  const double v = r1 * g_gradient1[g_permutation[b1]];
  return u + s * (v - u);
}

cc::CCPoint projectPointOntoLine(float x1, float y1, float x2, float y2, float px, float py) {
  // In double: in float the nudge vanishes once |x1| passes a few hundred, and a vertical line would
  // then divide by zero.
  const double nudgedX1 = static_cast<double>(x1) + 0.00001;
  const double dx = static_cast<double>(x2) - nudgedX1;
  if (dx == 0.0) return cc::CCPoint(x2, py);
  const double m = (static_cast<double>(y2) - y1) / dx;
  const double k = y1 - m * nudgedX1;
  const double denominator = m * m + 1.0;
  return cc::CCPoint(static_cast<float>((px + m * (py - k)) / denominator),
                     static_cast<float>((m * px + m * m * py + k) / denominator));
}

int saturatingToInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

std::string wholeNumberText(double value) {
  // Below 2^53 every whole number is exact in a double, and nearbyint rounds as printf does: from the
  // exact binary value, in the current rounding mode.
  constexpr double kExactWholeNumbers = 9007199254740992.0;
  if (std::fabs(value) < kExactWholeNumbers) {
    const double rounded = std::nearbyint(value);
    if (rounded == 0.0 && std::signbit(value)) return "-0";
    return std::to_string(static_cast<long long>(rounded));
  }
  char text[400];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}
