#pragma once
// KXPObjectAssetFactory: the one table from a placed model's class to the runtime asset object that
// plays it, behind KXPObjectAsset::create.

#include <functional>
#include <string>

class KXModelObject;
class KXModelObjectAsset;
class KXModelObjectAssetCharacter;
class KXModelObjectAssetPowerup;
class KXPObjectAsset;

// The rows are tested in a fixed order, by exact class name; the first match decides, and a model of
// any other class gives null. An instance gives the object of its reference (a broken or circular
// chain gives null) with the instance's own transform. A kind's row may decline a model or choose
// another one to build from before the kind's maker builds the object:
// - unit: declined without a linked asset;
// - character: the player's selected character asset placed where the character stands (a model made
//   and registered for it), or the placed model itself when the selection names no character asset;
//   declined when the shape to use is not valid at the placed scale. A built character is handed to
//   the input controller ("character created");
// - power-up: declined unless it appears by its chance (one draw of the game's generator below 100).
// A kind whose runtime class is not built yet has no maker: its row builds nothing.
class KXPObjectAssetFactory {
 public:
  // Makes the kind's object for a model of the row's class (the factory has checked the class), or
  // answers null when it declines. Autoreleased.
  using Maker = std::function<KXPObjectAsset*(KXModelObjectAsset* model)>;

  // What KXPObjectAsset::create answers.
  static KXPObjectAsset* create(KXModelObject* model);

  // The model the character row builds from, or null for no character: the substitute for the
  // selected character asset (registered with the model controller) or the placed model.
  static KXModelObjectAsset* characterModel(KXModelObjectAssetCharacter* placed);
  // Whether a power-up placement appears: always from a chance of 100 on, else when a draw of the
  // game's generator modulo 100 is at most the chance (so a chance of 0 still appears once in a
  // hundred, and 99 always).
  static bool powerupAppears(const KXModelObjectAssetPowerup* powerup);

  // Replaces the maker of the row of that class and answers the one it had; an unknown class changes
  // nothing and answers an empty maker. For tests and tools that stand in for kinds.
  static Maker replaceMaker(const std::string& modelClass, Maker maker);
};
