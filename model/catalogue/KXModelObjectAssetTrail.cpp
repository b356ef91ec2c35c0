/*
 * Supplies the wave strip base with the name and default measures of a trail.
 */
#include "model/catalogue/KXModelObjectAssetTrail.h"

namespace {

// Positional: the two 50s are speed and wave length.
const KXModelObjectAssetWaveStrip::Defaults kTrail = {15.0f, 5.0f, 50.0f, 300.0f, 0.0f, 50.0f};

}  // namespace

KXModelObjectAssetTrail::KXModelObjectAssetTrail(const std::string& className)
    : KXModelObjectAssetWaveStrip(className, "Trail", kTrail) {}

KXModel* KXModelObjectAssetTrail::clone() const { return registerCopy(new KXModelObjectAssetTrail()); }
