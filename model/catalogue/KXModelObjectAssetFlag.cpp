/*
 * Sets up a wave strip with the flag's own name and default figures, and clones it through
 * registerCopy.
 */
#include "model/catalogue/KXModelObjectAssetFlag.h"

namespace {

const KXModelObjectAssetWaveStrip::Defaults kFlag = {50.0f, 50.0f, 100.0f, 200.0f, 100.0f, 100.0f};

}  // namespace

KXModelObjectAssetFlag::KXModelObjectAssetFlag(const std::string& className)
    : KXModelObjectAssetWaveStrip(className, "Flag", kFlag) {}

KXModel* KXModelObjectAssetFlag::clone() const { return registerCopy(new KXModelObjectAssetFlag()); }
