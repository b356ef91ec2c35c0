/*
 * Turns a placed model into the runtime object that plays it, through one table of model classes,
 * rules and makers. An instance is resolved first by building its reference through the same entry
 * point and then laying its own transform over the result. For other models the first row whose
 * class matches decides, and its rule may decline the model or, for a character, swap in another
 * model before the maker runs. The table is shared, changeable state: replacing a maker affects
 * every later create. Null is the ordinary answer for anything that is not to be placed, so
 * callers must expect it.
 */
#include "runtime/objects/KXPObjectAssetFactory.h"

#include <utility>
#include <vector>

#include "model/catalogue/KXModelAssetCharacter.h"
#include "model/catalogue/KXModelObjectAsset.h"
#include "model/catalogue/KXModelObjectAssetCharacter.h"
#include "model/catalogue/KXModelObjectAssetPowerup.h"
#include "model/catalogue/KXModelObjectAssetUnit.h"
#include "model/catalogue/KXModelObjectInstance.h"
#include "model/core/KXDocumentValues.h"
#include "model/core/KXModelController.h"
#include "platform/DebugLog.h"
#include "platform/KXRandom.h"
#include "runtime/flow/KXPControlledCharacter.h"
#include "runtime/flow/KXPInputController.h"
#include "runtime/objects/KXPModelFaults.h"
#include "runtime/objects/KXPObjectAsset.h"
#include "runtime/objects/KXPObjectAssetCharacter.h"
#include "runtime/objects/KXPObjectAssetUnit.h"
#include "services/progress/KXPSettingsController.h"

using namespace cc;

namespace {

constexpr const char* kInstanceClass = "KXModelObjectInstance";
constexpr int kAlwaysAppears = 100;  // percent

// What a row does before its kind's maker builds the object.
enum class Rule {
  kPlain,      // builds from the model itself
  kUnit,       // declines a unit without a linked asset
  kCharacter,  // builds the selected character in the placed one's place, then hands it to the controller
  kPowerup,    // declines a power-up that does not appear
};

struct Row {
  const char* modelClass;
  Rule rule;
  KXPObjectAssetFactory::Maker make;  // empty while the kind's runtime class is not built
};

// The maker of a kind whose create takes its own model class.
template <class Kind, class Model>
KXPObjectAsset* makeKind(KXModelObjectAsset* model) {
  // The cast guards against a model whose class name matches the row but whose C++ type does not;
  // it then builds nothing instead of passing on a wrong pointer.
  Model* typed = dynamic_cast<Model*>(model);
  return typed != nullptr ? Kind::create(typed) : nullptr;
}

// The kinds in the order they are tested. A kind gets its maker when its runtime class exists.
std::vector<Row>& rows() {
  // Built on the first call and kept for the whole run. It is handed out by non-const reference
  // because replaceMaker writes into it.
  static std::vector<Row> table{
      {"KXModelObjectAssetUnit", Rule::kUnit, makeKind<KXPObjectAssetUnit, KXModelObjectAssetUnit>},
      {"KXModelObjectAssetCharacter", Rule::kCharacter, makeKind<KXPObjectAssetCharacter, KXModelObjectAssetCharacter>},
      {"KXModelObjectAssetPowerup", Rule::kPowerup, nullptr},
      {"KXModelObjectAssetLight", Rule::kPlain, nullptr},
      {"KXModelObjectAssetLogic", Rule::kPlain, nullptr},
      {"KXModelObjectAssetTrail", Rule::kPlain, nullptr},
      {"KXModelObjectAssetFlag", Rule::kPlain, nullptr},
      {"KXModelObjectAssetPath", Rule::kPlain, nullptr},
      {"KXModelObjectAssetTeleport", Rule::kPlain, nullptr},
      {"KXModelObjectAssetGatekeeper", Rule::kPlain, nullptr},
      {"KXModelObjectAssetMirror", Rule::kPlain, nullptr},
      {"KXModelObjectAssetParticles", Rule::kPlain, nullptr},
      {"KXModelObjectAssetScreenJump", Rule::kPlain, nullptr},
  };
  return table;
}

// Recursive through create: if the reference is itself an instance, that one applies its transform
// first and this one then overwrites it. Values are set, not combined, so with an inner scale of 2
// and an outer scale of 3 the object ends at 3, not 6.
KXPObjectAsset* createInstance(KXModelObjectInstance* instance) {
  // A broken or circular chain of instances gives nothing (the instance logs it once).
  if (instance == nullptr || instance->resolvedReference() == nullptr) return nullptr;
  KXPObjectAsset* object = KXPObjectAssetFactory::create(instance->reference());
  if (object == nullptr) return nullptr;
  // Each level of the chain puts its own transform, the outermost last.
  object->setPosition(instance->position(0.0f, 0));
  object->setRotation(instance->rotation(0.0f, 0));
  const CCPoint scale = instance->scale(0.0f, 0);
  object->setScaleX(scale.x);
  object->setScaleY(scale.y);
  // Comes after the scale because a unit computes its bounds from its current scale; refreshed
  // earlier, they would keep the size of the inner level.
  object->refreshBounds();
  return object;
}

// The maker gets the model chosen by characterModel, which may not be the placed one. Registration
// with the input controller waits until the object exists, so a declined character leaves no entry
// there.
KXPObjectAsset* createCharacter(KXModelObjectAsset* placed, const KXPObjectAssetFactory::Maker& make) {
  KXModelObjectAsset* source =
      KXPObjectAssetFactory::characterModel(dynamic_cast<KXModelObjectAssetCharacter*>(placed));
  if (source == nullptr) return nullptr;
  KXPObjectAsset* character = make(source);
  if (character == nullptr) return nullptr;
  // A character object that is not a KXPControlledCharacter, such as one from a replaced maker, is
  // still returned; it just gets no input.
  if (KXPControlledCharacter* controlled = dynamic_cast<KXPControlledCharacter*>(character)) {
    KXPInputController::sharedInstance()->addCharacter(controlled);
  }
  debugLog("character created");
  return character;
}

}  // namespace

KXPObjectAsset* KXPObjectAsset::create(KXModelObject* model) { return KXPObjectAssetFactory::create(model); }

KXPObjectAsset* KXPObjectAssetFactory::create(KXModelObject* model) {
  if (model == nullptr) return nullptr;
  // Tested before the table because an instance has no row of its own; its reference decides which
  // row applies.
  if (model->isClass(kInstanceClass)) return createInstance(dynamic_cast<KXModelObjectInstance*>(model));
  for (const Row& row : rows()) {
    if (!model->isClass(row.modelClass)) continue;
    KXModelObjectAsset* asset = dynamic_cast<KXModelObjectAsset*>(model);
    if (asset == nullptr) {
      debugLog("[KXPObjectAssetFactory] - %s: not an asset object; nothing is placed",
               kx_document::describe(*model).c_str());
      return nullptr;
    }
    // A kind not built yet builds nothing, and its rule neither makes models nor draws numbers.
    if (!row.make) return nullptr;
    // Cases that decline return null directly. Once a row has matched, no later row is tried, even
    // if its rule refuses the model.
    switch (row.rule) {
      case Rule::kPlain:
        return row.make(asset);
      case Rule::kUnit:
        if (asset->asset() != nullptr) return row.make(asset);
        if (firstReportOf(asset, "unit without asset")) {
          debugLog("[KXPObjectAssetFactory] - %s: a unit without an obstacle asset; nothing is placed",
                   kx_document::describe(*asset).c_str());
        }
        return nullptr;
      case Rule::kCharacter:
        return createCharacter(asset, row.make);
      case Rule::kPowerup:
        // A failed cast passes null to powerupAppears, which answers false without a draw, so such
        // a model builds nothing.
        return powerupAppears(dynamic_cast<KXModelObjectAssetPowerup*>(asset)) ? row.make(asset) : nullptr;
    }
    return nullptr;
  }
  return nullptr;
}

// Chooses between the player's selection and the placed model. The selection is an index into the
// controller's list of character assets, so its meaning depends on the order of that list. With 3
// assets, 0 to 2 pick one of them, while -1 or 3 fall back to the placed model.
KXModelObjectAsset* KXPObjectAssetFactory::characterModel(KXModelObjectAssetCharacter* placed) {
  if (placed == nullptr) return nullptr;
  KXModelController* controller = KXModelController::sharedInstance();
  const int selected = KXPSettingsController::sharedInstance()->selectedCharacter();
  const std::vector<KXModel*> characters = controller->modelsOfClass(KXModelAssetCharacter::kClassName);
  const CCPoint scale = placed->scale(0.0f, 0);
  // A negative selection names no character asset either.
  if (selected >= 0 && static_cast<size_t>(selected) < characters.size()) {
    KXModelAssetCharacter* asset = dynamic_cast<KXModelAssetCharacter*>(characters[static_cast<size_t>(selected)]);
    // Checked before createModel, so a refused selection leaves no extra model registered. A bad
    // selection does not fall back to the placed character: the answer is no character at all.
    if (asset == nullptr || !asset->hasValidCollisionShape(scale.x, scale.y)) {
      debugLog(
          "[KXPObjectAssetFactory] - %s: the selected character %d has no collision shape valid at scale "
          "(%f, %f); no character",
          kx_document::describe(*placed).c_str(), selected, static_cast<double>(scale.x), static_cast<double>(scale.y));
      return nullptr;
    }
    // The placed model is left untouched; a new one takes its transform, depth and opacity. Each
    // call with a usable selection makes another model, so calling this just to look has a side
    // effect.
    KXModelObjectAssetCharacter* substitute =
        dynamic_cast<KXModelObjectAssetCharacter*>(controller->createModel(KXModelObjectAssetCharacter::kClassName));
    if (substitute == nullptr) return nullptr;
    substitute->setPosition(placed->position(0.0f, 0));
    substitute->setRotation(placed->rotation(0.0f, 0));
    substitute->setScale(scale);
    substitute->setZDepth(placed->zDepth());
    substitute->setOpacity(placed->opacity(0.0f, 0));
    substitute->setAsset(asset);
    return substitute;
  }
  // The fallback faces the same test as a selected asset, here on the placed model's own asset at
  // its own scale.
  if (!placed->hasValidCollisionShape()) {
    debugLog(
        "[KXPObjectAssetFactory] - %s: its character asset has no collision shape valid at scale (%f, %f); "
        "no character",
        kx_document::describe(*placed).c_str(), static_cast<double>(scale.x), static_cast<double>(scale.y));
    return nullptr;
  }
  return placed;
}

bool KXPObjectAssetFactory::powerupAppears(const KXModelObjectAssetPowerup* powerup) {
  if (powerup == nullptr) return false;
  const int chance = powerup->appearanceChance();
  // Returns before the draw, so a certain power-up does not advance the generator and later random
  // results stay the same with or without it.
  if (chance >= kAlwaysAppears) return true;
  // The comparison includes the chance itself: at 30, the remainders 0 to 30 appear, which is 31
  // of 100.
  return kxRand() % 100 <= chance;
}

KXPObjectAssetFactory::Maker KXPObjectAssetFactory::replaceMaker(const std::string& modelClass, Maker maker) {
  for (Row& row : rows()) {
    if (modelClass == row.modelClass) {
      // After the swap the parameter holds the previous maker, which is what gets returned.
      // Passing that back in a second call restores the row; an empty maker turns the kind off.
      std::swap(row.make, maker);
      return maker;
    }
  }
  return Maker();
}
