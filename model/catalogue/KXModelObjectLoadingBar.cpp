/*
 * Names the object through its name attribute after construction; copies start from a new loading
 * bar.
 */
#include "model/catalogue/KXModelObjectLoadingBar.h"

#include "model/core/KXPAttributeString.h"

KXModelObjectLoadingBar::KXModelObjectLoadingBar(const std::string& className) : KXModelObject(className, "") {
  nameAttribute()->setValue("Loading Bar");
}

KXModel* KXModelObjectLoadingBar::clone() const { return registerCopy(new KXModelObjectLoadingBar()); }
