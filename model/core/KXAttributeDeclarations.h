#pragma once
// Declaring a model's attributes in its constructor: each call appends one attribute of its kind to the
// model (flags and group as KXModel::addAttributeOfKind takes them) and sets its default, so the order
// of the calls is the order of the attributes.

#include <string>
#include <utility>
#include <vector>

#include "engine/base/CCGeometry.h"

class KXModel;
class KXPAttribute;
class KXPAttributeBoolean;
class KXPAttributeEnum;
class KXPAttributeFloat;
class KXPAttributeGroup;
class KXPAttributePoint;
class KXPAttributeString;

namespace kx_attributes {

// The items of an enumeration, each its caption, then its key (the order KXPAttributeEnum::addItem takes).
using EnumItems = std::vector<std::pair<std::string, std::string>>;

KXPAttributeFloat* addFloat(KXModel* model, const std::string& name, float value, int flags = 0,
                            KXPAttributeGroup* group = nullptr);
KXPAttributeBoolean* addBoolean(KXModel* model, const std::string& name, bool value, int flags = 0,
                                KXPAttributeGroup* group = nullptr);
KXPAttributePoint* addPoint(KXModel* model, const std::string& name, const cc::CCPoint& value, int flags = 0,
                            KXPAttributeGroup* group = nullptr);
KXPAttributeString* addString(KXModel* model, const std::string& name, const std::string& value, int flags = 0,
                              KXPAttributeGroup* group = nullptr);
// Offers the items in order: the first becomes the selection.
KXPAttributeEnum* addEnum(KXModel* model, const std::string& name, const EnumItems& items, int flags = 0,
                          KXPAttributeGroup* group = nullptr);

// Shows or hides the attribute in the editor.
void setShown(KXPAttribute* attribute, bool shown);

}  // namespace kx_attributes
