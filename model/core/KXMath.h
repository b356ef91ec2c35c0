#pragma once

#include <string>

#include "engine/base/CCGeometry.h"

// Number helpers shared by the models, the runtime objects and the screens.

// One-dimensional coherent noise in about [-1, 1]; 0 at every whole number. The first call builds its
// tables from the project generator (1,791 draws), so the pattern follows the launch seed.
double perlinNoise1D(double x);

// The next perlinNoise1D call rebuilds its tables from the generator as it then stands.
void resetPerlinNoiseTables();

// Foot of the perpendicular from (px, py) onto the line through (x1, y1) and (x2, y2), computed
// through the slope with x1 nudged by 0.00001 so that a vertical line has a finite slope.
cc::CCPoint projectPointOntoLine(float x1, float y1, float x2, float y2, float px, float py);

// Float to int for values read from documents: NaN gives 0, values beyond the int range clamp to it,
// everything else truncates toward zero.
int saturatingToInt(double value);

// The text printf's "%.0f" makes of the value (no decimals, rounded as the rounding mode rounds, "-0"
// for a negative value that rounds to zero), without printf for the values a score takes: score labels
// write theirs in every frame.
std::string wholeNumberText(double value);
