/*
 * Sets up a button whose action is fixed at construction to the component action.
 */
#include "model/catalogue/KXModelObjectButtonSwitch.h"

#include "model/catalogue/KXModelObjectButtonControl.h"
#include "model/core/KXPAttributeEnum.h"
#include "model/core/KXPAttributeGroup.h"
#include "model/core/KXPAttributeString.h"

KXModelObjectButtonSwitch::KXModelObjectButtonSwitch() : KXModelObjectButton(kClassName) {
  nameAttribute()->setValue("Switch Button");
  actionAttribute()->setValue(KXModelObjectButtonControl::kInputControllerActionButton);
  // With its group hidden, the inspector does not offer the action for editing.
  actionGroup()->hide();
}

KXModel* KXModelObjectButtonSwitch::clone() const { return registerCopy(new KXModelObjectButtonSwitch()); }
