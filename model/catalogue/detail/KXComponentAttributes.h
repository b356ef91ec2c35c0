#pragma once
// Internal to model/catalogue: the component models' own attribute steps (the common declarations are
// in model/core/KXAttributeDeclarations.h) and rebuilding their option lists.

#include "model/catalogue/KXComponentEvent.h"

class KXModel;
class KXPAttributeEnum;
class KXPAttributeShape;

namespace kx_components {

// Holds the model's own new, empty polygon, which is not registered.
KXPAttributeShape* addOwnPolygon(KXModel* model, const char* name);

// Offers the items to the enumeration and selects again the key it had before.
void offerItems(KXPAttributeEnum* attribute, const KXComponentEvent::Items& items);

}  // namespace kx_components
