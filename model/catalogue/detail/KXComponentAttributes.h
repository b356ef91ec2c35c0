#pragma once
// Internal to model/catalogue: declaring the attributes of the component models (no group, link kind
// 0, defaults set without notifying) and rebuilding their option lists.

#include "engine/base/CCGeometry.h"
#include "model/catalogue/KXComponentEvent.h"

class KXModel;
class KXPAttribute;
class KXPAttributeBoolean;
class KXPAttributeEnum;
class KXPAttributeFloat;
class KXPAttributePoint;
class KXPAttributeShape;

namespace kx_components {

KXPAttributeFloat* addFloat(KXModel* model, const char* name, float value, int flags = 0);
KXPAttributePoint* addPoint(KXModel* model, const char* name, const cc::CCPoint& value, int flags = 0);
KXPAttributeBoolean* addBoolean(KXModel* model, const char* name, bool value);
// The first item is the default selection.
KXPAttributeEnum* addEnum(KXModel* model, const char* name, const KXComponentEvent::Items& items);
// Holds the model's own new, empty polygon, which is not registered.
KXPAttributeShape* addOwnPolygon(KXModel* model, const char* name);

void setShown(KXPAttribute* attribute, bool shown);

// Offers the items to the enumeration and selects again the key it had before.
void offerItems(KXPAttributeEnum* attribute, const KXComponentEvent::Items& items);

}  // namespace kx_components
