#pragma once
// Player characters for the runtime tests: character assets built in code (a box shape, animations of
// one image, the character's own gameplay settings), their placements, and ground for them to stand on.

#include <string>

#include "engine/base/CCGeometry.h"

class KXModelAnimation;
class KXModelAssetCharacter;
class KXModelComponentCharacterGameplaySettings;
class KXModelObjectAssetCharacter;
class KXModelSound;
class KXPObjectAssetCharacter;

namespace runtime_testing {

class ProbeAsset;
class SmallField;

// A registered animation of one image (so it has content), or of none.
KXModelAnimation* imageAnimation(bool withImage = true);

// A registered character asset with a width x height box (points), a gameplay-settings component with
// the defaults but for a jump force of (0, 7), no bounce and no forced movement, and, with animations, a default, move,
// jump, shooting and defeated animation of one image each.
KXModelAssetCharacter* characterAsset(float width = 20.0f, float height = 40.0f, bool withAnimations = true);
// The asset's own gameplay values (the component made with the asset).
KXModelComponentCharacterGameplaySettings* gameplayOf(KXModelAssetCharacter* asset);
// Sets a Point of the gameplay values ("Jump Force", "Max Speed", "Bounce Force", "Air Drag").
void setGameplayPoint(KXModelAssetCharacter* asset, const std::string& name, const cc::CCPoint& value);
// The asset's animation attribute of that name ("Default Animation", ...) links the animation.
void setAnimation(KXModelAssetCharacter* asset, const std::string& name, KXModelAnimation* animation);
void setSound(KXModelAssetCharacter* asset, const std::string& name, KXModelSound* sound);

// A registered placement of the asset.
KXModelObjectAssetCharacter* placedCharacter(KXModelAssetCharacter* asset, const cc::CCPoint& position);
// The factory's character for a placement of the asset (which becomes the selected character), put on
// the field as the creation queue puts it; null when the factory declines.
KXPObjectAssetCharacter* characterOn(SmallField& field, KXModelAssetCharacter* asset, const cc::CCPoint& position);

// A solid platform (collision type 1, object type platform) of width x height points centred there, on
// the field with a static body; kinematic bodies move by their velocity.
ProbeAsset* platformOn(SmallField& field, const cc::CCPoint& centre, float width, float height, bool kinematic = false);

}  // namespace runtime_testing
